// Two races of the screens' loop, through button presses only, on the SQLite store: menu,
// play, shuffle, taps, the finish (as the level run records it), progression, level
// complete, claim, coins, reload, and the next level built from the stored progress.
#include <gtest/gtest.h>

#include "UiScene.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "platform/ui/UiAccess.h"
#include "support/TempDir.h"

namespace {

using AddOns::Prefs;
using Tests::UiScene;

// What the level run does at the finish line, then one second later.
void Finish(UiScene& scene) {
  Prefs::SetPreviousLevelIndexCompleted(Prefs::CurrentLevelIndexPlaying());
  Prefs::SetUserLev(Prefs::UserLev() + 1);
  scene.level->currentLevelState = LevelState::Passed;
  scene.Run(1);
  scene.ui->OpenVehicleProgression();
}

bool PressWhenReady(UiScene& scene, const std::string& path, double seconds) {
  bool pressed = false;
  scene.RunUntil([&] { return pressed = Platform::UiAccess::Press(path); }, seconds);
  return pressed;
}

// The claim's ad goes to the real ads manager over the simulated networks.
struct ScreensLoop : Tests::UiAdsRun {};

TEST_F(ScreensLoop, TwoRacesThroughButtonsKeepCashAndHeroLevelsInTheStore) {
  TestSupport::TempDir folder;
  std::string error;
  auto store = Platform::SqlitePreferenceStore::Open(folder / "prefs.db", error);
  ASSERT_TRUE(store) << error;

  UiScene& scene = Scene();
  Platform::PreferenceStore::SetCurrent(store.get());
  scene.levels[1] = Tests::MakeLevel({SuperHeroType::Boy, SuperHeroType::Spiderman}, SuperHeroType::Ironman, {40, 70});
  scene.Build();
  scene.SkipSplash();

  // Race 1: level 1, the progression panel, then the reward with the ad.
  EXPECT_EQ(Prefs::CurrentLevelIndexPlaying(), 1);
  ASSERT_TRUE(Platform::UiAccess::Press("ui/mainPanel/playButton"));
  ASSERT_TRUE(PressWhenReady(scene, "ui/gameplayPanel/button[1]", 3));
  EXPECT_EQ(scene.player->_currentSuperHeroType, SuperHeroType::Spiderman);
  Finish(scene);
  EXPECT_FALSE(Platform::UiAccess::Visible("ui/gameplayPanel"));
  ASSERT_TRUE(PressWhenReady(scene, "ui/progressionPanel/frame/noThanksButton", 8));
  ASSERT_TRUE(PressWhenReady(scene, "ui/levelCompletePanel/frame/claimButton", 5));
  RunAd();
  int paid = Prefs::UserCash();
  EXPECT_TRUE(paid == 200 || paid == 400 || paid == 600 || paid == 800) << paid;
  int loads = scene.loads;
  ASSERT_TRUE(scene.RunUntil([&] { return scene.loads > loads; }, 5));
  scene.driver.Step();

  // Race 2: the reload built level 2, which unlocks Ironman; nothing to earn, so straight to
  // the reward, declined.
  EXPECT_EQ(Prefs::CurrentLevelIndexPlaying(), 2);
  EXPECT_EQ(scene.builder->availableSuperHeroes, scene.levels[2].level.superHeroes);
  EXPECT_EQ(Prefs::HeroLevel(SuperHeroType::Ironman), 0);
  EXPECT_FALSE(scene.ui->DisplayingSplashScreen);  // a reload skips the splash
  EXPECT_EQ(Platform::UiAccess::ReadText("ui/mainPanel/cashText"), std::to_string(paid));
  EXPECT_FALSE(Platform::UiAccess::Press("ui/mainPanel/playButton")) << "the loading screen covers the menu";
  ASSERT_TRUE(scene.RunUntil([] { return Platform::UiAccess::Reachable("ui/mainPanel/playButton"); }, 10));
  ASSERT_TRUE(Platform::UiAccess::Press("ui/mainPanel/playButton"));
  ASSERT_TRUE(PressWhenReady(scene, "ui/gameplayPanel/button[2]", 3));
  EXPECT_EQ(scene.player->_currentSuperHeroType, SuperHeroType::Ironman);
  Finish(scene);
  ASSERT_TRUE(PressWhenReady(scene, "ui/levelCompletePanel/frame/noThanksButton", 5));
  loads = scene.loads;
  ASSERT_TRUE(scene.RunUntil([&] { return scene.loads > loads; }, 5));
  scene.driver.Step();
  EXPECT_EQ(Prefs::CurrentLevelIndexPlaying(), 3);
  EXPECT_EQ(Prefs::UserCash(), paid + 200);

  // What the store kept, read back from the file.
  Platform::PreferenceStore::SetCurrent(nullptr);
  store.reset();
  auto reopened = Platform::SqlitePreferenceStore::Open(folder / "prefs.db", error);
  ASSERT_TRUE(reopened) << error;
  EXPECT_EQ(reopened->GetInt(Prefs::Keys::UserCash), paid + 200);
  EXPECT_EQ(reopened->GetInt(Prefs::Keys::UserLev), 3);
  // Spiderman, Ironman and (by the build of level 3) Aquaman unlocked.
  EXPECT_EQ(reopened->GetString(Prefs::Keys::HeroLevel), "-1,0,0,0,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1");
}

}  // namespace
