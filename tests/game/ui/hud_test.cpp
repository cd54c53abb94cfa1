// The race HUD: the shuffle lock, the first form, taps, the forced-form lock, the Superman
// power-up and the death lock.
#include <gtest/gtest.h>

#include "UiScene.h"
#include "platform/ui/UiAccess.h"
#include "platform/ui/UiQuery.h"

namespace {

using AddOns::Prefs;
using Tests::UiScene;

// The player is set by each scene build and is null before the first one, so call this only after
// Build or Play.
SuperHeroType Form(UiScene& scene) { return scene.player->_currentSuperHeroType; }

// A race on level index `level`, started from the menu's play button.
void Play(UiScene& scene, int level) {
  // Stored before Build, because the level builder picks its level from this value while the scene
  // is being made.
  Prefs::SetCurrentLevelIndexPlaying(level);
  scene.Build();
  scene.SkipSplash();
  ASSERT_TRUE(Platform::UiAccess::Press("ui/mainPanel/playButton"));
}

// Reads the shuffle length from the live helper, so the waits in these tests follow its settings.
// It needs a built scene.
double ShuffleSeconds(const UiScene& scene) {
  return scene.ui->gameplayPanelHelper->numberOfIterations * scene.ui->gameplayPanelHelper->timer;
}

TEST(Hud, TapsAreLockedDuringTheShuffleAndTheFirstFormStartsAfterIt) {
  UiScene scene;
  Play(scene, 2);
  EXPECT_FALSE(Platform::UiAccess::Interactable("ui/gameplayPanel/button[1]"));
  // During the shuffle the button is visible but not interactable, and Press reports that by
  // returning false.
  EXPECT_FALSE(Platform::UiAccess::Press("ui/gameplayPanel/button[1]"));
  EXPECT_FALSE(scene.player->isInitialized);
  auto marker = Platform::UiQuery::Find<Platform::RectTransform>("ui/gameplayPanel/progressBar/player");
  EXPECT_NEAR(marker->anchoredPosition().x, -220, 1e-3);  // at the start line
  scene.Run(ShuffleSeconds(scene) + 0.1);
  EXPECT_TRUE(scene.player->isInitialized);
  EXPECT_TRUE(Platform::UiAccess::Interactable("ui/gameplayPanel/button[1]"));
  EXPECT_EQ(scene.ui->gameplayPanelHelper->_prevButton, 0);  // Boy selected
  EXPECT_EQ(Platform::UiAccess::Sprite("ui/gameplayPanel/button[0]/icon"), "BoyButton");
  EXPECT_EQ(Platform::UiAccess::Sprite("ui/gameplayPanel/button[2]/icon"), "IronmanButton");
  // Buttons follow the order of the level's forms. Level 2 lists Boy, Spiderman, Ironman, so index
  // 1 is Spiderman.
  ASSERT_TRUE(Platform::UiAccess::Press("ui/gameplayPanel/button[1]"));
  EXPECT_EQ(Form(scene), SuperHeroType::Spiderman);
  EXPECT_EQ(Platform::UiAccess::Sprite("ui/gameplayPanel/button[1]"), "HeroButtonSelected");
  EXPECT_EQ(Platform::UiAccess::Sprite("ui/gameplayPanel/button[0]"), "HeroButton");
  // Gives the selected button time to finish growing to 1.1.
  scene.Run(0.3);
  EXPECT_NEAR(Platform::UiAccess::Scale("ui/gameplayPanel/button[1]")->x, 1.1f, 1e-4);
}

TEST(Hud, TwoFormsHideTheThirdButton) {
  UiScene scene;
  // Level 1 has only two forms, which leaves index 2 without one.
  Play(scene, 1);
  scene.Run(ShuffleSeconds(scene) + 0.1);
  EXPECT_FALSE(Platform::UiAccess::Visible("ui/gameplayPanel/button[2]"));
  EXPECT_TRUE(Platform::UiAccess::Visible("ui/gameplayPanel/button[1]"));
}

// A level without Flash has no Flash form to start in: the racer would stand still for good,
// so it starts as Boy on the first button.
TEST(Hud, StartWithFlashWithoutFlashInTheLevelStartsAsBoy) {
  UiScene scene;
  Prefs::SetABTest_Start_With_Flash(true);
  Play(scene, 2);
  scene.Run(ShuffleSeconds(scene) + 0.1);
  EXPECT_EQ(scene.ui->gameplayPanelHelper->_prevButton, 0);
  // This field holds the hero object, not the enum value, so it is compared with the object in the
  // Boy slot.
  EXPECT_EQ(scene.player->currentSuperHeroType.Get(),
            scene.player->superHeroes[static_cast<std::size_t>(SuperHeroType::Boy)].Get());
}

TEST(Hud, SupermanButtonShowsOneAndAHalfSecondsAfterTheShuffleFromLevelThree) {
  // Either value reaching 3 is enough: the second case has only the user level there, the third
  // only the previous level, and the first has neither.
  struct Case {
    int userLev, previous;
    bool shown;
  } cases[] = {{2, 2, false}, {3, 0, true}, {1, 3, true}};
  for (const Case& c : cases) {
    // A new scene brings an empty store, so no case inherits the levels of the one before.
    UiScene scene;
    Prefs::SetUserLev(c.userLev);
    Prefs::SetPreviousLevelIndexCompleted(c.previous);
    Play(scene, 2);
    scene.Run(ShuffleSeconds(scene) + 0.05);
    // Now 1.35 s after the shuffle, just short of the 1.5 s delay. The next wait brings it to 1.85
    // s, when the button must be there if it is coming at all.
    scene.Run(1.3);
    EXPECT_FALSE(Platform::UiAccess::Visible("ui/supermanButton")) << c.userLev;
    scene.Run(0.5);
    EXPECT_EQ(Platform::UiAccess::Visible("ui/supermanButton"), c.shown) << c.userLev;
  }
}

TEST(Hud, ForgivingModeRefusesOtherFormsWhileASegmentDemandsOneAndWarnsForAFewTenths) {
  UiScene scene;
  Prefs::SetABTest_LevelFail_Forgiving(true);
  Play(scene, 2);
  scene.Run(ShuffleSeconds(scene) + 0.1);
  auto& hud = *scene.ui->gameplayPanelHelper;
  // Sets by hand the state of a segment that demands Ironman.
  hud.bestSuperHero = SuperHeroType::Ironman;
  hud.canChangeSuperHero = false;
  // The press itself succeeds, unlike during the shuffle: the button stays live, and its handler
  // refuses the form and shows the warning.
  ASSERT_TRUE(Platform::UiAccess::Press("ui/gameplayPanel/button[1]"));
  EXPECT_EQ(Form(scene), SuperHeroType::Boy);
  EXPECT_TRUE(Platform::UiAccess::Visible("ui/gameplayPanel/warning"));
  scene.Run(0.4);
  EXPECT_TRUE(Platform::UiAccess::Visible("ui/gameplayPanel/warning"));
  scene.Run(0.1);
  EXPECT_FALSE(Platform::UiAccess::Visible("ui/gameplayPanel/warning"));
  // The lock is still on, yet the demanded form on button 2 is let through.
  ASSERT_TRUE(Platform::UiAccess::Press("ui/gameplayPanel/button[2]"));
  EXPECT_EQ(Form(scene), SuperHeroType::Ironman);
}

// The power-up's rewarded ad on the real ads manager over the simulated networks.
struct HudAds : Tests::UiAdsRun {};

TEST_F(HudAds, SupermanLocksTheRowAndGivesBackTheFormChosenBefore) {
  UiScene& scene = Scene();
  Prefs::SetUserLev(3);
  Play(scene, 2);
  // Two seconds take the race past the 1.5 s wait for the Superman button.
  scene.Run(ShuffleSeconds(scene) + 2);
  // Ironman is chosen because it differs from the starting Boy, so the form given back later
  // cannot be mistaken for the default.
  ASSERT_TRUE(Platform::UiAccess::Press("ui/gameplayPanel/button[2]"));
  Grant(false);
  ASSERT_TRUE(Platform::UiAccess::Press("ui/supermanButton/button"));
  EXPECT_EQ(adsManager->lastRewardedCallLocation, AdCallLocation::SupermanPowerUp);
  RunAd();
  // Waits longer than the 0.25 s between a reward and its grant, so an unchanged form means
  // refusal and not a grant still on its way.
  scene.Run(0.5);
  EXPECT_EQ(Form(scene), SuperHeroType::Ironman);  // refused: nothing granted
  EXPECT_TRUE(Platform::UiAccess::Visible("ui/supermanButton"));
  Grant(true);
  ASSERT_TRUE(Platform::UiAccess::Press("ui/supermanButton/button"));
  // The pending DelayWork call marks the moment when the reward has arrived but the form has not
  // changed yet.
  ASSERT_TRUE(scene.RunUntil([&] { return scene.ui->IsInvoking("DelayWork"); }, kAdSeconds + 0.5));
  EXPECT_EQ(Form(scene), SuperHeroType::Ironman);  // granted 0.25 s after the reward
  ASSERT_TRUE(scene.RunUntil([&] { return Form(scene) == SuperHeroType::Superman; }, 0.25 + 0.1));
  EXPECT_EQ(scene.ui->itemUsed, "Superman");
  EXPECT_FALSE(Platform::UiAccess::Visible("ui/supermanButton"));
  EXPECT_TRUE(Platform::UiAccess::Visible("ui/supermanTimer"));
  EXPECT_NEAR(Platform::UiAccess::Fill("ui/supermanTimer/fill").value_or(0), 1.0f,
              0.01f);  // full, just started running down
  // The whole row is locked while Superman runs; going back to the earlier button below unlocks it
  // again.
  EXPECT_FALSE(Platform::UiAccess::Interactable("ui/gameplayPanel/button[0]"));
  // Superman's end restores the button chosen before.
  scene.ui->gameplayPanelHelper->UpdateSuperHero(scene.ui->gameplayPanelHelper->beforeSupermanSuperHeroIndex);
  EXPECT_EQ(Form(scene), SuperHeroType::Ironman);
  EXPECT_TRUE(Platform::UiAccess::Interactable("ui/gameplayPanel/button[0]"));
}

TEST_F(HudAds, AfterTheDeathNeitherHeroButtonsNorSupermanReact) {
  UiScene& scene = Scene();
  Prefs::SetUserLev(3);
  Play(scene, 2);
  scene.Run(ShuffleSeconds(scene) + 2);
  scene.ui->TurnOffInteraction();
  EXPECT_FALSE(Platform::UiAccess::Press("ui/gameplayPanel/button[1]"));
  EXPECT_FALSE(Platform::UiAccess::Press("ui/supermanButton/button"));
  // The presses above were stopped at the buttons. With the level failed, the two handlers are
  // called directly, to show that they refuse by themselves as well.
  scene.level->currentLevelState = LevelState::Failed;
  scene.ui->gameplayPanelHelper->UpdateSuperHero(1);
  scene.ui->EquipSupermanAfterWatchingAd();
  EXPECT_EQ(Form(scene), SuperHeroType::Boy);
  // Still None, so the call did not get as far as asking for a rewarded ad.
  EXPECT_EQ(adsManager->lastRewardedCallLocation, AdCallLocation::None);
}

TEST(Hud, BlinkShowsForAboutOneSecond) {
  UiScene scene;
  scene.Build();
  scene.ui->CallBlinkEffect();
  EXPECT_TRUE(Platform::UiAccess::Visible("ui/blink"));
  // The blink is still on at 1.0 s and gone at 1.2 s, which leaves room for the frame in which it
  // ends.
  scene.Run(1.0);
  EXPECT_TRUE(Platform::UiAccess::Visible("ui/blink"));
  scene.Run(0.2);
  EXPECT_FALSE(Platform::UiAccess::Visible("ui/blink"));
}

}  // namespace
