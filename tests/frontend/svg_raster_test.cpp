// Sprite pictures: SVG documents rasterised at a size and in a colour, and the shipped set
// (content/sprites) giving every sprite the game names a picture of its own.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "frontend/SpriteArt.h"
#include "frontend/SvgRaster.h"
#include "frontend/UiLook.h"
#include "game/data/Enums.h"

// Fontconfig, which sets the words of the splash and loading pictures, keeps its caches to the
// end of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

using Frontend::RasteriseSvg;
using Frontend::RgbaPixels;
using Platform::Color;

std::string Slurp(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

std::string SpriteFile(const std::string& art) {
  return std::string(CAPELINE_CONTENT_DIR) + "/sprites/" + art + ".svg";
}

bool Near(const std::uint8_t* p, Color c, int tolerance) {
  auto channel = [](float v) { return static_cast<int>(std::lround(v * 255)); };
  return std::abs(p[0] - channel(c.r)) <= tolerance && std::abs(p[1] - channel(c.g)) <= tolerance &&
         std::abs(p[2] - channel(c.b)) <= tolerance;
}

int Opaque(const RgbaPixels& pixels) {
  int count = 0;
  for (std::size_t i = 3; i < pixels.rgba.size(); i += 4) count += pixels.rgba[i] > 128;
  return count;
}

constexpr const char* kSquare =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><rect width="10" height="10" fill="currentColor"/></svg>)";

TEST(SvgRaster, PaintsCurrentColourAndKeepsTheAspect) {
  std::string error;
  const Color red{0.9f, 0.1f, 0.2f, 1};
  std::optional<RgbaPixels> square = RasteriseSvg(kSquare, 20, 20, red, error);
  ASSERT_TRUE(square) << error;
  EXPECT_TRUE(Near(square->At(10, 10), red, 1));
  EXPECT_EQ(square->At(10, 10)[3], 255);
  // A square picture in a wide box stands in its middle with clear sides.
  std::optional<RgbaPixels> wide = RasteriseSvg(kSquare, 40, 20, red, error);
  ASSERT_TRUE(wide) << error;
  EXPECT_EQ(wide->At(2, 10)[3], 0);
  EXPECT_EQ(wide->At(37, 10)[3], 0);
  EXPECT_EQ(wide->At(20, 10)[3], 255);
  // Half-covered pixels keep their colour (straight alpha), not a darkened one.
  std::optional<RgbaPixels> half = RasteriseSvg(
      R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><rect width="10" height="10" fill="#ffffff" opacity="0.5"/></svg>)",
      4, 4, red, error);
  ASSERT_TRUE(half) << error;
  EXPECT_GT(half->At(1, 1)[0], 250);
  EXPECT_NEAR(half->At(1, 1)[3], 128, 2);
}

