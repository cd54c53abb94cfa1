// Runs every Animator of an engine once per frame, after the scheduled calls (AfterUpdate),
// on scaled time, in the order the Animators were first enabled. Animators add themselves
// on their first OnEnable, so a scene needs no set-up call.
#pragma once

#include <vector>

#include "platform/core/Engine.h"

namespace Platform {

class Animator;

class AnimatorSystem final : public EngineSystem {
 public:
  // The engine's animator system, added on first use.
  static AnimatorSystem& Of(Engine& engine);

  void Add(Animator& animator);
  void AfterUpdate(float deltaTime, float unscaledDeltaTime) override;

 private:
  std::vector<Ref<Animator>> animators_;
};

}  // namespace Platform
