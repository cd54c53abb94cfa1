/*
 * Turns an authored capsule into the scaled shape physics builds, and reports accepted edits
 * through ShapeChanged so that a registered collider is rebuilt.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/content/FieldReader.h"
#include "platform/core/Log.h"

namespace Platform {

void CapsuleCollider::SetCenter(Vector3 value) {
  center_ = value;
  ShapeChanged();
}

void CapsuleCollider::SetRadius(float value) {
  radius_ = value;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float value) {
  height_ = value;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
  if (axis < 0 || axis > 2) {
    Log::Error("CapsuleCollider: direction must be 0, 1 or 2 (X, Y or Z), not " + std::to_string(axis));
    return;
  }
  direction_ = axis;
  ShapeChanged();
}

ColliderShape CapsuleCollider::Shape(Vector3 lossyScale) const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Capsule;
  s.center = Vector3::Scale(center_, lossyScale);
  s.direction = direction_;
  const float scale[3] = {std::fabs(lossyScale.x), std::fabs(lossyScale.y), std::fabs(lossyScale.z)};
  float across = 0;
  for (int axis = 0; axis < 3; ++axis)
    if (axis != direction_) across = std::max(across, scale[axis]);
  // With the axis on Y, radius 0.5 and scale (2, 3, -4), the wider cross scale is 4 and the radius
  // becomes 2.
  s.radius = std::fabs(radius_) * across;
  // In the same example height 2 becomes 6; were it 1, the resulting 3 would be raised to the
  // diameter 4, leaving a sphere.
  s.height = std::max(std::fabs(height_) * scale[direction_], 2.0f * s.radius);
  return s;
}

void CapsuleCollider::Reflect(FieldReader& fields) {
  Collider::Reflect(fields);
  fields.Within("center", center_, -kMaxColliderExtent, kMaxColliderExtent)
      .Within("radius", radius_, 0, kMaxColliderExtent)
      .Within("height", height_, 0, kMaxColliderExtent)("direction", direction_);
  if (direction_ < 0 || direction_ > 2) {
    fields.Fail(fields.KeyPath("direction"), "0, 1 or 2 (X, Y or Z)");
    // Back to the Y axis, because Shape uses this value to index its three scale factors.
    direction_ = 1;
  }
  ShapeChanged();
}

}  // namespace Platform
