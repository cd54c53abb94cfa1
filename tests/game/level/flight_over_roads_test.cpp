// The flying forms over the shipped course: high over roofs, and back down to their low hold
// over the road once a building is behind them, so that a form taken in the air over a road
// lands on it instead of dropping into the next pit.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/data/GameLayers.h"
#include "game/level/course_content.h"
#include "game/level/level_scene.h"
#include "game/racers/IronmanController.h"
#include "game/racers/SuperHeroController.h"
#include "game/racers/SupermanController.h"
#include "platform/physics/Physics.h"

namespace {

using namespace CourseTests;

struct FlightOverRoads : ShippedCourse {};

struct Flyer {
  SuperHeroType form;
  // Both heights are compared directly with the racer's world y, so the checks take the road's
  // surface to lie at height 0.
  float riseBelow, lowHold;
};

TEST_F(FlightOverRoads, FlyersComeBackDownToTheirLowHoldOverTheRoadAfterATallBuilding) {
  using TX::Structure::IronmanController;
  using TX::Structure::SupermanController;
  // The limits are read from the controllers' own constants, so retuning a flyer moves the
  // expected band with it.
  const Flyer flyers[] = {
      {SuperHeroType::Ironman, IronmanController::kGroundFollowing.riseBelow,
       IronmanController::kGroundFollowing.lowGroundHold},
      {SuperHeroType::Superman, SupermanController::kGroundFollowing.riseBelow,
       SupermanController::kGroundFollowing.lowGroundHold},
  };
  for (const Flyer& flyer : flyers) {
    SCOPED_TRACE(EnumName(flyer.form));
    LevelScene level(false);
    // Two long roads follow the building: the first gives the flyer room to descend, and the
    // height is measured over the second.
    LevelData course = MakeLevel({SuperHeroType::Boy, flyer.form},
                                 {PlatformType::LongRoad, PlatformType::T_Building_Set_A, PlatformType::LongRoad,
                                  PlatformType::LongRoad, PlatformType::FinishPoint});
    // The list holds the course twice, so level index 0 and index 1 give the same race. One
    // template per kind is enough, although LongRoad is laid three times.
    level.Build({course, course}, {library().GetPrefab("LongRoad"), library().GetPrefab("T_Building_Set_A"),
                                   library().GetPrefab("FinishPoint")});
    auto& segments = level.course->gameObject().children();
    // Children follow the platform list: 1 is the building, 2 the road for descending, 3 the
    // measured road and 4 the finish, whose position marks where road 3 ends.
    float roof = 0, road = segments[3]->transform().position().z, roadEnd = segments[4]->transform().position().z;
    level.scene.StartRace();
    level.scene.player->ChangeSuperHero(flyer.form);
    Platform::Transform& racer = level.scene.player->transform();
    ASSERT_TRUE(level.scene.RunUntil(
        [&] {
          // Heights count only before segment 2 begins, so `roof` is the peak reached up to the
          // building's far end.
          if (racer.position().z < segments[2]->transform().position().z) roof = std::max(roof, racer.position().y);
          return racer.position().z >= road;
        },
        20));
    EXPECT_GT(roof, 20) << "over the roof of a tall building";
    // The starting values lie outside the expected band on either side, so the first samples
    // replace them.
    float low = 100, high = 0;
    ASSERT_TRUE(level.scene.RunUntil(
        [&] {
          low = std::min(low, racer.position().y);
          high = std::max(high, racer.position().y);
          return racer.position().z >= roadEnd;
        },
        20));
    EXPECT_LE(high, flyer.lowHold + 0.5f) << "down to the low hold a road's length after the building";
    EXPECT_GE(low, flyer.riseBelow - 0.5f) << "and holding there, not landing";
  }
}

// Over every building (walls, ladders, pools, the composites on them) a flyer, the player's or
// a computer racer's, stays above whatever it flies over: it never sinks into a roof.
TEST_F(FlightOverRoads, IronmanNeverSinksIntoABuilding) {
  for (const Family& family : families) {
    if (family.name != "Walls to climb" && family.name != "Ladders" && family.name != "Rooftop pools") continue;
    for (PlatformType kind : family.kinds) {
      SCOPED_TRACE(EnumName(kind));
      LevelScene level(true);
      level.BuildAround(library(), kind, {SuperHeroType::Boy, SuperHeroType::Ironman});
      // The finish line for this check is 5 units into the road after the building, so the
      // building's far edge is sampled too.
      float past = level.course->gameObject().children()[2]->transform().position().z + 5;
      level.scene.StartRace();
      std::vector<TX::Structure::SuperHeroController*> racers{level.scene.player};
      for (auto* r : level.scene.rivals) racers.push_back(r);
      for (auto* r : racers) r->ChangeSuperHero(SuperHeroType::Ironman);
      float deepest = 0;
      bool through = level.scene.RunUntil(
          [&] {
            bool all = true;
            for (auto* r : racers) {
              Platform::Vector3 p = r->transform().position();
              Platform::RaycastHit surface;
              // The ray starts at y 60 and reaches down to -60, so its first hit is the topmost
              // ground surface at the racer's x and z. With a surface at 12 and a racer at 11.8
              // the depth is 0.2; a racer above the surface gives a negative value, which the
              // maximum ignores. Where nothing is hit, the sample is skipped.
              if (Platform::Physics::Raycast({p.x, 60, p.z}, Platform::Vector3::Down(), surface, 120, GameLayers::GroundMask))
                deepest = std::max(deepest, surface.point.y - p.y);
              // Racers already across are still sampled until the last one has passed.
              all = all && p.z >= past;
            }
            return all;
          },
          30);
      EXPECT_TRUE(through) << "every Ironman across";
      EXPECT_LT(deepest, 0.5f) << "below the surface under it";
    }
  }
}

}  // namespace
