// A capsule collider: a cylinder with hemispherical ends along one local axis (`direction`
// 0 = X, 1 = Y, 2 = Z). `height` is end to end, caps included; below 2 × radius the capsule is a
// sphere. The axis scales the height; the larger of the other two scale factors the radius.
#pragma once

#include "platform/physics/Collider.h"

namespace Platform {

class CapsuleCollider final : public Collider {
 public:
  std::string_view TypeName() const override { return "CapsuleCollider"; }
  Vector3 center() const { return center_; }
  void SetCenter(Vector3 value);
  float radius() const { return radius_; }
  void SetRadius(float value);
  float height() const { return height_; }
  void SetHeight(float value);
  int direction() const { return direction_; }
  void SetDirection(int axis);  // 0, 1 or 2; anything else is refused with an error line

  ColliderShape Shape(Vector3 lossyScale) const override;
  // Authored fields: those of Collider, "center", "radius", "height", "direction".
  void Reflect(FieldReader& fields) override;

 private:
  Vector3 center_;
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace Platform
