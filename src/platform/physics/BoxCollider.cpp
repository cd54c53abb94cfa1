/*
 * Describes a box to the physics world and reports each edit through ShapeChanged so that a
 * registered collider is rebuilt.
 */
#include "platform/physics/BoxCollider.h"

#include <cmath>

#include "platform/content/FieldReader.h"

namespace Platform {

void BoxCollider::SetCenter(Vector3 value) {
  center_ = value;
  ShapeChanged();
}

void BoxCollider::SetSize(Vector3 value) {
  size_ = value;
  ShapeChanged();
}

ColliderShape BoxCollider::Shape(Vector3 lossyScale) const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Box;
  s.center = Vector3::Scale(center_, lossyScale);
  Vector3 size = Vector3::Scale(size_, lossyScale);
  // Extents drop the sign of a mirroring scale while the centre keeps it: size 2 under scale -3
  // gives 3.
  s.halfExtents = {std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f, std::fabs(size.z) * 0.5f};
  return s;
}

void BoxCollider::Reflect(FieldReader& fields) {
  Collider::Reflect(fields);
  fields.Within("center", center_, -kMaxColliderExtent, kMaxColliderExtent).Within("size", size_, 0, kMaxColliderExtent);
  ShapeChanged();
}

}  // namespace Platform
