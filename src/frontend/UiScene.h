// The UI of a scene as a front-end sees it: every graphic to draw, in drawing order, with
// its corners in window pixels (top-left origin), and what a tap at a point reaches.
//
// Drawing order: root canvases by sortingOrder (ties in scene order), and below each canvas
// the hierarchy order, parents before children, so later elements lie on top. Only enabled
// graphics on active objects count, and the backdrops of UiLook.h. A screen-space canvas maps
// its world units (screen pixels, bottom-left origin) straight to the window; a world-space
// canvas goes through the main camera, and its elements behind the camera are left out.
//
// No window code here, so the rules are tested without a display.
#pragma once

#include <array>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"

namespace Frontend {

using Platform::Vector2;

// Corners in window pixels: bottom-left, top-left, top-right, bottom-right of the element.
using ScreenQuad = std::array<Vector2, 4>;

struct UiElement {
  // Null for a backdrop the window gives an object without a graphic (UiLook.h).
  Platform::Graphic* graphic = nullptr;
  const Platform::GameObject* object = nullptr;
  ScreenQuad quad;
  // Window pixels per unit of the element's own rectangle (canvas scale times pop scale).
  float scale = 1;
};

std::vector<UiElement> CollectUi(Platform::Engine& engine, int windowHeight);

// The button a tap at `point` (window pixels) reaches: the topmost raycast target under the
// point whose taps are not let through by a canvas group, then the first button on it or
// above it. Null when the point hits no target or the target belongs to no button. The
// button is returned even when it takes no input: a disabled button still swallows the tap.
Platform::Button* ButtonAt(const std::vector<UiElement>& elements, Vector2 point);

// The visible part of an image as a polygon in window pixels. Simple images and linear fills
// give a convex quad; radial fills give a fan whose first point is the centre. Empty when
// nothing of the image shows.
std::vector<Vector2> FilledShape(const Platform::Image& image, const ScreenQuad& quad);

bool QuadContains(const ScreenQuad& quad, Vector2 point);

}  // namespace Frontend
