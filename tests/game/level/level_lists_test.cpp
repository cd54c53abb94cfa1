// The shipped level lists, read through the level builder prefab: their shape, the progression
// they tell, and a race of every level of every list.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "game/level/LevelMakerHelper.h"
#include "game/level/LevelManager.h"
#include "game/level/course_content.h"
#include "game/level/level_scene.h"
#include "platform/core/Log.h"

namespace {

using namespace CourseTests;

struct LevelLists : ShippedCourse {
  void SetUp() override {
    ASSERT_EQ(loadErrors, "");
    ASSERT_EQ(docProblem, "");
    const Platform::Prefab* prefab = library().GetPrefab("LevelMaker");
    ASSERT_NE(prefab, nullptr);
    // Read under an inactive holder, so the builder does not start.
    holder = engine.CreateObject("Holder");
    holder->SetActive(false);
    builder = prefab->Instantiate(&holder->transform())->GetComponent<LevelMakerManager>();
    ASSERT_NE(builder, nullptr);
    lists = {{"levelsData", &builder->levelsData},
             {"smallerLevelDatas", &builder->smallerLevelDatas},
             {"fasterProgressionLevelDatas1", &builder->fasterProgressionLevelDatas1},
             {"fasterProgressionLevelDatas2", &builder->fasterProgressionLevelDatas2},
             {"fasterProgressionLevelDatas3", &builder->fasterProgressionLevelDatas3}};
  }
  const LevelMakerHelper* Helper(PlatformType kind) {
    for (const Platform::Prefab* t : builder->segmentTemplates)
      if (t->name() == EnumName(kind)) {
        if (!helpers.count(kind)) {
          Platform::GameObject* g = t->Instantiate(&holder->transform());
          g->GetComponent<LevelMakerHelper>()->FindMissingReferences();
          helpers[kind] = g->GetComponent<LevelMakerHelper>();
        }
        return helpers[kind];
      }
    return nullptr;
  }
  // Some offered form moves on the kind, and on its base building's kind when it has one.
  static bool Passable(PlatformType kind, const std::vector<SuperHeroType>& forms) {
    for (SuperHeroType f : forms)
      if (Speed(f, kind) > 0) return true;
    return false;
  }

