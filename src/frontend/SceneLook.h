// How the window shows a scene where the scene data says nothing: the sky, the sun, the fog,
// and the skins' hue/saturation/value tint read from a material's named floats.
#pragma once

#include "platform/core/Math.h"
#include "platform/render/Material.h"

namespace Frontend {

struct SceneLook {
  Platform::Color sky{0.62f, 0.80f, 0.95f, 1};
  Platform::Vector3 sunDirection{-0.35f, -1.0f, 0.45f};  // the way the light travels
  float ambient = 0.45f;                                 // share of light on faces away from the sun
  float fogStart = 90;                                   // metres from the camera
  float fogEnd = 420;
};

// The skin tint: "_HSV_H" turns the hue by that many degrees, "_HSV_S" and "_HSV_V" scale
// saturation and value (a material without them keeps its colour). Alpha is unchanged.
inline constexpr const char* kHueProperty = "_HSV_H";
inline constexpr const char* kSaturationProperty = "_HSV_S";
inline constexpr const char* kValueProperty = "_HSV_V";

Platform::Color ShiftHsv(Platform::Color c, float hueDegrees, float saturationScale, float valueScale);
// The material's main colour with its tint applied. A tinted white material is a hue shift
// of the model's own painting, which the window does not have: with `painted` given, that
// colour (the model's suit) is tinted instead of the white.
Platform::Color TintedColor(const Platform::Material& material, const Platform::Color* painted = nullptr);

}  // namespace Frontend
