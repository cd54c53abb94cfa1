// Hero progression: upgrade cards, costs and stars, and the unlock-now of the earned hero.
#include <gtest/gtest.h>

#include <set>

#include "UiScene.h"
#include "game/ui/PanelManager.h"
#include "platform/ui/UiAccess.h"
#include "support/CommitRecorder.h"

namespace {

using AddOns::Prefs;
using Tests::UiScene;

// Tests reach the parts of a card by appending to these paths, as in kCard0 + "/buyButton". The
// index is the place on the menu, not a hero: which form fills it depends on the stored levels.
const std::string kCard0 = "ui/mainPanel/upgradeVehicles/card[0]";
const std::string kCard1 = "ui/mainPanel/upgradeVehicles/card[1]";

// Replaces the whole stored list. Forms not named get -1 and are not offered on the cards, whereas
// 0 means offered with no upgrade yet. Call it after the scene exists and before Build.
void SetLevels(std::initializer_list<std::pair<SuperHeroType, int>> entries) {
  Prefs::HeroLevelList levels;
  levels.fill(-1);
  // The enum value is the index into the list, so the numbering of SuperHeroType is part of the
  // stored layout.
  for (auto [type, level] : entries) levels[static_cast<std::size_t>(type)] = level;
  Prefs::SetHeroLevels(levels);
}

// A player past level 2 on the menu of level 1 (Boy, Spiderman).
void Menu(UiScene& scene, int cash) {
  // All values are stored before Build, which draws the cards from them. A user level of 3 is the
  // lowest that shows the upgrade area when no level is recorded as completed.
  Prefs::SetUserLev(3);
  Prefs::SetCurrentLevelIndexPlaying(1);
  Prefs::SetUserCash(cash);
  scene.Build();
  scene.SkipSplash();
}

TEST(Progression, UpgradeCostsRiseFrom200To900AndTotal5050) {
  // The index is the level a form has now, so entry 0 pays for the step from 0 to 1 and entry 9
  // for the last step, from 9 to 10. The steps are uneven, so the table cannot be replaced by a
  // simple formula.
  const int expected[] = {200, 300, 350, 400, 450, 500, 550, 600, 800, 900};
  int total = 0;
  for (int level = 0; level < 10; ++level) {
    EXPECT_EQ(UIManager::GetUpgradeCost(level), expected[level]);
    total += UIManager::GetUpgradeCost(level);
  }
  EXPECT_EQ(total, 5050);
}

TEST(Progression, EachLevelIsHalfAStar) {
  UiScene scene;
  scene.Build();
  UpgradeButton& card = scene.ui->UpgradeButtons[0];
  struct Case {
    // Star i is filled by level / 2 - i, held between 0 and 1. Level 7 gives 3.5: three full
    // stars, a half one and an empty one. Level 10 fills all five.
    int level;
    std::vector<float> fills;
  } cases[] = {{0, {0, 0, 0, 0, 0}}, {1, {0.5f, 0, 0, 0, 0}}, {4, {1, 1, 0, 0, 0}}, {7, {1, 1, 1, 0.5f, 0}},
               {10, {1, 1, 1, 1, 1}}};
  for (const Case& c : cases) {
    // The level is passed in directly, so the stored hero levels play no part. The same card is
    // redrawn for each case.
    UIManager::DrawStars(card, c.level);
    for (std::size_t i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(card.starImages[i]->fillAmount(), c.fills[i]) << c.level;
  }
}

TEST(Progression, CardsOfferTheLeastUpgradedForms) {
  UiScene scene;
  // Flash at 3 loses its place to the two forms at 0. Those tie, and Spiderman is expected on the
  // first card. Both prices are the 200 of level 0.
  SetLevels({{SuperHeroType::Spiderman, 0}, {SuperHeroType::Ironman, 0}, {SuperHeroType::Flash, 3}});
  Menu(scene, 1000);
  EXPECT_EQ(Platform::UiAccess::Sprite(kCard0 + "/icon"), "SpidermanPortrait");
  EXPECT_EQ(Platform::UiAccess::ReadText(kCard0 + "/priceText"), "200");
  EXPECT_EQ(Platform::UiAccess::Sprite(kCard1 + "/icon"), "IronmanPortrait");
  EXPECT_EQ(Platform::UiAccess::ReadText(kCard1 + "/priceText"), "200");
  // A balance of 1000 covers the 200, so the card offers the purchase and hides the ad. The two
  // buttons stand in for each other.
  EXPECT_TRUE(Platform::UiAccess::Visible(kCard0 + "/buyButton"));
  EXPECT_FALSE(Platform::UiAccess::Visible(kCard0 + "/adWatchButton"));
}

TEST(Progression, BuyingAnUpgradeRaisesTheLevelAndTheCardComesBackOneLevelHigher) {
  UiScene scene;
  SetLevels({{SuperHeroType::Spiderman, 0}, {SuperHeroType::Ironman, 0}, {SuperHeroType::Flash, 3}});
  // 250 pays for one upgrade at 200 and leaves 50, which is short of the next price of 300. One
  // purchase therefore also shows the card changing from buying to the ad.
  Menu(scene, 250);
  ASSERT_TRUE(Platform::UiAccess::Press(kCard0 + "/buyButton"));
  // Cash, level and the cash text are checked before any frame runs: the purchase is complete at
  // the press, and the animation only follows it.
  EXPECT_EQ(Prefs::UserCash(), 50);
  EXPECT_EQ(Prefs::HeroLevel(SuperHeroType::Spiderman), 1);
  EXPECT_EQ(Platform::UiAccess::ReadText("ui/mainPanel/cashText"), "50");
  EXPECT_FALSE(Platform::UiAccess::Press(kCard0 + "/buyButton"));  // locked while it animates
  // The new half star appears on the old card first. After a further 0.5 s the card has been
  // refilled and shows the next price.
  scene.Run(0.15);
  EXPECT_FLOAT_EQ(*Platform::UiAccess::Fill(kCard0 + "/star[0]"), 0.5f);
  scene.Run(0.5);
  // Spiderman is now at 1, still below Flash at 3, so the form stays among the two least upgraded
  // and returns to the same card.
  EXPECT_EQ(Platform::UiAccess::Sprite(kCard0 + "/icon"), "SpidermanPortrait");
  EXPECT_EQ(Platform::UiAccess::ReadText(kCard0 + "/priceText"), "300");
  EXPECT_FLOAT_EQ(*Platform::UiAccess::Fill(kCard0 + "/star[0]"), 0.5f);
  EXPECT_TRUE(Platform::UiAccess::Visible(kCard0 + "/adWatchButton"));
  EXPECT_FALSE(Platform::UiAccess::Visible(kCard0 + "/buyButton"));
  EXPECT_NEAR(Platform::UiAccess::Scale(kCard0)->x, 1, 1e-5);
  EXPECT_FALSE(Platform::UiAccess::Visible(kCard1 + "/buyButton"));  // 50 buys nothing
}

TEST(Progression, AnUpgradeStoresTheCashAndTheNewLevelTogether) {
  UiScene scene;
  SetLevels({{SuperHeroType::Spiderman, 0}, {SuperHeroType::Ironman, 0}, {SuperHeroType::Flash, 3}});
  Menu(scene, 250);
  // Created after Menu, which also writes the cash; otherwise that setup write could be taken for
  // the purchase.
  TestSupport::CommitRecorder commits(scene.store);
  ASSERT_TRUE(Platform::UiAccess::Press(kCard0 + "/buyButton"));
  ASSERT_EQ(Prefs::HeroLevel(SuperHeroType::Spiderman), 1);
  // The comparison is with the whole commit, so it fails if the level is stored separately and
  // also if another key slips into the same commit.
  const TestSupport::CommitRecorder::Commit expected = {"Cash", "HERO_LEVEL"};
  EXPECT_EQ(commits.CommitOf("Cash"), expected);
}

TEST(Progression, TheLastUpgradeFillsFiveStarsAndTheFormIsNoLongerOffered) {
  UiScene scene;
  // Ironman at 9 is one step from the top, so the card shows the last price, 900, and 1000 leaves
  // 100.
  SetLevels({{SuperHeroType::Spiderman, 0}, {SuperHeroType::Ironman, 9}});
  Menu(scene, 1000);
  EXPECT_EQ(Platform::UiAccess::ReadText(kCard1 + "/priceText"), "900");
  ASSERT_TRUE(Platform::UiAccess::Press(kCard1 + "/buyButton"));
  EXPECT_EQ(Prefs::UserCash(), 100);
  EXPECT_EQ(Prefs::HeroLevel(SuperHeroType::Ironman), 10);
  // The five full stars have to be checked now. After the next run the form has reached 10, is no
  // longer offered, and its card is gone.
  scene.Run(0.15);
  for (int s = 0; s < 5; ++s)
    EXPECT_FLOAT_EQ(*Platform::UiAccess::Fill(kCard1 + "/star[" + std::to_string(s) + "]"), 1) << s;
  scene.Run(0.5);
  // Spiderman is the one form left to offer, so the second card disappears while the first card
  // and the area around it remain.
  EXPECT_FALSE(Platform::UiAccess::Visible(kCard1));
  EXPECT_TRUE(Platform::UiAccess::Visible(kCard0));
  EXPECT_TRUE(Platform::UiAccess::Visible("ui/mainPanel/upgradeVehicles"));
}

// Rewarded ads on the real ads manager over the simulated networks.
struct ProgressionAds : Tests::UiAdsRun {};

TEST_F(ProgressionAds, AnUpgradeByAdWaitsForTheRewardAndARefusalLeavesTheCardLocked) {
  UiScene& scene = Scene();
  SetLevels({{SuperHeroType::Spiderman, 0}, {SuperHeroType::Ironman, 0}});
  // With no cash neither card can be bought, which is what brings up the ad buttons pressed below.
  Menu(scene, 0);
  scene.Run(1);  // the networks start and load
  // The outcome is chosen before the press and applies to the ad that the press starts.
  Grant(false);
  ASSERT_TRUE(Platform::UiAccess::Press(kCard0 + "/adWatchButton"));
  EXPECT_EQ(adsManager->lastRewardedCallLocation, AdCallLocation::SuperHeroUpgrade);
  RunAd();
  // The refused card keeps its level and its button stays disabled, so the granted attempt below
  // has to use the other card.
  EXPECT_EQ(Prefs::HeroLevel(SuperHeroType::Spiderman), 0);
  EXPECT_FALSE(Platform::UiAccess::Interactable(kCard0 + "/adWatchButton"));
  Grant(true);
  ASSERT_TRUE(Platform::UiAccess::Press(kCard1 + "/adWatchButton"));
  EXPECT_EQ(Prefs::HeroLevel(SuperHeroType::Ironman), 0);  // waits for the reward
  RunAd();
  EXPECT_EQ(Prefs::HeroLevel(SuperHeroType::Ironman), 1);
  // The upgrade was paid for by the ad, so the balance must stay at 0 and not be charged.
  EXPECT_EQ(Prefs::UserCash(), 0);
}

TEST_F(ProgressionAds, UnlockNowMovesPlayToTheFirstLevelOfferingTheForm) {
  UiScene& scene = Scene();
  // Aquaman is not among the forms of level 1 and is only partly earned, so the panel has
  // something to offer early.
  scene.levels[1] = Tests::MakeLevel({SuperHeroType::Boy, SuperHeroType::Spiderman}, SuperHeroType::Aquaman, {40, 70});
  Prefs::SetCurrentLevelIndexPlaying(1);
  scene.Build();
  scene.SkipSplash();
  scene.ui->OpenVehicleProgression();
  scene.Run(2.2);  // the count, the pop and the fill; then unlock-now shows
  // A refusal must leave the level index at 1 and the button usable, since the same button is
  // pressed again below.
  Grant(false);
  ASSERT_TRUE(Platform::UiAccess::Press("ui/progressionPanel/frame/unlockNowButton"));
  EXPECT_EQ(adsManager->lastRewardedCallLocation, AdCallLocation::EarlySuperHero);
  RunAd();
  EXPECT_EQ(Prefs::CurrentLevelIndexPlaying(), 1);
  Grant(true);
  ASSERT_TRUE(Platform::UiAccess::Press("ui/progressionPanel/frame/unlockNowButton"));
  RunAd();
  // Level 1 counts as completed although play jumps over level 2 to level 3, the level the form
  // leads to.
  EXPECT_EQ(Prefs::PreviousLevelIndexCompleted(), 1);
  EXPECT_EQ(Prefs::CurrentLevelIndexPlaying(), 3);
  // Once the ad is granted, both offers go at once. The picture then fills up to 1, the percentage
  // disappears and the plain unlock button takes their place.
  EXPECT_FALSE(Platform::UiAccess::Visible("ui/progressionPanel/frame/unlockNowButton"));
  EXPECT_FALSE(Platform::UiAccess::Visible("ui/progressionPanel/frame/noThanksButton"));
  scene.Run(1.3 - 0.2);  // the ad closed 0.2 s ago
  EXPECT_FLOAT_EQ(*Platform::UiAccess::Fill("ui/progressionPanel/frame/hero/picture"), 1);
  EXPECT_FALSE(Platform::UiAccess::Visible("ui/progressionPanel/frame/percentage"));
  scene.Run(1);
  EXPECT_NEAR(Platform::UiAccess::Scale("ui/progressionPanel/frame/unlockButton")->x, 1, 1e-5);
  EXPECT_FALSE(Platform::UiAccess::Press("ui/progressionPanel/frame/unlockNowButton"));  // once per panel
}

TEST(Progression, UniqueRandomPicksAreDistinctAndNeverMoreThanThereAre) {
  std::vector<int> three = {4, 5, 6};
  // Asking for 5 out of 3 returns all three in their given order rather than repeating values or
  // failing.
  EXPECT_EQ(UIManager::GetUniqueAvailableVehicles(three, 5), three);
  // The choice is random, so the test checks what holds for any draw: the count, no repeats, and
  // results that are the given values 4 to 6 and not their positions 0 to 2.
  std::vector<int> picked = UIManager::GetUniqueAvailableVehicles(three, 2);
  ASSERT_EQ(picked.size(), 2u);
  EXPECT_NE(picked[0], picked[1]);
  for (int p : picked) EXPECT_TRUE(p >= 4 && p <= 6);
}

}  // namespace
