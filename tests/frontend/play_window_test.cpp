// `capeline play` in a window: the screenshot form shows the game's screens (the main menu,
// the race 5 s after play, the level-complete panel, a rewarded ad over it, the app-open ad
// over the splash of a later launch), each unlike the others, with the race's hero buttons
// where the layout puts them, one per offered form; keys play as the buttons do; the racer
// wears each form's suit colour where the race camera puts it; the shop's stage shows each
// previewed skin.
// Runs under one X server as the ctest entry "frontend_window" (which sets CAPELINE_XVFB);
// skipped elsewhere, and that entry exists only where xvfb-run is installed.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "app/GameSession.h"
#include "app/race/Replay.h"
#include "frontend/GlMath.h"
#include "frontend/PngFile.h"
#include "frontend/UiLook.h"
#include "game/GameComponents.h"
#include "game/data/Prefs.h"
#include "game/racers/SuperHeroController.h"
#include "game/ui/GameUiBuilder.h"
#include "platform/content/ContentLibrary.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "support/RunProgram.h"
#include "support/TempDir.h"

namespace {

using namespace Platform;
using TestSupport::RgbaImage;

constexpr int kWidth = 360, kHeight = 640;
// The splash fills for 6.65 s; the main menu is up after it.
constexpr double kMenuAt = 7.5;

// The system's GL and display libraries leak at exit; our own leaks are caught elsewhere.
const std::map<std::string, std::string> kChildEnvironment{{"ASAN_OPTIONS", "detect_leaks=0"},
                                                           {"SDL_AUDIODRIVER", "dummy"}};

std::string Press(const std::string& path, double seconds) { return path + "@" + std::to_string(seconds); }

int Frames(double seconds) { return static_cast<int>(seconds * 60); }

const UiLayout& Layout() {
  static const UiLayout layout = [] {
    RegisterGameComponents();  // the shipped content names the game's components
    ContentLibrary content;
    std::vector<ContentError> errors = content.Load(CAPELINE_CONTENT_DIR);
    EXPECT_TRUE(errors.empty());
    return UiLayout::Load(content, errors);
  }();
  return layout;
}

// A point of the UI layout (centre origin, y up) in window pixels.
Vector2 OnWindow(Vector2 layoutPoint) {
  Vector2 reference = Layout().referenceResolution;
  float scale = std::min(kWidth / reference.x, kHeight / reference.y);
  return {kWidth * 0.5f + layoutPoint.x * scale, kHeight * 0.5f - layoutPoint.y * scale};
}

RgbaImage::Pixel Probe(const RgbaImage& image, Vector2 at) { return image.At(static_cast<int>(at.x), static_cast<int>(at.y)); }

bool Near(RgbaImage::Pixel p, Color c, int tolerance = 14) {
  return std::abs(p.r - static_cast<int>(c.r * 255)) <= tolerance && std::abs(p.g - static_cast<int>(c.g * 255)) <= tolerance &&
         std::abs(p.b - static_cast<int>(c.b * 255)) <= tolerance;
}

std::string Describe(RgbaImage::Pixel p) {
  return "(" + std::to_string(p.r) + ", " + std::to_string(p.g) + ", " + std::to_string(p.b) + ")";
}

// The looks the window gives the hero buttons' frames, selected and not.
constexpr Color kHeroFrame{0.12f, 0.15f, 0.28f}, kSelectedHeroFrame{1.0f, 0.78f, 0.15f};
constexpr Color kHandColour{1.0f, 0.85f, 0.70f};
constexpr Color kPlayColour{0.96f, 0.55f, 0.10f}, kClaimColour{0.20f, 0.72f, 0.30f}, kCloseColour{0.85f, 0.20f, 0.20f};

bool HeroFrame(RgbaImage::Pixel p) { return Near(p, kHeroFrame) || Near(p, kSelectedHeroFrame); }

// Where the layout puts hero button `i`'s frame (left of its caption).
Vector2 HeroFrameAt(int i) {
  const UiLayout& l = Layout();
  float left = -l.hudButtonSpacing * static_cast<float>(l.hudButtons - 1) * 0.5f;
  return OnWindow({left + l.hudButtonSpacing * static_cast<float>(i) + l.hudButtonSize.x * 0.45f,
                   -l.referenceResolution.y * 0.5f + l.hudButtonsY});
}

// A full-screen ad's close button, at the top right.
Vector2 AdCloseAt() {
  float right = Layout().referenceResolution.x * 0.5f, top = Layout().referenceResolution.y * 0.5f;
  return OnWindow({right - 110 - 50, top - 110});
}

// Share of pixels that differ clearly between two pictures of one size.
double Difference(const RgbaImage& a, const RgbaImage& b) {
  long differing = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      auto p = a.At(x, y), q = b.At(x, y);
      if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 40) ++differing;
    }
  return static_cast<double>(differing) / (a.width * a.height);
}