TEST(SvgRaster, RefusesWhatItCannotDraw) {
  struct Case {
    const char* what;
    std::string svg;
    int width, height;
  } cases[] = {
      {"malformed", "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect", 16, 16},
      {"empty", "", 16, 16},
      {"not SVG", "\x89PNG\r\n", 16, 16},
      {"no pixels", kSquare, 0, 16},
      {"too large", kSquare, 16, 100000},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(RasteriseSvg(c.svg, c.width, c.height, Color::White(), error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

TEST(SpriteArt, SizesGoUpALadderThatCoversTheShownSize) {
  EXPECT_EQ(Frontend::SpriteArt::RasterSide(1), 8);
  int previous = 0;
  for (float shown = 1; shown <= 1536; shown *= 1.07f) {
    int side = Frontend::SpriteArt::RasterSide(shown);
    EXPECT_GE(static_cast<float>(side), shown);
    EXPECT_LE(static_cast<float>(side), std::max(8.0f, shown * 1.34f)) << shown;  // never much finer than needed
    EXPECT_GE(side, previous);
    previous = side;
  }
  EXPECT_EQ(Frontend::SpriteArt::RasterSide(10000), 1536);  // a full-window screen is stretched up
}

// Every sprite and button the game's screens show has a drawn picture that renders: none is
// left a plain shape with a word on it.
TEST(SpriteArt, EveryShippedSpriteHasAPictureThatRenders) {
  std::vector<Frontend::Look> looks;
  for (const char* sprite : {"HeroButton",
                             "HeroButtonSelected",
                             "HeroButtonHighlight",
                             "TutorialHand",
                             "Star",
                             "StarOutline",
                             "Badge",
                             "PlayerMarker",
                             "RivalMarker",
                             "Warning",
                             "ToggleOn",
                             "ToggleOff",
                             "ShopTab",
                             "ShopTabSelected",
                             "CardBackground",
                             "UpgradeCard",
                             "Equipped",
                             "SkinHighlight",
                             "Arrow",
                             "MultiplierZone1",
                             "MultiplierZone2",
                             "MultiplierZone3",
                             "MultiplierZone4",
                             "SupermanTimer",
                             "LoadingBarBackground",
                             "LoadingBarFill",
                             "SplashScreen",
                             "LoadingScreen",
                             "Coin"})
    looks.push_back(Frontend::SpriteLook(sprite));
  for (std::string_view form : EnumTraits<SuperHeroType>::table.names)
    for (const char* suffix : {"Button", "Portrait", "Progression", "Silhouette", "Skin0", "Skin5"})
      looks.push_back(Frontend::SpriteLook(std::string(form) + suffix));
  for (const char* button :
       {"playButton", "shopButton", "settingsButton", "feedbackButton", "closeButton", "claimButton", "noThanksButton",
        "adWatchButton", "buyButton", "purchaseButton", "freeCashButton"})
    looks.push_back(Frontend::ButtonLook(button, "panel"));
  looks.push_back(Frontend::ButtonLook("button", "supermanButton"));
  looks.push_back(*Frontend::BackdropLook("frame", "settingsPanel"));
  looks.push_back(*Frontend::BackdropLook("progressBar", "gameplayPanel"));

  std::vector<std::string> arts{"AdMark", Frontend::LabelLook("cashText")->icon};
  for (const Frontend::Look& look : looks) {
    EXPECT_FALSE(look.art.empty()) << "no picture for the look marked \"" << look.mark << "\"";
    arts.push_back(look.art);
  }
  for (const std::string& art : arts) {
    if (art.empty()) continue;
    std::string svg = Slurp(SpriteFile(art)), error;
    ASSERT_FALSE(svg.empty()) << SpriteFile(art);
    std::optional<RgbaPixels> pixels = RasteriseSvg(svg, 64, 48, Color{0.3f, 0.5f, 0.7f, 1}, error);
    ASSERT_TRUE(pixels) << art << ": " << error;
    EXPECT_GT(Opaque(*pixels), 64 * 48 / 10) << art << " draws next to nothing";
  }
}

// Each form's tile is painted in its own colour, and its emblem tells it from every other
// form's even in one colour.
TEST(SpriteArt, EachFormsTileWearsItsColourAndAnEmblemOfItsOwn) {
  constexpr int kSide = 100;
  std::vector<std::pair<std::string_view, RgbaPixels>> grey;
  for (std::string_view form : EnumTraits<SuperHeroType>::table.names) {
    const std::string art = Frontend::SpriteLook(std::string(form) + "Button").art;
    const std::string svg = Slurp(SpriteFile(art));
    std::string error;
    std::optional<RgbaPixels> tile = RasteriseSvg(svg, kSide, kSide, *Frontend::FormColor(form), error);
    ASSERT_TRUE(tile) << form << ": " << error;
    // Inside the rim at mid height, where neither the light nor the glow reaches.
    EXPECT_TRUE(Near(tile->At(8, 50), *Frontend::FormColor(form), 6)) << form;
    std::optional<RgbaPixels> plain = RasteriseSvg(svg, kSide, kSide, Color{0.5f, 0.5f, 0.5f, 1}, error);
    ASSERT_TRUE(plain) << form << ": " << error;
    grey.emplace_back(form, std::move(*plain));
  }
  for (std::size_t i = 0; i < grey.size(); ++i)
    for (std::size_t j = i + 1; j < grey.size(); ++j) {
      int differing = 0;
      for (std::size_t k = 0; k < grey[i].second.rgba.size(); k += 4) {
        const std::uint8_t *a = &grey[i].second.rgba[k], *b = &grey[j].second.rgba[k];
        differing += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 90;
      }
      EXPECT_GT(differing, kSide * kSide / 20) << grey[i].first << " and " << grey[j].first << " look alike";
    }
}

}  // namespace
