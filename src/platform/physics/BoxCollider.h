// A box collider: `size` on each axis around `center`, both in the object's space.
#pragma once

#include "platform/physics/Collider.h"

namespace Platform {

class BoxCollider final : public Collider {
 public:
  std::string_view TypeName() const override { return "BoxCollider"; }
  Vector3 center() const { return center_; }
  void SetCenter(Vector3 value);
  Vector3 size() const { return size_; }
  void SetSize(Vector3 value);

  ColliderShape Shape(Vector3 lossyScale) const override;
  // Authored fields: those of Collider, "center", "size".
  void Reflect(FieldReader& fields) override;

 private:
  Vector3 center_;
  Vector3 size_{1, 1, 1};
};

}  // namespace Platform
