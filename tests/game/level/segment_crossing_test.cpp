// Every segment kind on a road–kind–road course: its best form (docs/content.md) gets across,
// and Boy stops, fails or takes at least 1.5 times as long. A composite kind is crossed the
// way a player does it: in its base building's best form first, then following the hint.
//
// Every kind must be crossed.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "game/data/Prefs.h"
#include "game/level/course_content.h"
#include "game/level/level_scene.h"
#include "platform/core/Time.h"

namespace {

using namespace CourseTests;

struct Crossing {
  bool crossed = false;
  bool failed = false;
  double seconds = 0;
};

// The building a composite kind climbs first (docs/content.md, "Composite kinds"), or None.
PlatformType Base(PlatformType kind) {
  std::string name(EnumName(kind));
  if (name.find("Pool_Building") != std::string::npos) {
    name.replace(name.find("Pool_Building"), 13, "Building_Set_A");
  } else {
    for (const char* prefix : {"E_", "B_"})
      if (name.rfind(prefix, 0) == 0) name.erase(0, 2);
    for (const char* suffix : {"_HVAC", "_VG", "_1"})
      if (name.size() > 4 && name.ends_with(suffix)) name.erase(name.size() - std::string_view(suffix).size());
  }
  PlatformType base{};
  return name != EnumName(kind) && ParseEnum(name, base) ? base : PlatformType::None;
}

struct SegmentCrossing : ShippedCourse {
  static constexpr double kLimit = 30;  // simulated seconds

