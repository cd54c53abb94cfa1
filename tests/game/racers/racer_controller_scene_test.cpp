// Controller operations other Parts call: the wall climb, the Ironman hit speed, the racers'
// labels, and the hint while the Superman power is on.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/RaceScene.h"
#include "game/presentation/CameraFollower.h"
#include "platform/core/Time.h"

using namespace TX::Structure;
using AddOns::Prefs;
using S = SuperHeroType;

namespace {

// The building brings the racer to a stop, and the test then starts the climb itself through
// PlayClimb, so no climbing form is needed. Clearing ladderInFront is taken as the end of the
// climb, and every later check describes the state handed back at that moment.
TEST(RacerWallClimb, RisesToTheTopThenOneAndAHalfHigherAndHandsBackTheLane) {
  Tests::RaceScene scene({S::Boy});
  scene.course.Road(30);
  Tests::CourseFixture::Wall wall = scene.course.Building(PlatformType::Building_Set_A, BehaviorType::Crawling, 6);
  scene.Build();
  scene.StartRace();
  SuperHeroController& p = *scene.player;
  // At rest in front of the wall, the snap there done.
  ASSERT_TRUE(scene.RunUntil(
      [&] { return p.currentSpeed == 0 && !p.canSnap && p.currentPlatform.platformType == PlatformType::Building_Set_A; },
      10));
  auto& marker = *wall.climb->GetComponent<CameraFollower>();
  marker.upSpeed = 12;  // quick enough that gravity, back on over the top, hardly bends the path
  float top = marker.humanClimbHeight->position().y;
  // Switching gravity off by hand also gives the later useGravity check its meaning: it can only
  // pass if the climb switched gravity on again.
  p.rb->SetUseGravity(false);  // what the climbing form's set-up does
  p.ladderInFront = true;
  Platform::Animator& a = *scene.Animator(p);
  float highest = 0;
  bool climbedFlag = false;
  // Both values are gathered at every step, because the peak height and the animator flag may have
  // passed by the time the test looks. The hook is set before PlayClimb, so the climb is covered
  // from its first step.
  scene.EveryStep([&] {
    highest = std::max(highest, p.transform().position().y);
    climbedFlag = climbedFlag || a.GetBool("isSpidermanClimbed");
  });
  // Measured at rest, just before the climb, so the later difference in z holds only the forward
  // travel of the climb.
  float z0 = scene.Z(p);
  p.PlayClimb(marker, &a);
  EXPECT_TRUE(p.isClimb);
  ASSERT_TRUE(scene.RunUntil([&] { return !p.ladderInFront; }, 10));
  EXPECT_FALSE(p.isClimb);
  EXPECT_NEAR(highest, top + SuperHeroController::kWallStepOver, 0.25f);
  EXPECT_NEAR(scene.Z(p) - z0, SuperHeroController::kWallStepOver * SuperHeroController::kClimbForwardFactor, 0.05f);
  EXPECT_TRUE(climbedFlag);
  EXPECT_FALSE(p.canSnap);
  EXPECT_TRUE(p.rb->useGravity());
  EXPECT_EQ(p.rb->constraints(), SuperHeroController::kLaneConstraints);
  scene.driver.RunSeconds(5.1);
  EXPECT_FALSE(a.GetBool("isSpidermanClimbed")) << "reset 5 s after the top";
}

// The two waits bracket the half second: at 0.45 s the hit speed must still be the target, and at
// 0.55 s the reset speed must be in place.
TEST(RacerIronmanHit, RunsAtTwentySevenForHalfASecondThenTwelve) {
  Tests::RaceScene scene({S::Boy, S::Ironman});
  scene.course.Road(300);
  scene.Build();
  scene.StartRace();
  scene.RunSteps(5);
  SuperHeroController& p = *scene.player;
  p.ChangeSuperHero(S::Ironman);
  Platform::Animator& a = *scene.Animator(p);
  p.ChangeIronmanSpeed(a);
  // No step has run since the call, so both speeds must be set directly. With current and target
  // equal there is nothing left to ease.
  EXPECT_EQ(p.currentSpeed, SuperHeroController::kIronmanHitSpeed);
  EXPECT_EQ(p.targetSpeed, SuperHeroController::kIronmanHitSpeed);
  scene.driver.RunSeconds(0.45);
  EXPECT_EQ(p.targetSpeed, SuperHeroController::kIronmanHitSpeed);
  scene.driver.RunSeconds(0.1);
  EXPECT_EQ(p.currentSpeed, SuperHeroController::kIronmanResetSpeed);
  EXPECT_EQ(p.targetSpeed, SuperHeroController::kIronmanResetSpeed);
}

TEST(RacerLabels, ThePlayerShowsItsNameAndComputerRacersNamesFromTheTable) {
  Tests::RaceScene scene({S::Boy}, true);
  Prefs::SetPlayerName("Robin");
  scene.Build();
  EXPECT_EQ(scene.player->playerNameText->text(), "") << "named 0.1 s after the first frame";
  scene.driver.RunSeconds(0.2);
  EXPECT_EQ(scene.player->playerNameText->text(), "Robin");
  for (SuperHeroController* r : scene.rivals) {
    const std::string& name = r->playerNameText->text();
    EXPECT_NE(std::find(Prefs::RandomPlayerNames.begin(), Prefs::RandomPlayerNames.end(), name),
              Prefs::RandomPlayerNames.end())
        << name;
  }
  Prefs::SetPlayerName("Kim");
  // The label is read with no frame in between, so this call must take over the stored name at
  // once, without the delay of the first naming.
  scene.player->UpdatePlayerName();
  EXPECT_EQ(scene.player->playerNameText->text(), "Kim");
}

TEST(FormHint, WhileTheSupermanPowerIsOnNoHandShows) {
  Tests::RaceScene scene({S::Boy, S::Flash});
  scene.course.Road(60);
  scene.course.Road(200, PlatformType::TankRoad);
  scene.Build();
  scene.StartRace();
  // At Boy's road speed of 19.2 this covers about 31 units, short of the 60 of the first road, so
  // the hand is seen before the segment changes.
  scene.driver.RunSeconds(1.6);
  auto& hands = scene.hud->selectionButtons;
  ASSERT_TRUE(hands[1].tutorialHand->activeSelf()) << "Flash is the faster form";
  // Set while a hand is showing, so entering the next segment must hide that hand as well as offer
  // no new one.
  scene.ui->itemUsed = "Superman";
  SuperHeroController& p = *scene.player;
  ASSERT_TRUE(scene.RunUntil([&] { return p.currentPlatform.platformType == PlatformType::TankRoad; }, 10));
  for (const SelectionButton& b : hands) EXPECT_FALSE(b.tutorialHand->activeSelf());
  // Longer than the 1.6 s in which the first hint appeared, so a hint that was merely delayed
  // would show up here.
  scene.driver.RunSeconds(2);
  for (const SelectionButton& b : hands) EXPECT_FALSE(b.tutorialHand->activeSelf());
}

// As Superman the player takes the table speed (no upgrade factor, which would give 0.96 of
// it for Superman's stored -1) and gets no hint.
TEST(RacerSuperman, ThePlayerTakesTableSpeedsAndNoHint) {
  Tests::RaceScene scene({S::Boy, S::Flash, S::Superman});
  scene.course.Road(60);
  scene.course.Road(300, PlatformType::TankRoad);
  scene.Build();
  scene.StartRace();
  SuperHeroController& p = *scene.player;
  scene.driver.RunSeconds(0.5);
  p.ChangeSuperHero(S::Superman);
  for (const SelectionButton& b : scene.hud->selectionButtons) EXPECT_FALSE(b.tutorialHand->activeSelf());
  // A marker value: a recommendation of another form on entering the TankRoad would overwrite it.
  p._recommendedSuperHero = S::Boy;
  ASSERT_TRUE(scene.RunUntil([&] { return p.currentPlatform.platformType == PlatformType::TankRoad; }, 10));
  // Compared exactly, so a speed scaled by 0.96 would fail.
  EXPECT_EQ(p.targetSpeed, scene.gameManager->superHeroesData.GetCurrentSuperHeroStats(S::Superman).PlatformSpeed(PlatformType::TankRoad));
  EXPECT_EQ(p._recommendedSuperHero, S::Boy) << "no recommendation as Superman";
  scene.driver.RunSeconds(2);
  for (const SelectionButton& b : scene.hud->selectionButtons) EXPECT_FALSE(b.tutorialHand->activeSelf());
}

}  // namespace
