// A viewpoint: position and rotation from its object (looking along forward, +Z), a
// perspective or orthographic lens, and conversions between world, viewport (0..1 from the
// bottom-left, z = depth along forward) and screen pixels. Points behind the camera project
// with a negative z, mirrored as a projection does, so "in view" checks test z > 0.
// Camera::main() is the first enabled camera whose object is tagged "MainCamera".
// Authored fields: "fieldOfView" (vertical, degrees), "nearClipPlane", "farClipPlane",
// "orthographic", "orthographicSize", "aspect" (0 = the screen's).
#pragma once

#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace Platform {

class Camera final : public Component {
 public:
  static constexpr std::string_view kMainCameraTag = "MainCamera";
  // Null when no enabled camera carries the tag.
  static Camera* main();

  std::string_view TypeName() const override { return "Camera"; }

  float fieldOfView() const { return fieldOfView_; }
  void SetFieldOfView(float degrees) { fieldOfView_ = Mathf::Clamp(degrees, 1e-3f, 179.0f); }
  float nearClipPlane() const { return near_; }
  void SetNearClipPlane(float d) { near_ = d; }
  float farClipPlane() const { return far_; }
  void SetFarClipPlane(float d) { far_ = d; }
  bool orthographic() const { return orthographic_; }
  void SetOrthographic(bool value) { orthographic_ = value; }
  float orthographicSize() const { return orthographicSize_; }  // half the view height
  void SetOrthographicSize(float s) { orthographicSize_ = s; }
  // Width over height: the screen's unless set.
  float aspect() const;
  void SetAspect(float a) { aspect_ = a; }
  void ResetAspect() { aspect_ = 0; }
  int pixelWidth() const;
  int pixelHeight() const;

  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
  // z of the argument is the distance in front of the camera.
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  // Half the view's width and height: at depth 1 for perspective, in world units for
  // orthographic.
  Vector2 HalfExtent() const;

  void Reflect(FieldReader& fields) override;
  void OnEnable() override;

 private:
  friend class RenderSystem;

  float fieldOfView_ = 60;
  float near_ = 0.3f;
  float far_ = 1000;
  bool orthographic_ = false;
  float orthographicSize_ = 5;
  float aspect_ = 0;
  bool tracked_ = false;
};

}  // namespace Platform
