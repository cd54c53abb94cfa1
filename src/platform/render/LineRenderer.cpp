/*
 * Stores a polyline's points and derives its world-space box. Indexed reads and writes share one
 * range check, which logs a bad index so the caller can fall back. For the box, points are first
 * brought into world space, then enclosed and padded by a function that needs no renderer.
 */
#include "platform/render/LineRenderer.h"

#include <algorithm>

#include "platform/content/FieldReader.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace Platform {

// A negative count is raised to 0, since the cast would turn it into a huge size.
void LineRenderer::SetPositionCount(int count) { positions_.resize(static_cast<std::size_t>(std::max(count, 0))); }

bool LineRenderer::ValidIndex(int index) const {
  if (index >= 0 && index < positionCount()) return true;
  Log::Error("LineRenderer on " + name() + ": point " + std::to_string(index) + " is out of range (line has " +
             std::to_string(positionCount()) + ")");
  return false;
}

Vector3 LineRenderer::GetPosition(int index) const {
  return ValidIndex(index) ? positions_[static_cast<std::size_t>(index)] : Vector3{};
}

void LineRenderer::SetPosition(int index, Vector3 point) {
  if (ValidIndex(index)) positions_[static_cast<std::size_t>(index)] = point;
}

Vector3 LineRenderer::GetWorldPosition(int index) const {
  // A bad index gives the origin, which a local line still transforms.
  Vector3 p = GetPosition(index);
  return useWorldSpace_ ? p : transform().TransformPoint(p);
}

Bounds LineRenderer::bounds() const {
  std::vector<Vector3> world;
  world.reserve(positions_.size());
  // Looping needs no extra point: the closing segment joins two already inside the box.
  for (int i = 0; i < positionCount(); ++i) world.push_back(GetWorldPosition(i));
  return PolylineBounds(world, std::max(startWidth_, endWidth_), transform().position());
}

void LineRenderer::Reflect(FieldReader& f) {
  Renderer::Reflect(f);
  f.Within("positions", positions_, -100000, 100000)("useWorldSpace", useWorldSpace_)("loop", loop_)
      .Within("startWidth", startWidth_, 0, 10000)
      .Within("endWidth", endWidth_, 0, 10000)("startColor", startColor_)("endColor", endColor_);
}

Bounds PolylineBounds(const std::vector<Vector3>& worldPoints, float width, Vector3 fallback) {
  if (worldPoints.empty()) return {fallback, Vector3{}};
  Bounds b(worldPoints.front(), Vector3{});
  for (auto& p : worldPoints) b.Encapsulate(p);
  float pad = std::max(width, 0.0f) * 0.5f;
  // Extents are half sizes, so points at x 0 and 10 with width 2 span -1 to 11.
  b.extents += Vector3{pad, pad, pad};
  return b;
}

}  // namespace Platform
