// Where the UI lies on screen and what a tap at a point reaches: the one hit test behind every
// press, whether it comes from the mouse, a key, a gamepad, a scripted press or the headless
// race runner's player.
//
// Drawing order: root canvases by sortingOrder (ties in scene order), and below each canvas
// the hierarchy order, parents before children, so later elements lie on top. A screen-space
// canvas maps its world units (screen pixels, bottom-left origin) straight to the screen; a
// world-space canvas goes through the main camera, and its elements behind the camera are left
// out. Positions on screen are pixels with a top-left origin, as windows give them.
//
// A tap reaches the topmost graphic under the point that is active, enabled, a raycast
// target, of non-zero area (a panel shrunk to scale 0 holds no point) and under canvas groups
// that block raycasts; the control it belongs to is the first one on it or above it. A
// control that takes no input still swallows the tap.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace Platform {

// Corners in screen pixels: bottom-left, top-left, top-right, bottom-right of the element.
using ScreenQuad = std::array<Vector2, 4>;

struct UiElement {
  // Null for an object without a graphic that the caller asked to include.
  Graphic* graphic = nullptr;
  const GameObject* object = nullptr;
  ScreenQuad quad;
  // Screen pixels per unit of the element's own rectangle (canvas scale times pop scale).
  float scale = 1;
};

namespace UiHitTest {

// Every enabled graphic on an active object, in drawing order; with `includeBare`, also the
// objects with a rectangle and no graphic that it accepts (a front-end's backdrops).
std::vector<UiElement> Collect(Engine& engine, const std::function<bool(const GameObject&)>& includeBare = {});

// Inside, or on the edge; a quad of no area contains nothing.
bool Contains(const ScreenQuad& quad, Vector2 point);

// The control a tap at `point` reaches, or null (see the header's rule).
Selectable* ControlAt(const std::vector<UiElement>& elements, Vector2 point);

// The rectangle's corners on screen; nothing when it is under no enabled canvas, or behind
// the camera of a world-space one.
std::optional<ScreenQuad> QuadOf(const RectTransform& rect);
Vector2 Centre(const ScreenQuad& quad);

// True when a tap at the centre of the control's rectangle reaches the control: it shows, has
// an area and nothing lies on top of it. Says nothing of whether it takes input.
bool Reaches(Engine& engine, const Selectable& control);
// The same against elements already collected.
bool Reaches(const std::vector<UiElement>& elements, const Selectable& control);

}  // namespace UiHitTest

}  // namespace Platform
