// A ribbon left behind a moving object: while emitting, each frame records the object's
// world position once it has moved minVertexDistance from the last point, and points older
// than `time` seconds of game time fall away. Clear() empties it, keeping the settings (a
// projectile back in its pool starts with no trail).
// Authored fields: those of Renderer, "time", "minVertexDistance", "emitting", "startWidth",
// "endWidth", "startColor", "endColor".
#pragma once

#include <vector>

#include "platform/render/Renderer.h"

namespace Platform {

class TrailRenderer final : public Renderer {
 public:
  struct Point {
    Vector3 position;
    double time;  // game time it was recorded
  };

  std::string_view TypeName() const override { return "TrailRenderer"; }

  float time() const { return time_; }
  void SetTime(float seconds) { time_ = seconds; }
  float minVertexDistance() const { return minVertexDistance_; }
  void SetMinVertexDistance(float d) { minVertexDistance_ = d; }
  bool emitting() const { return emitting_; }
  void SetEmitting(bool value) { emitting_ = value; }
  float startWidth() const { return startWidth_; }
  void SetStartWidth(float w) { startWidth_ = w; }
  float endWidth() const { return endWidth_; }
  void SetEndWidth(float w) { endWidth_ = w; }
  Color startColor() const { return startColor_; }
  void SetStartColor(Color c) { startColor_ = c; }
  Color endColor() const { return endColor_; }
  void SetEndColor(Color c) { endColor_ = c; }

  // Oldest first.
  const std::vector<Point>& points() const { return points_; }
  int positionCount() const { return static_cast<int>(points_.size()); }
  void Clear() { points_.clear(); }

  Bounds bounds() const override;
  void Reflect(FieldReader& fields) override;
  void OnEnable() override;

 private:
  friend class RenderSystem;
  // Drops the points that are too old and records the object's position (once a frame).
  void Record();

  std::vector<Point> points_;
  float time_ = 5;
  float minVertexDistance_ = 0.1f;
  bool emitting_ = true;
  float startWidth_ = 1, endWidth_ = 0;
  Color startColor_ = Color::White(), endColor_ = Color::White();
  bool tracked_ = false;
};

}  // namespace Platform
