#include "platform/tween/TweenSystem.h"

#include <algorithm>

#include "platform/tween/TweenCore.h"

namespace Platform {

namespace {
bool Gone(const std::shared_ptr<Detail::TweenCore>& t) { return t->killed || t->nested; }
}  // namespace

TweenSystem& TweenSystem::Of(Engine& engine) {
  if (auto* system = engine.GetSystem<TweenSystem>()) return *system;
  return engine.AddSystem(std::make_unique<TweenSystem>(engine));
}

void TweenSystem::Add(std::shared_ptr<Detail::TweenCore> tween) {
  tween->bornFrame = engine_.time().frameCount;
  tweens_.push_back(std::move(tween));
}

void TweenSystem::AfterUpdate(float deltaTime, float unscaledDeltaTime) {
  long frame = engine_.time().frameCount;
  // Callbacks may make new tweens (they start next frame) or kill any tween: walk by
  // index over the tweens present at the start and sweep the ended ones afterwards, so
  // that nothing leaves the list (and no tween is freed) during the walk.
  std::size_t count = tweens_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Detail::TweenCore* tween = tweens_[i].get();
    if (tween->killed || tween->nested) continue;
    if (tween->TargetLost()) {
      tween->killed = true;
      continue;
    }
    if (!tween->playing || tween->bornFrame == frame) continue;
    double step = tween->unscaled ? unscaledDeltaTime : deltaTime;
    if (step <= 0) continue;
    tween->Goto(tween->position + step, true);
    if (tween->complete) tween->killed = true;
  }
  std::erase_if(tweens_, Gone);
}

int TweenSystem::Kill(const Object& target, bool complete) {
  int killed = 0;
  std::size_t count = tweens_.size();
  for (std::size_t i = 0; i < count; ++i) {
    std::shared_ptr<Detail::TweenCore> tween = tweens_[i];
    if (Gone(tween) || !tween->Targets(target)) continue;
    tween->Kill(complete);
    ++killed;
  }
  return killed;
}

std::size_t TweenSystem::activeCount() const {
  return static_cast<std::size_t>(std::count_if(tweens_.begin(), tweens_.end(), [](auto& t) { return !Gone(t); }));
}

}  // namespace Platform
