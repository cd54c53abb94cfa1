// Where a UI element stands when its screen is wider than tall. The screen-space canvas above
// it moves it there when it first fits itself to a wide screen and whenever the screen turns
// wide, and back to where it stood before (its placement for a tall screen) when the screen
// turns tall again, so one tree serves a phone held upright and a desktop window. An element
// made under a canvas already fitted waits for the next turn.
#pragma once

#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace Platform {

class RectTransform;

// A RectTransform's layout fields.
struct RectPlacement {
  Vector2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f}, sizeDelta{100, 100}, anchoredPosition;

  static RectPlacement Of(const RectTransform& rect);
  void ApplyTo(RectTransform& rect) const;
};

class LandscapePlacement final : public Component {
 public:
  std::string_view TypeName() const override { return "LandscapePlacement"; }

  RectPlacement landscape;

  // Puts the element in its wide or its tall placement. The tall one is noted at the first
  // turn to wide, with `anchored` as its anchored position (the canvas notes it before the
  // parents' rectangles change).
  void Apply(bool wide, Vector2 anchored);

 private:
  std::optional<RectPlacement> tall_;
};

}  // namespace Platform
