// The game scene as the game builds it: the shipped content, every service object, the racers
// from the shipped prefabs and the UI tree, built from the stored progress and driven through
// button presses.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/GameScene.h"
#include "game/level/BombHandler.h"
#include "game/level/LevelHelper.h"
#include "game/level/LevelMakerHelper.h"
#include "game/monetization/ads/AdsManager.h"
#include "game/presentation/CameraController.h"
#include "game/ui/PanelManager.h"
#include "game/ui/UIManager.h"
#include "platform/content/Prefab.h"
#include "platform/core/Log.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiAccess.h"
#include "support/RaceScene.h"
#include "support/Splash.h"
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
    Tests::EndSplash();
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

TEST(GameScene, TheSecondGameModeIsSceneOneAndLeadsBack) {
  GameSceneRun run;
  run.Load();
  ASSERT_NE(UIManager::Instance, nullptr);
  UIManager::Instance->SwitchToArcadeIdle();
  run.driver.Step();
  EXPECT_EQ(run.engine.activeSceneIndex(), GameScene::kArcadeIdleBuildIndex);
  EXPECT_EQ(UIManager::Instance, nullptr);
  ASSERT_TRUE(Platform::UiAccess::Press("arcadeIdle/backButton"));
  run.driver.Step();
  EXPECT_EQ(run.engine.activeSceneIndex(), GameScene::kBuildIndex);
  EXPECT_NE(LevelMakerManager::instance, nullptr);
}

struct StoredLevel {
  int index;
  std::size_t forms;
};

class GameSceneLevels : public testing::TestWithParam<StoredLevel> {};

TEST_P(GameSceneLevels, FirstFrameShowsTheMenuOnTheStoredLevelAndPlayStartsTheRace) {
  GameSceneRun run;
  StoreProgress(GetParam().index);
  Platform::CaptureSink log;
  run.Load();
  std::string builderLines;
  for (const Platform::LogLine& line : log.lines())
    if (line.text.starts_with("LevelMakerManager: ")) builderLines += line.text + "\n";
  EXPECT_EQ(builderLines, "") << "the builder found every segment, joint and start point";

  LevelMakerManager* builder = LevelMakerManager::instance;
  ASSERT_NE(builder, nullptr);
  EXPECT_EQ(builder->currentLevelIndex, GetParam().index);
  const Level& level = builder->GetCurrentLevel();
  ASSERT_EQ(level.superHeroes.size(), GetParam().forms);
  EXPECT_EQ(builder->availableSuperHeroes, level.superHeroes);
  ASSERT_TRUE(builder->levelHelper);
  EXPECT_EQ(builder->levelHelper->gameObject().children().size(), level.platforms.size());

  // The segments lie end to end from the origin, each where the one before it ends.
  Platform::Vector3 joint;
  for (const auto& segment : builder->levelHelper->gameObject().children()) {
    EXPECT_EQ(segment->transform().position(), joint) << segment->name();
    auto* helper = segment->GetComponent<LevelMakerHelper>();
    ASSERT_TRUE(helper && helper->endPoint) << segment->name();
    joint = helper->endPoint->position();
  }
  // The racers stand on the start line of the first segment: the computer racers 7 apart.
  Platform::Transform* start = builder->levelHelper->startPoint.Get();
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->parent(), &builder->levelHelper->gameObject().children().front()->transform());
  Platform::Vector3 player = TX::Structure::SuperHeroController::PlayerController->transform().position();
  EXPECT_FLOAT_EQ(player.x, start->position().x);
  EXPECT_FLOAT_EQ(player.z, start->position().z);

  // Four racers, each carrying every offered form.
  std::vector<TX::Structure::SuperHeroController*> racers{TX::Structure::SuperHeroController::PlayerController};
  ASSERT_TRUE(builder->aIManager);
  for (const auto& r : builder->aIManager->EnemyAiControllers) racers.push_back(r.Get());
  ASSERT_EQ(racers.size(), 4u);
  for (std::size_t k = 0; k < racers.size(); ++k) {
    auto* racer = racers[k];
    ASSERT_NE(racer, nullptr);
    for (SuperHeroType f : level.superHeroes) EXPECT_TRUE(racer->superHeroes[static_cast<std::size_t>(f)]) << EnumName(f);
    EXPECT_FLOAT_EQ(racer->transform().position().z, start->position().z + 7.0f * static_cast<float>(k)) << k;
  }

  EXPECT_TRUE(Platform::UiAccess::Visible("ui/mainPanel"));
  EXPECT_FALSE(Platform::UiAccess::Visible("ui/gameplayPanel"));
  ASSERT_NE(LevelManager::instance, nullptr);
  EXPECT_NE(LevelManager::instance->currentLevelState, LevelState::InPlay);

  ASSERT_NE(CameraController::inst, nullptr);
  EXPECT_FALSE(CameraController::inst->firstTouch) << "the opening shot holds on the menu";
  ASSERT_TRUE(Platform::UiAccess::Press("ui/mainPanel/playButton"));
  run.driver.Step();
  EXPECT_EQ(LevelManager::instance->currentLevelState, LevelState::InPlay);
  EXPECT_TRUE(CameraController::inst->firstTouch);
  EXPECT_TRUE(Platform::UiAccess::Visible("ui/gameplayPanel"));
  for (std::size_t i = 0; i < 3; ++i)
    EXPECT_EQ(Platform::UiAccess::Visible("ui/gameplayPanel/button[" + std::to_string(i) + "]"), i < GetParam().forms)
        << i;
}

