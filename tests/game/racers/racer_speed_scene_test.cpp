// The racer's speed in a running scene: the start speeds, what a form switch does to the
// easing, and the easing itself against the authored curves.
#include <gtest/gtest.h>

#include "support/RaceScene.h"
#include "platform/core/Time.h"

using namespace TX::Structure;
using AddOns::Prefs;

namespace {

struct StartCase {
  bool startWithFlash;
  std::vector<SuperHeroType> offered;
  SuperHeroType form;
  float speed;
};

class StartSpeed : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartSpeed, EveryRacerStartsInItsFirstFormAtItsStartSpeed) {
  const StartCase& c = GetParam();
  Tests::RaceScene scene(c.offered, true);
  Prefs::SetABTest_Start_With_Flash(c.startWithFlash);
  scene.course.Road(200);
  scene.Build();
  scene.StartRace();
  std::vector<SuperHeroController*> racers = scene.rivals;
  racers.push_back(scene.player);
  for (SuperHeroController* r : racers) {
    EXPECT_TRUE(r->isInitialized);
    EXPECT_EQ(r->currentSuperHeroType.Get(), scene.Form(*r, c.form));
    EXPECT_EQ(r->_currentSuperHeroType, c.form);
    EXPECT_EQ(r->currentSpeed, c.speed);
    EXPECT_EQ(r->previousSpeed, c.speed);
    EXPECT_EQ(r->targetSpeed, c.speed);
    EXPECT_TRUE(scene.Form(*r, c.form)->gameObject().activeSelf());
    EXPECT_EQ(scene.Form(*r, SuperHeroType::Boy)->gameObject().activeSelf(), c.form == SuperHeroType::Boy);
    EXPECT_EQ(r->rb->mass(), r->isPlayer ? scene.gameManager->superHeroesData.GetCurrentSuperHeroStats(c.form).mass
                                         : scene.gameManager->superHeroesData.GetCurrentSuperHeroStatsForAI(c.form).mass);
  }
  // The race is on: the start form runs.
  scene.driver.RunSeconds(0.5);
  EXPECT_GT(scene.Z(*scene.player), Tests::RaceScene::kStartZ + 3);
}

INSTANTIATE_TEST_SUITE_P(Racer, StartSpeed,
                         ::testing::Values(StartCase{false, {SuperHeroType::Boy, SuperHeroType::Flash}, SuperHeroType::Boy, 12},
                                           StartCase{true, {SuperHeroType::Boy, SuperHeroType::Flash}, SuperHeroType::Flash, 36},
                                           // No Flash on the level: there is no Flash form to start in.
                                           StartCase{true, {SuperHeroType::Boy, SuperHeroType::Hulk}, SuperHeroType::Boy, 12}));

// Runs the player on a road until its current segment is the road.
void StartOnRoad(Tests::RaceScene& scene) {
  scene.course.Road(300);
  scene.Build();
  scene.StartRace();
  scene.RunSteps(3);
  ASSERT_EQ(scene.player->currentPlatform.platformType, PlatformType::SmallRoad);
}

TEST(RacerSwitch, ToTheActiveFormChangesNothing) {
  Tests::RaceScene scene({SuperHeroType::Boy, SuperHeroType::Spiderman});
  StartOnRoad(scene);
  SuperHeroController& p = *scene.player;
  int raised = 0;
  p.UpdateSuperHeroEvent.Add([&](SuperHeroType) { ++raised; });
  Platform::GameObject& lightning = p.lightning->gameObject();
  ASSERT_FALSE(lightning.activeSelf());
  const float before[] = {p.currentSpeed, p.previousSpeed, p.targetSpeed, p.speedTime, p.speedTimerT};

  p.ChangeSuperHero(SuperHeroType::Boy);
  const float after[] = {p.currentSpeed, p.previousSpeed, p.targetSpeed, p.speedTime, p.speedTimerT};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(after[i], before[i]) << i;
  EXPECT_EQ(raised, 0);
  EXPECT_FALSE(lightning.activeSelf());

  // A real switch raises the event once with the new form and flashes the lightning.
  p.ChangeSuperHero(SuperHeroType::Spiderman);
  EXPECT_EQ(raised, 1);
  EXPECT_TRUE(lightning.activeSelf());
  EXPECT_EQ(p.currentSuperHeroType.Get(), scene.Form(p, SuperHeroType::Spiderman));
  EXPECT_FALSE(scene.Form(p, SuperHeroType::Boy)->gameObject().activeSelf());
  EXPECT_EQ(p.speedTime, SuperHeroController::kSwitchSpeedTime);
}

struct SwitchCase {
  float newTarget;
  float speedTimerT;
};

class SwitchEasing : public ::testing::TestWithParam<SwitchCase> {};

