// On Aquaman's swimming state: entering it starts the dolphin's swim from the beginning (the
// first object beside the model whose name contains "Shark") and, for the player, the shark
// sound on the running source; leaving it brings back the form's running sound.
#pragma once

#include "platform/animation/AnimatorStateHandler.h"
#include "platform/core/Object.h"

class SoundDirector;

namespace TX::Structure {

class AquaManRidingBehaviour : public Platform::AnimatorStateHandler {
 public:
  static constexpr std::string_view kDolphinState = "Dolphin Swimming";

  bool isPlayer = false;
  Platform::Ref<SoundDirector> soundDirector;

  void OnStateEnter(Platform::Animator& animator, const Platform::AnimatorStateInfo& state, int layer) override;
  void OnStateExit(Platform::Animator& animator, const Platform::AnimatorStateInfo& state, int layer) override;
  void Reflect(Platform::FieldReader& f) override;
};

}  // namespace TX::Structure
