// Panels and their pops: the timing of the items, the progression panel's count and
// buttons, the level-fail panel, pops during the splash, and the scale tween.
#include <gtest/gtest.h>

#include <map>

#include "UiScene.h"
#include "game/ui/Extensions.h"
#include "game/ui/PanelManager.h"
#include "game/ui/Tween.h"
#include "platform/core/Time.h"
#include "platform/ui/UiAccess.h"

namespace {

using AddOns::Prefs;
using Tests::UiScene;

// Game time (from now) at which each path first shows a scale above 0.
std::map<std::string, double> PopStarts(UiScene& scene, const std::vector<std::string>& paths, double seconds) {
  // A path that shows no positive scale in the given time gets no entry. Callers need count() to
  // notice this, because operator[] on a missing path inserts 0, which reads as a pop at the very
  // start.
  std::map<std::string, double> starts;
  double begin = Platform::Time::time();
  // The predicate returns false on purpose: RunUntil then lasts the full time and serves as a
  // sampler. Since count() is checked first, a start once recorded is not overwritten while the
  // item goes on growing.
  scene.RunUntil([&] {
    for (const std::string& p : paths)
      if (!starts.count(p) && Platform::UiAccess::Scale(p)->x > 0) starts[p] = Platform::Time::time() - begin;
    return false;
  }, seconds);
  return starts;
}

TEST(Panels, ItemsPopAfterTheFrameOneAfterAnotherAndTheLateItemLast) {
  // The order matters: index i pairs each path with expected[i] below, and the late item must stay
  // last.
  const std::vector<std::string> items = {"ui/levelCompletePanel/frame/arrowBar", "ui/levelCompletePanel/frame/claimButton",
                                          "ui/levelCompletePanel/frame/adCashText",
                                          "ui/levelCompletePanel/frame/noThanksButton"};
  // The second number is the start expected for the late item. With latePopTime 2 it starts at 2.0
  // s, but 0 does not mean at once: it then starts at 1.35 s, still after the 0.7 s of the item
  // before it.
  struct Case {
    float latePopTime;
    double late;
  } cases[] = {{2, 2.0}, {0, 1.35}};
  for (const Case& c : cases) {
    UiScene scene;
    scene.Build();
    scene.SkipSplash();
    // The manager exists only after Build, and OnLevelCompleted starts the pops, so the time has
    // to be set between the two.
    scene.ui->levelCompletePanelManager->latePopTime = c.latePopTime;
    scene.ui->OnLevelCompleted();
    auto starts = PopStarts(scene, items, 3);
    // Each start may fall one frame early or two frames late. For 0.5 s that is about 0.483 to
    // 0.533 s, and the window for 0.6 s opens at 0.583 s. The windows do not overlap, so passing
    // them also proves the order.
    const double frame = 1.0 / 60 + 1e-6;
    const double expected[] = {0.5, 0.6, 0.7, c.late};
    for (std::size_t i = 0; i < items.size(); ++i) {
      // This has to stop the test before the reads below, which would otherwise insert a 0 for a
      // missing path.
      ASSERT_TRUE(starts.count(items[i])) << items[i];
      EXPECT_GT(starts[items[i]], expected[i] - frame) << items[i];
      EXPECT_LE(starts[items[i]], expected[i] + 2 * frame) << items[i];
    }
    EXPECT_NEAR(Platform::UiAccess::Scale("ui/levelCompletePanel/frame")->x, 1, 1e-5);
  }
}

TEST(Panels, ProgressionFromFortyToSeventyCountsFillsAndThenOffersUnlockNow) {
  UiScene scene;
  // The pair holds the progress in percent before and after the level: 40 is the fill of 0.4 shown
  // on opening, 70 is where the count and the fill end. The level must be in place before Build.
  scene.levels[1] = Tests::MakeLevel({SuperHeroType::Boy, SuperHeroType::Spiderman}, SuperHeroType::Ironman, {40, 70});
  Prefs::SetCurrentLevelIndexPlaying(1);
  scene.Build();
  scene.SkipSplash();
  scene.ui->OpenVehicleProgression();
  EXPECT_TRUE(scene.ui->vehicleProgression->isActive);
  EXPECT_NEAR(*Platform::UiAccess::Fill("ui/progressionPanel/frame/hero/picture"), 0.4f, 1e-5);
  EXPECT_EQ(Platform::UiAccess::Sprite("ui/progressionPanel/frame/hero/picture"), "IronmanProgression");
  EXPECT_EQ(Platform::UiAccess::Sprite("ui/progressionPanel/frame/hero/silhouette"), "IronmanSilhouette");
  EXPECT_EQ(Platform::UiAccess::ReadText("ui/progressionPanel/frame/percentage"), " 40%s ");
  scene.Run(0.3);
  EXPECT_EQ(Platform::UiAccess::ReadText("ui/progressionPanel/frame/percentage"), "70%");
  // The picture pops at 0.6 s (0.15 s + its settle), then fills for 1.2 s.
  scene.Run(1.3);
  // The clock stands at 0.3 + 1.3 = 1.6 s, short of the 0.6 + 1.2 = 1.8 s at which the fill ends,
  // so the picture is still below 0.7 and the button has not begun to pop.
  EXPECT_LT(*Platform::UiAccess::Fill("ui/progressionPanel/frame/hero/picture"), 0.7f);
  EXPECT_EQ(Platform::UiAccess::Scale("ui/progressionPanel/frame/unlockNowButton")->x, 0);
  auto starts = PopStarts(scene, {"ui/progressionPanel/frame/unlockNowButton", "ui/progressionPanel/frame/noThanksButton"}, 3);
  EXPECT_NEAR(*Platform::UiAccess::Fill("ui/progressionPanel/frame/hero/picture"), 0.7f, 1e-5);
  // PopStarts counts from its own call, 1.6 s after the opening, so only the difference of the two
  // starts has a fixed meaning. If neither button had popped, both would read 0 and the gap of 0
  // would fail the check.
  double gap = starts["ui/progressionPanel/frame/noThanksButton"] - starts["ui/progressionPanel/frame/unlockNowButton"];
  EXPECT_NEAR(gap, 2.1, 2.0 / 60);
  // Progress stopped at 70, so the two buttons that do not belong to an unfinished form must still
  // have zero scale after the whole run.
  EXPECT_EQ(Platform::UiAccess::Scale("ui/progressionPanel/frame/unlockButton")->x, 0);
  EXPECT_EQ(Platform::UiAccess::Scale("ui/progressionPanel/frame/okButton")->x, 0);
}

TEST(Panels, FullProgressLeavesOnlyUnlockAndClosingOpensLevelComplete) {
  UiScene scene;
  // Reaching 100 is what selects the unlock button in place of the unlock-now and no-thanks pair.
  scene.levels[1] = Tests::MakeLevel({SuperHeroType::Boy, SuperHeroType::Spiderman}, SuperHeroType::Ironman, {70, 100});
  Prefs::SetCurrentLevelIndexPlaying(1);
  scene.Build();
  scene.SkipSplash();
  scene.ui->OpenVehicleProgression();
  // In an unfinished panel the no-thanks button starts at about 1.8 + 2.1 = 3.9 s. At 5.5 s its
  // absence therefore means it was left out, not that it is still to come.
  scene.Run(5.5);
  EXPECT_NEAR(Platform::UiAccess::Scale("ui/progressionPanel/frame/unlockButton")->x, 1, 1e-5);
  EXPECT_FALSE(Platform::UiAccess::Visible("ui/progressionPanel/frame/noThanksButton"));
  EXPECT_EQ(Platform::UiAccess::Scale("ui/progressionPanel/frame/unlockNowButton")->x, 0);
  ASSERT_TRUE(Platform::UiAccess::Press("ui/progressionPanel/frame/unlockButton"));
  scene.Run(1);
  EXPECT_FALSE(scene.ui->vehicleProgression->isActive);
  EXPECT_TRUE(scene.ui->levelCompletePanelManager->isActive);
}

TEST(Panels, NothingToEarnOrAnUnlockedFormGoesStraightToLevelComplete) {
  // The second pair alone would open the panel, as the 40 to 70 test shows, so there it is the
  // already unlocked form that causes the skip.
  for (Platform::Vector2 progression : {Platform::Vector2{0, 0}, Platform::Vector2{40, 70}}) {
    UiScene scene;
    scene.levels[1] = Tests::MakeLevel({SuperHeroType::Boy, SuperHeroType::Spiderman}, SuperHeroType::Spiderman, progression);
    Prefs::SetCurrentLevelIndexPlaying(1);
    scene.Build();  // the build unlocks Spiderman
    scene.SkipSplash();
    scene.ui->OpenVehicleProgression();
    EXPECT_FALSE(scene.ui->vehicleProgression->isActive);
    EXPECT_TRUE(scene.ui->levelCompletePanelManager->isActive);
    EXPECT_FALSE(Platform::UiAccess::Visible("ui/gameplayPanel"));
  }
}

TEST(Panels, LevelFailOpensWithoutTheFramePopAndStopsTheRacers) {
  UiScene scene;
  scene.Build();
  scene.SkipSplash();
  // The player is initialised first so that the false checked below comes from opening the panel.
  scene.player->InitializeSuperHero(0);
  scene.ui->levelFailPanelManager->OpenPanel();
  EXPECT_FALSE(scene.player->isInitialized);
  // No frame runs between opening and this check, so an exact 1 shows that the frame does not grow
  // in.
  EXPECT_EQ(Platform::UiAccess::Scale("ui/levelFailPanel/frame")->x, 1);
  EXPECT_TRUE(Platform::UiAccess::Visible("ui/levelFailPanel/backdrop"));
  // The count is taken just before the press, so loads made by the setup do not matter. Retry has
  // to load once, within the press itself.
  int loads = scene.loads;
  ASSERT_TRUE(Platform::UiAccess::Press("ui/levelFailPanel/frame/retryButton"));
  EXPECT_EQ(scene.loads, loads + 1);
}

TEST(Panels, APopDuringTheSplashIsFullSizeAtOnceAndCompletesAtOnce) {
  UiScene scene;
  scene.Build();
  // SkipSplash is left out deliberately, because the splash is the condition under test.
  ASSERT_TRUE(scene.ui->DisplayingSplashScreen);
  Platform::Transform& t = scene.ui->shopButton->transform();
  // Starting from zero makes the full size below attributable to PopUp. No frame is run after the
  // call, so both the size and the callback must be finished when it returns.
  t.SetLocalScale(Platform::Vector3::Zero());
  bool done = false;
  AddOns::Extensions::PopUp(&t, 1.2f, 0.5f, 1, false, true, [&] { done = true; });
  EXPECT_TRUE(done);
  EXPECT_EQ(t.localScale().x, 1);
}

TEST(Panels, PopDownShrinksAndSwitchesOff) {
  UiScene scene;
  scene.Build();
  scene.SkipSplash();
  Platform::GameObject& badge = *scene.ui->shopNotificationIcon;
  badge.SetActive(true);
  // A counter instead of a flag, so that a callback run twice would be noticed too.
  int completed = 0;
  AddOns::Extensions::PopDown(&badge.transform(), 1.2f, 0.3f, 0.1f, false, true, [&] { ++completed; });
  // At 0.2 s the badge must still be on, since it is switched off only at the end. The next run
  // brings the clock to 0.7 s, past the whole animation.
  scene.Run(0.2);
  EXPECT_TRUE(badge.activeSelf());
  scene.Run(0.5);
  EXPECT_FALSE(badge.activeSelf());
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(badge.transform().localScale().x, 0);
}

TEST(Panels, TweenComponentScalesToATargetAndBackToItsFirstScale) {
  UiScene scene;
  scene.Build();
  scene.SkipSplash();
  Platform::GameObject& g = *scene.ui->mainPanel;
  auto* tween = g.AddComponent<Tween>();
  // Halfway through, a linear tween from 1 to 2 would stand at 1.5. The band from 1.2 to 1.8
  // leaves room for easing and for frame steps, yet excludes both a jump and a standstill.
  tween->DoScale(Platform::Vector3{2, 2, 2}, 0.5f);
  scene.Run(0.25);
  EXPECT_GT(g.transform().localScale().x, 1.2f);
  EXPECT_LT(g.transform().localScale().x, 1.8f);
  // The clock is now at 0.65 s, beyond the 0.5 s duration. The exact 2 requires the tween to land
  // on its target, not merely near it, and to clear its running flag.
  scene.Run(0.4);
  EXPECT_EQ(g.transform().localScale().x, 2);
  EXPECT_FALSE(tween->_scaleTween->isScale);
  // This overload takes a duration and no target. It returns to the scale held before the first
  // DoScale, here 1.
  tween->DoScale(0.2f);
  scene.Run(0.4);
  EXPECT_EQ(g.transform().localScale().x, 1);
}

}  // namespace
