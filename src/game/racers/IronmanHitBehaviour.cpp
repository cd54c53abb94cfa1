/*
 * Looks up the racer among the animator's parents on entry and has it change speed; without one,
 * entry does nothing, but exit still clears the trigger.
 */
#include "game/racers/IronmanHitBehaviour.h"

#include "game/racers/SuperHeroController.h"
#include "platform/animation/Animator.h"

namespace TX::Structure {

void IronmanHitBehaviour::OnStateEnter(Platform::Animator& animator, const Platform::AnimatorStateInfo&, int) {
  if (auto* racer = animator.GetComponentInParent<SuperHeroController>()) racer->ChangeIronmanSpeed(animator);
}

void IronmanHitBehaviour::OnStateExit(Platform::Animator& animator, const Platform::AnimatorStateInfo&, int) {
  animator.ResetTrigger("ResetSpeed");
}

}  // namespace TX::Structure
