// Hand inverse kinematics on a model: while isHolding, both hands reach for their nodes
// (right hand to rightHandIk, left to leftHandIk) at full weight; otherwise IK is off. The
// last one created is SetIk::PlayerIk.
#pragma once

#include <string_view>

#include "platform/animation/Animator.h"
#include "platform/core/Behaviour.h"

namespace TX::Structure {

class SetIk : public Platform::Behaviour {
 public:
  static inline SetIk* PlayerIk = nullptr;

  Platform::Ref<Platform::Animator> anim;
  Platform::Ref<Platform::Transform> leftHandIk, rightHandIk;
  bool isHolding = false;

  std::string_view TypeName() const override { return "SetIk"; }
  void Reflect(Platform::FieldReader& f) override;
  void Awake() override;
  void OnDestroy() override;
  void OnAnimatorIK(int layer) override;

 private:
  void Hold(Platform::AvatarIKGoal goal, const Platform::Transform* node, float weight);
};

}  // namespace TX::Structure
