#include "platform/animation/AnimatorSystem.h"

#include "platform/animation/Animator.h"

namespace Platform {

AnimatorSystem& AnimatorSystem::Of(Engine& engine) {
  if (auto* system = engine.GetSystem<AnimatorSystem>()) return *system;
  return engine.AddSystem(std::make_unique<AnimatorSystem>());
}

void AnimatorSystem::Add(Animator& animator) { animators_.push_back(&animator); }

void AnimatorSystem::AfterUpdate(float deltaTime, float /*unscaledDeltaTime*/) {
  std::erase_if(animators_, [](const Ref<Animator>& a) { return !a; });
  // Animators enabled during the pass (by events or handlers) start with the next frame.
  std::size_t n = animators_.size();
  for (std::size_t i = 0; i < n; ++i)
    if (Animator* a = animators_[i].Get()) a->Update(deltaTime);  // it skips itself when switched off
}

}  // namespace Platform
