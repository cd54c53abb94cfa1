#include "platform/ui/Image.h"

#include <cmath>

#include "platform/content/FieldReader.h"

namespace Platform {

// Infinity becomes 0, not 1, because it is ruled out before the clamp.
void Image::SetFillAmount(float amount) { fillAmount_ = std::isfinite(amount) ? Mathf::Clamp01(amount) : 0.0f; }

void Image::Reflect(FieldReader& f) {
  Graphic::Reflect(f);
  f("sprite", sprite_)("imageType", type_)("fillMethod", fillMethod_)("fillOrigin", fillOrigin_)("fillClockwise", fillClockwise_)(
      "fillAmount", fillAmount_)("preserveAspect", preserveAspect_);
  // The field was read straight into the member, so it is passed through the setter to be limited:
  // 1.5 becomes 1.
  SetFillAmount(fillAmount_);
}

}  // namespace Platform
