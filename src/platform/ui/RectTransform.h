// The rectangle of a UI element, laid out inside its parent's rectangle as in the engine's
// UI: anchors (fractions of the parent rectangle, min and max), a pivot (fraction of its
// own rectangle), a size delta (its size beyond what the anchors span) and an anchored
// position (of the pivot, from the anchor point).
//
// It works on the object's Transform: the anchored position is read from and written to
// the Transform's local x and y, so moving the Transform (a tween of local x) moves the
// anchored position too, and scaling the Transform (a pop animation) scales the element.
// On a screen-space canvas world units are screen pixels, bottom-left origin.
// Authored fields: "anchorMin", "anchorMax", "pivot", "sizeDelta", "anchoredPosition".
#pragma once

#include <array>
#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace Platform {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;  // (x, y) is the bottom-left corner
  Vector2 min() const { return {x, y}; }
  Vector2 max() const { return {x + width, y + height}; }
  Vector2 size() const { return {width, height}; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  bool operator==(const Rect&) const = default;
};

class RectTransform final : public Component {
 public:
  std::string_view TypeName() const override { return "RectTransform"; }

  Vector2 anchorMin() const { return anchorMin_; }
  void SetAnchorMin(Vector2 a) { anchorMin_ = a; }
  Vector2 anchorMax() const { return anchorMax_; }
  void SetAnchorMax(Vector2 a) { anchorMax_ = a; }
  Vector2 pivot() const { return pivot_; }
  void SetPivot(Vector2 p) { pivot_ = p; }
  Vector2 sizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vector2 s) { sizeDelta_ = s; }
  Vector2 anchoredPosition() const;
  void SetAnchoredPosition(Vector2 p);

  // The rectangle in its own local space (the pivot at the origin).
  Rect rect() const;
  // Corners in world space: bottom-left, top-left, top-right, bottom-right.
  std::array<Vector3, 4> GetWorldCorners() const;
  // The box around the world corners (screen pixels on a screen-space canvas).
  Rect WorldRect() const;
  // The RectTransform of the parent object, if it has one.
  RectTransform* parentRect() const;

  void Reflect(FieldReader& fields) override;
  // An authored anchored position is applied again once the whole tree is built and awake,
  // when the parent rectangles (a canvas fitted to the screen) are final.
  void Awake() override;

 private:
  // Where the anchored position is measured from, in the parent's local space.
  Vector2 AnchorReference() const;

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 sizeDelta_{100, 100};
  std::optional<Vector2> authoredAnchored_;
  // The parent's rectangle as last found (layouts ask for it up the tree on every read).
  mutable Ref<RectTransform> parentRect_;
};

}  // namespace Platform
