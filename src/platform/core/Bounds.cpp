/*
 * Axis-aligned boxes kept as a centre and half-sizes. The tests and the growing work on the
 * corners from min() and max(), and FromMinMax turns corners back into that form.
 */
#include "platform/core/Bounds.h"

#include "platform/core/Transform.h"

namespace Platform {

Bounds Bounds::FromMinMax(Vector3 lo, Vector3 hi) {
  Bounds b;
  b.center = (lo + hi) * 0.5f;
  b.extents = (hi - lo) * 0.5f;
  return b;
}

bool Bounds::Contains(Vector3 p) const {
  Vector3 lo = min(), hi = max();
  return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

// Boxes that merely touch count as intersecting.
bool Bounds::Intersects(const Bounds& o) const {
  Vector3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
  return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
}

// Growing moves the centre too: on an axis spanning -1 to 1, the point 3 gives centre 1 and extent
// 2.
void Bounds::Encapsulate(Vector3 p) {
  Vector3 lo = min(), hi = max();
  lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
  hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  *this = FromMinMax(lo, hi);
}

Bounds Bounds::Transformed(const Transform& t) const {
  // The world pose is read once; each point goes through it as TransformPoint would take it.
  const Vector3 position = t.position(), scale = t.lossyScale();
  const Quaternion rotation = t.rotation();
  auto world = [&](Vector3 local) { return position + rotation * Vector3::Scale(scale, local); };
  Bounds out(world(center), Vector3{});
  for (int i = 0; i < 8; ++i) {
    // Bits 0, 1 and 2 of i choose the sign on x, y and z: i = 5 gives +x, -y, +z.
    Vector3 corner{i & 1 ? extents.x : -extents.x, i & 2 ? extents.y : -extents.y, i & 4 ? extents.z : -extents.z};
    out.Encapsulate(world(center + corner));
  }
  return out;
}

}  // namespace Platform