std::size_t Colours(const RgbaImage& image) {
  std::set<int> colours;
  for (int y = 0; y < image.height; y += 4)
    for (int x = 0; x < image.width; x += 4) {
      auto p = image.At(x, y);
      colours.insert((p.r / 16) << 8 | (p.g / 16) << 4 | (p.b / 16));
    }
  return colours.size();
}

// Share of the commonest colour (to 1/16 of each channel) in the rows between these fractions
// of the height: near 1 when one flat surface fills them.
double CommonestShare(const RgbaImage& image, double fromRow, double toRow) {
  std::map<int, int> counts;
  int total = 0, most = 0;
  for (int y = static_cast<int>(fromRow * image.height); y < static_cast<int>(toRow * image.height); y += 2)
    for (int x = 0; x < image.width; x += 2) {
      auto p = image.At(x, y);
      most = std::max(most, ++counts[(p.r / 16) << 8 | (p.g / 16) << 4 | (p.b / 16)]);
      ++total;
    }
  return total ? static_cast<double>(most) / total : 0;
}

// Pixels of light grey to white between two layout corners: white text, dimmed or not by a
// panel's backdrop, over the coloured sky and the dark panels.
int TextPixels(const RgbaImage& image, Vector2 topLeft, Vector2 bottomRight) {
  Vector2 from = OnWindow(topLeft), to = OnWindow(bottomRight);
  int count = 0;
  for (int y = static_cast<int>(from.y); y < static_cast<int>(to.y); ++y)
    for (int x = static_cast<int>(from.x); x < static_cast<int>(to.x); ++x) {
      auto p = image.At(x, y);
      if (std::abs(p.r - p.g) < 10 && std::abs(p.g - p.b) < 10 && p.r > 150) ++count;
    }
  return count;
}

// A window region in pixels, top-left origin.
struct Area {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// Share of the area's pixels that differ clearly between two pictures of one size.
double DifferenceIn(const RgbaImage& a, const RgbaImage& b, Area area) {
  long differing = 0, total = 0;
  for (int y = std::max(area.top, 0); y < std::min(area.bottom, a.height); ++y)
    for (int x = std::max(area.left, 0); x < std::min(area.right, a.width); ++x, ++total) {
      auto p = a.At(x, y), q = b.At(x, y);
      if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 40) ++differing;
    }
  return total ? static_cast<double>(differing) / static_cast<double>(total) : 0;
}

// Where each picture's figure stands in an area of pictures of one backdrop: a pixel is the
// backdrop's in the pictures that agree on it with all but one of the others (a figure there
// in one picture leaves the others' backdrop), and a figure's in every picture where too few
// agree to tell. One mask per picture, row by row.
std::vector<std::vector<bool>> FigureMasks(const std::vector<RgbaImage>& pictures, Area area) {
  auto same = [](RgbaImage::Pixel p, RgbaImage::Pixel q) {
    return std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) <= 40;
  };
  std::vector<std::vector<bool>> masks(pictures.size());
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x)
      for (std::size_t i = 0; i < pictures.size(); ++i) {
        std::size_t agree = 0;
        for (std::size_t j = 0; j < pictures.size(); ++j)
          agree += j != i && same(pictures[i].At(x, y), pictures[j].At(x, y));
        masks[i].push_back(agree + 2 < pictures.size());
      }
  return masks;
}

// Share of the pixels that belong to the figure in one mask and not in the other.
double OutlineDifference(const std::vector<bool>& a, const std::vector<bool>& b) {
  long differing = 0;
  for (std::size_t i = 0; i < a.size(); ++i) differing += a[i] != b[i];
  return a.empty() ? 0 : static_cast<double>(differing) / static_cast<double>(a.size());
}

// A point of the 3D scene in the pixels (top-left origin) of a window of this size, projected
// through the main camera as the window's renderer projects it.
Vector2 Projected(Vector3 point, int width, int height) {
  const Camera& camera = *Camera::main();
  Screen::SetSize(width, height);
  const Transform& eye = camera.transform();
  Frontend::Mat4 viewProjection = Frontend::Mat4::Perspective(camera.fieldOfView(), camera.aspect(),
                                                              camera.nearClipPlane(), camera.farClipPlane()) *
                                  Frontend::Mat4::View(eye.position(), eye.rotation());
  float clip[4];
  for (int row = 0; row < 4; ++row)
    clip[row] = viewProjection.at(row, 0) * point.x + viewProjection.at(row, 1) * point.y +
                viewProjection.at(row, 2) * point.z + viewProjection.at(row, 3);
  return {(clip[0] / clip[3] * 0.5f + 0.5f) * static_cast<float>(width),
          (0.5f - clip[1] / clip[3] * 0.5f) * static_cast<float>(height)};
}

