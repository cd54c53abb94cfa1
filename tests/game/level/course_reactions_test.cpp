// What the shipped segments do when racers come through in a race: the burning rubble freezes
// under Iceman, a crater's rim collapses into the pit as the first racer arrives, the finish
// stall's tray appears once the racers are in, and a form taken on a ladder meets the ladder.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "game/data/Prefs.h"
#include "game/level/CraterHandler.h"
#include "game/level/LevelMakerHelper.h"
#include "game/level/PropTrigger.h"
#include "game/level/SetIce.h"
#include "game/level/course_content.h"
#include "game/level/level_scene.h"
#include "platform/animation/Animator.h"

namespace {

using namespace CourseTests;

struct CourseReactions : ShippedCourse {
  void SetUp() override { ASSERT_EQ(loadErrors, ""); }

  // The player on LongRoad, `kind`, LongRoad, FinishPoint, in `form` from the start.
  void Race(PlatformType kind, SuperHeroType form, bool rivals = false, std::vector<SuperHeroType> more = {}) {
    level.reset();  // one engine at a time
    level = std::make_unique<LevelScene>(rivals, 3);
    AddOns::Prefs::SetCurrentLevelIndexPlaying(1);
    std::vector<SuperHeroType> forms{SuperHeroType::Boy, form};
    forms.insert(forms.end(), more.begin(), more.end());
    level->BuildAround(library(), kind, forms);
    level->scene.StartRace();
    if (form != SuperHeroType::Boy) level->scene.player->ChangeSuperHero(form);
  }
  Platform::GameObject& Segment(std::size_t i) { return *level->course->gameObject().children()[i]; }
  float PlayerZ() { return level->scene.player->transform().position().z; }
  bool RunUntilPast(Platform::GameObject& segment, double seconds) {
    float end = segment.transform().position().z + segment.GetComponent<LevelMakerHelper>()->endPoint->localPosition().z;
    return level->scene.RunUntil([&] { return PlayerZ() > end; }, seconds);
  }

