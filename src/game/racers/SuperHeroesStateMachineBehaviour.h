// On a form's animation state: while the player's racer plays a state tagged BatmanGlide the
// running-sound source plays the glider sound, and leaving it brings back the form's running
// sound. One controller serves the player's and the computer racers' copies of a form, so
// isPlayer is taken from the racer that owns the animated model when the state is entered.
#pragma once

#include "game/data/Enums.h"
#include "platform/animation/AnimatorStateHandler.h"
#include "platform/core/Object.h"

class SoundDirector;

namespace TX::Structure {

class SuperHeroesStateMachineBehaviour : public Platform::AnimatorStateHandler {
 public:
  AnimationStates animationStates = AnimationStates::None;
  bool isPlayer = false;
  Platform::Ref<SoundDirector> soundDirector;

  void OnStateEnter(Platform::Animator& animator, const Platform::AnimatorStateInfo& state, int layer) override;
  void OnStateExit(Platform::Animator& animator, const Platform::AnimatorStateInfo& state, int layer) override;
  void Reflect(Platform::FieldReader& f) override;
};

// Shared by the state handlers: whether the animated model belongs to the player's racer,
// and the player's running sound going back to the current form's clip.
bool IsPlayersModel(const Platform::Animator& animator);
void PlayCurrentFormRunningSound(SoundDirector& soundDirector);

}  // namespace TX::Structure