// Where a racer's suit shows in a window of this size: the middle of its torso, a little
// inside its hips, chest and shoulders.
Area TorsoOnScreen(const Transform& racer, int width, int height) {
  Vector3 up = racer.rotation() * Vector3::Up(), right = racer.rotation() * Vector3::Right();
  Vector2 hips = Projected(racer.position() + up * 1.0f, width, height),
          chest = Projected(racer.position() + up * 1.5f, width, height),
          middle = Projected(racer.position() + up * 1.25f, width, height),
          shoulder = Projected(racer.position() + up * 1.25f + right * 0.16f, width, height);
  float halfWidth = (shoulder - middle).Magnitude(), halfHeight = (chest - hips).Magnitude() * 0.5f;
  return {static_cast<int>(middle.x - halfWidth), static_cast<int>(middle.y - halfHeight),
          static_cast<int>(middle.x + halfWidth) + 1, static_cast<int>(middle.y + halfHeight) + 1};
}

// For each of `colours`, the share of the area's pixels whose hue and saturation are nearest
// to it (light and shade change a suit's brightness, not its share of red, green and blue);
// pixels too dark to tell count for none.
std::vector<double> NearestColourShares(const RgbaImage& image, Area area, const std::vector<Color>& colours) {
  auto chroma = [](float r, float g, float b) {
    float sum = std::max(r + g + b, 1e-6f);
    return Vector3{r / sum, g / sum, b / sum};
  };
  std::vector<double> shares(colours.size());
  long total = 0;
  for (int y = std::max(area.top, 0); y < std::min(area.bottom, image.height); ++y)
    for (int x = std::max(area.left, 0); x < std::min(area.right, image.width); ++x, ++total) {
      auto p = image.At(x, y);
      if (p.r + p.g + p.b < 60) continue;
      Vector3 seen = chroma(p.r, p.g, p.b);
      std::size_t nearest = 0;
      for (std::size_t i = 1; i < colours.size(); ++i) {
        Color c = colours[i], n = colours[nearest];
        if ((chroma(c.r, c.g, c.b) - seen).Magnitude() < (chroma(n.r, n.g, n.b) - seen).Magnitude()) nearest = i;
      }
      shares[nearest] += 1;
    }
  for (double& share : shares) share = total ? share / static_cast<double>(total) : 0;
  return shares;
}

struct PlayWindowTest : ::testing::Test {
  void SetUp() override {
    if (!std::getenv("CAPELINE_XVFB"))
      GTEST_SKIP() << "runs under Xvfb as the ctest entry frontend_window (needs xvfb-run: scripts/install-deps.sh)";
  }
  // A store whose progress selects level `index` of the main list.
  std::filesystem::path StoreAt(const std::string& name, int index) {
    auto path = dir / (name + ".db");
    std::string error;
    auto store = SqlitePreferenceStore::Open(path, error);
    EXPECT_TRUE(store) << error;
    store->SetInt(AddOns::Prefs::Keys::CurrentLevelIndexPlaying, index);
    store->SetInt(AddOns::Prefs::Keys::PreviousLevelIndexCompleted, index - 1);
    return path;
  }
  // `presses` are "--press" arguments, `keys` "--key" ones.
  RgbaImage Take(const std::string& name, const std::filesystem::path& prefs, double seconds,
                 std::vector<std::string> presses = {}, std::vector<std::string> keys = {}) {
    return Takes(name, prefs, {Frames(seconds)}, std::move(presses), std::move(keys)).front();
  }
  // Pictures of one run after each of these frame counts (rising).
  std::vector<RgbaImage> Takes(const std::string& name, const std::filesystem::path& prefs,
                               const std::vector<int>& frames, std::vector<std::string> presses = {},
                               std::vector<std::string> keys = {}) {
    std::vector<std::string> args{
        "play", "--width", std::to_string(width), "--height", std::to_string(height), "--seed",
        "7",    "--prefs", prefs.string()};
    for (std::size_t i = 0; i < frames.size(); ++i)
      args.insert(args.end(), {"--screenshot", (dir / (name + std::to_string(i) + ".png")).string(), "--frames",
                               std::to_string(frames[i])});
    for (auto& p : presses) args.insert(args.end(), {"--press", p});
    for (auto& k : keys) args.insert(args.end(), {"--key", k});
    if (!controls.empty()) args.insert(args.end(), {"--controls-file", controls.string()});
    auto run = TestSupport::RunProgram(CAPELINE_BINARY, args, kChildEnvironment);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::vector<RgbaImage> images(frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
      std::string error;
      EXPECT_TRUE(TestSupport::ReadPng((dir / (name + std::to_string(i) + ".png")).string(), images[i], error))
          << error << "\n"
          << run.err;
    }
    return images;
  }
  // The rectangles (window pixels) of the controls a click could reach on Take's last frame,
  // by path; Take writes them when `controls` is set.
  struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    bool Inside(int width, int height) const { return x >= 0 && y >= 0 && x + w <= width && y + h <= height; }
  };
  std::map<std::string, Rect> Controls() const {
    std::ifstream in(controls);
    std::string line, last;
    while (std::getline(in, line))
      if (!line.empty()) last = line;
    std::map<std::string, Rect> out;
    auto json = nlohmann::json::parse(last, nullptr, false);
    if (json.is_discarded()) return out;
    for (const auto& c : json["controls"]) out[c["path"]] = Rect{c["x"], c["y"], c["w"], c["h"]};
    return out;
  }
  TestSupport::TempDir dir;
  int width = kWidth, height = kHeight;  // of the window Take opens
  std::filesystem::path controls;
};

