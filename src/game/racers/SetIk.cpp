/*
 * Drives an animator's hand IK from a single flag, applied in the animator's IK callback for both
 * hands.
 */
#include "game/racers/SetIk.h"

#include "platform/content/FieldReader.h"

namespace TX::Structure {

void SetIk::Reflect(Platform::FieldReader& f) {
  f("anim", anim)("leftHandIk", leftHandIk)("rightHandIk", rightHandIk)("isHolding", isHolding);
}

void SetIk::Awake() {
  if (!anim) anim = GetComponent<Platform::Animator>();
  PlayerIk = this;
}

void SetIk::OnDestroy() {
  // A newer instance may have taken PlayerIk since, and its entry must survive this one's
  // destruction.
  if (PlayerIk == this) PlayerIk = nullptr;
}

void SetIk::Hold(Platform::AvatarIKGoal goal, const Platform::Transform* node, float weight) {
  anim->SetIKPositionWeight(goal, weight);
  anim->SetIKRotationWeight(goal, weight);
  // The weights are written before this return, so letting go brings them back to 0.
  if (weight == 0 || !node) return;
  anim->SetIKPosition(goal, node->position());
  anim->SetIKRotation(goal, node->rotation());
}

void SetIk::OnAnimatorIK(int /*layer*/) {
  if (!anim) return;
  float weight = isHolding ? 1.0f : 0.0f;
  Hold(Platform::AvatarIKGoal::RightHand, rightHandIk.Get(), weight);
  Hold(Platform::AvatarIKGoal::LeftHand, leftHandIk.Get(), weight);
}

}  // namespace TX::Structure
