/*
 * Turns authored names into image settings and keeps the fill amount within 0..1, both when set
 * from code and when read from content.
 */
#include "platform/ui/Image.h"

#include <cmath>

#include "platform/content/FieldReader.h"

namespace Platform {

bool ParseEnum(std::string_view name, ImageType& out) {
  if (name == "Simple") out = ImageType::Simple;
  else if (name == "Filled") out = ImageType::Filled;
  else return false;
  return true;
}

bool ParseEnum(std::string_view name, FillMethod& out) {
  static constexpr std::pair<std::string_view, FillMethod> kNames[] = {
      {"Horizontal", FillMethod::Horizontal}, {"Vertical", FillMethod::Vertical}, {"Radial90", FillMethod::Radial90},
      {"Radial180", FillMethod::Radial180},   {"Radial360", FillMethod::Radial360},
  };
  for (auto& [n, v] : kNames)
    if (n == name) {
      out = v;
      return true;
    }
  // An unknown name leaves `out` as it was.
  return false;
}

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