TEST_F(PlayWindowTest, TheScreensShowAndDifferAndTheRaceHasAButtonPerOfferedForm) {
  const std::string play = "ui/mainPanel/playButton";
  // Level 1 of the main list finishes after one short road; level 2 offers two forms.
  RgbaImage menu = Take("menu", StoreAt("menu", 1), kMenuAt + 0.5);
  RgbaImage race = Take("race", StoreAt("race", 1), kMenuAt + 5, {Press(play, kMenuAt)});
  RgbaImage complete = Take("complete", StoreAt("complete", 0), kMenuAt + 7, {Press(play, kMenuAt)});

  const std::pair<const char*, const RgbaImage*> shots[] = {{"menu", &menu}, {"race", &race}, {"complete", &complete}};
  for (auto [name, shot] : shots) {
    ASSERT_EQ(shot->width, kWidth) << name;
    ASSERT_EQ(shot->height, kHeight) << name;
    EXPECT_GT(Colours(*shot), 12u) << name << " is blank";
  }
  for (std::size_t i = 0; i < 3; ++i)
    for (std::size_t j = i + 1; j < 3; ++j)
      EXPECT_GT(Difference(*shots[i].second, *shots[j].second), 0.05) << shots[i].first << " and " << shots[j].first;

  const float bottom = -Layout().referenceResolution.y * 0.5f;
  // Left of the play button's caption; right of the claim's, whose video mark is at its left.
  auto playButton = Probe(menu, OnWindow({-200, bottom + 400}));
  EXPECT_TRUE(Near(playButton, kPlayColour)) << "play button " << Describe(playButton);
  auto claim = Probe(complete, OnWindow({205, -150}));
  EXPECT_TRUE(Near(claim, kClaimColour)) << "claim button " << Describe(claim);
  // The finishing position reads large across the top, above the panel's frame (a fifth of
  // the space under it is text; a default-sized label would not reach it at all).
  const float top = -bottom;
  EXPECT_GT(TextPixels(complete, {-150, top - 250}, {150, top - 350}), 300) << "finishing position";

  // The race HUD's row: the two offered forms on the first two places, the third empty.
  for (int i = 0; i < Layout().hudButtons; ++i) {
    auto p = Probe(race, HeroFrameAt(i));
    EXPECT_EQ(HeroFrame(p), i < 2) << "hero button " << i << ": " << Describe(p);
  }
}

TEST_F(PlayWindowTest, ALevelOfThreeFormsShowsThreeHeroButtons) {
  RgbaImage race = Take("race3", StoreAt("race3", 4), kMenuAt + 5, {Press("ui/mainPanel/playButton", kMenuAt)});
  for (int i = 0; i < Layout().hudButtons; ++i) {
    auto p = Probe(race, HeroFrameAt(i));
    EXPECT_TRUE(HeroFrame(p)) << "hero button " << i << ": " << Describe(p);
  }
}

TEST_F(PlayWindowTest, NoWallFillsTheRaceView) {
  // Level 1 on a fresh store, Spiderman taken at the first building: at these moments the
  // camera stands against or inside a building's wall, which is drawn faint.
  for (double at : {26.0, 34.0}) {
    std::string name = "wall" + std::to_string(static_cast<int>(at));
    RgbaImage race = Take(name, dir / (name + ".db"), at, {Press("ui/mainPanel/playButton", kMenuAt)}, {"2@10.2"});
    // The 3D view between the progress row and the hero buttons.
    EXPECT_LT(CommonestShare(race, 0.1, 0.65), 0.8) << "at " << at << " s";
  }
}

