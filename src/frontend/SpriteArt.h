// The drawn pictures of the UI's sprites: SVG documents under content/sprites, read once and
// rasterised (SvgRaster.h) into OpenGL textures when first shown, at about the size they are
// shown at and in the colour asked for, then kept per size and colour. Sizes go up a ladder of
// steps so a popping panel rasterises each picture a few times, not once per frame.
//
// A picture that is missing or malformed is logged once and reported as none, so the caller
// draws its plain shape instead. Needs the window's OpenGL context.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <tuple>

#include "platform/core/Math.h"

namespace Frontend {

class SpriteArt {
 public:
  explicit SpriteArt(std::filesystem::path folder);
  ~SpriteArt();
  SpriteArt(const SpriteArt&) = delete;
  SpriteArt& operator=(const SpriteArt&) = delete;

  // The texture (an OpenGL name) of `art` ("Star", "forms/Flash") with its currentColor
  // `color`, for a picture of about width x height pixels; 0 when the art cannot be had.
  unsigned Texture(const std::string& art, Platform::Color color, float width, float height);

  // The side, in pixels, a picture's longer side is rasterised at to be shown `shown` pixels
  // long: the next step of the ladder at or above it, at most the ladder's top.
  static int RasterSide(float shown);

 private:
  // The document's text, or nothing when it could not be read or rendered (logged once).
  const std::optional<std::string>& Document(const std::string& art);

  std::filesystem::path folder_;
  std::map<std::string, std::optional<std::string>> documents_;
  // art, colour (8-bit RGB packed), width, height → texture
  std::map<std::tuple<std::string, unsigned, int, int>, unsigned> textures_;
};

}  // namespace Frontend