  Platform::Engine engine;
  Platform::GameObject* holder = nullptr;
  LevelMakerManager* builder = nullptr;
  std::vector<std::pair<std::string, std::vector<LevelData>*>> lists;
  std::map<PlatformType, LevelMakerHelper*> helpers;
};

TEST_F(LevelLists, EveryLevelIsBuildableAndStartsAndEndsWhereItShould) {
  std::set<std::string> templateNames;
  for (const Platform::Prefab* t : builder->segmentTemplates) templateNames.insert(t->name());
  EXPECT_EQ(templateNames.size(), 80u);
  EXPECT_GE(builder->levelsData.size(), 41u) << "40 levels after the unused index 0";
  for (auto& [name, list] : lists) {
    SCOPED_TRACE(name);
    EXPECT_GE(list->size(), 3u) << "the random choice needs three levels";
    for (std::size_t i = 0; i < list->size(); ++i) {
      SCOPED_TRACE("level " + std::to_string(i));
      const Level& level = (*list)[i].level;
      EXPECT_EQ((*list)[i].checkForSpell, "") << "every line of the level text is an exact name";
      ASSERT_GE(level.platforms.size(), 2u);
      for (PlatformType p : level.platforms) EXPECT_TRUE(Helper(p)) << EnumName(p) << " has no template";
      EXPECT_TRUE(Helper(level.platforms.front())->playerSpawnPosition) << "starts where a racer can be put";
      EXPECT_EQ(level.platforms.back(), PlatformType::FinishPoint);
      EXPECT_TRUE(Helper(level.platforms.back())->levelCompletePosition);
      ASSERT_FALSE(level.superHeroes.empty());
      EXPECT_EQ(level.superHeroes.front(), SuperHeroType::Boy) << "every racer starts as Boy";
      EXPECT_GE(level.superHeroes.size(), 2u);
      EXPECT_LE(level.superHeroes.size(), 5u) << "the HUD has five buttons";
      for (SuperHeroType f : level.superHeroes) {
        EXPECT_NE(f, SuperHeroType::Superman) << "the timed power is never offered";
        EXPECT_NE(ShippedCourse::shop.GetSuperHeroShop(f), nullptr) << EnumName(f) << " has no shop entry";
      }
      for (PlatformType p : level.platforms) EXPECT_TRUE(Passable(p, level.superHeroes)) << EnumName(p);
    }
  }
}

TEST_F(LevelLists, TheMainListHoldsEveryKindAndTheShortListKeepsItsProgression) {
  std::set<PlatformType> seen;
  for (const LevelData& d : builder->levelsData) seen.insert(d.level.platforms.begin(), d.level.platforms.end());
  for (PlatformType kind : EnumTraits<PlatformType>::values) {
    if (kind == PlatformType::None) continue;
    EXPECT_TRUE(seen.count(kind)) << EnumName(kind) << " is in no level";
  }
  ASSERT_EQ(builder->smallerLevelDatas.size(), builder->levelsData.size());
  for (std::size_t i = 1; i < builder->levelsData.size(); ++i) {
    const Level& full = builder->levelsData[i].level;
    const Level& small = builder->smallerLevelDatas[i].level;
    EXPECT_EQ(small.superHeroes, full.superHeroes) << i;
    EXPECT_EQ(small.superHeroProgressionStat.superHeroType, full.superHeroProgressionStat.superHeroType) << i;
    EXPECT_LE(small.platforms.size(), static_cast<std::size_t>(std::floor(0.6 * full.platforms.size()))) << i;
  }
}

// Forms arrive one by one, from two forms to five; each is announced by the progress panel,
// reaching 100 % before the first level that offers it, over fewer levels in the faster lists.
TEST_F(LevelLists, TheProgressionAnnouncesEveryFormBeforeItIsOffered) {
  std::map<std::string, std::size_t> allMetAt;  // the level after which every form is unlocked
  for (auto& [name, list] : lists) {
    SCOPED_TRACE(name);
    std::set<SuperHeroType> announced{SuperHeroType::Boy, (*list)[1].level.superHeroes.back()};
    std::size_t most = 0;
    for (std::size_t i = 1; i < list->size(); ++i) {
      const Level& level = (*list)[i].level;
      for (SuperHeroType f : level.superHeroes) EXPECT_TRUE(announced.count(f)) << EnumName(f) << " at level " << i;
      const SuperHeroProgressionStat& stat = level.superHeroProgressionStat;
      if (stat.superHeroProgression.y >= 100) {
        announced.insert(stat.superHeroType);
        if (announced.size() == 13 && !allMetAt[name]) allMetAt[name] = i;
      }
      most = std::max(most, level.superHeroes.size());
    }
    EXPECT_EQ((*list)[1].level.superHeroes.size(), 2u);
    EXPECT_EQ(most, 5u);
    EXPECT_EQ(announced.size(), 13u) << "every form but Superman arrives";
  }
  for (const char* faster : {"fasterProgressionLevelDatas1", "fasterProgressionLevelDatas2", "fasterProgressionLevelDatas3"})
    EXPECT_LT(allMetAt[faster], allMetAt["levelsData"]) << faster;
}

// Every level of every list, built and raced for 60 simulated seconds with the computer racers
// (the player keeps its first form): no error line, no position that is not a number. The
// levels are raced in groups so that the groups run side by side.
struct LevelRace : LevelLists, ::testing::WithParamInterface<std::tuple<int, int>> {
  static constexpr int kGroup = 8;
};

TEST_P(LevelRace, EveryLevelRunsAMinuteWithoutErrorsOrNaN) {
  auto [which, group] = GetParam();
  auto& [name, list] = lists[static_cast<std::size_t>(which)];
  std::size_t first = 1 + static_cast<std::size_t>(group * kGroup);
  for (std::size_t i = first; i < list->size() && i < first + kGroup; ++i) {
    SCOPED_TRACE(name + " level " + std::to_string(i));
    Platform::CaptureSink log;
    LevelScene level(true, 1000 + i);
    AddOns::Prefs::SetCurrentLevelIndexPlaying(static_cast<int>(i));
    level.Build(*list, builder->segmentTemplates);
    ASSERT_EQ(level.scene.builder->currentLevelIndex, static_cast<int>(i));
    level.scene.StartRace();
    bool finite = true;
    for (int second = 0; second < 60 && finite; ++second) {
      level.scene.driver.RunSeconds(1);
      for (auto* racer : std::vector{level.scene.player, level.scene.rivals[0], level.scene.rivals[1],
                                      level.scene.rivals[2]}) {
        Platform::Vector3 p = racer->transform().position();
        finite = finite && std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
      }
    }
    EXPECT_TRUE(finite);
    for (const auto& line : log.lines())
      if (line.level == Platform::LogLevel::Error) ADD_FAILURE() << line.text;
  }
}

INSTANTIATE_TEST_SUITE_P(Lists, LevelRace, ::testing::Combine(::testing::Range(0, 5), ::testing::Range(0, 6)),
                         [](const auto& info) {
                           return "list" + std::to_string(std::get<0>(info.param)) + "_group" +
                                  std::to_string(std::get<1>(info.param));
                         });

}  // namespace
