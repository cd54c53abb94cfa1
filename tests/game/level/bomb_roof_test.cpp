// The bomb roofs as shipped, in both modes: Batman, who is not immune to bombs, runs across the
// roof into the bomb. Without the forgiving mode the player's race ends there; with it the bomb
// is defused on contact and the race goes on over the roof and down to the road.
#include <gtest/gtest.h>

#include <string>

#include "game/data/Prefs.h"
#include "game/level/SuperHeroBombHandler.h"
#include "game/level/course_content.h"
#include "game/level/level_scene.h"

namespace {

using namespace CourseTests;
using S = SuperHeroType;

struct BombRoof : ShippedCourse {};

TEST_F(BombRoof, BatmanMeetsTheBombAndOnlyTheForgivingModeLetsTheRaceGoOn) {
  ASSERT_EQ(loadErrors, "");
  ASSERT_GT(Speed(S::Batman, PlatformType::B_Building_Set_E), 0) << "Batman runs on a bomb roof";
  for (PlatformType kind : {PlatformType::B_Building_Set_E, PlatformType::B_T_Building_Set_E}) {
    for (bool forgiving : {false, true}) {
      SCOPED_TRACE(std::string(EnumName(kind)) + (forgiving ? ", forgiving" : ", not forgiving"));
      LevelScene level(false);
      AddOns::Prefs::SetABTest_LevelFail_Forgiving(forgiving);
      level.BuildAround(library(), kind, {S::Boy, S::Batman, S::Hulk});
      Platform::Transform& segment = level.course->gameObject().children()[1]->transform();
      Platform::Transform* bomb = segment.Find("Bomb");
      ASSERT_TRUE(bomb && bomb->GetComponent<SuperHeroBombHandler>());
      Platform::Transform* roof = segment.Find("FeatureBlock");
      ASSERT_NE(roof, nullptr);
      float top = roof->GetComponent<Platform::Collider>()->bounds().max().y;
      float end = segment.Find("End")->position().z;
      level.scene.StartRace();
      auto& p = *level.scene.player;
      p.ChangeSuperHero(S::Batman);
      // On the roof, before the bomb.
      p.transform().SetPosition({p.transform().position().x, top, bomb->position().z - 8});
      auto failed = [&] { return level.scene.level->currentLevelState == LevelState::Failed; };
      bool ended = level.scene.RunUntil([&] { return failed() || p.transform().position().z > end; }, 15);
      EXPECT_TRUE(ended) << "stopped at z " << p.transform().position().z;
      EXPECT_EQ(failed(), !forgiving);
      EXPECT_EQ(bomb->gameObject().activeSelf(), !forgiving) << "defused";
      if (forgiving) {
        EXPECT_LT(p.transform().position().y, 1) << "down on the road";
      }
    }
  }
  AddOns::Prefs::SetABTest_LevelFail_Forgiving(false);
}

}  // namespace
