/*
 * Combines a graphic's own alpha with its groups' and reads the fields shared by drawable
 * elements.
 */
#include "platform/ui/Graphic.h"

#include "platform/content/FieldReader.h"
#include "platform/ui/CanvasGroup.h"

namespace Platform {

float Graphic::EffectiveAlpha() const { return color_.a * CanvasGroup::AlphaAt(gameObject()); }

void Graphic::Reflect(FieldReader& f) {
  // Read through a local so that SetEnabled applies the result.
  bool on = enabled();
  f("enabled", on)("color", color_)("raycastTarget", raycastTarget_);
  SetEnabled(on);
}

}  // namespace Platform