INSTANTIATE_TEST_SUITE_P(Stored, GameSceneLevels, testing::Values(StoredLevel{2, 2}, StoredLevel{4, 3}));

// Bombs go off by what the race camera sees: one on the course ahead goes off once the running
// player comes within 40 units; one behind the camera is never seen and never goes off.
TEST(GameScene, ABombAheadGoesOffInTheRaceAndOneOutOfViewDoesNot) {
  GameSceneRun run;
  StoreProgress(2);
  run.Load();
  ASSERT_NE(Platform::Camera::main(), nullptr);
  EXPECT_EQ(&Platform::Camera::main()->gameObject(), &CameraController::inst->gameObject());
  auto* player = TX::Structure::SuperHeroController::PlayerController;
  float startZ = player->transform().position().z;
  const Platform::Prefab* prefab = Tests::ShippedContent().GetPrefab("Bomb");
  ASSERT_NE(prefab, nullptr);
  auto* ahead = prefab->Instantiate({0, 0, startZ + 60}, Platform::Quaternion())->GetComponent<BombHandler>();
  auto* behind = prefab->Instantiate({0, 0, startZ - 80}, Platform::Quaternion())->GetComponent<BombHandler>();
  float distance = -1;
  ahead->OnDetection.AddListener([&] { distance = ahead->transform().position().z - player->transform().position().z; });

  ASSERT_TRUE(Platform::UiAccess::Press("ui/mainPanel/playButton"));
  ASSERT_TRUE(run.driver.RunUntil([&] { return distance >= 0; }, 20)) << "the bomb ahead never went off";
  EXPECT_LE(distance, BombHandler::kTriggerDistance);
  EXPECT_GT(distance, BombHandler::kTriggerDistance - 2) << "it went off as soon as the player came within range";
  EXPECT_FALSE(behind->used);
  EXPECT_EQ(behind->pointsWeFound, 0);
}

// Presses the first of `paths` that takes a press within `seconds`; the path pressed, or "".
std::string PressFirst(GameSceneRun& run, const std::vector<std::string>& paths, double seconds) {
  std::string pressed;
  run.driver.RunUntil(
      [&] {
        for (const std::string& p : paths)
          if (Platform::UiAccess::Press(p)) return !(pressed = p).empty();
        return false;
      },
      seconds);
  return pressed;
}

// After a win on the shipped levels the progression panel offers what the level's progress
// asks for: short of 100 % unlock-now and, later, no-thanks; at 100 % only the unlock button
// (no-thanks pops down and goes), which leads on to the level-complete panel.
TEST(GameScene, TheProgressionPanelOffersTheButtonsOfTheShippedLevelsProgress) {
  struct Case {
    int index;
    std::vector<std::string> shown;
  } cases[] = {{2, {"unlockNowButton", "noThanksButton"}}, {3, {"unlockButton"}}};
  const std::vector<std::string> buttons = {"unlockButton", "unlockNowButton", "noThanksButton", "okButton"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    GameSceneRun run;
    StoreProgress(c.index);
    run.Load();
    ASSERT_TRUE(Platform::UiAccess::Press("ui/mainPanel/playButton"));
    run.driver.RunSeconds(2);
    LevelManager::instance->LevelComplete(0);
    run.driver.RunSeconds(8);  // the panel opens a second later and every button has popped
    ASSERT_TRUE(UIManager::Instance->vehicleProgression->isActive);
    for (const std::string& b : buttons) {
      bool expected = std::find(c.shown.begin(), c.shown.end(), b) != c.shown.end();
      auto scale = Platform::UiAccess::Scale("ui/progressionPanel/frame/" + b);
      EXPECT_EQ(Platform::UiAccess::Visible("ui/progressionPanel/frame/" + b) && scale && scale->x > 0.99f, expected)
          << b;
    }
    ASSERT_TRUE(Platform::UiAccess::Press("ui/progressionPanel/frame/" + c.shown.back()));
    ASSERT_TRUE(run.driver.RunUntil([] { return UIManager::Instance->levelCompletePanelManager->isActive; }, 2));
  }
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
    // After the reload the loading screen covers the menu for a while.
    ASSERT_TRUE(run.driver.RunUntil([] { return Platform::UiAccess::Reachable("ui/mainPanel/playButton"); }, 10));
    ASSERT_TRUE(Platform::UiAccess::Press("ui/mainPanel/playButton"));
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
