// Reward collection: the multiplier zones and the coin bursts.
#include <gtest/gtest.h>

#include "UiScene.h"
#include "game/ui/ArrowMultiplier.h"
#include "game/ui/CurrencyCollector.h"
#include "game/ui/PanelManager.h"

#include <set>
#include "game/ui/UIManager.h"

namespace {

using Tests::UiScene;

// Checks how a finished level pays out: the moving arrow picks a multiplier for the advertised
// reward, and a burst of coins then flies to the balance. The zone test calls a pure function of
// the arrow's x, while the others open the panel or start a collection and let game time run. The
// end of a collection reloads the scene, so the load counter shows that it finished and that it
// did so once.
TEST(Rewards, ArrowZonesGiveTheirMultipliers) {
  // The zones mirror around 0. Below 75 the factor is 4 and at exactly 75 it is 1, so the inner
  // edge belongs to the gap. The 3 and 2 zones lie further out, with gaps of 1 between and beyond
  // them.
  struct Case {
    float x;
    int multiplier;
  } cases[] = {{0, 4},    {74.9f, 4}, {75, 1},    {100, 3},  {-100, 3}, {205, 1}, {-205, 1},
               {-300, 2}, {300, 2},   {335, 1},   {380, 1},  {-380, 1}, {400, 1}, {-74, 4}};
  for (const Case& c : cases) EXPECT_EQ(ArrowMultiplier::MultiplierAt(c.x), c.multiplier) << c.x;
}

TEST(Rewards, TheArrowSweepsAndWritesTheAdvertisedReward) {
  UiScene scene;
  scene.Build();
  scene.SkipSplash();
  scene.ui->OnLevelCompleted();
  std::set<int> seen;
  scene.RunUntil([&] {
    // Collects the value during the sweep. The condition stays false, so the whole 3.2 s run.
    seen.insert(scene.ui->levelCompletePanelManager->adlevelCash);
    return false;
  }, 3.2);
  // The base of 200 times the factors 1 to 4.
  EXPECT_EQ(seen, (std::set<int>{200, 400, 600, 800}));
  float x = scene.ui->levelCompletePanelManager->arrowMultiplier->arrowRectTransform->transform().localPosition().x;
  EXPECT_NEAR(x, -400, 30);  // one sweep in 3 s
}

TEST(Rewards, TwentyCoinsLandAndTheCollectionEndsExactlyOnce) {
  UiScene scene;
  scene.Build();
  scene.SkipSplash();
  CurrencyCollector& coins = *scene.ui->CashCollector;
  ASSERT_EQ(static_cast<int>(coins._currencyUnits.size()), 20);
  std::vector<int> landed;
  int completions = 0;
  coins.onOneCurrencyMoved.AddListener([&](const Platform::CallArg& a) { landed.push_back(std::get<int>(a)); });
  coins.onMovementComplete.AddListener([&] { ++completions; });
  int loads = scene.loads;
  scene.ui->CashCollection(LevelupCashCollectionAction::Start);
  // If this call started a second burst, more than 20 landings would be counted.
  coins.Collect();  // ignored while flying
  scene.Run(1.0);
  EXPECT_EQ(scene.loads, loads);
  scene.Run(1.5);
  ASSERT_EQ(landed.size(), 20u);
  // Each landing reports its unit's index, and the coins land in that order.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(landed[static_cast<std::size_t>(i)], i);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(scene.loads, loads + 1);
  // Extra time in which a repeated completion would show up as another reload.
  scene.Run(3);
  EXPECT_EQ(scene.loads, loads + 1);
}

TEST(Rewards, CollectFiveFliesExactlyFiveCoins) {
  UiScene scene;
  scene.Build();
  scene.SkipSplash();
  CurrencyCollector& coins = *scene.ui->CashCollector;
  int landed = 0;
  coins.onOneCurrencyMoved.AddListener([&] { ++landed; });
  // Runs at the moment of completion, so it fails if the end is announced before the fifth coin is
  // home.
  coins.onMovementComplete.AddListener([&] { EXPECT_EQ(landed, 5); });
  int loads = scene.loads;
  coins.Collect(5);
  EXPECT_EQ(coins.poolContainer->childCount(), 5);
  scene.Run(2.5);
  EXPECT_EQ(landed, 5);
  EXPECT_EQ(scene.loads, loads + 1);
}

}  // namespace
