// `capeline play` in a window: the screenshot form saves a picture with the demo scene where
// the scene puts it, and presses land. Runs under one X server as the ctest entry
// "frontend_window" (which sets CAPELINE_XVFB); skipped elsewhere, and that entry exists only
// where xvfb-run is installed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <filesystem>

#include "frontend/DemoScene.h"
#include "frontend/PngFile.h"
#include "game/GameComponents.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiQuery.h"
#include "support/RunProgram.h"

namespace {

using namespace Platform;
using TestSupport::RgbaImage;

constexpr int kWidth = 640, kHeight = 360, kFrames = 30;

// The system's GL and display libraries leak at exit; our own leaks are caught elsewhere.
const std::map<std::string, std::string> kChildEnvironment{{"ASAN_OPTIONS", "detect_leaks=0"},
                                                           {"SDL_AUDIODRIVER", "dummy"}};

TestSupport::ProgramResult Screenshot(const std::filesystem::path& file, std::vector<std::string> extra = {}) {
  std::vector<std::string> args{"play", "--width", std::to_string(kWidth), "--height", std::to_string(kHeight),
                                "--seed", "7", "--screenshot", file.string(), "--frames", std::to_string(kFrames)};
  args.insert(args.end(), extra.begin(), extra.end());
  return TestSupport::RunProgram(CAPELINE_BINARY, args, kChildEnvironment);
}

// Where the demo puts things on a window of the test's size, from the same scene run headless.
struct Layout {
  Vector2 playButton, shopButton, marker, player;
  std::vector<Vector2> heroButtons;
};

// Left of a button's caption: between its left edge and its centre, in window pixels.
Vector2 BesideCaption(const RectTransform& rect) {
  Rect r = rect.WorldRect();
  return {r.x + r.width * 0.12f, kHeight - r.center().y};
}

Layout DemoLayout() {
  Engine engine;
  HeadlessDriver driver(engine);
  Screen::SetSize(kWidth, kHeight);
  RegisterGameComponents();  // the shipped content names the game's components
  ContentLibrary content;
  EXPECT_TRUE(content.Load(CAPELINE_CONTENT_DIR).empty());
  Frontend::Demo::Build(content);
  driver.RunFrames(kFrames);
  Layout l;
  l.playButton = BesideCaption(*UiQuery::Find<RectTransform>(Frontend::Demo::kPlayButton));
  l.shopButton = BesideCaption(*UiQuery::Find<RectTransform>(Frontend::Demo::kShopButton));
  for (auto& child : UiQuery::Find(Frontend::Demo::kHeroButtons)->children())
    l.heroButtons.push_back(BesideCaption(*child->GetComponent<RectTransform>()));
  Vector3 m = Camera::main()->WorldToScreenPoint(engine.Find(Frontend::Demo::kMarker)->transform().position());
  l.marker = {m.x, kHeight - m.y};
  // The upper half of the player's capsule, clear of the trail it leaves.
  Vector3 p = Camera::main()->WorldToScreenPoint(engine.Find("Player")->transform().position() + Vector3{0, 0.5f, 0});
  l.player = {p.x, kHeight - p.y};
  return l;
}

RgbaImage::Pixel Probe(const RgbaImage& image, Vector2 at) {
  return image.At(static_cast<int>(at.x), static_cast<int>(at.y));
}

bool Near(RgbaImage::Pixel p, Color c, int tolerance = 12) {
  return std::abs(p.r - static_cast<int>(c.r * 255)) <= tolerance && std::abs(p.g - static_cast<int>(c.g * 255)) <= tolerance &&
         std::abs(p.b - static_cast<int>(c.b * 255)) <= tolerance;
}

std::string Describe(RgbaImage::Pixel p) {
  return "(" + std::to_string(p.r) + ", " + std::to_string(p.g) + ", " + std::to_string(p.b) + ")";
}

struct PlayWindowTest : ::testing::Test {
  void SetUp() override {
    if (!std::getenv("CAPELINE_XVFB"))
      GTEST_SKIP() << "runs under Xvfb as the ctest entry frontend_window (needs xvfb-run: scripts/install-deps.sh)";
  }
  RgbaImage Take(const char* name, std::vector<std::string> extra = {}) {
    auto file = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove(file);
    auto run = Screenshot(file, std::move(extra));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    RgbaImage image;
    std::string error;
    EXPECT_TRUE(TestSupport::ReadPng(file.string(), image, error)) << error << "\n" << run.err;
    std::filesystem::remove(file);
    return image;
  }
};

TEST_F(PlayWindowTest, ScreenshotShowsTheSceneWhereItIs) {
  RgbaImage shot = Take("capeline_play_plain.png");
  ASSERT_EQ(shot.width, kWidth);
  ASSERT_EQ(shot.height, kHeight);

  // Not blank: many distinct colours.
  std::set<int> colours;
  for (int y = 0; y < kHeight; y += 4)
    for (int x = 0; x < kWidth; x += 4) {
      auto p = shot.At(x, y);
      colours.insert((p.r / 16) << 8 | (p.g / 16) << 4 | (p.b / 16));
    }
  EXPECT_GT(colours.size(), 12u);

  Layout l = DemoLayout();
  auto play = Probe(shot, l.playButton);
  EXPECT_TRUE(Near(play, Frontend::Demo::kPlayColor)) << "play button " << Describe(play);
  // The locked shop button shows the disabled tint (dimmed and half transparent), not its colour.
  auto shop = Probe(shot, l.shopButton);
  EXPECT_FALSE(Near(shop, {0.5f, 0.3f, 0.8f}, 30)) << "shop button " << Describe(shop);
  EXPECT_LT(shop.b, 0.8f * 255) << "shop button " << Describe(shop);
  ASSERT_EQ(l.heroButtons.size(), 5u);
  for (Vector2 at : l.heroButtons) {
    auto p = Probe(shot, at);
    EXPECT_TRUE(Near(p, {0.15f, 0.35f, 0.75f})) << "hero button at " << at.x << ": " << Describe(p);
  }
  // The red marker box, lit: red well above green and blue.
  auto marker = Probe(shot, l.marker);
  EXPECT_GT(marker.r, 2 * marker.g) << Describe(marker);
  EXPECT_GT(marker.r, 2 * marker.b) << Describe(marker);
  // The sky at the top left.
  auto sky = shot.At(5, 5);
  EXPECT_GT(sky.b, sky.r) << Describe(sky);
}

TEST_F(PlayWindowTest, APressTurnsThePlayButtonGreen) {
  RgbaImage shot = Take("capeline_play_pressed.png", {"--press", std::string(Frontend::Demo::kPlayButton) + "@0.2"});
  auto play = Probe(shot, DemoLayout().playButton);
  EXPECT_TRUE(Near(play, Frontend::Demo::kPlayPressedColor)) << Describe(play);
}

TEST_F(PlayWindowTest, AHeroButtonRetintsThePlayer) {
  Vector2 player = DemoLayout().player;
  auto before = Probe(Take("capeline_play_tint_before.png"), player);
  auto after = Probe(Take("capeline_play_tint_after.png", {"--press", std::string(Frontend::Demo::kHeroButtons) + "/HeroButton[1]@0.1"}), player);
  int change = std::abs(before.r - after.r) + std::abs(before.g - after.g) + std::abs(before.b - after.b);
  EXPECT_GT(change, 60) << Describe(before) << " became " << Describe(after);
}

TEST_F(PlayWindowTest, APressOnNothingFails) {
  auto file = std::filesystem::temp_directory_path() / "capeline_play_missed.png";
  auto run = Screenshot(file, {"--press", "Canvas/NoSuchButton@0.1"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("Canvas/NoSuchButton"), std::string::npos) << run.err;
  std::filesystem::remove(file);
}

TEST(PlayCommand, WithoutADisplayItSaysSoAndFails) {
  auto run = TestSupport::RunProgram(CAPELINE_BINARY, {"play"},
                                     {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}, {"ASAN_OPTIONS", "detect_leaks=0"}});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("no display"), std::string::npos) << run.err;
}

TEST(PlayCommand, MalformedPressIsRefused) {
  auto run = TestSupport::RunProgram(CAPELINE_BINARY, {"play", "--screenshot", "/tmp/x.png", "--press", "Canvas/PlayButton"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("PATH@SECONDS"), std::string::npos) << run.err;
}

}  // namespace