// Level 4 is past the shop's opening, which shows Spiderman. One run opens the shop four
// times, previews one skin each time and pictures the stage at the same moment of its turn
// (a stage shown again starts its turn facing the viewer). Skins 1 and 2 are his model
// recoloured two ways, skins 3 and 4 other models: the stage differs within each pair, and the
// figure's outline too between the other models only. The skins of a pair cost the same and
// none is owned, so only the stage and the skin buttons' highlight can differ.
TEST_F(PlayWindowTest, TheShopStageShowsTheHeroInThePreviewedSkin) {
  struct Pair {
    int first, second;
    bool otherModels;
  };
  const Pair pairs[] = {{1, 2, false}, {3, 4, true}};
  constexpr int kMenuFrame = 450, kCycle = 105, kSkinAfter = 30, kShotAfter = 72, kCloseAfter = 75;
  auto at = [](int frame) { return (frame - 0.5) / 60; };  // a press in that frame exactly
  std::vector<std::string> presses;
  std::vector<int> shots;
  for (int i = 0; i < 4; ++i) {
    const Pair& pair = pairs[i / 2];
    int open = kMenuFrame + kCycle * i, skin = i % 2 ? pair.second : pair.first;
    presses.push_back(Press("ui/mainPanel/shopButton", at(open)));
    presses.push_back(Press("ui/shopPanel/skinButton[" + std::to_string(skin) + "]", at(open + kSkinAfter)));
    if (i < 3) presses.push_back(Press("ui/shopPanel/closeButton", at(open + kCloseAfter)));
    shots.push_back(open + kShotAfter);
  }
  controls = dir / "shop.controls";
  std::vector<RgbaImage> previews = Takes("skin", StoreAt("skins", 4), shots, presses);
  std::map<std::string, Rect> c = Controls();
  // The stage: below the hero tabs, above the skin buttons (clear of the highlight around
  // them), as wide as their rows.
  ASSERT_TRUE(c.count("ui/shopPanel/heroTab[1]") && c.count("ui/shopPanel/skinButton") &&
              c.count("ui/shopPanel/skinButton[2]"));
  const Rect &firstSkin = c["ui/shopPanel/skinButton"], &tab = c["ui/shopPanel/heroTab[1]"],
             &secondSkin = c["ui/shopPanel/skinButton[2]"];
  float clear = firstSkin.h / 8;
  Area stage{static_cast<int>(firstSkin.x), static_cast<int>(tab.y + tab.h + clear),
             static_cast<int>(secondSkin.x + secondSkin.w), static_cast<int>(firstSkin.y - clear)};
  ASSERT_GT(stage.bottom - stage.top, 50);
  ASSERT_TRUE(stage.left >= 0 && stage.right <= width && stage.top >= 0 && stage.bottom <= height);
  std::vector<std::vector<bool>> figures = FigureMasks(previews, stage);
  for (std::size_t p = 0; p < std::size(pairs); ++p) {
    const RgbaImage &first = previews[2 * p], &second = previews[2 * p + 1];
    std::string which = "skins " + std::to_string(pairs[p].first) + " and " + std::to_string(pairs[p].second);
    EXPECT_GT(DifferenceIn(first, second, stage), 0.01) << which;
    double outline = OutlineDifference(figures[2 * p], figures[2 * p + 1]);
    if (pairs[p].otherModels) EXPECT_GT(outline, 0.006) << which << " are one model";
    else EXPECT_LT(outline, 0.002) << which << " are other models";
  }
}

// Level 19 offers Boy, Green Lantern, Batman and Hulk. A race recorded headless takes Green
// Lantern and then Hulk on the first road; the window shows its replay, and at three frames
// the racer's torso, where the recording's race camera projects it, wears the suit colour of
// the form it runs in, and not another's.
TEST_F(PlayWindowTest, EachFormTakenRunsInItsOwnSuitColour) {
  const std::filesystem::path replayFile = dir / "forms.jsonl";
  struct Seen {
    long frame;
    std::string form;
    Area torso;
  };
  std::vector<Seen> seen;
  {
    SessionOptions options;
    options.fresh = true;
    options.seed = 7;
    std::string error;
    auto session = GameSession::Open(options, error);
    ASSERT_TRUE(session) << error;
    Race::StoreProgress(19);
    Race::Replay replay{Race::ContentVersion(), 7, {}, session->store().Entries(), {}, 0};
    std::ofstream(dir / "taps.txt") << "0.8 1\n1.8 3\n";
    auto player = Race::MakePolicy("taps:" + (dir / "taps.txt").string(), 0.35, 7, error);
    ASSERT_TRUE(player) << error;
    const double shotsAt[] = {0.6, 1.6, 2.6};  // race seconds: before the first tap, after each
    Race::RaceOptions race;
    race.limitSeconds = 2.7;
    race.throughToNextLevel = false;
    race.onFrame = [&](double time, const std::vector<TX::Structure::SuperHeroController*>& racers) {
      if (seen.size() < std::size(shotsAt) && time >= shotsAt[seen.size()])
        seen.push_back({session->engine().time().frameCount, std::string(EnumName(racers[0]->_currentSuperHeroType)),
                        TorsoOnScreen(racers[0]->transform(), width, height)});
    };
    Race::RaceRunner runner(*session);
    Race::RaceResult result = runner.Race(*player, race);
    replay.presses = result.presses;
    replay.end = session->engine().time().frameCount;
    ASSERT_TRUE(Race::WriteReplay(replayFile, replay, error)) << error;
  }
  ASSERT_EQ(seen.size(), 3u);
  const std::vector<std::string> forms{"Boy", "GreenLantern", "Hulk"};
  std::vector<Color> suits;
  for (std::size_t i = 0; i < forms.size(); ++i) {
    EXPECT_EQ(seen[i].form, forms[i]) << "the taps took another form";
    suits.push_back(*Frontend::FormColor(forms[i]));
  }

  std::vector<std::string> args{
      "play", "--replay", replayFile.string(), "--width", std::to_string(width), "--height", std::to_string(height)};
  for (std::size_t i = 0; i < seen.size(); ++i)
    args.insert(args.end(),
                {"--screenshot", (dir / (forms[i] + ".png")).string(), "--frames", std::to_string(seen[i].frame)});
  auto run = TestSupport::RunProgram(CAPELINE_BINARY, args, kChildEnvironment);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  for (std::size_t i = 0; i < seen.size(); ++i) {
    RgbaImage shot;
    std::string error;
    ASSERT_TRUE(TestSupport::ReadPng((dir / (forms[i] + ".png")).string(), shot, error)) << error;
    const Area& torso = seen[i].torso;
    ASSERT_GT((torso.right - torso.left) * (torso.bottom - torso.top), 30) << forms[i] << " is too small to see";
    std::vector<double> shares = NearestColourShares(shot, torso, suits);
    for (std::size_t j = 0; j < forms.size(); ++j) {
      if (j == i) EXPECT_GT(shares[j], 0.5) << forms[i] << "'s suit";
      else EXPECT_LT(shares[j], 0.15) << forms[i] << " shows " << forms[j] << "'s colour";
    }
  }
}

