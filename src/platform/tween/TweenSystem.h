// The engine system that advances every tween once per frame, after Update and the
// scheduled calls. It is added to an engine on first use (TweenSystem::Of), so a scene
// needs no set-up call; game code reaches it through the Tweens functions.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"

namespace Platform {

namespace Detail {
class TweenCore;
}

class TweenSystem final : public EngineSystem {
 public:
  explicit TweenSystem(Engine& engine) : engine_(engine) {}
  static TweenSystem& Of(Engine& engine);

  void AfterUpdate(float deltaTime, float unscaledDeltaTime) override;

  // Drives `tween` from the next frame on.
  void Add(std::shared_ptr<Detail::TweenCore> tween);
  // Kills every tween (and sequence holding a tween) whose target is `target`; returns how many.
  int Kill(const Object& target, bool complete);
  // Tweens and sequences still running or waiting (not counting those inside sequences).
  std::size_t activeCount() const;

 private:
  Engine& engine_;
  std::vector<std::shared_ptr<Detail::TweenCore>> tweens_;
};

}  // namespace Platform
