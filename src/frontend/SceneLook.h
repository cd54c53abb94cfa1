// How the window shows a scene where the scene data says nothing: the sky, the sun, the fog,
// and the skins' hue/saturation/value tint read from a material's named floats.
#pragma once

#include "platform/core/Math.h"
#include "platform/render/Material.h"

namespace Frontend {

struct SceneLook {
  Platform::Color sky{0.62f, 0.80f, 0.95f, 1};      // at the horizon, and what the fog fades to
  Platform::Color skyTop{0.30f, 0.55f, 0.88f, 1};   // at the top of the view, above the horizon
  Platform::Vector3 sunDirection{-0.35f, -1.0f, 0.45f};  // the way the light travels
  float ambient = 0.45f;                                 // share of light on faces away from the sun
  float fogStart = 90;                                   // metres from the camera
  float fogEnd = 420;
  // What stands between the camera and the followed racer: drawn at this share of its opacity
  // when its bounds, grown by the margin, cross the line from the camera to the racer's chest.
  float occluderAlpha = 0.25f;
  float occluderMargin = 0.4f;  // metres
  // The ring that marks the player's racer, lying at its feet.
  Platform::Color markerColor{1.0f, 1.0f, 1.0f, 0.9f};
  float markerRadius = 1.0f;  // metres, to the ring's middle
  float markerWidth = 0.22f;
  // The soft shadow under each racer: this dark at its middle, fading out to its rim, lighter
  // and wider the higher the racer is above the ground.
  Platform::Color shadowColor{0.04f, 0.05f, 0.08f, 0.6f};
  float shadowRadius = 0.9f;  // metres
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
