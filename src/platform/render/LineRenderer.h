// A polyline through a list of points, in world space or local to the object, with a width
// and colour that run from its start to its end (a web strand, an ice beam).
// Authored fields: those of Renderer, "positions", "useWorldSpace", "loop", "startWidth",
// "endWidth", "startColor", "endColor".
#pragma once

#include <vector>

#include "platform/render/Renderer.h"

namespace Platform {

class LineRenderer final : public Renderer {
 public:
  std::string_view TypeName() const override { return "LineRenderer"; }

  int positionCount() const { return static_cast<int>(positions_.size()); }
  // New points start at the origin.
  void SetPositionCount(int count);
  const std::vector<Vector3>& positions() const { return positions_; }
  void SetPositions(std::vector<Vector3> points) { positions_ = std::move(points); }
  // An index outside the list is logged as an error and ignored (reads the origin).
  Vector3 GetPosition(int index) const;
  void SetPosition(int index, Vector3 point);
  // A point in world space, whatever space the line is kept in.
  Vector3 GetWorldPosition(int index) const;

  bool useWorldSpace() const { return useWorldSpace_; }
  void SetUseWorldSpace(bool value) { useWorldSpace_ = value; }
  bool loop() const { return loop_; }
  void SetLoop(bool value) { loop_ = value; }
  float startWidth() const { return startWidth_; }
  void SetStartWidth(float w) { startWidth_ = w; }
  float endWidth() const { return endWidth_; }
  void SetEndWidth(float w) { endWidth_ = w; }
  Color startColor() const { return startColor_; }
  void SetStartColor(Color c) { startColor_ = c; }
  Color endColor() const { return endColor_; }
  void SetEndColor(Color c) { endColor_ = c; }

  Bounds bounds() const override;
  void Reflect(FieldReader& fields) override;

 private:
  bool ValidIndex(int index) const;
  std::vector<Vector3> positions_;
  bool useWorldSpace_ = true;
  bool loop_ = false;
  float startWidth_ = 1, endWidth_ = 1;
  Color startColor_ = Color::White(), endColor_ = Color::White();
};

// World box around points, grown by half the widest width on every side.
Bounds PolylineBounds(const std::vector<Vector3>& worldPoints, float width, Vector3 fallback);

}  // namespace Platform