  // The player on LongRoad, `kind`, LongRoad, FinishPoint in form `form` from the start.
  // `follow`: the player takes every form the hint points at.
  static Crossing Cross(PlatformType kind, SuperHeroType form, std::vector<SuperHeroType> offered, bool follow,
                        double limit) {
    LevelScene level(false, 7);
    AddOns::Prefs::SetCurrentLevelIndexPlaying(1);
    std::vector<SuperHeroType> forms{SuperHeroType::Boy};
    for (SuperHeroType f : offered)
      if (std::find(forms.begin(), forms.end(), f) == forms.end()) forms.push_back(f);
    level.BuildAround(library(), kind, forms);
    float kindStart = level.course->gameObject().children()[1]->transform().position().z;
    float farRoad = level.course->gameObject().children()[2]->transform().position().z + 2;
    level.scene.StartRace();
    if (form != SuperHeroType::Boy) level.scene.player->ChangeSuperHero(form);
    Crossing result;
    // The time on the kind's own segment counts, from the racer's arrival on it.
    level.scene.RunUntil([&] { return level.scene.player->transform().position().z >= kindStart; }, limit);
    double start = Platform::Time::time();
    result.crossed = level.scene.RunUntil(
        [&] {
          result.failed = level.scene.level->currentLevelState == LevelState::Failed;
          auto* player = level.scene.player;
          if (follow && player->_recommendedSuperHero != player->_currentSuperHeroType)
            player->ChangeSuperHero(player->_recommendedSuperHero);
          return result.failed || level.scene.player->transform().position().z >= farRoad;
        },
        limit);
    result.crossed = result.crossed && !result.failed;
    result.seconds = Platform::Time::time() - start;
    return result;
  }
};

TEST_F(SegmentCrossing, TheBestFormCrossesEveryKindAndBoyDoesNotKeepUp) {
  ASSERT_EQ(loadErrors, "");
  for (const Family& family : families) {
    for (PlatformType kind : family.kinds) {
      if (kind == PlatformType::FinishPoint) continue;
      SCOPED_TRACE(EnumName(kind));
      PlatformType base = Base(kind);
      SuperHeroType first = base == PlatformType::None ? family.best : FamilyOf(base).best;
      std::vector<SuperHeroType> offered{first, family.best};
      Crossing best = Cross(kind, first, offered, base != PlatformType::None, kLimit);
      if (!best.crossed) {
        ADD_FAILURE() << EnumName(family.best) << (best.failed ? " failed" : " did not get across");
        continue;
      }
      if (family.best == SuperHeroType::Boy) continue;
      Crossing boy = Cross(kind, SuperHeroType::Boy, offered, false, best.seconds * 1.5);
      std::printf("%s: %s %.2f s, Boy %s %.2f s\n", std::string(EnumName(kind)).c_str(),
                  std::string(EnumName(family.best)).c_str(), best.seconds,
                  boy.failed ? "failed" : boy.crossed ? "crossed" : "stopped", boy.seconds);
      EXPECT_TRUE(!boy.crossed || boy.seconds >= best.seconds * 1.5)
          << "Boy crossed in " << boy.seconds << " s, " << EnumName(family.best) << " in " << best.seconds << " s";
    }
  }
}

// Over a pit a form either crosses or has speed 0 there and stops at the edge: the speed table
// never sends a racer, computer or player, into a pit it cannot cross.
TEST_F(SegmentCrossing, EveryFormThatMovesOverAPitGetsAcross) {
  ASSERT_EQ(loadErrors, "");
  for (const Family& family : families) {
    if (family.name != "Falls" && family.name != "Craters") continue;
    for (PlatformType kind : family.kinds) {
      for (SuperHeroType form : EnumTraits<SuperHeroType>::values) {
        if (Speed(form, kind) <= 0) continue;
        SCOPED_TRACE(std::string(EnumName(kind)) + " " + std::string(EnumName(form)));
        Crossing c = Cross(kind, form, {form}, false, kLimit);
        EXPECT_TRUE(c.crossed) << (c.failed ? "failed" : "did not get across");
      }
    }
  }
}

// A runner taken in the air over the road before a pit (a flyer coming down from a roof, say)
// stops short of the edge and lands there, however high it was taken, instead of stopping in
// the air over the pit and falling in.
TEST_F(SegmentCrossing, ARunnerTakenInTheAirBeforeAPitStopsShortOfTheEdge) {
  ASSERT_EQ(loadErrors, "");
  for (PlatformType kind : {PlatformType::FaultyRoad, PlatformType::DestroyedShipCrater, PlatformType::BombCrater}) {
    for (float height : {4.0f, 8.0f, 14.0f}) {
      SCOPED_TRACE(std::string(EnumName(kind)) + " from " + std::to_string(height));
      LevelScene level(false, 7);
      level.BuildAround(library(), kind, {SuperHeroType::Boy, SuperHeroType::Flash});
      Platform::Transform& pit = level.course->gameObject().children()[1]->transform();
      auto* fall = pit.Find("Fall");
      ASSERT_NE(fall, nullptr);
      float edge = fall->GetComponent<Platform::Collider>()->bounds().min().z;
      level.scene.StartRace();
      auto* player = level.scene.player;
      player->ChangeSuperHero(SuperHeroType::Flash);
      Platform::Transform& racer = player->transform();
      ASSERT_TRUE(level.scene.RunUntil([&] { return racer.position().z >= pit.position().z - 25; }, kLimit));
      racer.SetPosition(racer.position() + Platform::Vector3{0, height, 0});
      level.scene.RunUntil([] { return false; }, 4);
      EXPECT_NE(level.scene.level->currentLevelState, LevelState::Failed);
      EXPECT_LT(racer.position().z, edge);
      EXPECT_NEAR(racer.position().y, 0, 0.1) << "landed";
    }
  }
}

// Computer racers come to a pit in whatever form they last chose: one that cannot cross waits at
// the edge for its next decision instead of walking in, and every one gets across.
TEST_F(SegmentCrossing, ComputerRacersWaitAtAPitAndCrossIt) {
  ASSERT_EQ(loadErrors, "");
  for (PlatformType kind : {PlatformType::FaultyRoad, PlatformType::BrokenBridgeCrater, PlatformType::DestroyedShipCrater}) {
    for (SuperHeroType arriving : {SuperHeroType::Batman, SuperHeroType::Boy}) {
      SCOPED_TRACE(std::string(EnumName(kind)) + " as " + std::string(EnumName(arriving)));
      LevelScene level(true, 7);
      level.BuildAround(library(), kind, {SuperHeroType::Boy, SuperHeroType::Batman, SuperHeroType::GreenLantern});
      float farRoad = level.course->gameObject().children()[2]->transform().position().z + 2;
      level.scene.StartRace();
      for (auto* r : level.scene.rivals) r->ChangeSuperHero(arriving);
      float lowest = 0;
      bool across = level.scene.RunUntil(
          [&] {
            bool all = true;
            for (auto* r : level.scene.rivals) {
              lowest = std::min(lowest, r->transform().position().y);
              all = all && r->transform().position().z >= farRoad;
            }
            return all;
          },
          kLimit);
      EXPECT_TRUE(across);
      EXPECT_GT(lowest, -1) << "none went into the pit";
    }
  }
}

// A racer that sinks with the quicksand either gets out by taking a form that cannot sink, which
// puts the sand back under it, or goes down with the sand and fails: a slow wader before the sand
// is deep, a faster one off the sand's far edge, where it sank too deep to step onto the bank.
TEST_F(SegmentCrossing, ARacerSinkingInQuicksandGetsOutOrFails) {
  ASSERT_EQ(loadErrors, "");
  struct Case {
    SuperHeroType wader;  // the form that walks into the sand
    SuperHeroType late;   // the form taken once sunk; the wader's own: none
    bool crosses;
  } cases[] = {{SuperHeroType::Boy, SuperHeroType::Tornadoman, true},
               {SuperHeroType::Boy, SuperHeroType::Ironman, true},
               {SuperHeroType::Boy, SuperHeroType::Boy, false},
               {SuperHeroType::Antman, SuperHeroType::Antman, false},
               {SuperHeroType::Flash, SuperHeroType::Flash, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(EnumName(c.wader)) + " then " + std::string(EnumName(c.late)));
    LevelScene level(false, 7);
    AddOns::Prefs::SetCurrentLevelIndexPlaying(1);
    level.BuildAround(library(), PlatformType::QuickSand,
                      {SuperHeroType::Boy, c.wader, SuperHeroType::Tornadoman, SuperHeroType::Ironman});
    float farRoad = level.course->gameObject().children()[2]->transform().position().z + 2;
    level.scene.StartRace();
    auto* player = level.scene.player;
    if (c.wader != SuperHeroType::Boy) player->ChangeSuperHero(c.wader);
    ASSERT_TRUE(level.scene.RunUntil([&] { return player->transform().position().y < -3; }, kLimit)) << "sinks";
    if (c.late != c.wader) player->ChangeSuperHero(c.late);
    bool failed = false;
    bool ended = level.scene.RunUntil(
        [&] {
          failed = level.scene.level->currentLevelState == LevelState::Failed;
          return failed || player->transform().position().z >= farRoad;
        },
        kLimit);
    EXPECT_TRUE(ended) << "neither across nor failed; at y " << player->transform().position().y << ", z "
                       << player->transform().position().z;
    EXPECT_EQ(failed, !c.crosses);
  }
}

}  // namespace
