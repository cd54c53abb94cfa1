#include "platform/ui/LandscapePlacement.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace Platform {

RectPlacement RectPlacement::Of(const RectTransform& r) {
  return {r.anchorMin(), r.anchorMax(), r.pivot(), r.sizeDelta(), r.anchoredPosition()};
}

void RectPlacement::ApplyTo(RectTransform& r) const {
  r.SetAnchorMin(anchorMin);
  r.SetAnchorMax(anchorMax);
  r.SetPivot(pivot);
  r.SetSizeDelta(sizeDelta);
  r.SetAnchoredPosition(anchoredPosition);
}

void LandscapePlacement::Apply(bool wide, Vector2 anchored) {
  auto* rect = GetComponent<RectTransform>();
  if (!rect) return;
  if (wide) {
    if (!tall_) {
      tall_ = RectPlacement::Of(*rect);
      tall_->anchoredPosition = anchored;
    }
    landscape.ApplyTo(*rect);
  } else if (tall_) {
    tall_->ApplyTo(*rect);
  } else {
    rect->SetAnchoredPosition(anchored);
  }
}

}  // namespace Platform