TEST_F(PlayWindowTest, TheSplashCoversALandscapeWindow) {
  width = 1280, height = 720;
  RgbaImage splash = Take("splash", StoreAt("splash", 4), 1);
  // Far left and right, beyond the middle 405 pixels a phone-shaped screen would span: the
  // splash picture's deep blue sky, not the scene.
  for (int x : {10, 300, 980, 1270}) {
    auto p = splash.At(x, 100);
    EXPECT_TRUE(p.b > 120 && p.b > p.r + 60 && p.b > p.g + 30) << "x " << x << ": " << Describe(p);
  }
}

// The splash's loading bar fills by sliding its gold fill in from the left: it shows only over
// the bar, which stands clear of the window's edges, never out to the edge.
TEST_F(PlayWindowTest, TheLoadingBarsFillShowsOnlyOverItsBar) {
  width = 540, height = 960;
  RgbaImage splash = Take("filling", StoreAt("filling", 4), 1);  // a little filled
  int gold = 0, edgeGold = 0;
  for (int y = height * 3 / 4; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      auto p = splash.At(x, y);
      bool isGold = p.r > 200 && p.g > 140 && p.g < 230 && p.b < 90;
      gold += isGold;
      edgeGold += isGold && x < 20;
    }
  EXPECT_GT(gold, 100) << "no fill";
  EXPECT_EQ(edgeGold, 0) << "the fill shows left of its bar";
}

// The wide HUD's five hero buttons stand wholly inside a portrait and a landscape window, each
// showing its frame, side by side in one row along the bottom.
TEST_F(PlayWindowTest, EveryHeroButtonOfAFiveFormLevelIsOnScreen) {
  const std::pair<int, int> sizes[] = {{540, 960}, {1280, 720}};
  for (auto [w, h] : sizes) {
    width = w, height = h;
    std::string name = "five" + std::to_string(w);
    controls = dir / (name + ".jsonl");
    RgbaImage race = Take(name, StoreAt(name, 20), kMenuAt + 4, {Press("ui/mainPanel/playButton", kMenuAt)});
    int buttons = 0;
    std::map<std::string, Rect> controls = Controls();
    std::vector<const Rect*> row;  // left to right: the paths' order is the buttons'
    for (const auto& [path, r] : controls) {
      if (path.rfind("ui/testingGameplayPanel/button", 0) != 0) continue;
      ++buttons;
      EXPECT_TRUE(r.Inside(w, h)) << w << "x" << h << " " << path << " at " << r.x << ", " << r.y << " size " << r.w
                                  << "x" << r.h;
      // The frame's rim, just inside its right edge at mid height.
      auto p = Probe(race, {r.x + r.w * 0.96f, r.y + r.h * 0.5f});
      EXPECT_TRUE(HeroFrame(p)) << w << "x" << h << " " << path << ": " << Describe(p);
      EXPECT_GT(r.y, h * 0.6f) << w << "x" << h << " " << path << " stands in the bottom rows";
      for (const Rect* left : row)
        EXPECT_GE(r.x, left->x + left->w) << w << "x" << h << " " << path << " overlaps a neighbour";
      row.push_back(&r);
    }
    EXPECT_EQ(buttons, Layout().wideHudButtons) << w << "x" << h;
  }
}

