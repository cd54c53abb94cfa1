// A sphere collider of `radius` around `center`. Under a non-uniform scale the radius takes the
// largest scale factor.
#pragma once

#include "platform/physics/Collider.h"

namespace Platform {

class SphereCollider final : public Collider {
 public:
  std::string_view TypeName() const override { return "SphereCollider"; }
  Vector3 center() const { return center_; }
  void SetCenter(Vector3 value);
  float radius() const { return radius_; }
  void SetRadius(float value);

  ColliderShape Shape(Vector3 lossyScale) const override;
  // Authored fields: those of Collider, "center", "radius".
  void Reflect(FieldReader& fields) override;

 private:
  Vector3 center_;
  float radius_ = 0.5f;
};

}  // namespace Platform
