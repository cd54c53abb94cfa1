/*
 * Recolours a material by going from RGB to hue, saturation and value, changing those, and going
 * back. TintedColor picks the base colour and the factors, and ShiftHsv does the conversion.
 */
#include "frontend/SceneLook.h"

#include <algorithm>
#include <cmath>

namespace Frontend {

using Platform::Color;

// Red (1, 0, 0) turned by 120 degrees has chroma 1 and x 0, lands in case 2 and comes out as green
// (0, 1, 0). A grey has saturation 0, so turning its hue changes nothing.
Color ShiftHsv(Color c, float hueDegrees, float saturationScale, float valueScale) {
  float maxC = std::max({c.r, c.g, c.b}), minC = std::min({c.r, c.g, c.b});
  float delta = maxC - minC;
  float h = 0;
  if (delta > 1e-6f) {
    if (maxC == c.r) h = std::fmod((c.g - c.b) / delta, 6.0f);
    else if (maxC == c.g) h = (c.b - c.r) / delta + 2;
    else h = (c.r - c.g) / delta + 4;
    h *= 60;
  }
  float s = maxC > 1e-6f ? delta / maxC : 0;
  float v = maxC;
  h = std::fmod(h + hueDegrees, 360.0f);
  // fmod keeps the sign of its input, and the sector switch needs a hue that is not negative.
  if (h < 0) h += 360;
  s = std::clamp(s * saturationScale, 0.0f, 1.0f);
  v = std::clamp(v * valueScale, 0.0f, 1.0f);

  float chroma = v * s;
  float x = chroma * (1 - std::fabs(std::fmod(h / 60, 2.0f) - 1));
  float r = 0, g = 0, b = 0;
  switch (static_cast<int>(h / 60) % 6) {
    case 0: r = chroma; g = x; break;
    case 1: r = x; g = chroma; break;
    case 2: g = chroma; b = x; break;
    case 3: g = x; b = chroma; break;
    case 4: r = x; b = chroma; break;
    default: r = chroma; b = x; break;
  }
  float m = v - chroma;
  return {r + m, g + m, b + m, c.a};
}

Color TintedColor(const Platform::Material& m, const Color* painted) {
  bool tinted = m.HasProperty(kHueProperty) || m.HasProperty(kSaturationProperty) || m.HasProperty(kValueProperty);
  if (!tinted) return m.color();
  Color base = m.color();
  // The white test is exact, and alpha still comes from the material.
  if (painted && base.r == 1 && base.g == 1 && base.b == 1) base = {painted->r, painted->g, painted->b, base.a};
  auto scale = [&m](const char* p) { return m.HasProperty(p) ? m.GetFloat(p) : 1.0f; };
  return ShiftHsv(base, m.GetFloat(kHueProperty), scale(kSaturationProperty), scale(kValueProperty));
}

}  // namespace Frontend