// A seven-digit balance reads whole between the mail and settings buttons, and each upgrade
// card's price reads on its card above its button.
TEST_F(PlayWindowTest, TheCashCounterAndTheCardPricesAreClear) {
  width = 540, height = 960;
  controls = dir / "cash.jsonl";
  auto store = StoreAt("cash", 4);
  {
    std::string error;
    auto prefs = SqlitePreferenceStore::Open(store, error);
    ASSERT_TRUE(prefs) << error;
    prefs->SetInt(AddOns::Prefs::Keys::UserCash, 9999999);
  }
  RgbaImage menu = Take("cash", store, kMenuAt + 0.5);
  std::map<std::string, Rect> c = Controls();
  ASSERT_TRUE(c.count("ui/mainPanel/feedbackButton") && c.count("ui/mainPanel/settingsButton"));
  const Rect mail = c["ui/mainPanel/feedbackButton"], settings = c["ui/mainPanel/settingsButton"];
  auto white = [&](int x, int y) {
    auto p = menu.At(x, y);
    return p.r > 220 && p.g > 220 && p.b > 220;
  };
  // The counter's white digits in the buttons' row, from the mail button's right edge to the
  // settings button's left edge: some, and none touching either button.
  int first = -1, last = -1;
  for (int x = static_cast<int>(mail.x + mail.w); x < static_cast<int>(settings.x); ++x)
    for (int y = static_cast<int>(settings.y); y < static_cast<int>(settings.y + settings.h); ++y)
      if (white(x, y)) {
        if (first < 0) first = x;
        last = x;
      }
  ASSERT_GE(first, 0) << "no counter";
  EXPECT_GT(last - first, 60) << "seven digits";
  EXPECT_GT(first, mail.x + mail.w + 2) << "under the mail button";
  EXPECT_LT(last, settings.x - 2) << "under the settings button";

  int cards = 0;
  for (const auto& [path, r] : c) {
    if (path.find("upgradeVehicles/card") == std::string::npos) continue;
    ++cards;
    // The price sits in the band just above the card's button.
    int digits = 0;
    for (int y = static_cast<int>(r.y - r.h * 0.9f); y < static_cast<int>(r.y); ++y)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x) digits += white(x, y);
    EXPECT_GT(digits, 40) << path << " shows no price";
  }
  EXPECT_GE(cards, 1);
}

// A sprite picture that is missing or malformed costs the game nothing but that picture: the
// window says which and draws the sprite's plain shape instead.
TEST_F(PlayWindowTest, AMissingOrMalformedSpritePictureFallsBackToItsShape) {
  auto content = dir / "content";
  std::filesystem::copy(CAPELINE_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
  std::ofstream(content / "sprites" / "Button.svg") << "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect";
  std::filesystem::remove(content / "sprites" / "Coin.svg");
  auto environment = kChildEnvironment;
  environment["CAPELINE_CONTENT"] = content.string();
  auto file = dir / "fallback.png";
  auto run = TestSupport::RunProgram(
      CAPELINE_BINARY,
      {"play", "--width", "360", "--height", "640", "--seed", "7", "--prefs", StoreAt("fallback", 1).string(),
       "--screenshot", file.string(), "--frames", std::to_string(Frames(kMenuAt + 0.5))},
      environment);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("cannot draw the sprite picture " + (content / "sprites" / "Button.svg").string()),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("no sprite picture " + (content / "sprites" / "Coin.svg").string()), std::string::npos)
      << run.err;
  RgbaImage menu;
  std::string error;
  ASSERT_TRUE(TestSupport::ReadPng(file.string(), menu, error)) << error;
  // The play button in its plain colour, left of its caption.
  auto playButton = Probe(menu, OnWindow({-200, -Layout().referenceResolution.y * 0.5f + 400}));
  EXPECT_TRUE(Near(playButton, kPlayColour)) << "play button " << Describe(playButton);
}

