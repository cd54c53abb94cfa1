// The root of a UI: a screen-space canvas covers the screen (its rectangle is the screen
// size divided by scaleFactor, its object sits at the screen centre scaled by scaleFactor,
// so world units below it are screen pixels); a world-space canvas is a rectangle placed in
// the scene like any object (a name label above a racer). Higher sortingOrder draws on top.
//
// When the screen size changes, a screen-space canvas resizes at the next LateUpdate and
// every element under it keeps its anchored position, so elements anchored to a corner stay
// at that corner; when the screen turns from tall to wide or back, the elements with a
// LandscapePlacement move to their placement for the new shape. A canvas gives
// its object a RectTransform if it has none.
// Authored fields: "renderMode" ("ScreenSpaceOverlay" or "WorldSpace"), "sortingOrder",
// "scaleFactor".
#pragma once

#include <string_view>

#include "platform/core/Behaviour.h"
#include "platform/core/EnumTraits.h"
#include "platform/core/Math.h"

namespace Platform {

class Engine;

// clang-format off
#define CAPELINE_RENDER_MODES(X, T)               \
  X(T, ScreenSpaceOverlay, 0) X(T, WorldSpace, 1)
// clang-format on
CAPELINE_ENUM(RenderMode, CAPELINE_RENDER_MODES)

class Canvas final : public Behaviour {
 public:
  std::string_view TypeName() const override { return "Canvas"; }

  RenderMode renderMode() const { return renderMode_; }
  void SetRenderMode(RenderMode mode);
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  float scaleFactor() const { return scaleFactor_; }
  // Values of 0 or less are taken as 1.
  void SetScaleFactor(float factor);
  // The scale factor that shows a layout made for a tall `reference` screen on `screen`, the
  // reference turned to the screen's shape: its shorter side spans the screen's shorter side
  // unless the longer side would not fit then (a squarer screen), so the canvas is at least
  // the reference in both directions.
  static float FitReference(Vector2 screen, Vector2 reference);

  // No canvas above this one.
  bool isRootCanvas() const;
  // The outermost canvas this one is part of (itself when it is a root).
  Canvas& rootCanvas();

  void Reflect(FieldReader& fields) override;
  void Awake() override;
  void OnEnable() override;
  void LateUpdate() override;

 private:
  // Fits a screen-space root canvas to the screen, keeping the layout of what is below it.
  void FitScreen();

  RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
  int sortingOrder_ = 0;
  float scaleFactor_ = 1;
  Vector2 fittedSize_;
  float fittedScale_ = 0;
  bool fittedWide_ = false;
};

// Gives every root screen-space canvas of the engine the scale factor that fits a layout made
// for `reference` to the current screen (Canvas::FitReference), as the window does each frame.
void FitScreenCanvases(Engine& engine, Vector2 reference);

}  // namespace Platform
