#include "platform/ui/RectTransform.h"

#include <algorithm>

#include "platform/content/FieldReader.h"
#include "platform/content/Json.h"
#include "platform/core/GameObject.h"

namespace Platform {

namespace {
Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
}  // namespace

RectTransform* RectTransform::parentRect() const {
  GameObject* p = gameObject().parentObject();
  if (!p) return nullptr;
  // Components are only ever appended or removed, so a live rectangle found on the current
  // parent stays the first one there; any other case searches again.
  RectTransform* known = parentRect_.Get();
  if (known && &known->gameObject() == p) return known;
  known = p->GetComponent<RectTransform>();
  parentRect_ = known;
  return known;
}

Rect RectTransform::rect() const {
  Vector2 size = sizeDelta_;
  // Under a parent 200 wide, anchors 0 and 1 with a size delta of -20 give a width of 180. Equal
  // anchors span nothing, so the size delta is then the whole size.
  if (RectTransform* parent = parentRect()) size = size + Mul(parent->rect().size(), anchorMax_ - anchorMin_);
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vector2 RectTransform::AnchorReference() const {
  RectTransform* parent = parentRect();
  if (!parent) return {};
  Rect p = parent->rect();
  Vector2 lo = p.min() + Mul(p.size(), anchorMin_);
  Vector2 hi = p.min() + Mul(p.size(), anchorMax_);
  // The pivot picks the point between the two anchors: if the parent spans x -100 to 100, anchors
  // 0 and 0.5 give -100 and 0, and a pivot of 0.5 gives -50.
  return lo + Mul(hi - lo, pivot_);
}

Vector2 RectTransform::anchoredPosition() const {
  Vector3 local = transform().localPosition();
  return Vector2{local.x, local.y} - AnchorReference();
}

void RectTransform::SetAnchoredPosition(Vector2 p) {
  Vector3 local = transform().localPosition();
  Vector2 at = AnchorReference() + p;
  transform().SetLocalPosition({at.x, at.y, local.z});
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  Rect r = rect();
  const Transform& t = transform();
  return {t.TransformPoint({r.x, r.y, 0}), t.TransformPoint({r.x, r.y + r.height, 0}),
          t.TransformPoint({r.x + r.width, r.y + r.height, 0}), t.TransformPoint({r.x + r.width, r.y, 0})};
}

Rect RectTransform::WorldRect() const {
  auto c = GetWorldCorners();
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  // Under rotation or negative scale the first corner need not be the lowest, so all four are
  // compared.
  for (auto& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

void RectTransform::Reflect(FieldReader& f) {
  f("anchorMin", anchorMin_)("anchorMax", anchorMax_)("pivot", pivot_)("sizeDelta", sizeDelta_);
  // Without this field the Transform's local position is left as it is. The anchors and pivot are
  // read above because SetAnchoredPosition measures with them.
  if (!f.json().is_object() || !f.json().contains("anchoredPosition")) return;
  Vector2 anchored;
  f("anchoredPosition", anchored);
  authoredAnchored_ = anchored;
  SetAnchoredPosition(anchored);
}

void RectTransform::Awake() {
  if (authoredAnchored_) SetAnchoredPosition(*authoredAnchored_);
  // Dropped after use, so it cannot override a position set later.
  authoredAnchored_.reset();
}

}  // namespace Platform
