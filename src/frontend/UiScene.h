// The UI of a scene as the window draws it: every graphic in drawing order with its corners
// in window pixels (platform/ui/UiHitTest.h, the same walk the hit test makes), plus the
// backdrops of UiLook.h that the window gives panel frames without a graphic.
//
// No window code here, so the rules are tested without a display.
#pragma once

#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiHitTest.h"

namespace Frontend {

using Platform::ScreenQuad;
using Platform::UiElement;
using Platform::Vector2;

// In drawing order, backdrops included (they take no taps: they have no graphic).
std::vector<UiElement> CollectUi(Platform::Engine& engine);

// However small the window scales the layout, a label is drawn at least this high.
constexpr float kLeastTextPixels = 12;
// The height in window pixels a label's text is set at by its look or its own size, before
// the least height above.
float TextPixels(const UiElement& text);

// The visible part of an image as a polygon in window pixels. Simple images and linear fills
// give a convex quad; radial fills give a fan whose first point is the centre. Empty when
// nothing of the image shows.
std::vector<Vector2> FilledShape(const Platform::Image& image, const ScreenQuad& quad);

}  // namespace Frontend
