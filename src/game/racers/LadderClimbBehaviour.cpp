/*
 * Copies the model's local height into an animator float during the climb and zeroes its local
 * position afterwards.
 */
#include "game/racers/LadderClimbBehaviour.h"

#include "game/racers/SuperHero.h"
#include "platform/animation/Animator.h"

namespace TX::Structure {

void LadderClimbBehaviour::OnStateUpdate(Platform::Animator& animator, const Platform::AnimatorStateInfo&, int) {
  float y = animator.transform().localPosition().y;
  // A zero is not written, so GetYValue keeps returning the last height.
  if (y != 0) animator.SetFloat(SuperHero::kYValue, y);
}

void LadderClimbBehaviour::OnStateExit(Platform::Animator& animator, const Platform::AnimatorStateInfo&, int) {
  animator.transform().SetLocalPosition(Platform::Vector3::Zero());
}

}  // namespace TX::Structure