  std::unique_ptr<LevelScene> level;
};

TEST_F(CourseReactions, IcemanFreezesTheRubbleHeRunsOverAndOnlyThat) {
  Race(PlatformType::Wood_Rubble_On_Fire, SuperHeroType::Iceman);
  Platform::GameObject& fire = Segment(1);
  ASSERT_TRUE(RunUntilPast(fire, 20));
  level->scene.driver.RunSeconds(1);  // longer than any ice takes to form
  std::vector<SetIce*> ice = fire.GetComponentsInChildren<SetIce>(true);
  ASSERT_EQ(ice.size(), 4u);
  int frozen = 0;
  for (SetIce* patch : ice) {
    SCOPED_TRACE(patch->gameObject().name());
    ASSERT_TRUE(patch->scale && patch->render) << "the ice model is the patch's first child";
    bool lane = std::abs(patch->transform().position().x) < 5;  // under the player's middle lane
    EXPECT_EQ(patch->isCollided, lane);
    EXPECT_EQ(patch->scale->localScale(), lane ? Platform::Vector3::One() : Platform::Vector3::Zero());
    if (lane) {
      EXPECT_GT(patch->render->material().color().a, 0.9f);
    }
    frozen += patch->isCollided;
  }
  EXPECT_GT(frozen, 0);
}

// Every crater's rim falls into the pit when the first racer reaches it; the animation's
// impact raises the dust, and the fallen rim is cleared a little later.
TEST_F(CourseReactions, ACratersRimCollapsesWhenTheFirstRacerArrives) {
  for (PlatformType kind : {PlatformType::DestroyedShipCrater, PlatformType::Ground_Trail_Crater,
                            PlatformType::BombCrater, PlatformType::CraterWithPlanks}) {
    SCOPED_TRACE(EnumName(kind));
    Race(kind, FamilyOf(kind).best);
    Platform::GameObject& crater = Segment(1);
    auto* handler = crater.GetComponentInChildren<CraterHandler>(true);
    ASSERT_TRUE(handler && handler->animator);
    Platform::Animator& rim = *handler->animator;
    Platform::Transform* dust = crater.transform().Find("Dust");
    ASSERT_NE(dust, nullptr);
    float rimY = rim.transform().position().y;

    level->scene.RunUntil([&] { return PlayerZ() > crater.transform().position().z - 5; }, 10);
    EXPECT_FALSE(handler->_isDestroyAnimationCalled) << "nothing happens before a racer comes";
    EXPECT_FALSE(dust->gameObject().activeSelf());
    ASSERT_TRUE(level->scene.RunUntil([&] { return handler->_isDestroyAnimationCalled; }, 5));
    EXPECT_TRUE(level->scene.RunUntil([&] { return dust->gameObject().activeSelf(); }, 2)) << "the impact raised the dust";
    EXPECT_LT(rim.transform().position().y, rimY - 10) << "the rim fell into the pit";
    EXPECT_TRUE(level->scene.RunUntil([&] { return !rim.gameObject().activeSelf(); }, 3)) << "and was cleared";
    EXPECT_TRUE(RunUntilPast(crater, 10)) << "the collapse does not hold the racer up";
  }
}

TEST_F(CourseReactions, TheFinishStallsTrayAppearsOnceTheRacersArrive) {
  Race(PlatformType::MediumRoad, SuperHeroType::Flash, true);
  Platform::GameObject& finish = Segment(3);
  auto* stall = finish.GetComponentInChildren<PropTrigger>(true);
  ASSERT_NE(stall, nullptr);
  ASSERT_EQ(stall->propData.size(), 1u);
  const PropData& tray = stall->propData[0];
  ASSERT_FALSE(tray.prop.empty());
  auto shown = [&] {
    for (const auto& object : tray.prop)
      if (!object || !object->activeSelf()) return false;
    return true;
  };
  EXPECT_FALSE(shown()) << "the tray waits for the racers";
  ASSERT_TRUE(level->scene.RunUntil(shown, 30));
  float zone = finish.transform().Find("ArrivalZone")->position().z - 8;
  float first = PlayerZ();
  for (auto* rival : level->scene.rivals) first = std::max(first, rival->transform().position().z);
  EXPECT_GT(first, zone) << "a racer has arrived";
  EXPECT_EQ(tray.propState, PropState::Off) << "and stays";
  EXPECT_EQ(stall->propDataIndex, -1);
}

// A switch stops the climb in progress; the new form then meets the ladder it is on: a climber
// climbs on from where it is, Hulk is pushed back to the ladder's fall-back point.
TEST_F(CourseReactions, AFormTakenOnALadderClimbsOnOrIsPushedBack) {
  struct Case {
    SuperHeroType form;
    float switchHeight;  // above the ground, during Boy's climb
    bool crosses;
  } cases[] = {{SuperHeroType::Spiderman, 0.01f, true},
               {SuperHeroType::Spiderman, 4, true},
               {SuperHeroType::Flash, 4, true},
               {SuperHeroType::Hulk, 4, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(EnumName(c.form)) + " at " + std::to_string(c.switchHeight));
    Race(PlatformType::L_Building_Set_A, SuperHeroType::Boy, false, {c.form});
    auto* player = level->scene.player;
    ASSERT_TRUE(level->scene.RunUntil(
        [&] { return player->isClimb && player->transform().position().y >= c.switchHeight; }, 10))
        << "Boy climbs the ladder";
    player->ChangeSuperHero(c.form);
    bool crossed = RunUntilPast(Segment(1), 15);
    EXPECT_EQ(crossed, c.crosses);
    if (!c.crosses) {
      EXPECT_LT(player->transform().position().y, 0.5f) << "back on the ground";
      EXPECT_LT(player->transform().position().z, Segment(1).transform().position().z + 10) << "before the ladder";
    }
  }
}

}  // namespace
