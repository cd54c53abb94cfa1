// Vector pictures to pixels: an SVG document rendered by librsvg (through cairo) into an RGBA
// image of a given size, the picture fitted into it keeping its aspect and centred. The
// document may paint with `currentColor`, which takes the colour given here, so one drawing
// serves every colour it is shown in (a form's emblem on its tile, a skin's recoloured tile).
//
// No window code here: the UI renderer turns the pixels into textures, the tests read them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace Frontend {

struct RgbaPixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // rows top down, straight (not premultiplied) alpha

  // Channels 0..3 of one pixel.
  const std::uint8_t* At(int x, int y) const { return rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4; }
};

// The SVG text `svg` rendered into width x height pixels, `currentColor` being `color`.
// Nothing, with `error` saying why, for a malformed document or a size outside 1..4096.
std::optional<RgbaPixels> RasteriseSvg(std::string_view svg, int width, int height, Platform::Color color,
                                       std::string& error);

}  // namespace Frontend
