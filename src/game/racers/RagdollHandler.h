// The ragdoll of a form's rig. While the racer lives, the parts are kinematic, disabled
// triggers without gravity and the animator moves the model; when the player's racer dies,
// isRagdoll(true) switches the rig's main collider and the animator off and, one frame later,
// lets every part fall with an upward kick (parts 2 and 4 also forwards, part 6 backwards).
#pragma once

#include <string_view>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace TX::Structure {

class RagdollHandler : public Platform::Behaviour {
 public:
  static constexpr float kKick = 100;
  static constexpr float kDisableDelay = 0.1f;

  Platform::Ref<Platform::Collider> mainCollider;
  std::vector<Platform::Ref<Platform::Collider>> col;  // the parts' colliders
  Platform::Ref<Platform::Animator> animator;
  std::vector<Platform::Ref<Platform::Rigidbody>> rb;  // the parts' bodies, in the order of col

  void isRagdoll(bool status);

  std::string_view TypeName() const override { return "RagdollHandler"; }
  void Reflect(Platform::FieldReader& f) override;
  void Awake() override;
  void OnEnable() override;

 private:
  void DisableParts();
  Platform::Routine FallApart();
  void IgnoreMainCollider();
};

}  // namespace TX::Structure
