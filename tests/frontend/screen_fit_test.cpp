// Every screen of the game on phone- and desktop-shaped windows, laid out headless as the
// window lays it out (the screen canvases fitted as it fits them, the banner of the simulated
// network on its overlay): each button a click can reach stands wholly inside the window,
// clear of the other buttons and of the banner, and every label is set at least at the least
// text height, so no label needs the floor the window puts under small texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "frontend/UiScene.h"
#include "game/ui/PanelManager.h"
#include "game/ui/UiScene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiAccess.h"
#include "platform/ui/UiQuery.h"
#include "sim/AdOverlay.h"

// The engine's screen size (WindowScreen.cpp).
void SetScreenSize(int width, int height);

namespace {

using namespace Platform;
using Tests::UiScene;

struct Box {
  float left, top, right, bottom;  // window pixels, top-left origin
};

Box BoxOf(const ScreenQuad& quad) {
  Box b{quad[0].x, quad[0].y, quad[0].x, quad[0].y};
  for (Vector2 p : quad) {
    b.left = std::min(b.left, p.x), b.top = std::min(b.top, p.y);
    b.right = std::max(b.right, p.x), b.bottom = std::max(b.bottom, p.y);
  }
  return b;
}

// More than a pixel's sliver in common.
bool Overlap(const Box& a, const Box& b) {
  return std::min(a.right, b.right) - std::max(a.left, b.left) > 1 &&
         std::min(a.bottom, b.bottom) - std::max(a.top, b.top) > 1;
}

std::string Describe(const Box& b) {
  return "(" + std::to_string(static_cast<int>(b.left)) + ", " + std::to_string(static_cast<int>(b.top)) + ")-(" +
         std::to_string(static_cast<int>(b.right)) + ", " + std::to_string(static_cast<int>(b.bottom)) + ")";
}

// The buttons a click can reach now, by path, as the window's controls file lists them.
std::map<std::string, Box> ReachableControls(const std::vector<UiElement>& elements) {
  std::map<std::string, Box> controls;
  for (const UiElement& e : elements) {
    const Selectable* control = e.graphic ? e.graphic->GetComponentInParent<Selectable>() : nullptr;
    if (!control || !control->IsInteractable() || !UiHitTest::Reaches(elements, *control)) continue;
    if (std::optional<ScreenQuad> quad = UiHitTest::QuadOf(*control->GetComponent<RectTransform>()))
      controls.emplace(UiQuery::PathOf(control->transform()), BoxOf(*quad));
  }
  return controls;
}

struct WindowSize {
  int width, height;
};

// A screen: the forms its level offers, how it is reached from the menu, the buttons it must
// show (path prefixes), and the hero the level's progression fills (from, to per cent).
struct Screenful {
  const char* name;
  std::vector<SuperHeroType> forms;
  std::function<void(UiScene&)> open;
  std::vector<std::string> shows;
  SuperHeroType earned = SuperHeroType::Boy;
  Vector2 progression{};
};

std::function<void(UiScene&)> Press(const char* path, double seconds) {
  return [path, seconds](UiScene& scene) {
    ASSERT_TRUE(Platform::UiAccess::Press(path)) << path;
    scene.Run(seconds);
  };
}

const std::vector<Screenful>& Screens() {
  using enum SuperHeroType;
  static const std::vector<Screenful> screens = {
      {"menu",
       {Boy, Spiderman},
       [](UiScene& s) { s.Run(1); },
       {"ui/mainPanel/playButton", "ui/mainPanel/settingsButton", "ui/mainPanel/shopButton"}},
      {"settings", {Boy, Spiderman}, Press("ui/mainPanel/settingsButton", 3), {"ui/settingsPanel/frame/closeButton"}},
      {"shop",
       {Boy, Spiderman},
       Press("ui/mainPanel/shopButton", 2),
       {"ui/shopPanel/skinButton[5]", "ui/shopPanel/closeButton"}},
      {"race", {Boy, Spiderman, Ironman}, Press("ui/mainPanel/playButton", 4), {"ui/gameplayPanel/button[2]"}},
      {"fiveForms",
       {Boy, Spiderman, Ironman, Aquaman, Flash},
       Press("ui/mainPanel/playButton", 4),
       {"ui/testingGameplayPanel/button[4]"}},
      {"progression",
       {Boy, Spiderman},
       [](UiScene& s) {
         s.ui->OpenVehicleProgression();
         s.Run(6.5);  // until "no thanks" has popped, two seconds after "unlock now"
       },
       {"ui/progressionPanel/frame/unlockNowButton", "ui/progressionPanel/frame/noThanksButton"},
       Ironman,
       {40, 70}},
      {"levelComplete",
       {Boy, Spiderman},
       [](UiScene& s) {
         s.ui->OnLevelCompleted();
         s.Run(3);
       },
       {"ui/levelCompletePanel/frame/claimButton", "ui/levelCompletePanel/frame/noThanksButton"}},
      {"levelFail",
       {Boy, Spiderman},
       [](UiScene& s) {
         s.ui->levelFailPanelManager->OpenPanel();
         s.Run(2);
       },
       {"ui/levelFailPanel/frame/retryButton"}},
  };
  return screens;
}

// Phones held upright (the window's default shape and a taller one) and desktop windows.
const WindowSize kSizes[] = {{540, 960}, {720, 1600}, {1280, 720}, {1920, 1080}};

struct ScreenFitTest : Tests::UiAdsRun, ::testing::WithParamInterface<std::tuple<WindowSize, std::size_t>> {};

TEST_P(ScreenFitTest, EveryButtonIsWhollyInsideClearOfTheOthersAndEveryLabelReadable) {
  const auto [size, index] = GetParam();
  const Screenful& screen = Screens()[index];
  ads.showBannerOnLoad = true;
  UiScene& scene = Scene();
  SetScreenSize(size.width, size.height);  // the screen is the engine's
  const Vector2 reference = UiLayout{}.referenceResolution;
  scene.engine.AddSystem(std::make_unique<Sim::AdOverlay>(*sim, reference));
  scene.levels[1] = Tests::MakeLevel(screen.forms, screen.earned, screen.progression);
  AddOns::Prefs::SetCurrentLevelIndexPlaying(1);
  AddOns::Prefs::SetUserLev(4);  // past the levels without the shop and the upgrade cards
  scene.Build();
  scene.SkipSplash();
  FitScreenCanvases(scene.engine, reference);
  scene.Run(1);
  FitScreenCanvases(scene.engine, reference);  // the ad overlay's canvas, made meanwhile
  screen.open(scene);

  std::vector<UiElement> elements = Frontend::CollectUi(scene.engine);
  std::map<std::string, Box> controls = ReachableControls(elements);
  std::vector<Box> banners;
  for (const char* box : {"adOverlay/banner", "adOverlay/mrec"})
    if (GameObject* g = UiQuery::Find(box))
      if (std::optional<ScreenQuad> quad = UiHitTest::QuadOf(*g->GetComponent<RectTransform>()))
        banners.push_back(BoxOf(*quad));
  EXPECT_FALSE(banners.empty()) << "the banner is up";

  for (const std::string& wanted : screen.shows)
    EXPECT_TRUE(
        std::any_of(controls.begin(), controls.end(), [&](const auto& c) { return c.first.rfind(wanted, 0) == 0; }))
        << wanted << " is not reachable";
  for (auto at = controls.begin(); at != controls.end(); ++at) {
    const auto& [path, box] = *at;
    if (path.rfind("adOverlay/", 0) == 0) continue;
    EXPECT_TRUE(box.left >= 0 && box.top >= 0 && box.right <= static_cast<float>(size.width) &&
                box.bottom <= static_cast<float>(size.height))
        << path << " at " << Describe(box);
    for (auto other = std::next(at); other != controls.end(); ++other)
      EXPECT_FALSE(Overlap(box, other->second))
          << path << " at " << Describe(box) << " and " << other->first << " at " << Describe(other->second);
    for (const Box& banner : banners)
      EXPECT_FALSE(Overlap(box, banner)) << path << " at " << Describe(box) << " under the banner";
  }
  for (const UiElement& e : elements) {
    const auto* text = dynamic_cast<const Text*>(e.graphic);
    // Labels popped down to nothing are not drawn.
    if (!text || text->text().empty() || text->EffectiveAlpha() <= 0 || e.scale <= 0) continue;
    EXPECT_GE(Frontend::TextPixels(e), Frontend::kLeastTextPixels)
        << UiQuery::PathOf(text->transform()) << " \"" << text->text() << "\"";
  }
}

std::string CaseName(const ::testing::TestParamInfo<ScreenFitTest::ParamType>& info) {
  const WindowSize& size = std::get<0>(info.param);
  return std::string(Screens()[std::get<1>(info.param)].name) + "_" + std::to_string(size.width) + "x" +
         std::to_string(size.height);
}

INSTANTIATE_TEST_SUITE_P(Windows, ScreenFitTest,
                         ::testing::Combine(::testing::ValuesIn(kSizes),
                                            ::testing::Range<std::size_t>(0, Screens().size())),
                         CaseName);

}  // namespace
