// The segment ahead: what the sphere cast reports on the fixture markers, and where a racer
// comes to rest in front of a segment it cannot pass.
#include <gtest/gtest.h>

#include "support/RaceScene.h"

using namespace TX::Structure;

namespace {

// How far short of the stopping point the racer halts. The distances in the cases are measured
// from that position, not from the stopping point.
constexpr float kOffset = 0.6f;
constexpr float kRadius = 0.45f;

// Being taken and being reported are separate results: a segment three units away is already
// copied into currentFrontPlatform, yet FrontPlatform still returns false for it.
struct AheadCase {
  const char* name;
  PlatformType type;
  BehaviorType category;
  bool player;
  float distance;  // from the racer's stop position to the racer
  bool withStop;
  bool reported;
  bool taken;  // currentFrontPlatform takes the marker
};

class SegmentAhead : public ::testing::TestWithParam<AheadCase> {};

// The limit of one unit is inclusive and has no lower end: a racer already past its stop position
// still gets the report.
TEST_P(SegmentAhead, IsReportedOnlyWithinOneUnitOfTheStopPosition) {
  const AheadCase& c = GetParam();
  Tests::RaceScene scene({SuperHeroType::Boy}, true);
  scene.course.Road(20);
  Tests::CourseFixture::Wall barrier = scene.course.Barrier(c.type, c.category);
  // Clears the point on the marker only. The fixture's own pointer remains, so the distances below
  // can still be worked out from it.
  if (!c.withStop) barrier.volume->GetComponent<PlatformDetection>()->stoppingPoint = nullptr;
  scene.Build();
  scene.RunSteps(1);  // the course's colliders are in the world
  SuperHeroController& racer = c.player ? *scene.player : *scene.rivals[0];

  float stopZ = barrier.stoppingPoint->position().z;
  // The cast starts well before the detection volume; the reference point sets the distance.
  Platform::Vector3 castPoint{0, 1, stopZ - 6};
  // With a distance of 1 the racer stands 1.6 before the stopping point, with 3 it stands 3.6
  // before it, and with -2 it is 1.4 beyond it.
  Platform::Vector3 at{0, 0, stopZ - kOffset - c.distance};
  bool reported = racer.FrontPlatform(castPoint, at, kRadius, kOffset);
  EXPECT_EQ(reported, c.reported);
  if (c.taken) {
    EXPECT_EQ(racer.currentFrontPlatform.platformType, c.type);
    EXPECT_EQ(racer.currentFrontPlatform.platformCategory, c.category);
    EXPECT_EQ(racer.currentFrontPlatform.stoppingPoint.Get(), barrier.stoppingPoint);
  } else {
    EXPECT_EQ(racer.currentFrontPlatform.platformType, PlatformType::None) << "left as it was";
  }
  // Holds in every case, even where the segment is neither taken nor reported: mainFront names
  // whatever marker the cast hit.
  EXPECT_EQ(racer.mainFront.Get(), barrier.volume->GetComponent<PlatformDetection>());
}

// The first four cases vary only the distance. The others stay at half a unit, so the kind of
// segment, the kind of racer or the absent stopping point must decide. An AllStop segment is
// ignored for the player but halts a computer racer.
INSTANTIATE_TEST_SUITE_P(
    Racer, SegmentAhead,
    ::testing::Values(AheadCase{"ThreeUnitsAway", PlatformType::Container, BehaviorType::Running, true, 3, true, false, true},
                      AheadCase{"OneUnitAway", PlatformType::Container, BehaviorType::Running, true, 1, true, true, true},
                      AheadCase{"HalfAUnit", PlatformType::Container, BehaviorType::Running, true, 0.5f, true, true, true},
                      AheadCase{"PastIt", PlatformType::Container, BehaviorType::Running, true, -2, true, true, true},
                      AheadCase{"SmallRoad", PlatformType::SmallRoad, BehaviorType::Running, true, 0.5f, true, false, false},
                      AheadCase{"MediumRoad", PlatformType::MediumRoad, BehaviorType::Running, false, 0.5f, true, false, false},
                      AheadCase{"LongRoad", PlatformType::LongRoad, BehaviorType::Running, true, 0.5f, true, false, false},
                      AheadCase{"AllStopForThePlayer", PlatformType::FinishPoint, BehaviorType::AllStop, true, 0.5f, true, false, false},
                      AheadCase{"AllStopForAComputerRacer", PlatformType::FinishPoint, BehaviorType::AllStop, false, 0.5f, true, true, true},
                      AheadCase{"NoStoppingPoint", PlatformType::Container, BehaviorType::Running, true, 0.5f, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The view is filled first and then emptied, as a fresh racer's empty fields would prove nothing.
TEST(SegmentAhead, NothingAheadEmptiesTheView) {
  Tests::RaceScene scene({SuperHeroType::Boy});
  scene.course.Road(20);
  Tests::CourseFixture::Wall barrier = scene.course.Barrier(PlatformType::Container, BehaviorType::Running);
  scene.Build();
  scene.RunSteps(1);
  SuperHeroController& p = *scene.player;
  // One unit before the stopping point is 0.4 from the stop position, which is close enough for a
  // report.
  Platform::Vector3 near{0, 0, barrier.stoppingPoint->position().z - 1};
  ASSERT_TRUE(p.FrontPlatform(near + Platform::Vector3{0, 1, -1}, near, kRadius, kOffset));
  // Even the cast, which starts one unit further back, begins 4 units past the stopping point, so
  // it finds no marker.
  Platform::Vector3 beyond{0, 0, barrier.stoppingPoint->position().z + 5};
  EXPECT_FALSE(p.FrontPlatform(beyond + Platform::Vector3{0, 1, -1}, beyond, kRadius, kOffset));
  // A cast that hits nothing resets the fields, unlike one that hits an unsuitable segment, which
  // leaves them as they were.
  EXPECT_EQ(p.currentFrontPlatform.platformType, PlatformType::None);
  EXPECT_EQ(p.currentFrontPlatform.platformCategory, BehaviorType::None);
  EXPECT_FALSE(p.currentFrontPlatform.stoppingPoint);
  EXPECT_FALSE(p.mainFront);
}

struct RestCase {
  const char* name;
  PlatformType type;
  BehaviorType category;
  bool building;
  // The distance kept from the stopping point depends on the segment: 1.5 at the crawling wall,
  // 0.6 at the other two.
  float offset;
};

class RestPosition : public ::testing::TestWithParam<RestCase> {};

// Boy cannot pass either segment: it comes to rest its offset short of the stopping point,
// having been snapped there.
TEST_P(RestPosition, BoyStopsItsOffsetShortOfTheStoppingPoint) {
  const RestCase& c = GetParam();
  Tests::RaceScene scene({SuperHeroType::Boy});
  scene.course.Road(30);
  Tests::CourseFixture::Wall wall =
      c.building ? scene.course.Building(c.type, c.category) : scene.course.Barrier(c.type, c.category);
  scene.Build();
  scene.StartRace();
  SuperHeroController& p = *scene.player;
  bool snapped = false;
  // Remembers whether canSnap was ever set, since it need not still be set once the racer has come
  // to rest.
  scene.EveryStep([&] { snapped = snapped || p.canSnap; });
  // Both conditions are needed: zero speed alone would not show that it was this segment that
  // stopped the racer.
  ASSERT_TRUE(scene.RunUntil([&] { return p.currentPlatform.platformType == c.type && p.currentSpeed == 0; }, 10));
  // A further second shows that the racer stays put and does not creep on or drift back.
  scene.driver.RunSeconds(1);
  EXPECT_TRUE(snapped);
  EXPECT_EQ(p.currentSpeed, 0);
  EXPECT_NEAR(scene.Z(p), wall.stoppingPoint->position().z - c.offset, 0.01f);
  // speed is measured from the distance moved, while currentSpeed is the value that drives the
  // racer, so this also rules out movement from another source.
  EXPECT_LT(p.speed, 0.1f);
}

INSTANTIATE_TEST_SUITE_P(
    Racer, RestPosition,
    ::testing::Values(RestCase{"CrawlingWall", PlatformType::Building_Set_A, BehaviorType::Crawling, true, 1.5f},
                      RestCase{"Container", PlatformType::Container, BehaviorType::Running, false, 0.6f},
                      RestCase{"EnemyDrone", PlatformType::EnemyDrone, BehaviorType::Landing, false, 0.6f}),
    [](const auto& info) { return std::string(info.param.name); });

struct PassCase {
  PlatformType type;
  bool snaps;
};

class PassingThrough : public ::testing::TestWithParam<PassCase> {};

// Boy moves on both (6 on quicksand, 14 on the tank road): the snap only happens on the road.
TEST_P(PassingThrough, ARacerThatCanMoveOnGoesOnAndNeverSnapsBeforeQuickSand) {
  const PassCase& c = GetParam();
  Tests::RaceScene scene({SuperHeroType::Boy});
  scene.course.Road(30);
  Tests::CourseFixture::Wall barrier = scene.course.Barrier(c.type, BehaviorType::Running, 15, 40);
  scene.Build();
  scene.StartRace();
  SuperHeroController& p = *scene.player;
  bool snapped = false;
  scene.EveryStep([&] { snapped = snapped || p.canSnap; });
  // Five units past the stopping point, a place the racer could not reach if the segment had
  // halted it.
  float beyond = barrier.stoppingPoint->position().z + 5;
  ASSERT_TRUE(scene.RunUntil([&] { return scene.Z(p) > beyond; }, 15));
  EXPECT_EQ(snapped, c.snaps);
  EXPECT_EQ(p.currentPlatform.platformType, c.type);
  // The racer must still be moving there, not merely have slid past the point.
  EXPECT_GT(p.currentSpeed, 0);
}

INSTANTIATE_TEST_SUITE_P(Racer, PassingThrough,
                         ::testing::Values(PassCase{PlatformType::QuickSand, false}, PassCase{PlatformType::TankRoad, true}));

TEST(SegmentDecision, TwoSegmentsOfTheSameKindCountAsOne) {
  Tests::RaceScene scene({SuperHeroType::Boy, SuperHeroType::Spiderman});
  scene.course.Road(30);
  scene.course.Road(30);
  scene.course.Road(30, PlatformType::SlopeRoad);
  scene.Build();
  scene.StartRace();
  SuperHeroController& p = *scene.player;
  int changes = 0;
  PlatformType last = PlatformType::None;
  scene.EveryStep([&] {
    // Counting starts from None, so finding the first road makes one change. The second road has
    // the same type and adds nothing.
    if (p.currentPlatform.platformType != last) ++changes;
    last = p.currentPlatform.platformType;
  });
  // Past 50 the racer has left the first 30-unit road and is running on the second.
  ASSERT_TRUE(scene.RunUntil([&] { return scene.Z(p) > 50; }, 10));
  EXPECT_EQ(changes, 1) << "the second road is the same segment";
  // 0.35 s is the ease for a new segment; a form switch would have left 2 s here.
  EXPECT_EQ(p.speedTime, 0.35f);
  ASSERT_TRUE(scene.RunUntil([&] { return p.currentPlatform.platformType == PlatformType::SlopeRoad; }, 10));
  EXPECT_FLOAT_EQ(p.targetSpeed, 16 * 0.96f);
  // The ease starts from 19.2, the full road speed, and heads for 15.36. Had the second road
  // restarted the ease, the count above would have shown another change.
  EXPECT_FLOAT_EQ(p.previousSpeed, 20 * 0.96f);
}

}  // namespace
