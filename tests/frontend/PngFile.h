// Reads a PNG with libpng into RGBA rows, top first, for checking screenshots.
#pragma once

#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

namespace TestSupport {

struct RgbaImage {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;
  struct Pixel {
    int r, g, b, a;
  };
  Pixel At(int x, int y) const {
    const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
};

// False (with the reason in `error`) when the file is not a readable PNG.
inline bool ReadPng(const std::string& path, RgbaImage& out, std::string& error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    error = image.message;
    return false;
  }
  image.format = PNG_FORMAT_RGBA;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.pixels.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
    error = image.message;
    return false;
  }
  return true;
}

}  // namespace TestSupport
