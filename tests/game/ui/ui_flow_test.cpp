// The main UI flow: start-up, texts, settings, the player name, the race start, the reward
// claims and the quit reward.
#include <gtest/gtest.h>

#include "UiScene.h"
#include "game/monetization/ads/SceneHooks.h"
#include "game/ui/ArrowMultiplier.h"
#include "game/ui/PanelManager.h"
#include "game/ui/SimplePanelManager.h"
#include "platform/core/Time.h"
#include "platform/services/Services.h"
#include "platform/ui/UiAccess.h"
#include "support/AdsRun.h"

namespace {

using AddOns::Prefs;
using Tests::UiScene;

TEST(UiFlow, SplashShowsOnlyInTheFirstFourSecondsOfTheApplication) {
  UiScene early;
  // Built at the start of the application's time, within the four seconds, so the splash shows and
  // has to be ended explicitly.
  early.Build();
  EXPECT_TRUE(early.ui->DisplayingSplashScreen);
  EXPECT_TRUE(Platform::UiAccess::Visible("ui/splashScreen"));
  early.ui->SplashScreenEnded();
  EXPECT_FALSE(early.ui->DisplayingSplashScreen);
  EXPECT_TRUE(Platform::UiAccess::Visible("ui/mainPanel"));

  UiScene late;
  // The time passes before Build, not after it: what decides is how long the application has been
  // running, not how long the scene has.
  late.driver.RunSeconds(4.5);
  late.Build();
  EXPECT_FALSE(late.ui->DisplayingSplashScreen);
  late.Run(0.1);
  EXPECT_FALSE(Platform::UiAccess::Visible("ui/splashScreen"));
  EXPECT_TRUE(Platform::UiAccess::Visible("ui/mainPanel"));
}

TEST(UiFlow, TextsShowLevelCashAndVersion) {
  UiScene scene;
  Prefs::SetUserCash(1234);
  Prefs::SetUserLev(7);
  scene.Build();
  EXPECT_EQ(Platform::UiAccess::ReadText("ui/mainPanel/cashText"), "1234");
  EXPECT_EQ(Platform::UiAccess::ReadText("ui/mainPanel/levelText"), "关卡 7");
  EXPECT_EQ(Platform::UiAccess::ReadText("ui/gameplayPanel/levelText"), "关卡 7");
  EXPECT_EQ(Platform::UiAccess::ReadText("ui/testingGameplayPanel/levelText"), "关卡 7");
  // rfind with position 0 matches only at the start of the text, so this checks the prefix and
  // leaves the version number free to change.
  EXPECT_EQ(Platform::UiAccess::ReadText("ui/mainPanel/versionText")->rfind("Version: ", 0), 0u);
  // 1234 + 66 = 1300. The one call has to update the stored cash and the texts of panels that are
  // not open.
  scene.ui->AddAndUpdateCash(66);
  EXPECT_EQ(Prefs::UserCash(), 1300);
  EXPECT_EQ(Platform::UiAccess::ReadText("ui/shopPanel/cashText"), "1300");
  EXPECT_EQ(Platform::UiAccess::ReadText("ui/levelCompletePanel/frame/cashText"), "1300");
}

TEST(UiFlow, ShopAndUpgradeAreaAreHiddenUntilPastLevelTwo) {
  struct Case {
    // Either value above 2 is enough: {3, 0} and {1, 3} show the area, while {2, 2} does not,
    // since level 2 itself is not yet past it.
    int userLev, previous;
    bool shown;
  } cases[] = {{1, 0, false}, {2, 2, false}, {3, 0, true}, {1, 3, true}};
  for (const Case& c : cases) {
    UiScene scene;
    Prefs::SetUserLev(c.userLev);
    Prefs::SetPreviousLevelIndexCompleted(c.previous);
    Prefs::SetCurrentLevelIndexPlaying(1);
    // Gives the cards a form to offer, so that the levels decide whether the upgrade area shows.
    Prefs::SetHeroLevel(SuperHeroType::Spiderman, 0);
    scene.Build();
    EXPECT_EQ(Platform::UiAccess::Visible("ui/mainPanel/shopButton"), c.shown) << c.userLev << "/" << c.previous;
    EXPECT_EQ(Platform::UiAccess::Visible("ui/mainPanel/upgradeVehicles"), c.shown) << c.userLev << "/" << c.previous;
  }
}

TEST(UiFlow, SettingsSwitchesKeepTheirStoredValuesAcrossLoads) {
  UiScene scene;
  // The three values are mixed, so a switch that reads or writes its neighbour's setting would be
  // noticed.
  Prefs::SetSoundsToggle(false);
  Prefs::SetMusicToggle(true);
  Prefs::SetHapticsToggle(false);
  // Several loads in a row, because a load that flips a setting while applying it would restore
  // the original value after every second one.
  for (int load = 0; load < 3; ++load) {
    scene.Build();
    EXPECT_FALSE(Prefs::SoundsToggle());
    EXPECT_TRUE(Prefs::MusicToggle());
    EXPECT_FALSE(Prefs::HapticsToggle());
    EXPECT_FALSE(scene.ui->SoundAllowed);
    EXPECT_FALSE(scene.ui->HapticsAllowed);
    EXPECT_EQ(Platform::UiAccess::Sprite("ui/settingsPanel/frame/soundToggle"), "ToggleOff");
    EXPECT_EQ(Platform::UiAccess::Sprite("ui/settingsPanel/frame/musicToggle"), "ToggleOn");
  }
  scene.SkipSplash();
  ASSERT_TRUE(Platform::UiAccess::Press("ui/mainPanel/settingsButton"));
  scene.Run(2.5);
  // One press has to change three things together: the stored setting, the flag used by the game
  // and the sprite.
  ASSERT_TRUE(Platform::UiAccess::Press("ui/settingsPanel/frame/soundToggle"));
  EXPECT_TRUE(Prefs::SoundsToggle());
  EXPECT_TRUE(scene.ui->SoundAllowed);
  EXPECT_EQ(Platform::UiAccess::Sprite("ui/settingsPanel/frame/soundToggle"), "ToggleOn");
}

// What covers a button takes the tap: the splash over the menu, an open panel's backdrop.
TEST(UiFlow, TheSplashAndAnOpenPanelCoverTheMenu) {
  UiScene scene;
  scene.Build();
  // The button counts as visible even under the splash. Visibility says nothing about what lies on
  // top, so the cover shows up only in Press and Reachable.
  ASSERT_TRUE(Platform::UiAccess::Visible("ui/mainPanel/playButton"));
  EXPECT_FALSE(Platform::UiAccess::Press("ui/mainPanel/playButton")) << "under the splash";
  Tests::EndSplash();
  // Reachable asks without pressing. A press here would start the race, and the settings part of
  // the test would have no menu to work on.
  EXPECT_TRUE(Platform::UiAccess::Reachable("ui/mainPanel/playButton"));
  ASSERT_TRUE(Platform::UiAccess::Press("ui/mainPanel/settingsButton"));
  scene.Run(2.5);
  EXPECT_FALSE(Platform::UiAccess::Reachable("ui/mainPanel/playButton")) << "under the settings panel";
  ASSERT_TRUE(Platform::UiAccess::Press("ui/settingsPanel/frame/closeButton"));
  scene.Run(2.5);
  EXPECT_TRUE(Platform::UiAccess::Press("ui/mainPanel/playButton"));
}

TEST(UiFlow, PlayerNameIsCutToNineCharactersNeverInsideACharacter) {
  // The limit counts characters, not bytes. In UTF-8 each of the Japanese characters takes three
  // bytes and each emoji four, so nine emoji are 36 bytes and a cut by bytes could split one. A
  // shorter name stays as it is.
  struct Case {
    const char* typed;
    const char* stored;
  } cases[] = {
      {"ABCDEFGHIJKL", "ABCDEFGHI"},
      {"名前名前名前名前名前名前", "名前名前名前名前名"},
      {"😀😀😀😀😀😀😀😀😀😀", "😀😀😀😀😀😀😀😀😀"},
      {"Zoë", "Zoë"},
  };
  for (const Case& c : cases) {
    UiScene scene;
    scene.Build();
    scene.SkipSplash();
    ASSERT_TRUE(Platform::UiAccess::Press("ui/mainPanel/settingsButton"));
    scene.Run(2.5);  // the close button pops in last
    ASSERT_TRUE(Platform::UiAccess::Type("ui/settingsPanel/frame/nameField", c.typed));
    // Closing the panel is what stores the name. The field then shows the shortened form too, so
    // the player sees what was kept.
    ASSERT_TRUE(Platform::UiAccess::Press("ui/settingsPanel/frame/closeButton"));
    EXPECT_EQ(Prefs::PlayerName(), c.stored);
    EXPECT_EQ(Platform::UiAccess::ReadText("ui/settingsPanel/frame/nameField"), c.stored);
  }
}

TEST(UiFlow, AnEmptyNameFieldOrTheSplashLeavesTheStoredNameAlone) {
  UiScene scene;
  Prefs::SetPlayerName("Kept");
  scene.Build();
  EXPECT_EQ(Platform::UiAccess::ReadText("ui/settingsPanel/frame/nameField/placeholder"), "Kept");
  // The field is given a usable text, so only the splash can be the reason that the name is not
  // stored.
  scene.ui->playerNameText->SetText("During");
  scene.ui->UpdatePlayerName();  // still in the splash
  EXPECT_EQ(Prefs::PlayerName(), "Kept");
  scene.SkipSplash();
  // Now the splash is over, and the empty text alone has to protect the stored name.
  scene.ui->playerNameText->SetText("");
  scene.ui->UpdatePlayerName();
  EXPECT_EQ(Prefs::PlayerName(), "Kept");
}

TEST(UiFlow, PlayUsesTheNormalHudUpToThreeFormsAndTheWideOneFromFour) {
  struct Case {
    // Levels 1, 2 and 3 offer two, three and four forms, which puts the change of panel between
    // the last two cases. Each form gets one button.
    int level;
    const char* panel;
    int buttonsShown;
  } cases[] = {{1, "ui/gameplayPanel", 2}, {2, "ui/gameplayPanel", 3}, {3, "ui/testingGameplayPanel", 4}};
  for (const Case& c : cases) {
    UiScene scene;
    // Both levels are replaced before Build so that the number of forms does not depend on the
    // default levels.
    scene.levels[2] = Tests::MakeLevel({SuperHeroType::Boy, SuperHeroType::Spiderman, SuperHeroType::Ironman});
    scene.levels[3] = Tests::MakeLevel(
        {SuperHeroType::Boy, SuperHeroType::Spiderman, SuperHeroType::Ironman, SuperHeroType::Aquaman});
    Prefs::SetCurrentLevelIndexPlaying(c.level);
    scene.Build();
    scene.SkipSplash();
    ASSERT_TRUE(Platform::UiAccess::Press("ui/mainPanel/playButton"));
    EXPECT_FALSE(Platform::UiAccess::Visible("ui/mainPanel"));
    EXPECT_TRUE(Platform::UiAccess::Visible(c.panel)) << c.level;
    EXPECT_EQ(scene.level->currentLevelState, LevelState::InPlay);
    scene.Run(2);
    int shown = 0;
    for (int i = 0; i < 5; ++i) {
      std::string path = std::string(c.panel) + "/button[" + std::to_string(i) + "]/icon";
      // A slot counts when its icon is visible and has a sprite. Visible is tested first, so
      // Sprite is not dereferenced for a slot that does not show.
      if (Platform::UiAccess::Visible(path) && !Platform::UiAccess::Sprite(path)->empty()) ++shown;
    }
    EXPECT_EQ(shown, c.buttonsShown) << c.level;
  }
}

// A won race: the level-complete panel open with its arrow sweeping.
void OpenLevelComplete(UiScene& scene) {
  scene.Build();
  scene.SkipSplash();
  // No race is run here, so the state is set by hand before the UI is told of the win.
  scene.level->currentLevelState = LevelState::Passed;
  scene.ui->OnLevelCompleted();
  scene.Run(2.5);  // every item has popped in
}

void PutArrowAt(UiScene& scene, float x) {
  auto* arrow = scene.ui->levelCompletePanelManager->arrowMultiplier.Get();
  // The sweep has to be paused first, or the next step would move the arrow away from the chosen
  // place.
  arrow->sequence.Pause();
  Platform::Vector3 p = arrow->arrowRectTransform->transform().localPosition();
  // Only x decides the multiplier in these tests. With a base of 200, x = 100 pays 600, x = 0 pays
  // 800 and x = -300 pays 400.
  p.x = x;
  arrow->arrowRectTransform->transform().SetLocalPosition(p);
  // One step lets the cash text follow the new position before a test reads or claims it.
  scene.driver.Step();
}

// Claims on the real ads manager over the simulated networks.
struct UiFlowAds : Tests::UiAdsRun {};

TEST_F(UiFlowAds, ClaimingWithTheAdUnderTimesThreePays600) {
  UiScene& scene = Scene();
  Prefs::SetUserCash(100);
  OpenLevelComplete(scene);
  PutArrowAt(scene, 100);
  EXPECT_EQ(Platform::UiAccess::ReadText("ui/levelCompletePanel/frame/adCashText"), "600");
  // The claim starts the ad and stops the arrow but pays nothing yet, so the multiplier shown at
  // the press is the one that is paid.
  ASSERT_TRUE(Platform::UiAccess::Press("ui/levelCompletePanel/frame/claimButton"));
  EXPECT_EQ(adsManager->lastRewardedCallLocation, AdCallLocation::CashMultiplier);
  EXPECT_TRUE(scene.ui->stopArrowMovement);
  // While the ad shows, neither a second claim nor a decline is taken.
  ASSERT_TRUE(Platform::UiAccess::Press("ui/levelCompletePanel/frame/noThanksButton"));
  // Both buttons still accept the press, so it is the claim already under way that has to keep
  // them from paying.
  ASSERT_TRUE(Platform::UiAccess::Press("ui/levelCompletePanel/frame/claimButton"));
  EXPECT_EQ(Prefs::UserCash(), 100);
  RunAd();
  // 100 + 3 * 200 = 700, added when the ad ends.
  EXPECT_EQ(Prefs::UserCash(), 700);
  int loads = scene.loads;
  // The claim leads to a new load after a delay. The balance is read again after it, since the
  // rebuilt scene must not pay a second time.
  ASSERT_TRUE(scene.RunUntil([&] { return scene.loads > loads; }, 5));
  EXPECT_EQ(Prefs::UserCash(), 700);
}

TEST_F(UiFlowAds, DecliningPays200AndQuittingUnclaimedPays150) {
  {
    UiScene& scene = Scene();
    // Together with the open gap set below, a count of 1 is what lets declining show an
    // interstitial.
    Prefs::SetInterCallCount(1);
    OpenLevelComplete(scene);
    adsManager->adsGapOver = true;
    ASSERT_TRUE(Platform::UiAccess::Press("ui/levelCompletePanel/frame/noThanksButton"));
    EXPECT_EQ(Prefs::UserCash(), 200);
    EXPECT_EQ(adsManager->lastInterCallLocation, AdCallLocation::LevelCompleted);  // one level played since the last one
    scene.Run(0.1);
    EXPECT_EQ(InterstitialsShown(), 1u);
    // The results of these two presses are ignored, because it does not matter whether the buttons
    // still react. The balance must stay at 200 either way.
    Platform::UiAccess::Press("ui/levelCompletePanel/frame/noThanksButton");
    Platform::UiAccess::Press("ui/levelCompletePanel/frame/claimButton");
    EXPECT_EQ(Prefs::UserCash(), 200);  // one payment per load
    // The fixture's scene is destroyed before the next block creates one of its own. Each new
    // scene starts again with no cash, so the amounts below are not added to the 200.
    uiScene.reset();
  }
  {
    UiScene scene;
    OpenLevelComplete(scene);
    // Calls the claim directly without the ad, which pays the same 200 as the no-thanks button.
    scene.ui->ClaimReward(false);
    EXPECT_EQ(Prefs::UserCash(), 200);
  }
  {
    UiScene scene;
    OpenLevelComplete(scene);
    // Quitting with the reward still open pays 150, less than the 200 for declining.
    scene.engine.Quit();
    EXPECT_EQ(Prefs::UserCash(), 150);
  }
  {
    UiScene scene;
    OpenLevelComplete(scene);
    scene.ui->ClaimReward(false);
    scene.engine.Quit();
    EXPECT_EQ(Prefs::UserCash(), 200);  // claimed: no quit reward on top
  }
}

// The simulated networks show the rewarded ad and do not grant it: the arrow runs again and
// the next claim pays what the arrow then shows.
TEST_F(UiFlowAds, ARefusedAdPaysNothingRestartsTheArrowAndLetsThePlayerClaimAgain) {
  UiScene& scene = Scene();
  OpenLevelComplete(scene);
  Grant(false);
  // At x = 0 the offer is 4 * 200 = 800. The check in the middle of the ad has to find the same
  // amount.
  PutArrowAt(scene, 0);
  ASSERT_TRUE(Platform::UiAccess::Press("ui/levelCompletePanel/frame/claimButton"));
  scene.Run(kAdSeconds / 2);
  EXPECT_EQ(Platform::UiAccess::ReadText("ui/levelCompletePanel/frame/adCashText"),
            "800");  // frozen while the ad shows
  EXPECT_TRUE(scene.ui->stopArrowMovement);
  RunAd();
  EXPECT_EQ(Prefs::UserCash(), 0);
  EXPECT_FALSE(scene.ui->stopArrowMovement);
  float x = scene.ui->levelCompletePanelManager->arrowMultiplier->arrowRectTransform->transform().localPosition().x;
  // The arrow was at 0 when the claim was made, so a position beyond 300 shows that the sweep
  // began anew instead of going on from where it stopped.
  EXPECT_GT(x, 300);  // back near the start of the sweep
  Grant(true);
  // At -300 the multiplier is 2. The 400 paid at the end must come from this second position, with
  // nothing left over from the refused 800.
  PutArrowAt(scene, -300);
  ASSERT_TRUE(Platform::UiAccess::Press("ui/levelCompletePanel/frame/claimButton"));
  RunAd();
  EXPECT_EQ(Prefs::UserCash(), 400);
}

// Without an ads manager the ad is refused at once and the claim stays open.
TEST(UiFlow, AClaimByAdWithoutAnAdsManagerPaysNothing) {
  UiScene scene;
  OpenLevelComplete(scene);
  ASSERT_TRUE(Platform::UiAccess::Press("ui/levelCompletePanel/frame/claimButton"));
  // No frame has to run: the refusal arrives within the press, and the arrow is free again by the
  // time it returns.
  EXPECT_EQ(Prefs::UserCash(), 0);
  EXPECT_FALSE(scene.ui->stopArrowMovement);
  // The failed claim must not use up the reward, so declining still pays its 200.
  ASSERT_TRUE(Platform::UiAccess::Press("ui/levelCompletePanel/frame/noThanksButton"));
  EXPECT_EQ(Prefs::UserCash(), 200);
}

TEST_F(UiFlowAds, InterstitialTriggersFollowTheLevelCountAndTheGap) {
  UiScene& scene = Scene();
  scene.Build();
  scene.Run(1);  // the networks start and load
  Prefs::SetAB_InterstitialAdAfterLevelCount(2);
  // The gap is over, but one level is fewer than the two required, so this call must not show an
  // ad.
  Prefs::SetInterCallCount(1);
  adsManager->adsGapOver = true;
  scene.ui->ShowInterstitial();
  Prefs::SetInterCallCount(2);
  // Now the count is reached and the gap is not over. The count has to stay at 2, so that the ad
  // is shown later rather than lost.
  adsManager->adsGapOver = false;
  scene.ui->ShowInterstitialOnLevelComplete();
  EXPECT_EQ(Prefs::InterCallCount(), 2);
  scene.Run(0.1);
  EXPECT_EQ(InterstitialsShown(), 0u);
  // With both conditions met the ad shows, and the count starts again from 0.
  adsManager->adsGapOver = true;
  scene.ui->ShowInterstitialOnLevelComplete();
  EXPECT_EQ(adsManager->lastInterCallLocation, AdCallLocation::LevelCompleted);
  EXPECT_EQ(Prefs::InterCallCount(), 0);
  RunAd();
  EXPECT_EQ(InterstitialsShown(), 1u);
  Prefs::SetInterCallCount(3);
  adsManager->adsGapOver = true;
  // After a failed level the count is reset as well, although no ad is shown: the total stays at
  // 1.
  scene.ui->ShowInterstitialOnLevelFail();
  EXPECT_EQ(Prefs::InterCallCount(), 0);
  RunAd();
  EXPECT_EQ(InterstitialsShown(), 1u);  // a failed level shows none
  // Setting a gap stores its length and also starts it, so the gap no longer counts as over.
  scene.ui->InterstitialAdGap(40);
  EXPECT_EQ(adsManager->adsSettings->interstitialGap, 40);
  EXPECT_FALSE(adsManager->adsGapOver);
}

TEST(UiFlow, SceneUtilitiesMoveTheStoredProgress) {
  UiScene scene;
  scene.Build();
  Prefs::SetCurrentLevelIndexPlaying(2);
  Prefs::SetUserLev(2);
  scene.ui->NextLevel();
  // The load asked for by NextLevel is counted after one step: one load from Build and one from
  // here.
  scene.driver.Step();
  EXPECT_EQ(Prefs::PreviousLevelIndexCompleted(), 2);
  EXPECT_EQ(Prefs::UserLev(), 3);
  EXPECT_EQ(scene.loads, 2);
  Prefs::SetPreviousLevelIndexCompleted(0);  // so that the rebuild keeps the index
  Prefs::SetCurrentLevelIndexPlaying(2);
  // From 2 the index stays at 2, while from 3 it goes down by one, so 2 is the lowest level this
  // reaches.
  scene.ui->PreviousLevel();
  EXPECT_EQ(Prefs::CurrentLevelIndexPlaying(), 2);
  Prefs::SetCurrentLevelIndexPlaying(3);
  scene.ui->PreviousLevel();
  EXPECT_EQ(Prefs::CurrentLevelIndexPlaying(), 2);
  scene.ui->AddCash();
  EXPECT_EQ(Prefs::UserCash(), 10000);
}

TEST(UiFlow, NoConnectionPanelOnlyUnderTheExperiment) {
  // Stands in for the network. The test switches online while the scene runs, and the UI has to
  // notice it by asking again.
  struct Offline : Platform::Connectivity {
    bool online = false;
    bool IsInternetReachable() override { return online; }
  } network;
  // The service keeps a pointer to this local object, so it is registered before the scenes and
  // cleared at the end of the test, before the object goes out of scope.
  Platform::Services::Set<Platform::Connectivity>(&network);
  {
    UiScene scene;
    scene.Build();
    scene.SkipSplash();
    // 12 s is twice the time after which the panel opens in the second block, so its absence is
    // not a matter of waiting too briefly.
    scene.Run(12);
    EXPECT_FALSE(scene.ui->noInternetPanel->isActive);
  }
  {
    UiScene scene;
    Prefs::SetABTest_ShowNoInternetPanel(true);
    scene.Build();
    scene.SkipSplash();
    scene.Run(6);
    EXPECT_TRUE(scene.ui->noInternetPanel->isActive);
    // The pause comes later than the opening, so the time scale is checked only after another 1.5
    // s.
    scene.Run(1.5);
    EXPECT_EQ(Platform::Time::timeScale(), 0);  // paused after its delay
    network.online = true;
    // The time scale is 0 at this point, so the check for the connection has to keep running while
    // the game is paused. Otherwise the panel could not close and the game would stay stopped.
    scene.Run(6);
    EXPECT_FALSE(scene.ui->noInternetPanel->isActive);
    EXPECT_EQ(Platform::Time::timeScale(), 1);
  }
  Platform::Services::Set<Platform::Connectivity>(nullptr);
}

// Without replacements the ads' hooks reach the level run and the main UI of the scene.
TEST(UiFlow, TheDefaultHooksCallTheSceneObjectsDirectly) {
  UiScene scene;
  scene.Build();
  // Built with its defaults and with nothing replaced, so each call below has to find the scene's
  // objects by itself.
  KorvaneMonetization::AdsManagement::SceneHooks hooks;
  EXPECT_EQ(hooks.currentPlayerLevel(), LevelManager::currentPlayerLevel);
  EXPECT_FALSE(hooks.raceInPlay());
  // The state is changed after a first false answer, which shows that the hook reads the level at
  // each call and does not keep an old value.
  scene.level->currentLevelState = LevelState::InPlay;
  EXPECT_TRUE(hooks.raceInPlay());
  hooks.setCanPlayParticles(false);
  EXPECT_FALSE(scene.ui->canPlayParticles);
  // Set by hand, so that the hook has a splash to end whatever Build decided.
  scene.ui->DisplayingSplashScreen = true;
  hooks.splashScreenEnded();
  EXPECT_FALSE(scene.ui->DisplayingSplashScreen);

}

}  // namespace
