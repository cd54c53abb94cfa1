/*
 * Keeps a root overlay canvas matched to the display: its rectangle is the screen size divided by
 * the scale factor, and its transform scales that back up to pixels. Both setters, OnEnable and
 * LateUpdate lead to FitScreen, which does nothing while the size and scale equal those of the
 * last fit. When they differ, it resizes the canvas and then restores the anchored positions of
 * the elements below it.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/content/FieldReader.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Screen.h"
#include "platform/ui/LandscapePlacement.h"
#include "platform/ui/RectTransform.h"

namespace Platform {

void Canvas::SetRenderMode(RenderMode mode) {
  renderMode_ = mode;
  // Zero also counts as a turn in FitScreen, so wide placements are applied again.
  fittedScale_ = 0;  // fit again if it became a screen canvas
  FitScreen();
}

void Canvas::SetScaleFactor(float factor) {
  scaleFactor_ = factor > 0 ? factor : 1.0f;
  FitScreen();
}

// Compares short side with short side and long with long, so one reference serves both
// orientations. The smaller ratio wins so that the whole reference fits: 1080 x 1920 on a 2400 x
// 1080 screen gives min(1, 1.25) = 1.
float Canvas::FitReference(Vector2 screen, Vector2 reference) {
  float shortSide = std::min(reference.x, reference.y), longSide = std::max(reference.x, reference.y);
  if (shortSide <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
  return std::min(std::min(screen.x, screen.y) / shortSide, std::max(screen.x, screen.y) / longSide);
}

bool Canvas::isRootCanvas() const {
  for (GameObject* g = gameObject().parentObject(); g; g = g->parentObject())
    if (g->GetComponent<Canvas>()) return false;
  return true;
}

Canvas& Canvas::rootCanvas() {
  Canvas* root = this;
  for (GameObject* g = gameObject().parentObject(); g; g = g->parentObject())
    if (auto* c = g->GetComponent<Canvas>()) root = c;
  // The walk does not stop at the first canvas found, so the last one kept is the topmost.
  return *root;
}

void Canvas::FitScreen() {
  // Changes made while the canvas is disabled wait here until OnEnable calls again.
  if (renderMode_ != RenderMode::ScreenSpaceOverlay || !isRootCanvas() || !isActiveAndEnabled()) return;
  Vector2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  Vector2 size = screen * (1.0f / scaleFactor_);
  if (size == fittedSize_ && scaleFactor_ == fittedScale_) return;

  // Anchored positions are measured from the parents' rectangles, which are about to change:
  // note them all first, then put them back parents first.
  std::vector<std::pair<RectTransform*, Vector2>> layout;
  // The canvas's own rectangle is left out because it is set directly below.
  for (RectTransform* r : GetComponentsInChildren<RectTransform>(true))
    if (&r->gameObject() != &gameObject()) layout.emplace_back(r, r->anchoredPosition());

  auto* own = GetComponent<RectTransform>();
  own->SetSizeDelta(size);
  own->SetPivot({0.5f, 0.5f});
  Transform& t = transform();
  // With the pivot in the middle, this centre position makes the canvas span from (0, 0) to the
  // screen size in pixels.
  t.SetPositionAndRotation({screen.x * 0.5f, screen.y * 0.5f, 0}, Quaternion::Identity());
  t.SetLocalScale({scaleFactor_, scaleFactor_, 1});
  // A turn between tall and wide puts the elements that have a wide placement in the one
  // for the new shape.
  const bool wide = size.x > size.y, turned = fittedScale_ == 0 || wide != fittedWide_;
  for (auto& [r, anchored] : layout) {
    auto* placement = turned ? r->GetComponent<LandscapePlacement>() : nullptr;
    if (placement) placement->Apply(wide, anchored);
    else r->SetAnchoredPosition(anchored);
  }
  // Recorded last, because the turn test above still needs the shape and scale of the previous
  // fit.
  fittedWide_ = wide;
  fittedSize_ = size;
  fittedScale_ = scaleFactor_;
}

void Canvas::Reflect(FieldReader& f) {
  f("renderMode", renderMode_)("sortingOrder", sortingOrder_)("scaleFactor", scaleFactor_);
  if (scaleFactor_ <= 0) f.Fail(f.KeyPath("scaleFactor"), "a number above 0");
}

void Canvas::Awake() {
  // FitScreen uses this component without checking for it, so it has to exist before the first
  // fit.
  if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}

void Canvas::OnEnable() { FitScreen(); }
// Checking every frame is how a resized or rotated screen gets noticed.
void Canvas::LateUpdate() { FitScreen(); }

void FitScreenCanvases(Engine& engine, Vector2 reference) {
  if (reference.x <= 0 || reference.y <= 0) return;
  float scale =
      Canvas::FitReference({static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}, reference);
  // Looks only at canvases sitting directly on root objects; one placed deeper keeps its own
  // factor.
  for (auto& root : engine.roots())
    if (auto* canvas = root->GetComponent<Canvas>(); canvas && canvas->renderMode() == RenderMode::ScreenSpaceOverlay)
      canvas->SetScaleFactor(scale);
}

}  // namespace Platform
