/*
 * Enabling a trail registers it with the current engine's render system. Record() ages and extends
 * one list of world points, and bounds() measures whatever that list holds.
 */
#include "platform/render/TrailRenderer.h"

#include <algorithm>

#include "platform/content/FieldReader.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/RenderSystem.h"

namespace Platform {

void TrailRenderer::Record() {
  double now = Time::time();
  // Runs before the emitting check, so a trail that stopped emitting still shrinks. With time_ 5,
  // a point from 2 s stays at 7 s and goes just after.
  std::erase_if(points_, [&](const Point& p) { return now - p.time > static_cast<double>(time_); });
  if (!emitting_) return;
  Vector3 here = transform().position();
  // With a minimum of 0, even a motionless object adds a point every call.
  if (points_.empty() || Vector3::Distance(points_.back().position, here) >= minVertexDistance_)
    points_.push_back({here, now});
}

Bounds TrailRenderer::bounds() const {
  std::vector<Vector3> world;
  world.reserve(points_.size());
  for (auto& p : points_) world.push_back(p.position);
  // The larger width is passed so that neither end of a tapering ribbon is undersized.
  return PolylineBounds(world, std::max(startWidth_, endWidth_), transform().position());
}

void TrailRenderer::OnEnable() {
  Renderer::OnEnable();
  RenderSystem::Of(Engine::Current()).Track(*this);
}

void TrailRenderer::Reflect(FieldReader& f) {
  Renderer::Reflect(f);
  // A trail keeps a point per frame for `time` seconds.
  f.Within("time", time_, 0, 60).Within("minVertexDistance", minVertexDistance_, 0, 10000)("emitting", emitting_)
      .Within("startWidth", startWidth_, 0, 10000)
      .Within("endWidth", endWidth_, 0, 10000)("startColor", startColor_)("endColor", endColor_);
}

}  // namespace Platform
