// The game scene as the game builds it: the shipped content, every service object, the racers
// from the shipped prefabs and the UI tree, built from the stored progress and driven through
// button presses.
#include <gtest/gtest.h>

#include "game/GameScene.h"
#include "game/level/LevelHelper.h"
#include "game/monetization/ads/AdsManager.h"
#include "game/ui/UiAccess.h"
#include "support/RaceScene.h"

namespace {

using AddOns::Prefs;

class GameSceneRun {
 public:
  GameSceneRun() {
    Platform::PreferenceStore::SetCurrent(&store);
    Platform::Random::InitState(1);
  }
  ~GameSceneRun() { Platform::PreferenceStore::SetCurrent(nullptr); }

  // Loads build index 0 and runs its first frame.
  void Load() {
    RegisterGameScene(engine, Tests::ShippedContent());
    engine.LoadScene(GameScene::kBuildIndex);
    driver.Step();
    if (UIManager::Instance) UIManager::Instance->SplashScreenEnded();
  }

  Platform::MemoryPreferenceStore store;
  Platform::Engine engine;
  Platform::HeadlessDriver driver{engine};
};

// The stored progress that selects level `index` of the main list.
void StoreProgress(int index) {
  Prefs::SetUserLev(index);
  Prefs::SetCurrentLevelIndexPlaying(index);
  Prefs::SetPreviousLevelIndexCompleted(index - 1);
}

TEST(GameScene, BuildsEveryObjectWithoutContentErrors) {
  ASSERT_TRUE(Tests::Shipped().errors.empty());
  GameSceneRun run;
  std::vector<Platform::ContentError> errors;
  GameScene scene = BuildGameScene(run.engine, Tests::ShippedContent(), errors);
  for (const auto& e : errors) ADD_FAILURE() << e.Message();
  EXPECT_TRUE(scene.gameManager && scene.camera && scene.level && scene.player && scene.computerRacers &&
              scene.ui && scene.builder);
  EXPECT_EQ(LevelMakerManager::instance, scene.builder);
  EXPECT_EQ(TX::Structure::SuperHeroController::PlayerController, scene.player);
  EXPECT_NE(KorvaneMonetization::AdsManagement::AdsManager::Instance, nullptr);
  EXPECT_NE(SoundDirector::Instance, nullptr);
  EXPECT_NE(HapticsManager::inst, nullptr);
}

TEST(GameScene, AMissingPrefabIsReportedAndTheRestIsBuilt) {
  Platform::ContentLibrary empty;
  GameSceneRun run;
  std::vector<Platform::ContentError> errors;
  GameScene scene = BuildGameScene(run.engine, empty, errors);
  EXPECT_FALSE(errors.empty());
  EXPECT_EQ(scene.player, nullptr);
  EXPECT_EQ(scene.builder, nullptr);
  EXPECT_NE(scene.ui, nullptr);
  run.driver.RunSeconds(0.5);  // frames run on what there is
}

struct StoredLevel {
  int index;
  std::size_t forms;
};

class GameSceneLevels : public testing::TestWithParam<StoredLevel> {};

TEST_P(GameSceneLevels, FirstFrameShowsTheMenuOnTheStoredLevelAndPlayStartsTheRace) {
  GameSceneRun run;
  StoreProgress(GetParam().index);
  run.Load();

  LevelMakerManager* builder = LevelMakerManager::instance;
  ASSERT_NE(builder, nullptr);
  EXPECT_EQ(builder->currentLevelIndex, GetParam().index);
  const Level& level = builder->GetCurrentLevel();
  ASSERT_EQ(level.superHeroes.size(), GetParam().forms);
  EXPECT_EQ(builder->availableSuperHeroes, level.superHeroes);
  ASSERT_TRUE(builder->levelHelper);
  EXPECT_EQ(builder->levelHelper->gameObject().children().size(), level.platforms.size());

  // Four racers, each carrying every offered form.
  std::vector<TX::Structure::SuperHeroController*> racers{TX::Structure::SuperHeroController::PlayerController};
  ASSERT_TRUE(builder->aIManager);
  for (const auto& r : builder->aIManager->EnemyAiControllers) racers.push_back(r.Get());
  ASSERT_EQ(racers.size(), 4u);
  for (auto* racer : racers) {
    ASSERT_NE(racer, nullptr);
    for (SuperHeroType f : level.superHeroes) EXPECT_TRUE(racer->superHeroes[static_cast<std::size_t>(f)]) << EnumName(f);
  }

  EXPECT_TRUE(UiAccess::Visible("ui/mainPanel"));
  EXPECT_FALSE(UiAccess::Visible("ui/gameplayPanel"));
  ASSERT_NE(LevelManager::instance, nullptr);
  EXPECT_NE(LevelManager::instance->currentLevelState, LevelState::InPlay);

  ASSERT_TRUE(UiAccess::Press("ui/mainPanel/playButton"));
  run.driver.Step();
  EXPECT_EQ(LevelManager::instance->currentLevelState, LevelState::InPlay);
  EXPECT_TRUE(UiAccess::Visible("ui/gameplayPanel"));
  for (std::size_t i = 0; i < 3; ++i)
    EXPECT_EQ(UiAccess::Visible("ui/gameplayPanel/button[" + std::to_string(i) + "]"), i < GetParam().forms) << i;
}

INSTANTIATE_TEST_SUITE_P(Stored, GameSceneLevels, testing::Values(StoredLevel{2, 2}, StoredLevel{4, 3}));

}  // namespace
