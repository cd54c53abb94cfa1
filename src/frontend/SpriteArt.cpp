/*
 * Turns a named SVG file, a colour and a display size into an OpenGL texture, working through two
 * caches. Texture first takes the file's text from the document cache, then rounds the size to a
 * ladder step and looks for a finished texture under that size and colour. Only a miss there
 * rasterises and uploads. Textures stay until the destructor deletes them.
 */
#include "frontend/SpriteArt.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "frontend/SvgRaster.h"
#include "platform/core/Log.h"

namespace Frontend {

namespace {

unsigned PackedRgb(Platform::Color c) {
  // Clamps before scaling so a channel can't spill into its neighbour's bits: (1, 0.5, 0) packs to
  // 0xFF8000.
  auto channel = [](float v) { return static_cast<unsigned>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  return channel(c.r) << 16 | channel(c.g) << 8 | channel(c.b);
}

}  // namespace

SpriteArt::SpriteArt(std::filesystem::path folder) : folder_(std::move(folder)) {}

SpriteArt::~SpriteArt() {
  for (const auto& [key, id] : textures_)
    if (id) glDeleteTextures(1, &id);
}

int SpriteArt::RasterSide(float shown) {
  // Steps of a quarter to a third: a picture is shrunk by at most that much when drawn. A
  // picture larger than the top step (a screen covering a large window) is stretched up to it,
  // which keeps the first frame quick: rasterising costs by the pixel.
  static constexpr int kLadder[] = {8,   10,  12,  14,  16,  20,  24,  32,  40,  48,   64,   80,  96,
                                    128, 160, 192, 256, 320, 384, 512, 640, 768, 1024, 1280, 1536};
  for (int side : kLadder)
    if (static_cast<float>(side) >= shown) return side;
  return kLadder[std::size(kLadder) - 1];
}

// A missing file is stored as an empty optional, so later calls neither reopen it nor warn again.
// The returned reference points into the map, whose entries stay put when others are added.
const std::optional<std::string>& SpriteArt::Document(const std::string& art) {
  auto found = documents_.find(art);
  if (found != documents_.end()) return found->second;
  std::filesystem::path file = folder_ / (art + ".svg");
  std::ifstream in(file, std::ios::binary);
  std::optional<std::string> text;
  if (in) {
    std::ostringstream all;
    all << in.rdbuf();
    text = all.str();
  } else {
    Platform::Log::Warning("Frontend: no sprite picture " + file.string() + "; the sprite is drawn as a plain shape");
  }
  return documents_.emplace(art, std::move(text)).first->second;
}

unsigned SpriteArt::Texture(const std::string& art, Platform::Color color, float width, float height) {
  // Written as negated comparisons so that NaN sizes are refused too.
  if (art.empty() || !(width >= 1) || !(height >= 1)) return 0;
  const std::optional<std::string>& document = Document(art);
  if (!document) return 0;
  float longer = std::max(width, height);
  // Both sides share one scale, keeping the proportions: 100 x 50 becomes 128 x 64, and so does
  // 120 x 60, which then reuses the same texture.
  float scale = static_cast<float>(RasterSide(longer)) / longer;
  int w = std::max(1, static_cast<int>(std::lround(width * scale)));
  int h = std::max(1, static_cast<int>(std::lround(height * scale)));
  auto key = std::make_tuple(art, PackedRgb(color), w, h);
  if (auto it = textures_.find(key); it != textures_.end()) return it->second;

  std::string error;
  std::optional<RgbaPixels> pixels = RasteriseSvg(*document, w, h, color, error);
  if (!pixels) {
    Platform::Log::Warning("Frontend: cannot draw the sprite picture " + (folder_ / (art + ".svg")).string() + ": " +
                           error + "; the sprite is drawn as a plain shape");
    // Empties the entry `document` refers to, so this art returns 0 from now on at every size and
    // colour.
    documents_[art].reset();  // not tried again
    return 0;
  }
  GLuint id = 0;
  glGenTextures(1, &id);
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  glBindTexture(GL_TEXTURE_2D, id);
  // There are no mipmaps, and the default minifying filter would need them.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels->rgba.data());
  // Gives the caller back the texture it had bound.
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
  textures_.emplace(std::move(key), id);
  return id;
}

}  // namespace Frontend
