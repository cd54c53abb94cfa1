// A racer that leaves a building's way up and over (here: dropped into the block under the
// roof, the way a racer pushed through a wall ends up) falls to its death under the segment,
// and the level fails, instead of the racer falling for ever.
#include <gtest/gtest.h>

#include "game/level/LevelManager.h"
#include "game/level/course_content.h"
#include "game/level/level_scene.h"

namespace {

using namespace CourseTests;

struct BuildingFall : ShippedCourse {};

TEST_F(BuildingFall, ThePlayerFallingThroughABuildingFailsTheLevel) {
  ASSERT_EQ(loadErrors, "");
  LevelScene level(false);
  level.BuildAround(library(), PlatformType::T_Building_Set_A, {SuperHeroType::Boy, SuperHeroType::Spiderman});
  int fails = 0;
  level.scene.level->onLevelFailed.Add([&] { ++fails; });
  level.scene.StartRace();
  level.scene.driver.RunSeconds(0.5);

  auto& player = *level.scene.player;
  float building = level.course->gameObject().children()[1]->transform().position().z;
  player.transform().SetPosition({0, -1, building + 20});  // under the roof, where nothing holds it
  EXPECT_TRUE(level.scene.RunUntil([&] { return fails > 0; }, 8));
  EXPECT_EQ(level.scene.level->currentLevelState, LevelState::Failed);
  EXPECT_GT(player.transform().position().y, -60) << "caught on the way down";
}

}  // namespace
