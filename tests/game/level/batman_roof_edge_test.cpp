// Batman taken at the top of a tall wall, on the shipped buildings. Flying up the wall face as
// Ironman and switching to Batman just above the roof's edge, the racer glides onto the roof
// and runs on; just below it, it glides down to the foot of the wall. It never hangs at the
// edge: the wall's climb trigger, which reaches above the roof to hold a climber's step over
// the top, must not send a racer over the roof back in front of the wall.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/level/course_content.h"
#include "game/level/level_scene.h"
#include "game/presentation/CameraFollower.h"
#include "game/racers/PlayerOnLaddersMove.h"

namespace {

using namespace CourseTests;
using TX::Structure::SuperHeroController;
using S = SuperHeroType;

struct BatmanRoofEdge : ShippedCourse {};

struct Built {
  float face = 0;  // Z of the wall face
  float top = 0;   // Y of the roof
  float end = 0;   // Z of the building's end
};

// road, `building`, road, finish line; the offered `forms`.
Built BuildAround(LevelScene& level, PlatformType building, std::vector<S> forms) {
  level.BuildAround(ShippedCourse::library(), building, std::move(forms));
  Platform::GameObject& segment = *level.course->gameObject().children()[1];
  Built b;
  // The top of the wall or of the ladder.
  Platform::Transform* top = nullptr;
  if (auto* wall = segment.GetComponentInChildren<CameraFollower>()) top = wall->humanClimbHeight.Get();
  if (auto* ladder = segment.GetComponentInChildren<TX::Structure::PlayerOnLaddersMove>())
    top = ladder->humanClimbHeight.Get();
  EXPECT_TRUE(top);
  if (top) {
    b.face = top->position().z;
    b.top = top->position().y;
  }
  if (Platform::Transform* end = segment.transform().Find("End")) b.end = end->position().z;
  EXPECT_GT(b.end, b.face);
  return b;
}

struct EdgeCase {
  PlatformType building;
  bool player;       // else the first computer racer
  float takenAbove;  // Batman is taken this far above the roof, still in front of the wall
  bool ontoTheRoof;  // else down to the foot of the wall
};

class BatmanAtTheRoofEdge : public BatmanRoofEdge, public testing::WithParamInterface<EdgeCase> {};

TEST_P(BatmanAtTheRoofEdge, GlidesOntoTheRoofOrDownToTheFootAndNeverHangsAtTheEdge) {
  ASSERT_EQ(loadErrors, "");
  const EdgeCase& c = GetParam();
  LevelScene level(true);
  Built b = BuildAround(level, c.building, {S::Boy, S::Batman, S::Ironman});
  level.scene.StartRace();
  SuperHeroController& r = c.player ? *level.scene.player : *level.scene.rivals[0];
  r.aiChangeCallDelay = 1e6f;  // a computer racer keeps the forms the test gives it
  auto y = [&] { return r.transform().position().y; };
  auto z = [&] { return r.transform().position().z; };

  r.ChangeSuperHero(S::Ironman);
  ASSERT_TRUE(level.scene.RunUntil([&] { return y() > b.top + c.takenAbove; }, 20)) << "Ironman flies up the wall";
  ASSERT_LT(z(), b.face) << "still in front of the wall";
  r.ChangeSuperHero(S::Batman);
  ASSERT_TRUE(r.canBatmanGlide || !r.isGrounded) << "taken in mid-air";

  if (!c.ontoTheRoof) {
    EXPECT_TRUE(level.scene.RunUntil([&] { return r.isGrounded && y() < 0.5f; }, 8)) << "glides down";
    level.scene.driver.RunSeconds(2);
    EXPECT_LT(z(), b.face) << "and waits at the foot of the wall it cannot pass";
    return;
  }
  EXPECT_TRUE(level.scene.RunUntil([&] { return r.isGrounded && !r.canBatmanGlide && z() > b.face; }, 15))
      << "lands on the roof; hangs at z " << z() << ", y " << y();
  EXPECT_NEAR(y(), b.top, 0.6f);
  EXPECT_TRUE(level.scene.RunUntil([&] { return z() > b.end && y() < 1; }, 20))
      << "runs over the roof and down to the road; at z " << z() << ", y " << y();
}

INSTANTIATE_TEST_SUITE_P(
    Buildings, BatmanAtTheRoofEdge,
    testing::Values(EdgeCase{PlatformType::E_T_Building_Set_C, true, 0.5f, true},
                    EdgeCase{PlatformType::E_T_Building_Set_C, false, 0.5f, true},
                    EdgeCase{PlatformType::E_T_Building_Set_C, true, -4.0f, false}),
    [](const auto& info) {
      const EdgeCase& c = info.param;
      return std::string(EnumName(c.building)) + (c.player ? "_Player" : "_Rival") +
             (c.ontoTheRoof ? "_OntoTheRoof" : "_DownToTheFoot");
    });

// The hint is withheld while Batman glides. Gliding onto a roof of HVAC units, the racer
// lands on the segment it was already on when the glide began; at the landing the hand
// must point at the form that smashes them, or a player following the hint waits for ever.
TEST_F(BatmanRoofEdge, LandingOnRooftopUnitsFromAGlideShowsTheHint) {
  ASSERT_EQ(loadErrors, "");
  LevelScene level(false);
  Built b = BuildAround(level, PlatformType::L_Building_Set_D_1_HVAC, {S::Boy, S::Batman, S::Hulk, S::Ironman});
  level.scene.StartRace();
  SuperHeroController& p = *level.scene.player;
  p.transform().SetPosition({0, b.top + 12, b.face - 18.5f});  // high up, before the building
  p.ChangeSuperHero(S::Batman);
  ASSERT_TRUE(level.scene.RunUntil([&] { return p.canBatmanGlide; }, 1)) << "glides";
  bool unitsWhileGliding = false;
  ASSERT_TRUE(level.scene.RunUntil(
      [&] {
        bool onUnits = p.currentPlatform.platformType == PlatformType::L_Building_Set_D_1_HVAC;
        unitsWhileGliding = unitsWhileGliding || (onUnits && p.canBatmanGlide);
        return onUnits && !p.canBatmanGlide && p.isGrounded;
      },
      8))
      << "lands among the units";
  ASSERT_TRUE(unitsWhileGliding) << "the units' segment began during the glide";
  EXPECT_FLOAT_EQ(p.targetSpeed, 0) << "Batman cannot smash the units";
  const auto& buttons = level.scene.hud->selectionButtons;
  auto handOnHulk = [&] { return buttons.size() > 2 && buttons[2].tutorialHand->activeSelf(); };
  EXPECT_TRUE(level.scene.RunUntil(handOnHulk, 3)) << "the hand points at Hulk";
}

// Batman glides over gaps: run to a pit's edge as Batman, the racer leaves the ground gliding
// and lands on the far side, never sinking below the road; run off the back of a roof, it
// glides over the gap there onto the ramp and comes down to the road.
TEST_F(BatmanRoofEdge, GlidesAcrossEveryPitAndOffTheBackOfARoof) {
  ASSERT_EQ(loadErrors, "");
  struct Case {
    PlatformType kind;
    bool roof;  // start on the roof, before its back edge
  };
  const Case cases[] = {{PlatformType::FaultyRoad, false},          {PlatformType::BrokenBridgeCrater, false},
                        {PlatformType::CraterWithPlanks, false},    {PlatformType::DestroyedShipCrater, false},
                        {PlatformType::Ground_Trail_Crater, false}, {PlatformType::BombCrater, false},
                        {PlatformType::Building_Set_A, true},       {PlatformType::T_Building_Set_C, true},
                        {PlatformType::L_Building_Set_E, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(EnumName(c.kind));
    LevelScene level(false);
    level.BuildAround(ShippedCourse::library(), c.kind, {S::Boy, S::Batman});
    Platform::Transform& segment = level.course->gameObject().children()[1]->transform();
    float end = segment.Find("End")->position().z;
    level.scene.StartRace();
    SuperHeroController& p = *level.scene.player;
    p.ChangeSuperHero(S::Batman);
    auto z = [&] { return p.transform().position().z; };
    float edge = 0, below = 0;
    if (c.roof) {
      // The roof's back edge: where the gap's fall volume begins.
      auto* gap = segment.Find("GapFall");
      ASSERT_NE(gap, nullptr);
      edge = gap->GetComponent<Platform::Collider>()->bounds().min().z;
      Platform::Transform* block = segment.Find("Block") ? segment.Find("Block") : segment.Find("BackBlock");
      float top = block->GetComponent<Platform::Collider>()->bounds().max().y;
      p.transform().SetPosition({p.transform().position().x, top, edge - 8});
      below = top - 1;
    } else {
      edge = segment.Find("Fall")->GetComponent<Platform::Collider>()->bounds().min().z;
      below = -0.5f;
    }
    bool glidedPastTheEdge = false;
    float lowestOverTheGap = 100;
    bool across = level.scene.RunUntil(
        [&] {
          if (z() > edge + 1) glidedPastTheEdge = glidedPastTheEdge || p.canBatmanGlide;
          if (z() > edge && z() < edge + 3) lowestOverTheGap = std::min(lowestOverTheGap, p.transform().position().y);
          return level.scene.level->currentLevelState == LevelState::Failed || (z() > end && p.isGrounded);
        },
        15);
    EXPECT_TRUE(across) << "at z " << z() << ", y " << p.transform().position().y;
    EXPECT_NE(level.scene.level->currentLevelState, LevelState::Failed);
    // On the planks the crater is crossed on foot.
    EXPECT_TRUE(glidedPastTheEdge || c.kind == PlatformType::CraterWithPlanks) << "glides";
    EXPECT_GT(lowestOverTheGap, below) << "keeps up over the gap";
    EXPECT_LT(p.transform().position().y, 1) << "down on the road";
  }
}

}  // namespace
