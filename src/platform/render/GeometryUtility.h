// Planes and the frustum test behind visibility: a camera's six frustum planes (normals
// pointing inward) and whether a box lies at least partly inside all of them. The box test
// is conservative, as an engine's is: a box near a frustum corner may pass although it is
// just outside, never the other way round.
#pragma once

#include <array>
#include <span>

#include "platform/core/Math.h"
#include "platform/render/Bounds.h"

namespace Platform {

class Camera;

struct Plane {
  Vector3 normal{0, 1, 0};  // unit length
  float distance = 0;       // the plane holds the points p with Dot(normal, p) + distance = 0
  constexpr Plane() = default;
  Plane(Vector3 inNormal, Vector3 inPoint);
  float GetDistanceToPoint(Vector3 p) const { return Vector3::Dot(normal, p) + distance; }
};

namespace GeometryUtility {
// Left, right, bottom, top, near, far.
std::array<Plane, 6> CalculateFrustumPlanes(const Camera& camera);
// True when the box is inside or crosses every plane (touching counts as inside).
bool TestPlanesAABB(std::span<const Plane> planes, const Bounds& bounds);
}  // namespace GeometryUtility

}  // namespace Platform
