#include "platform/ui/Canvas.h"

#include <utility>
#include <vector>

#include "platform/content/FieldReader.h"
#include "platform/core/GameObject.h"
#include "platform/render/Screen.h"
#include "platform/ui/RectTransform.h"

namespace Platform {

void Canvas::SetRenderMode(RenderMode mode) {
  renderMode_ = mode;
  fittedScale_ = 0;  // fit again if it became a screen canvas
  FitScreen();
}

void Canvas::SetScaleFactor(float factor) {
  scaleFactor_ = factor > 0 ? factor : 1.0f;
  FitScreen();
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
  return *root;
}

void Canvas::FitScreen() {
  if (renderMode_ != RenderMode::ScreenSpaceOverlay || !isRootCanvas() || !isActiveAndEnabled()) return;
  Vector2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  Vector2 size = screen * (1.0f / scaleFactor_);
  if (size == fittedSize_ && scaleFactor_ == fittedScale_) return;

  // Anchored positions are measured from the parents' rectangles, which are about to change:
  // note them all first, then put them back parents first.
  std::vector<std::pair<RectTransform*, Vector2>> layout;
  for (RectTransform* r : GetComponentsInChildren<RectTransform>(true))
    if (&r->gameObject() != &gameObject()) layout.emplace_back(r, r->anchoredPosition());

  auto* own = GetComponent<RectTransform>();
  own->SetSizeDelta(size);
  own->SetPivot({0.5f, 0.5f});
  Transform& t = transform();
  t.SetPositionAndRotation({screen.x * 0.5f, screen.y * 0.5f, 0}, Quaternion::Identity());
  t.SetLocalScale({scaleFactor_, scaleFactor_, 1});
  for (auto& [r, anchored] : layout) r->SetAnchoredPosition(anchored);
  fittedSize_ = size;
  fittedScale_ = scaleFactor_;
}

void Canvas::Reflect(FieldReader& f) {
  f("renderMode", renderMode_)("sortingOrder", sortingOrder_)("scaleFactor", scaleFactor_);
  if (scaleFactor_ <= 0) f.Fail(f.KeyPath("scaleFactor"), "a number above 0");
}

void Canvas::Awake() {
  if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}

void Canvas::OnEnable() { FitScreen(); }
void Canvas::LateUpdate() { FitScreen(); }

}  // namespace Platform
