/*
 * Converts points between world, viewport and pixels by passing through the camera's local space,
 * where z is depth. HalfExtent supplies the lens shape to both directions, so they invert each
 * other; the screen versions only scale the viewport ones by the pixel size. An enabled camera
 * registers with the render system, which main() then queries.
 */
#include "platform/render/Camera.h"

#include <cmath>

#include "platform/content/FieldReader.h"
#include "platform/core/Engine.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"

namespace Platform {

Camera* Camera::main() { return RenderSystem::Of(Engine::Current()).MainCamera(); }

float Camera::aspect() const {
  return aspect_ > 0 ? aspect_ : static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}

int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }

Vector2 Camera::HalfExtent() const {
  // A 90 degree perspective lens gives tan(45) = 1 at depth 1.
  float halfHeight = orthographic_ ? orthographicSize_ : std::tan(fieldOfView_ * 0.5f * Mathf::Deg2Rad);
  return {halfHeight * aspect(), halfHeight};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  Vector3 v = transform().rotation().Inverse() * (world - transform().position());
  Vector2 half = HalfExtent();
  float scale = 1;
  if (!orthographic_) {
    // A point in the camera's own plane has no projection; nudge it off to stay finite.
    constexpr float kMinDepth = 1e-6f;
    scale = std::fabs(v.z) > kMinDepth ? v.z : std::copysign(kMinDepth, v.z);
  }
  // With half.y = 1, a local point at y = 2, depth 4 lands at 0.5 + 0.5 * 2 / 4 = 0.75. The
  // returned z is the true depth, not the nudged one.
  return {0.5f + 0.5f * v.x / (scale * half.x), 0.5f + 0.5f * v.y / (scale * half.y), v.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  Vector3 v = WorldToViewportPoint(world);
  return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
  Vector2 half = HalfExtent();
  // The perspective view widens with depth, so z = 0 maps every viewport point to the camera's own
  // position.
  float scale = orthographic_ ? 1.0f : viewport.z;
  Vector3 local{(viewport.x - 0.5f) * 2.0f * half.x * scale, (viewport.y - 0.5f) * 2.0f * half.y * scale, viewport.z};
  return transform().position() + transform().rotation() * local;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  return ViewportToWorldPoint(
      {screen.x / static_cast<float>(pixelWidth()), screen.y / static_cast<float>(pixelHeight()), screen.z});
}

void Camera::Reflect(FieldReader& f) {
  f("fieldOfView", fieldOfView_)("nearClipPlane", near_)("farClipPlane", far_)("orthographic", orthographic_)(
      "orthographicSize", orthographicSize_)("aspect", aspect_);
  // The reader fills the field directly; going through the setter applies its clamp.
  SetFieldOfView(fieldOfView_);
}

void Camera::OnEnable() { RenderSystem::Of(Engine::Current()).Track(*this); }

}  // namespace Platform