// Running at 14 towards 20, a switch to a form with target 30 starts its ease from the
// beginning; one with target 10 is already 0.6 of the way there.
TEST_P(SwitchEasing, StartsWhereTheCurrentSpeedLiesBetweenTheOldAndNewTargets) {
  const SwitchCase& c = GetParam();
  Tests::RaceScene scene({SuperHeroType::Boy, SuperHeroType::Spiderman});
  StartOnRoad(scene);
  scene.SetTableSpeed(SuperHeroType::Spiderman, PlatformType::SmallRoad, c.newTarget);
  SuperHeroController& p = *scene.player;
  p.currentSpeed = 14;
  p.targetSpeed = 20;
  p.ChangeSuperHero(SuperHeroType::Spiderman);
  EXPECT_EQ(p.previousSpeed, 14);
  EXPECT_EQ(p.targetSpeed, c.newTarget);
  EXPECT_FLOAT_EQ(p.speedTimerT, c.speedTimerT);
  EXPECT_EQ(p.speedTime, 2);
  EXPECT_FALSE(p.canSnap);
}

INSTANTIATE_TEST_SUITE_P(Racer, SwitchEasing, ::testing::Values(SwitchCase{30, 0}, SwitchCase{10, 0.6f}));

struct EaseSample {
  float previous, target, timer, speed, seconds;
};

// Records the player's ease at every step until it ends.
std::vector<EaseSample> RecordEase(Tests::RaceScene& scene) {
  std::vector<EaseSample> samples;
  SuperHeroController& p = *scene.player;
  bool easing = true;
  scene.EveryStep([&] {
    if (!easing) return;
    samples.push_back({p.previousSpeed, p.targetSpeed, p.speedTimerT, p.currentSpeed, p.speedTime});
    easing = p.currentSpeed != p.targetSpeed;
  });
  scene.driver.RunUntil([&] { return !easing; }, 5);
  scene.EveryStep({});
  return samples;
}

void ExpectFollowsCurve(const std::vector<EaseSample>& samples, const Platform::AnimationCurve& curve,
                        float seconds) {
  ASSERT_GT(samples.size(), 5u);
  bool offTheLine = false;
  for (const EaseSample& s : samples) {
    if (s.speed == s.target) continue;  // the last step lands on the target
    EXPECT_EQ(s.seconds, seconds);
    float expected = s.previous + (s.target - s.previous) * Platform::Mathf::Clamp01(curve.Evaluate(s.timer));
    EXPECT_NEAR(s.speed, expected, 1e-4f) << "at t = " << s.timer;
    float linear = s.previous + (s.target - s.previous) * s.timer;
    if (std::fabs(s.speed - linear) > 0.5f) offTheLine = true;
  }
  EXPECT_TRUE(offTheLine) << "a real ease, not a straight line";
  // Each step advances the ease by one step length over the ease's duration.
  EXPECT_NEAR(samples[1].timer - samples[0].timer, Platform::Time::fixedDeltaTime() / seconds, 1e-5f);
}

TEST(RacerEase, SpeedingUpOnANewSegmentFollowsTheSpeedUpCurve) {
  Tests::RaceScene scene({SuperHeroType::Boy});
  scene.course.Road(300);
  scene.Build();
  scene.StartRace();
  // The first step finds the road below: from 12 towards Boy's road speed in 0.35 s.
  std::vector<EaseSample> samples = RecordEase(scene);
  ASSERT_FALSE(samples.empty());
  EXPECT_EQ(samples.front().previous, 12);
  EXPECT_FLOAT_EQ(samples.front().target, 20 * 0.96f) << "Boy's stored level -1 gives 0.96 of the table speed";
  ExpectFollowsCurve(samples, scene.player->speedUpCurve, 0.35f);
  EXPECT_EQ(scene.player->currentSpeed, scene.player->targetSpeed);
  EXPECT_EQ(scene.player->speedTimerT, 0);
}

TEST(RacerEase, SlowingDownAfterASwitchFollowsTheSpeedDownCurveOverTwoSeconds) {
  Tests::RaceScene scene({SuperHeroType::Boy, SuperHeroType::Antman});
  StartOnRoad(scene);
  scene.RunSteps(30);
  scene.SetTableSpeed(SuperHeroType::Antman, PlatformType::SmallRoad, 8);
  scene.player->ChangeSuperHero(SuperHeroType::Antman);
  std::vector<EaseSample> samples = RecordEase(scene);
  EXPECT_FLOAT_EQ(samples.front().previous, 19.2f);
  EXPECT_EQ(samples.front().target, 8);
  ExpectFollowsCurve(samples, scene.player->speedDownCurve, 2);
  EXPECT_NEAR(static_cast<float>(samples.size()) * Platform::Time::fixedDeltaTime(), 2, 0.05f);
}

TEST(RacerSpeed, MeasuredSpeedIsTheDistanceOfTheLastStep) {
  Tests::RaceScene scene({SuperHeroType::Boy});
  StartOnRoad(scene);
  scene.RunSteps(40);
  SuperHeroController& p = *scene.player;
  EXPECT_NEAR(p.speed, p.currentSpeed, 0.01f);
  EXPECT_NEAR(p.lastPosition.z, scene.Z(p), 0.5f);
}

}  // namespace
