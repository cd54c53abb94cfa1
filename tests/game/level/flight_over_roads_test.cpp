// The flying forms over the shipped course: high over roofs, and back down to their low hold
// over the road once a building is behind them, so that a form taken in the air over a road
// lands on it instead of dropping into the next pit.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/level/course_content.h"
#include "game/level/level_scene.h"
#include "game/racers/IronmanController.h"
#include "game/racers/SupermanController.h"

namespace {

using namespace CourseTests;

struct FlightOverRoads : ShippedCourse {};

struct Flyer {
  SuperHeroType form;
  float riseBelow, lowHold;
};

TEST_F(FlightOverRoads, FlyersComeBackDownToTheirLowHoldOverTheRoadAfterATallBuilding) {
  using TX::Structure::IronmanController;
  using TX::Structure::SupermanController;
  const Flyer flyers[] = {
      {SuperHeroType::Ironman, IronmanController::kRiseBelow, IronmanController::kLowGroundHold},
      {SuperHeroType::Superman, SupermanController::kRiseBelow, SupermanController::kLowGroundHold},
  };
  for (const Flyer& flyer : flyers) {
    SCOPED_TRACE(EnumName(flyer.form));
    LevelScene level(false);
    LevelData course = MakeLevel({SuperHeroType::Boy, flyer.form},
                                 {PlatformType::LongRoad, PlatformType::T_Building_Set_A, PlatformType::LongRoad,
                                  PlatformType::LongRoad, PlatformType::FinishPoint});
    level.Build({course, course}, {library().GetPrefab("LongRoad"), library().GetPrefab("T_Building_Set_A"),
                                   library().GetPrefab("FinishPoint")});
    auto& segments = level.course->gameObject().children();
    float roof = 0, road = segments[3]->transform().position().z, roadEnd = segments[4]->transform().position().z;
    level.scene.StartRace();
    level.scene.player->ChangeSuperHero(flyer.form);
    Platform::Transform& racer = level.scene.player->transform();
    ASSERT_TRUE(level.scene.RunUntil(
        [&] {
          if (racer.position().z < segments[2]->transform().position().z) roof = std::max(roof, racer.position().y);
          return racer.position().z >= road;
        },
        20));
    EXPECT_GT(roof, 20) << "over the roof of a tall building";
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

}  // namespace
