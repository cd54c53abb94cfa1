// The game scene as the game builds it: the shipped content, every service object, the racers
// from the shipped prefabs and the UI tree, built from the stored progress and driven through
// button presses.
#include <gtest/gtest.h>

#include "game/GameScene.h"
#include "game/presentation/CameraController.h"
#include "game/level/LevelHelper.h"
#include "game/monetization/ads/AdsManager.h"
#include "game/ui/UiAccess.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "platform/render/Camera.h"
#include "support/RaceScene.h"
#include "support/TempDir.h"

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
  // The race is seen through the rig.
  ASSERT_NE(Platform::Camera::main(), nullptr);
  EXPECT_EQ(&Platform::Camera::main()->transform(), &scene.camera->transform());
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

  ASSERT_NE(CameraController::inst, nullptr);
  EXPECT_FALSE(CameraController::inst->firstTouch) << "the opening shot holds on the menu";
  ASSERT_TRUE(UiAccess::Press("ui/mainPanel/playButton"));
  run.driver.Step();
  EXPECT_EQ(LevelManager::instance->currentLevelState, LevelState::InPlay);
  EXPECT_TRUE(CameraController::inst->firstTouch);
  EXPECT_TRUE(UiAccess::Visible("ui/gameplayPanel"));
  for (std::size_t i = 0; i < 3; ++i)
    EXPECT_EQ(UiAccess::Visible("ui/gameplayPanel/button[" + std::to_string(i) + "]"), i < GetParam().forms) << i;
}

INSTANTIATE_TEST_SUITE_P(Stored, GameSceneLevels, testing::Values(StoredLevel{2, 2}, StoredLevel{4, 3}));

// Presses the first of `paths` that takes a press within `seconds`; the path pressed, or "".
std::string PressFirst(GameSceneRun& run, const std::vector<std::string>& paths, double seconds) {
  std::string pressed;
  run.driver.RunUntil(
      [&] {
        for (const std::string& p : paths)
          if (UiAccess::Press(p)) return !(pressed = p).empty();
        return false;
      },
      seconds);
  return pressed;
}

// Two loops through button presses on the SQLite store: play, a tap once the shuffle ends, the
// finish (as the finish line reports it), progression, level complete declined, the coins,
// the reload, and the next level built from the stored progress.
TEST(GameScene, TwoLoopsThroughButtonsBuildTheNextLevelAndKeepCashAndHeroLevels) {
  TestSupport::TempDir dir;
  std::string error;
  auto sqlite = Platform::SqlitePreferenceStore::Open(dir / "prefs.db", error);
  ASSERT_TRUE(sqlite) << error;
  GameSceneRun run;
  Platform::PreferenceStore::SetCurrent(sqlite.get());
  StoreProgress(4);
  run.Load();

  for (int loop = 0; loop < 2; ++loop) {
    SCOPED_TRACE(loop);
    LevelMakerManager* builder = LevelMakerManager::instance;
    ASSERT_NE(builder, nullptr);
    EXPECT_EQ(builder->currentLevelIndex, 4 + loop);
    int cash = Prefs::UserCash();
    ASSERT_TRUE(UiAccess::Press("ui/mainPanel/playButton"));
    ASSERT_FALSE(PressFirst(run, {"ui/gameplayPanel/button[1]"}, 5).empty());
    EXPECT_EQ(TX::Structure::SuperHeroController::PlayerController->_currentSuperHeroType,
              builder->availableSuperHeroes[1]);
    LevelManager::instance->LevelComplete(0);

    std::string pressed = PressFirst(
        run, {"ui/progressionPanel/frame/noThanksButton", "ui/levelCompletePanel/frame/noThanksButton"}, 8);
    ASSERT_FALSE(pressed.empty());
    if (pressed != "ui/levelCompletePanel/frame/noThanksButton") {
      ASSERT_FALSE(PressFirst(run, {"ui/levelCompletePanel/frame/noThanksButton"}, 8).empty());
    }
    ASSERT_TRUE(run.driver.RunUntil([&] { return LevelMakerManager::instance != builder; }, 8));
    run.driver.Step();
    EXPECT_EQ(Prefs::UserCash(), cash + 200);
  }
  EXPECT_EQ(LevelMakerManager::instance->currentLevelIndex, 6);
  // The offered forms were unlocked by the builds.
  EXPECT_EQ(Prefs::HeroLevel(SuperHeroType::Flash), 0);
  EXPECT_EQ(Prefs::HeroLevel(SuperHeroType::Spiderman), 0);
  std::string heroLevels = sqlite->GetString(Prefs::Keys::HeroLevel);

  Platform::PreferenceStore::SetCurrent(nullptr);
  sqlite.reset();
  auto reopened = Platform::SqlitePreferenceStore::Open(dir / "prefs.db", error);
  ASSERT_TRUE(reopened) << error;
  EXPECT_EQ(reopened->GetInt(Prefs::Keys::UserCash), 400);
  EXPECT_EQ(reopened->GetInt(Prefs::Keys::UserLev), 6);
  EXPECT_EQ(reopened->GetString(Prefs::Keys::HeroLevel), heroLevels);
}

}  // namespace
