// The level run's reports through the events tracker, as the offline analytics record them.
#include <gtest/gtest.h>

#include "game/data/Prefs.h"
#include "game/level/LevelManager.h"
#include "game/ui/UIManager.h"
#include "support/AnalyticsRun.h"

namespace {

using TestSupport::Param;

struct LevelEvents : TestSupport::AnalyticsRun {
  LevelManager* level = nullptr;
  UIManager* ui = nullptr;
  void Start(const std::string& itemUsed) {
    AddOns::Prefs::SetCurrentLevelIndexPlaying(2);
    LaunchReady();
    ui = engine->CreateObject("UI")->AddComponent<UIManager>();
    ui->itemUsed = itemUsed;
    level = engine->CreateObject("Level")->AddComponent<LevelManager>();
    Run(0.1);
  }
  // The item fields of the last event of this name sent to the game-analytics service.
  std::pair<std::string, std::string> Item(const std::string& name) {
    std::string item, cost;
    auto events = TestSupport::Calls(GameLines(), "event", name);
    if (events.empty()) {
      ADD_FAILURE() << "no " << name;
      return {};
    }
    for (const Param& p : TestSupport::Params(events.back())) {
      if (p.key == "itemUsed") item = p.value.get<std::string>();
      if (p.key == "itemUsedCOST") cost = p.value.get<std::string>();
    }
    return {item, cost};
  }
};

TEST_F(LevelEvents, AWinAfterTheSupermanPowerUpReportsItAsARewardedAdItem) {
  Start("Superman");
  level->LevelComplete(0);
  EXPECT_EQ(Item("levelWin"), (std::pair<std::string, std::string>{"Superman", "RewardedAd"}));
}

TEST_F(LevelEvents, ALossWithoutAPowerUpReportsNone) {
  Start("none");
  level->LevelFail();
  EXPECT_EQ(Item("levelFailed"), (std::pair<std::string, std::string>{"none", "none"}));
}

}  // namespace
