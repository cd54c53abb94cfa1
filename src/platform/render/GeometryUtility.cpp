/*
 * Turns a camera's lens and pose into six inward-facing planes, then rejects a box once it lies
 * wholly behind one of them. Both halves depend on the same sign convention: a positive distance
 * means the inner side.
 */
#include "platform/render/GeometryUtility.h"

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"

namespace Platform {

// Distance uses the member normal, already normalized because it is declared first. Normal (0, 2,
// 0) through (0, 3, 0) gives (0, 1, 0) and distance -3.
Plane::Plane(Vector3 inNormal, Vector3 inPoint) : normal(inNormal.Normalized()), distance(-Vector3::Dot(normal, inPoint)) {}

namespace GeometryUtility {

std::array<Plane, 6> CalculateFrustumPlanes(const Camera& camera) {
  const Transform& t = camera.transform();
  Quaternion r = t.rotation();
  Vector3 eye = t.position();
  float near = camera.nearClipPlane(), far = camera.farClipPlane();
  Vector2 half = camera.HalfExtent();
  float halfWidth = half.x, halfHeight = half.y;
  // Only rotates, which suits normals; points on a plane add the eye position afterwards.
  auto world = [&](Vector3 local) { return r * local; };
  std::array<Plane, 6> planes;
  if (camera.orthographic()) {
    planes[0] = Plane(world(Vector3::Right()), eye + world({-halfWidth, 0, 0}));
    planes[1] = Plane(world(Vector3::Left()), eye + world({halfWidth, 0, 0}));
    planes[2] = Plane(world(Vector3::Up()), eye + world({0, -halfHeight, 0}));
    planes[3] = Plane(world(Vector3::Down()), eye + world({0, halfHeight, 0}));
  } else {
    // Side planes pass through the eye; each normal is square to one edge direction of the view.
    planes[0] = Plane(world({1, 0, halfWidth}), eye);
    // The right edge runs along (halfWidth, 0, 1), whose dot product with this normal is zero,
    // while a point straight ahead scores positive.
    planes[1] = Plane(world({-1, 0, halfWidth}), eye);
    planes[2] = Plane(world({0, 1, halfHeight}), eye);
    planes[3] = Plane(world({0, -1, halfHeight}), eye);
  }
  planes[4] = Plane(world(Vector3::Forward()), eye + world({0, 0, near}));
  planes[5] = Plane(world(Vector3::Back()), eye + world({0, 0, far}));
  return planes;
}

// An empty span of planes accepts every box.
bool TestPlanesAABB(std::span<const Plane> planes, const Bounds& bounds) {
  for (const Plane& p : planes) {
    // The box's reach along the normal: its farthest corner on the inner side.
    Vector3 e = bounds.extents;
    float reach = std::fabs(p.normal.x) * e.x + std::fabs(p.normal.y) * e.y + std::fabs(p.normal.z) * e.z;
    // With reach 2, a centre at distance -3 gives -1 and is rejected; at -2 it gives 0 and passes.
    if (p.GetDistanceToPoint(bounds.center) + reach < 0) return false;
  }
  return true;
}

}  // namespace GeometryUtility
}  // namespace Platform