TEST_F(PlayWindowTest, KeysPlayTheRaceAsTheButtonsDo) {
  // Enter on the menu starts the race; the hint hand, clear of the banner, points at the second
  // form; 2 takes it, and its frame then shows selected.
  const std::string play = "Return@" + std::to_string(kMenuAt);
  RgbaImage hint = Take("hint", StoreAt("hint", 1), kMenuAt + 2.5, {}, {play});
  const UiLayout& l = Layout();
  // The hand's palm, a little right of and below its middle.
  Vector2 hand{-l.hudButtonSpacing * static_cast<float>(l.hudButtons - 1) * 0.5f + l.hudButtonSpacing + 80 + 10,
               -l.referenceResolution.y * 0.5f + l.hudButtonsY - 80 - 15};
  EXPECT_TRUE(Near(Probe(hint, OnWindow(hand)), kHandColour, 20)) << "hint hand " << Describe(Probe(hint, OnWindow(hand)));

  RgbaImage race = Take("keys", StoreAt("keys", 1), kMenuAt + 4, {}, {play, "2@" + std::to_string(kMenuAt + 3)});
  auto first = Probe(race, HeroFrameAt(0)), second = Probe(race, HeroFrameAt(1));
  EXPECT_TRUE(Near(first, kHeroFrame)) << "first form " << Describe(first);
  EXPECT_TRUE(Near(second, kSelectedHeroFrame)) << "second form " << Describe(second);
}

TEST_F(PlayWindowTest, ALaterLaunchShowsTheAppOpenAdOverTheSplash) {
  // The first launch after install never shows one; the launches after it show the first that
  // loads while the splash is up.
  auto store = StoreAt("launches", 1);
  constexpr double kDuringSplash = 2.5;
  RgbaImage first = Take("first-launch", store, kDuringSplash);
  RgbaImage second = Take("second-launch", store, kDuringSplash);
  auto firstClose = Probe(first, AdCloseAt()), secondClose = Probe(second, AdCloseAt());
  EXPECT_FALSE(Near(firstClose, kCloseColour, 30)) << "first launch " << Describe(firstClose);
  EXPECT_TRUE(Near(secondClose, kCloseColour, 30)) << "later launch " << Describe(secondClose);
  EXPECT_GT(Difference(first, second), 0.05);
}

TEST_F(PlayWindowTest, AClaimShowsTheRewardedAdOverEverythingWithItsClose) {
  RgbaImage ad = Take("ad", StoreAt("ad", 0), kMenuAt + 8,
                      {Press("ui/mainPanel/playButton", kMenuAt), Press("ui/levelCompletePanel/frame/claimButton", kMenuAt + 7)});
  // The ad's dark screen where the claim button was, and its red close at the top right.
  auto centre = Probe(ad, OnWindow({0, -150}));
  EXPECT_LT(centre.r + centre.g + centre.b, 90) << Describe(centre);
  auto close = Probe(ad, AdCloseAt());
  EXPECT_TRUE(Near(close, kCloseColour, 30)) << "close " << Describe(close);
}

TEST_F(PlayWindowTest, APressOnNothingFails) {
  struct Case {
    const char *option, *value, *said;
  } cases[] = {
      {"--press", "ui/noSuchButton@0.1", "ui/noSuchButton"},
      {"--key", "S@0.1", "key \"S\" pressed no button"},  // no Superman button on the splash
  };
  for (const Case& c : cases) {
    auto file = dir / "missed.png";
    auto run = TestSupport::RunProgram(CAPELINE_BINARY,
                                       {"play", "--fresh", "--width", "200", "--height", "200", "--screenshot", file.string(),
                                        "--frames", "30", c.option, c.value},
                                       kChildEnvironment);
    EXPECT_EQ(run.exitCode, 1) << c.option;
    EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
  }
}

TEST(PlayCommand, WithoutADisplayItSaysSoAndFails) {
  auto run = TestSupport::RunProgram(CAPELINE_BINARY, {"play", "--fresh"},
                                     {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}, {"ASAN_OPTIONS", "detect_leaks=0"}});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("no display"), std::string::npos) << run.err;
}

TEST(PlayCommand, MalformedPressIsRefused) {
  const std::pair<const char*, const char*> cases[] = {{"--press", "PATH@SECONDS"}, {"--key", "KEY@SECONDS"}};
  for (auto [option, wanted] : cases) {
    auto run = TestSupport::RunProgram(CAPELINE_BINARY, {"play", "--fresh", "--screenshot", "/tmp/x.png", option, "ui/mainPanel/playButton"});
    EXPECT_EQ(run.exitCode, 1) << option;
    EXPECT_NE(run.err.find(wanted), std::string::npos) << run.err;
  }
}

// Several screenshots of one run pair each file with a frame count, the counts rising.
TEST(PlayCommand, ScreenshotsWithoutRisingFrameCountsAreRefused) {
  struct Case {
    std::vector<std::string> args;
    const char* said;
  } cases[] = {
      {{"--screenshot", "/tmp/a.png", "--screenshot", "/tmp/b.png", "--frames", "10"},
       "2 --screenshot files want as many --frames counts, got 1"},
      {{"--screenshot", "/tmp/a.png", "--frames", "20", "--screenshot", "/tmp/b.png", "--frames", "20"},
       "--frames counts go up"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{"play", "--fresh"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    auto run = TestSupport::RunProgram(CAPELINE_BINARY, args);
    EXPECT_EQ(run.exitCode, 1) << c.said;
    EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
  }
}

}  // namespace
