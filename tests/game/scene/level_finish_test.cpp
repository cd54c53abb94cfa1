// The first levels of the main list raced to the finish in the game scene, the way a new
// player does it: play, then every time a tutorial hand shows over a hero button, press that
// button. Each level is built from the stored progress, as the game builds it. The table
// covers walls, ladders (with a switch in the middle of a climb), tall, sloped, damaged and
// pool buildings, and a building just before the finish.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/GameScene.h"
#include "game/level/LevelHelper.h"
#include "game/level/LevelMakerManager.h"
#include "game/level/LevelManager.h"
#include "game/racers/SuperHeroController.h"
#include "game/ui/UIManager.h"
#include "platform/core/Log.h"
#include "platform/ui/UiAccess.h"
#include "support/RaceScene.h"
#include "support/Splash.h"

namespace {

using AddOns::Prefs;
using TX::Structure::SuperHeroController;

class LevelFinish : public testing::TestWithParam<int> {
 protected:
  LevelFinish() {
    Platform::PreferenceStore::SetCurrent(&store);
    Platform::Random::InitState(1);
  }
  ~LevelFinish() override { Platform::PreferenceStore::SetCurrent(nullptr); }

  // Presses the button whose tutorial hand shows, on the HUD in use (levels with more than
  // three forms use the wide one).
  static void FollowTheHand() {
    std::string hud =
        Platform::UiAccess::Visible("ui/testingGameplayPanel") ? "ui/testingGameplayPanel" : "ui/gameplayPanel";
    for (int i = 0; i < Tests::RaceScene::kHudButtons; ++i) {
      std::string button = hud + "/button[" + std::to_string(i) + "]";
      if (Platform::UiAccess::Visible(button + "/tutorialHand")) Platform::UiAccess::Press(button);
    }
  }

  Platform::MemoryPreferenceStore store;
  Platform::Engine engine;
  Platform::HeadlessDriver driver{engine};
};

TEST_P(LevelFinish, APlayerFollowingTheHandFinishesTheLevel) {
  const int index = GetParam();
  Prefs::SetUserLev(index);
  Prefs::SetCurrentLevelIndexPlaying(index);
  Prefs::SetPreviousLevelIndexCompleted(index - 1);
  Platform::CaptureSink log;
  RegisterGameScene(engine, Tests::ShippedContent());
  engine.LoadScene(GameScene::kBuildIndex);
  driver.Step();
  ASSERT_NE(UIManager::Instance, nullptr);
  Tests::EndSplash();
  ASSERT_EQ(LevelMakerManager::instance->currentLevelIndex, index);
  SuperHeroController& player = *SuperHeroController::PlayerController;
  ASSERT_TRUE(Platform::UiAccess::Press("ui/mainPanel/playButton"));

  float lowest = 0;
  bool finite = true;
  bool ended = driver.RunUntil(
      [&] {
        FollowTheHand();
        Platform::Vector3 p = player.transform().position();
        finite = finite && std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
        lowest = std::min(lowest, p.y);
        return LevelManager::instance->currentLevelState != LevelState::InPlay;
      },
      90);
  ASSERT_TRUE(ended) << "still racing at z " << player.transform().position().z;
  EXPECT_EQ(LevelManager::instance->currentLevelState, LevelState::Passed)
      << "ended at z " << player.transform().position().z << ", y " << player.transform().position().y;
  ASSERT_TRUE(LevelMakerManager::instance->levelHelper->finishPoint);
  // Across the line: the racer's body (half a unit ahead of it) touched it.
  EXPECT_GE(player.transform().position().z, LevelMakerManager::instance->levelHelper->finishPoint->position().z - 1);
  EXPECT_TRUE(finite);
  EXPECT_GT(lowest, -10) << "the racer fell below the course";
  for (const Platform::LogLine& line : log.lines())
    EXPECT_FALSE(line.level == Platform::LogLevel::Error && line.text.starts_with("LevelMakerManager")) << line.text;
}

INSTANTIATE_TEST_SUITE_P(MainList, LevelFinish, testing::Values(1, 2, 3, 4, 5, 7, 8),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
