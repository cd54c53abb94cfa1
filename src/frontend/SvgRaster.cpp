/*
 * Parses an SVG with librsvg, gives it the requested colour through a one-rule stylesheet, paints
 * it on a cairo image surface and copies that surface out as straight RGBA bytes. The steps depend
 * on each other in that order, and a failing one fills `error` and returns nothing. The smart
 * pointer aliases release the handle, the surface and the context on every path out.
 */
#include "frontend/SvgRaster.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace Frontend {

namespace {

template <class T, void (*Free)(T*)>
struct Deleter {
  void operator()(T* p) const { Free(p); }
};
// g_object_unref takes an untyped pointer, so this typed wrapper is what fits Deleter's parameter.
void UnrefHandle(RsvgHandle* h) { g_object_unref(h); }
using Handle = std::unique_ptr<RsvgHandle, Deleter<RsvgHandle, UnrefHandle>>;
using Surface = std::unique_ptr<cairo_surface_t, Deleter<cairo_surface_t, cairo_surface_destroy>>;
using Cairo = std::unique_ptr<cairo_t, Deleter<cairo_t, cairo_destroy>>;

std::string Hex(Platform::Color c) {
  // Clamped before scaling, so a channel fits two hex digits: 0.55 becomes 140.25, rounds to 140
  // and prints as 8c. Alpha is dropped.
  auto channel = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  char out[8];
  std::snprintf(out, sizeof out, "#%02x%02x%02x", channel(c.r), channel(c.g), channel(c.b));
  return out;
}

// Consumes the error: the message is copied out before the free, and a null error still gives a
// text.
std::string Take(GError* error) {
  std::string message = error && error->message ? error->message : "unknown error";
  if (error) g_error_free(error);
  return message;
}

}  // namespace

std::optional<RgbaPixels> RasteriseSvg(std::string_view svg, int width, int height, Platform::Color color,
                                       std::string& error) {
  constexpr int kLargest = 4096;
  if (width < 1 || height < 1 || width > kLargest || height > kLargest) {
    error = "a picture of " + std::to_string(width) + "x" + std::to_string(height) + " pixels";
    return std::nullopt;
  }
  GError* gerror = nullptr;
  Handle handle(rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &gerror));
  if (!handle) {
    error = Take(gerror);
    return std::nullopt;
  }
  // The document's own `color` is the one given: its currentColor paints in it.
  std::string css = "svg { color: " + Hex(color) + "; }";
  if (!rsvg_handle_set_stylesheet(handle.get(), reinterpret_cast<const guint8*>(css.data()), css.size(), &gerror)) {
    error = Take(gerror);
    return std::nullopt;
  }
  Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  // Cairo reports a failed creation through the surface's status, not by a null pointer.
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
    error = "no memory for the picture";
    return std::nullopt;
  }
  Cairo cr(cairo_create(surface.get()));
  RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
  if (!rsvg_handle_render_document(handle.get(), cr.get(), &viewport, &gerror)) {
    error = Take(gerror);
    return std::nullopt;
  }
  // Cairo may hold back drawing until a flush, so this must precede any direct read of the pixels.
  cairo_surface_flush(surface.get());

  // Cairo keeps premultiplied native-endian ARGB words; the textures take straight RGBA bytes.
  RgbaPixels out{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
  const unsigned char* data = cairo_image_surface_get_data(surface.get());
  int stride = cairo_image_surface_get_stride(surface.get());
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < width; ++x) {
      std::uint32_t p = row[x];
      unsigned a = p >> 24;
      // Undoes the premultiplying with rounding: at alpha 128 a stored 64 gives (64 * 255 + 64) /
      // 128 = 128. Zero alpha would divide by zero, so it yields 0.
      auto straight = [a](unsigned v) {
        return static_cast<std::uint8_t>(a ? std::min(255u, (v * 255 + a / 2) / a) : 0);
      };
      std::uint8_t* o = out.rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
      o[0] = straight((p >> 16) & 0xFF);
      o[1] = straight((p >> 8) & 0xFF);
      o[2] = straight(p & 0xFF);
      o[3] = static_cast<std::uint8_t>(a);
    }
  }
  return out;
}

}  // namespace Frontend
