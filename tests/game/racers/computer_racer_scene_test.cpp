// Computer racers in a running scene: the difficulties dealt, the form choice, the timed
// decision and what moves its timer, the catch-up rule, and the player's form hint.
#include <gtest/gtest.h>

#include <set>

#include "support/RaceScene.h"
#include "platform/core/Time.h"

using namespace TX::Structure;
using AddOns::Prefs;
using S = SuperHeroType;

namespace {

// Runs races with computer racers and checks how they get a difficulty, pick a form and time their
// decisions, and how the player's hint hand follows the same segments. Each test lays out a
// course, builds the scene, sets speeds or delays on the racers and lets the driver run. Record()
// hooks into the steps and notes when decisions, segment changes and form switches happen, so that
// their timing can be compared afterwards. The delays are overwritten after Build, because
// building the scene draws them at random. VisibleHand() reads the hint from the buttons of the
// race display.
TEST(ComputerRacers, TheFirstTwoGetPerfectAndModularInEitherOrderAndTheThirdDumb) {
  std::set<std::pair<AiDifficultyType, AiDifficultyType>> orders;
  // Eight fixed seeds make the deal repeatable while still giving both orders a chance to turn up.
  for (std::uint64_t seed = 1; seed <= 8; ++seed) {
    Tests::RaceScene scene({S::Boy}, true, seed);
    scene.Build();
    ASSERT_EQ(scene.rivals.size(), 3u);
    AiDifficultyType a = scene.rivals[0]->aiDifficultyType, b = scene.rivals[1]->aiDifficultyType;
    // Being different from each other and both not Dumb leaves Perfect and Modular as the pair.
    EXPECT_NE(a, b);
    EXPECT_NE(a, AiDifficultyType::Dumb);
    EXPECT_NE(b, AiDifficultyType::Dumb);
    EXPECT_EQ(scene.rivals[2]->aiDifficultyType, AiDifficultyType::Dumb);
    orders.insert({a, b});
    for (SuperHeroController* r : scene.rivals) {
      EXPECT_TRUE(r->gameObject().activeSelf());
      // The two stronger difficulties share competitiveValue; Dumb draws from a range of its own.
      const MinMax& range =
          r->aiDifficultyType == AiDifficultyType::Dumb ? scene.ai->dumbValue : scene.ai->competitiveValue;
      EXPECT_GE(r->aiChangeCallDelay, range.min);
      EXPECT_LE(r->aiChangeCallDelay, range.max);
    }
  }
  EXPECT_EQ(orders.size(), 2u) << "both orders are dealt";
}

TEST(ComputerRacers, ADifficultyOutsideTheEnumerationLeavesTheDelay) {
  Tests::RaceScene scene({S::Boy}, true);
  scene.Build();
  SuperHeroController& r = *scene.rivals[0];
  // A marker value: if either assignment drew a delay for the unknown type, the 42 would be
  // overwritten.
  r.aiChangeCallDelay = 42;
  r.aiDifficultyType = static_cast<AiDifficultyType>(7);
  r.AssignAIDifficultyValues();
  EXPECT_EQ(r.aiChangeCallDelay, 42);
  r.enemyAiType = static_cast<EnemyAiType>(7);
  r.AssignAIValues();
  EXPECT_EQ(r.aiChangeCallDelay, 42);
  // A known value through the same method does draw a new delay, which shows that the 42 survived
  // because of the unknown type and not because the method does nothing.
  r.enemyAiType = EnemyAiType::Dumb;
  r.AssignAIValues();
  EXPECT_GE(r.aiChangeCallDelay, scene.ai->dumbValue.min);
  EXPECT_LE(r.aiChangeCallDelay, scene.ai->dumbValue.max);
}

struct ChoiceCase {
  const char* name;
  // Forms in the order they are offered. The order matters: it settles ties and decides which
  // climber is taken.
  std::vector<S> forms;
  std::vector<float> speeds;  // per offered form, on the tank road
  BehaviorType category;
  S chosen;
};

class FormChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(FormChoice, PicksTheFastestOfferedForm) {
  const ChoiceCase& c = GetParam();
  Tests::RaceScene scene(c.forms, true);
  scene.Build();
  // The speeds go into the table after Build, paired with the forms by index.
  for (std::size_t i = 0; i < c.forms.size(); ++i) scene.SetTableSpeed(c.forms[i], PlatformType::TankRoad, c.speeds[i]);
  EXPECT_EQ(scene.rivals[0]->GetHighSpeedSuperHero(c.category, PlatformType::TankRoad), c.chosen);
}

// On a Running segment the highest speed wins and a tie keeps the earlier form. If the first form
// cannot move, Ironman is taken when offered, even at 22 against 40; a standstill later in the
// list has no such effect. On a Crawling segment speed is ignored: the first climber offered wins,
// at 1 against Boy's 50, and without a climber the first form stays.
INSTANTIATE_TEST_SUITE_P(
    Racer, FormChoice,
    ::testing::Values(
        ChoiceCase{"FirstCannotMoveSoIronman", {S::Boy, S::Spiderman, S::Ironman}, {0, 40, 22}, BehaviorType::Running, S::Ironman},
        ChoiceCase{"TieKeepsTheEarlier", {S::Boy, S::Flash}, {10, 10}, BehaviorType::Running, S::Boy},
        ChoiceCase{"Faster", {S::Boy, S::Flash}, {10, 12}, BehaviorType::Running, S::Flash},
        ChoiceCase{"ALaterStandstillIsSkipped", {S::Spiderman, S::Boy, S::Ironman}, {5, 0, 3}, BehaviorType::Running, S::Spiderman},
        ChoiceCase{"NothingMovesNoIronman", {S::Boy, S::Flash}, {0, 0}, BehaviorType::Running, S::Boy},
        ChoiceCase{"CrawlingFirstClimber", {S::Boy, S::Ironman, S::Spiderman}, {50, 1, 1}, BehaviorType::Crawling, S::Ironman},
        ChoiceCase{"CrawlingWithoutClimbers", {S::Flash, S::Boy}, {1, 50}, BehaviorType::Crawling, S::Flash}),
    [](const auto& info) { return std::string(info.param.name); });

// Records the steps at which `racer` took a decision and at which its current segment changed.
struct DecisionLog {
  std::vector<float> decisions;
  // -1 means that it has not happened yet; race time never goes below zero.
  float segmentAt = -1;
  // Set by the test: the segment type whose arrival is to be timed, like the form in `to` for the
  // switch.
  PlatformType segment;
  float switchedAt = -1;
  S to;
};

// The hook keeps references to the racer and the log, so both have to outlive the steps that
// follow. Decisions are added for every step in which canChangeShape is set, while the two other
// times keep their first value.
void Record(Tests::RaceScene& scene, SuperHeroController& r, DecisionLog& log) {
  scene.EveryStep([&scene, &r, &log] {
    float now = Platform::Time::time();
    if (r.canChangeShape) log.decisions.push_back(now);
    if (log.segmentAt < 0 && r.currentPlatform.platformType == log.segment) log.segmentAt = now;
    if (log.switchedAt < 0 && r._currentSuperHeroType == log.to) log.switchedAt = now;
  });
}

struct ImmediateCase {
  PlatformType type;
  bool immediate;
};

class ImmediateDecision : public ::testing::TestWithParam<ImmediateCase> {};

TEST_P(ImmediateDecision, OnATrainTheComputerRacerDecidesAtTheNextStep) {
  const ImmediateCase& c = GetParam();
  Tests::RaceScene scene({S::Boy, S::Spiderman, S::Ironman}, true);
  scene.course.Road(60);
  scene.course.Barrier(c.type, BehaviorType::Running, 15, 60);
  scene.Build();
  scene.SetTableSpeed(S::Boy, c.type, 0);
  scene.SetTableSpeed(S::Spiderman, c.type, 40);  // faster, but Boy's standstill comes first
  scene.StartRace();
  SuperHeroController& r = *scene.rivals[0];
  // Far longer than the run, so the timer cannot cause a decision; one that does come must be due
  // to the segment.
  r.aiChangeCallDelay = 1000;
  DecisionLog log{{}, -1, c.type, -1, S::Ironman};
  Record(scene, r, log);
  ASSERT_TRUE(scene.RunUntil([&] { return log.segmentAt >= 0; }, 10));
  scene.driver.RunSeconds(1);
  if (c.immediate) {
    ASSERT_GE(log.switchedAt, 0);
    // Allows two steps between noticing the segment and switching, with half a step to spare for
    // rounding.
    EXPECT_LE(log.switchedAt - log.segmentAt, 2.5f * Platform::Time::fixedDeltaTime());
    ASSERT_FALSE(log.decisions.empty());
    // The switch belongs to the first decision taken and happens in the same step.
    EXPECT_FLOAT_EQ(log.decisions.front(), log.switchedAt);
    EXPECT_EQ(r.currentSuperHeroType.Get(), scene.Form(r, S::Ironman));
  } else {
    // On the tank road the racer waits for its timer, although Boy is at a standstill there too.
    EXPECT_LT(log.switchedAt, 0);
    EXPECT_TRUE(log.decisions.empty());
  }
}

// Quicksand forces an immediate decision just as a train does; the tank road is the
// counterexample.
INSTANTIATE_TEST_SUITE_P(Racer, ImmediateDecision,
                         ::testing::Values(ImmediateCase{PlatformType::Train, true},
                                           ImmediateCase{PlatformType::QuickSand, true},
                                           ImmediateCase{PlatformType::TankRoad, false}));

TEST(ComputerRacers, DecideEveryPeriod) {
  Tests::RaceScene scene({S::Boy}, true);
  scene.course.Road(400);
  scene.Build();
  scene.StartRace();
  SuperHeroController& r = *scene.rivals[0];
  r.aiChangeCallDelay = 1;
  DecisionLog log{{}, -1, PlatformType::SmallRoad, -1, S::Boy};
  Record(scene, r, log);
  scene.driver.RunSeconds(5.5);
  // At a little over one second per period, 5.5 s leave room for at least four decisions.
  ASSERT_GE(log.decisions.size(), 4u);
  // The timer counts steps in floats: the period runs out one or two steps past a second.
  float step = Platform::Time::fixedDeltaTime();
  for (std::size_t i = 1; i < log.decisions.size(); ++i) {
    // With a step of 0.02 s, for example, the gap has to lie between 1.02 and 1.04 s.
    EXPECT_GE(log.decisions[i] - log.decisions[i - 1], 1 + step - 1e-4f);
    EXPECT_LE(log.decisions[i] - log.decisions[i - 1], 1 + 2 * step + 1e-4f);
  }
}

TEST(ComputerRacers, ADeathAvoidZoneWithNothingAheadPostponesTheDecisionByFiveSeconds) {
  Tests::RaceScene scene({S::Boy}, true);
  scene.course.Road(600);
  scene.course.DeathAvoid(100, 10, PlatformType::QuickSand);
  scene.Build();
  scene.StartRace();
  SuperHeroController& r = *scene.rivals[0];
  r.aiChangeCallDelay = 2;
  float enteredAt = -1;
  DecisionLog log{{}, -1, PlatformType::SmallRoad, -1, S::Boy};
  Record(scene, r, log);
  scene.EveryStep([&] {
    // The timer normally counts up from zero, so a value below -4 shows that the zone has just
    // pushed it back by five seconds.
    if (enteredAt < 0 && r.aiChangeCallTimer < -4) enteredAt = Platform::Time::time();
  });
  ASSERT_TRUE(scene.RunUntil([&] { return enteredAt >= 0; }, 10));
  // The number of decisions so far is also the index of the first one taken after entering the
  // zone.
  std::size_t before = log.decisions.size();
  // From -5 up to a delay of 2 takes about 7 s, so 8 s are enough to see the next decision.
  scene.driver.RunSeconds(8);
  ASSERT_GT(log.decisions.size(), before);
  EXPECT_NEAR(log.decisions[before] - enteredAt, 5 + r.aiChangeCallDelay, 0.05f);
}

struct ChaseCase {
  const char* name;
  float ahead;  // the racer's z minus the player's
  // Bounds for the delay while ahead. Behind the player the test uses 0.5 to 2 for all cases.
  float low, high;
};

class CatchUp : public ::testing::TestWithParam<ChaseCase> {};

TEST_P(CatchUp, AModularRacerDecidesSlowerAheadOfThePlayerAndFasterBehind) {
  const ChaseCase& c = GetParam();
  Tests::RaceScene scene({S::Boy}, true);
  // Set before Build, because the delay is drawn there and the experiment selects the range it is
  // drawn from.
  Prefs::SetABTest_AI_Difficulty(true);
  scene.course.Road(200);
  scene.Build();
  SuperHeroController* modular = nullptr;
  for (SuperHeroController* r : scene.rivals)
    if (r->aiDifficultyType == AiDifficultyType::Modular) modular = r;
  ASSERT_NE(modular, nullptr);
  EXPECT_GE(modular->aiChangeCallDelay, scene.ai->iCompetitiveValue.min) << "the experiment's range";
  EXPECT_LE(modular->aiChangeCallDelay, scene.ai->iCompetitiveValue.max);
  scene.level->currentLevelState = LevelState::InPlay;  // the racers stay where they are put
  // The same distance is tried on both sides of the player, ahead first.
  for (float side : {c.ahead, -c.ahead}) {
    scene.Place(*modular, {modular->transform().position().x, 0, scene.Z(*scene.player) + side});
    // Lies outside both ranges, so the checks pass only if the catch-up rule has set a new delay.
    modular->aiChangeCallDelay = -1;
    scene.driver.RunSeconds(5);
    bool isAhead = side > 0;
    float low = isAhead ? c.low : 0.5f, high = isAhead ? c.high : 2;
    EXPECT_GE(modular->aiChangeCallDelay, low) << (isAhead ? "ahead" : "behind");
    EXPECT_LE(modular->aiChangeCallDelay, high) << (isAhead ? "ahead" : "behind");
  }
}

INSTANTIATE_TEST_SUITE_P(Racer, CatchUp, ::testing::Values(ChaseCase{"TwoUnits", 2, 3, 6}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ComputerRacers, WithoutTheExperimentThePeriodStaysAsDrawn) {
  Tests::RaceScene scene({S::Boy}, true);
  scene.course.Road(200);
  scene.Build();
  scene.level->currentLevelState = LevelState::InPlay;
  // All rivals are put at z = -10 to give the catch-up rule a reason to act, if it were active.
  for (SuperHeroController* r : scene.rivals) scene.Place(*r, {r->transform().position().x, 0, -10});
  std::vector<float> drawn;
  for (SuperHeroController* r : scene.rivals) drawn.push_back(r->aiChangeCallDelay);
  scene.driver.RunSeconds(9);
  // Compared exactly: the value must not be drawn again, not even within its own range.
  for (std::size_t i = 0; i < drawn.size(); ++i) EXPECT_EQ(scene.rivals[i]->aiChangeCallDelay, drawn[i]);
}

// Returns the index of the button that shows its hand, -1 for none and -2 when several do, so a
// stale second hand fails the comparison with an index.
int VisibleHand(const Tests::RaceScene& scene) {
  int visible = -1, count = 0;
  for (std::size_t i = 0; i < scene.hud->selectionButtons.size(); ++i)
    if (scene.hud->selectionButtons[i].tutorialHand->activeSelf()) {
      visible = static_cast<int>(i);
      ++count;
    }
  return count > 1 ? -2 : visible;
}

// Before a Crawling wall with [Boy, Ironman, Spiderman]: the computer racer climbs as Ironman
// (the first climber offered), while the player's hand is left on Spiderman (the last one).
TEST(FormHint, OnACrawlingWallTheComputerTakesTheFirstClimberAndThePlayersHandEndsOnTheLast) {
  Tests::RaceScene scene({S::Boy, S::Ironman, S::Spiderman}, true);
  scene.course.Road(60);
  Tests::CourseFixture::Wall wall = scene.course.Building(PlatformType::Building_Set_A, BehaviorType::Crawling);
  scene.course.Road(100);
  scene.Build();
  scene.StartRace();
  SuperHeroController& p = *scene.player;
  SuperHeroController& r = *scene.rivals[0];
  // Short enough for several timed decisions while the racer is at the wall.
  r.aiChangeCallDelay = 0.5f;
  DecisionLog log{{}, -1, PlatformType::Building_Set_A, -1, S::Ironman};
  Record(scene, r, log);
  ASSERT_TRUE(scene.RunUntil([&] { return p.currentPlatform.platformType == PlatformType::Building_Set_A; }, 10));
  EXPECT_EQ(p._recommendedSuperHero, S::Spiderman);
  // Longer than the delay before the hand appears, so the hint for the wall has had time to show.
  scene.driver.RunSeconds(1.6);
  EXPECT_EQ(VisibleHand(scene), 2) << "Spiderman's button";
  EXPECT_EQ(p.currentSpeed, 0) << "Boy waits at the wall";

  ASSERT_TRUE(scene.RunUntil([&] { return log.switchedAt >= 0; }, 10));
  EXPECT_GE(log.segmentAt, 0);
  // A switch made before reaching the wall would have been a choice for the road, not for
  // climbing.
  EXPECT_GE(log.switchedAt, log.segmentAt) << "Ironman was taken for the wall";

  // Taking the recommended form leaves no hand.
  scene.hud->UpdateSuperHero(2);
  EXPECT_EQ(p._currentSuperHeroType, S::Spiderman);
  scene.driver.RunSeconds(1.6);
  EXPECT_EQ(VisibleHand(scene), -1);
  (void)wall;
}

TEST(FormHint, PointsAtTheFastestOfferedFormAndHidesWhenItIsTaken) {
  Tests::RaceScene scene({S::Boy, S::Flash});
  scene.course.Road(60);
  scene.course.Road(400, PlatformType::TankRoad);
  scene.Build();
  scene.StartRace();
  SuperHeroController& p = *scene.player;
  // The recommendation is shown after a delay, so the hand is looked for after 1.6 s.
  scene.driver.RunSeconds(1.6);
  EXPECT_EQ(p._recommendedSuperHero, S::Flash) << "40 against Boy's 20 on the road";
  EXPECT_EQ(VisibleHand(scene), 1);
  scene.hud->UpdateSuperHero(1);
  EXPECT_EQ(VisibleHand(scene), -1) << "the switch hides the hands at once";
  // Waits through another full delay to show that the hint, evaluated again with Flash already in
  // use, brings no hand back.
  scene.driver.RunSeconds(1.6);
  EXPECT_EQ(VisibleHand(scene), -1);
  // On the tank road Flash is still the fastest: no hand comes back.
  ASSERT_TRUE(scene.RunUntil([&] { return p.currentPlatform.platformType == PlatformType::TankRoad; }, 10));
  scene.driver.RunSeconds(1.6);
  EXPECT_EQ(VisibleHand(scene), -1);
}

TEST(FormHint, WithNothingAheadOrBelowTheHandDisappearsAfterTheDelay) {
  Tests::RaceScene scene({S::Boy, S::Flash});
  // A short road followed by a long gap: the racer runs off the edge soon after the start, with
  // nothing ahead or below.
  scene.course.Road(12);
  scene.course.Gap(400, 400);
  scene.Build();
  scene.StartRace();
  SuperHeroController& p = *scene.player;
  // Long enough for the recommendation to be made but too short for its hand to appear, so the
  // edge is reached with a hint still pending.
  scene.driver.RunSeconds(0.2);
  ASSERT_EQ(p._recommendedSuperHero, S::Flash) << "the hint for the road is on its way";
  ASSERT_TRUE(scene.RunUntil([&] { return p.currentDownPlatform.platformType == PlatformType::None; }, 2));
  // Runs past the delay of that pending hint; the hand it would have shown must not be left on
  // screen.
  scene.driver.RunSeconds(1.5);
  EXPECT_EQ(p.currentFrontPlatform.platformType, PlatformType::None);
  EXPECT_EQ(VisibleHand(scene), -1);
}

}  // namespace
