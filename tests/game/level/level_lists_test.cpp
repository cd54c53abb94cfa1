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

// Levels raced with the computer racers, the player taking every form the hint points at, until
// every racer is through (finished, or the player failed) or 60 simulated seconds have passed: no
// error line, no position that is not a number. A level is raced when it brings a combination
// not raced before, in list order: two kinds next to each other, or a kind with an offered form.
// The levels are raced in groups so that the groups run side by side.
struct LevelRace : LevelLists, ::testing::WithParamInterface<std::tuple<int, int>> {
  static constexpr int kGroup = 8;
  static constexpr int kSeconds = 60;

  // Whether level `index` of list `which` brings a combination that no earlier level has.
  bool New(std::size_t which, std::size_t index) {
    std::set<std::tuple<int, int, int>> seen;
    for (std::size_t l = 0; l <= which; ++l) {
      const std::vector<LevelData>& list = *lists[l].second;
      for (std::size_t i = 1; i < list.size() && (l < which || i <= index); ++i) {
        const Level& level = list[i].level;
        bool fresh = false;
        auto see = [&](int kind, int other, int form) { fresh = seen.insert({kind, other, form}).second || fresh; };
        for (std::size_t k = 0; k < level.platforms.size(); ++k) {
          int kind = static_cast<int>(level.platforms[k]);
          if (k + 1 < level.platforms.size()) see(kind, static_cast<int>(level.platforms[k + 1]), -1);
          for (SuperHeroType f : level.superHeroes) see(kind, -1, static_cast<int>(f));
        }
        if (l == which && i == index) return fresh;
      }
    }
    return false;
  }
};

TEST_P(LevelRace, RacesUntilEveryRacerIsThroughWithoutErrorsOrNaN) {
  auto [which, group] = GetParam();
  auto& [name, list] = lists[static_cast<std::size_t>(which)];
  std::size_t first = 1 + static_cast<std::size_t>(group * kGroup);
  for (std::size_t i = first; i < list->size() && i < first + kGroup; ++i) {
    if (!New(static_cast<std::size_t>(which), i)) continue;
    SCOPED_TRACE(name + " level " + std::to_string(i));
    Platform::CaptureSink log;
    LevelScene level(true, 1000 + i);
    AddOns::Prefs::SetCurrentLevelIndexPlaying(static_cast<int>(i));
    level.Build(*list, builder->segmentTemplates);
    ASSERT_EQ(level.scene.builder->currentLevelIndex, static_cast<int>(i));
    level.scene.StartRace();
    auto* player = level.scene.player;
    std::vector<TX::Structure::SuperHeroController*> racers{player, level.scene.rivals[0], level.scene.rivals[1],
                                                            level.scene.rivals[2]};
    bool finite = true;
    level.scene.RunUntil(
        [&] {
          if (player->isInitialized && player->_recommendedSuperHero != player->_currentSuperHeroType)
            player->ChangeSuperHero(player->_recommendedSuperHero);
          bool through = true;
          for (auto* racer : racers) {
            Platform::Vector3 p = racer->transform().position();
            finite = finite && std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
            through = through && !racer->isInitialized;
          }
          return through || !finite;
        },
        kSeconds);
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
