/*
 * Keeps a sphere's center and radius, calls ShapeChanged after each change, and works out the
 * scaled shape on request.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/content/FieldReader.h"

namespace Platform {

void SphereCollider::SetCenter(Vector3 value) {
  center_ = value;
  ShapeChanged();
}

void SphereCollider::SetRadius(float value) {
  radius_ = value;
  ShapeChanged();
}

ColliderShape SphereCollider::Shape(Vector3 lossyScale) const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Sphere;
  s.center = Vector3::Scale(center_, lossyScale);
  // Absolute values allow for mirrored scales: radius 0.5 under scale (1, -3, 2) gives 1.5, while
  // the center keeps the signs.
  float scale = std::max({std::fabs(lossyScale.x), std::fabs(lossyScale.y), std::fabs(lossyScale.z)});
  s.radius = std::fabs(radius_) * scale;
  return s;
}

void SphereCollider::Reflect(FieldReader& fields) {
  Collider::Reflect(fields);
  fields.Within("center", center_, -kMaxColliderExtent, kMaxColliderExtent).Within("radius", radius_, 0, kMaxColliderExtent);
  ShapeChanged();
}

}  // namespace Platform
