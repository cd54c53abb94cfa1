// Axis-aligned boxes: the world bounds of renderers that visibility and front-ends use.
#pragma once

#include "platform/core/Math.h"

namespace Platform {

class Transform;

struct Bounds {
  Vector3 center;
  Vector3 extents;  // half the size on each axis

  constexpr Bounds() = default;
  constexpr Bounds(Vector3 c, Vector3 size) : center(c), extents(size * 0.5f) {}
  static Bounds FromMinMax(Vector3 min, Vector3 max);

  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  Vector3 size() const { return extents * 2.0f; }
  bool Contains(Vector3 p) const;
  bool Intersects(const Bounds& other) const;
  // Grows the box to hold p.
  void Encapsulate(Vector3 p);
  // The world box around this local box seen through `t` (position, rotation and scale).
  Bounds Transformed(const Transform& t) const;
  bool operator==(const Bounds&) const = default;
};

}  // namespace Platform
