// The level run: progress markers, onboarding milestones, the finish line and the result.
#include <gtest/gtest.h>

#include "game/data/Prefs.h"
#include "game/level/FinishPointHandler.h"
#include "game/level/LevelMakerHelper.h"
#include "game/level/LevelManager.h"
#include "game/level/level_scene.h"
#include "game/ui/PanelManager.h"
#include "platform/physics/Collider.h"
#include "platform/services/Analytics.h"
#include "platform/services/Services.h"
#include "support/CommitRecorder.h"

namespace {

using namespace CourseTests;
using AddOns::Prefs;
using Platform::Vector3;

// Records attribution tokens with the player level stored when each arrives.
struct RecordingAttribution : Platform::Attribution {
  std::vector<std::pair<std::string, int>> events;
  bool IsInitialized() override { return true; }
  // The view need not outlive the call, so the token is copied. UserLev is read at this moment,
  // which lets a test tell whether the token went out before or after the level rose.
  void TrackEvent(std::string_view token) override { events.emplace_back(std::string(token), Prefs::UserLev()); }
  void TrackAdRevenue(const Platform::AdRevenueRecord&) override {}
  void TrackThirdPartySharing(std::span<const Platform::SharingOption>) override {}
};

// The lambda runs when the prefab is instantiated, after this function has returned, so it
// captures the length by value. Start and Player_Start_Position sit at z 0, End and Final_Point at
// the length, and the helper is added once all four children exist.
Platform::Prefab Straight(PlatformType type, float length) {
  return Platform::Prefab(std::string(EnumName(type)), [length](Platform::GameObject& root) {
    for (auto [name, z] : {std::pair{"Start", 0.0f}, {"End", length}, {"Player_Start_Position", 0.0f},
                           {"Final_Point", length}}) {
      Platform::GameObject* g = Platform::GameObject::Create(name, &root.transform());
      g->transform().SetLocalPosition({0, 0, z});
    }
    root.AddComponent<LevelMakerHelper>();
  });
}

struct LevelRun : ::testing::Test {
  // A 100-unit course from z 0: a road of 50 and a finish of 50.
  Platform::Prefab road = Straight(PlatformType::LongRoad, 50);
  Platform::Prefab finish = Straight(PlatformType::FinishPoint, 50);
  // The builder is given pointers to the two prefabs above, so they must stay alive for as long as
  // courses are built from them, Rebuild included.
  LevelScene level;
  Platform::RectTransform* playerMarker = nullptr;
  std::vector<Platform::RectTransform*> aiMarkers;

  void SetUp() override {
    // The three levels are identical, so the course is the same whichever of them is played.
    std::vector<LevelData> list(3, MakeLevel({SuperHeroType::Boy}, {PlatformType::LongRoad, PlatformType::FinishPoint}));
    level.Build(list, {&road, &finish});
    auto& hud = *level.scene.hud;
    playerMarker = Marker("PlayerMarker", 30);
    hud.playerCharacterIcon = playerMarker;
    for (int k = 0; k < 3; ++k) {
      // The y values 0, 10 and 20 differ from each other and from the player's 30, so a marker
      // that took over another's height would show.
      aiMarkers.push_back(Marker("AiMarker", 10.0f * k));
      hud.aiCharacterIcons.emplace_back(aiMarkers.back());
    }
  }
  // The starting x of 55 equals none of the exact positions expected below, so an equality check
  // passes only once the marker has been moved.
  Platform::RectTransform* Marker(const char* name, float y) {
    auto* m = level.scene.engine.CreateObject(name, &level.scene.hud->transform())->AddComponent<Platform::RectTransform>();
    m->SetAnchoredPosition({55, y});
    return m;
  }
  LevelManager& run() { return *level.scene.level; }
  void PutPlayerAt(float z) { level.scene.player->transform().SetPosition({0, 0, z}); }
};

TEST_F(LevelRun, MarkersFollowTheStraightLineProgress) {
  EXPECT_FLOAT_EQ(run().totalDistance, 100);
  // The bar runs from -220 to 220, so x is z / 100 * 440 - 220: z 30 gives 132 - 220 = -88. Past
  // the finish the progress is held at 1, so z 140 gives 220 as z 100 does. The last case goes
  // back to 0 and expects the flag true again: each update sets it anew from the progress.
  struct Case {
    float z;
    float x;
    bool audioAd;
  } cases[] = {{30, -88, true}, {50, 0, false}, {100, 220, false}, {140, 220, false}, {0, -220, true}};
  for (const Case& c : cases) {
    run().UpdateIconPosition({0, 0, c.z}, playerMarker, true);
    EXPECT_FLOAT_EQ(playerMarker->anchoredPosition().x, c.x) << c.z;
    EXPECT_FLOAT_EQ(playerMarker->anchoredPosition().y, 30) << "y is the bar's";
    EXPECT_EQ(run().canPlayAudioAd, c.audioAd) << c.z;
  }
}

TEST_F(LevelRun, OneMilestoneAFrameInTheFirstLevels) {
  Prefs::SetCurrentLevelIndexPlaying(2);
  LevelManager::currentStageId = 2;
  LevelManager::currentPlayerLevel = 1;
  level.scene.StartRace();
  level.scene.player->isInitialized = true;
  // At 60 of 100 units both the 25 and the 50 percent marks are already behind the player, yet
  // each frame may raise just one of them, in order. The 75 percent mark is still ahead.
  PutPlayerAt(60);
  level.scene.driver.Step();
  EXPECT_TRUE(run().percent25);
  EXPECT_FALSE(run().percent50);
  level.scene.driver.Step();
  EXPECT_TRUE(run().percent50);
  EXPECT_FALSE(run().percent75);
  EXPECT_GT(playerMarker->anchoredPosition().x, 0.6f * 440 - 220) << "the marker follows the running racer";
}

TEST_F(LevelRun, FinishLineCountsTheComputerRacersHomeBeforeThePlayer) {
  // The place is the number of computer racers already home plus one: none gives "1", two give
  // "3". Three give "4TH", the one text here with a suffix.
  struct Case {
    int home;
    const char* text;
  } cases[] = {{0, "1"}, {2, "3"}, {3, "4TH"}};
  for (const Case& c : cases) {
    // Each case needs its own scene, because the racers counted home and the passed state would
    // otherwise carry over from the case before.
    LevelScene scene;
    Platform::Prefab r = Straight(PlatformType::LongRoad, 50), f = Straight(PlatformType::FinishPoint, 50);
    scene.Build(std::vector<LevelData>(3, MakeLevel({SuperHeroType::Boy}, {PlatformType::LongRoad, PlatformType::FinishPoint})),
                {&r, &f});
    auto* text = scene.scene.engine.CreateObject("WinBar")->AddComponent<Platform::Text>();
    // A text that no case expects, so the check cannot pass on the initial value.
    text->SetText("-");
    scene.scene.ui->winbarText = text;
    Platform::GameObject* line = scene.scene.engine.CreateObject("Final_Point");
    auto* handler = line->AddComponent<FinishPointHandler>();
    scene.scene.driver.Step();
    auto collider = [](TX::Structure::SuperHeroController* racer) {
      return racer->GetComponentInChildren<Platform::Collider>(true);
    };
    for (int k = 0; k < c.home; ++k) handler->OnTriggerEnter(*collider(scene.scene.rivals[static_cast<std::size_t>(k)]));
    // Read again in each case, so the check holds whatever level is stored by then. A second
    // crossing that counted would make it before + 2.
    int before = Prefs::UserLev();
    handler->OnTriggerEnter(*collider(scene.scene.player));
    handler->OnTriggerEnter(*collider(scene.scene.player));  // only the first crossing counts
    EXPECT_EQ(text->text(), c.text);
    EXPECT_EQ(Prefs::UserLev(), before + 1) << "one win";
    EXPECT_EQ(scene.scene.level->currentLevelState, LevelState::Passed);
    EXPECT_EQ(Prefs::PreviousLevelIndexCompleted(), Prefs::CurrentLevelIndexPlaying());
    EXPECT_EQ(scene.scene.camera->target.Get(), nullptr) << "the camera stops following";
  }
}

TEST_F(LevelRun, WinAtLevelTenSendsItsMilestoneBeforeTheLevelRises) {
  RecordingAttribution attribution;
  Platform::Services::Set<Platform::Attribution>(&attribution);
  // Of the three wins just the one at stored level 10 may send a token. It is recorded with level
  // 10, not 11, which shows that the sending comes before the level is raised.
  for (int userLev : {9, 10, 11}) {
    Prefs::SetUserLev(userLev);
    run().LevelComplete(0);
  }
  // The service points at a local object, so it is cleared before the ASSERT below, which can
  // leave the function early.
  Platform::Services::Set<Platform::Attribution>(nullptr);
  ASSERT_EQ(attribution.events.size(), 1u);
  EXPECT_EQ(attribution.events[0].first, run().attributionMilestones[0].token);
  EXPECT_EQ(attribution.events[0].second, 10);
  for (const AttributionMilestone& m : LevelManager::DefaultAttributionMilestones()) {
    EXPECT_EQ(m.token.size(), 6u);
    for (char ch : m.token) EXPECT_TRUE((ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9')) << m.token;
  }
}

// The level's result is one commit: a game killed half-way used to keep the completed level
// but not the new one, and from then on played one level ahead of the stored level.
TEST_F(LevelRun, AWinStoresTheLevelsResultAsOneCommit) {
  Prefs::SetUserLev(4);
  Prefs::SetCurrentLevelIndexPlaying(4);
  // Created after the two setup writes, so that the commits examined come from the win.
  TestSupport::CommitRecorder commits(level.scene.store);
  run().LevelComplete(0);
  EXPECT_EQ(Prefs::UserLev(), 5);
  EXPECT_EQ(Prefs::PreviousLevelIndexCompleted(), 4);
  TestSupport::CommitRecorder::Commit result = commits.CommitOf("Level");
  // Both keys must be in the same commit. Two separate commits would end with the same stored
  // values and still fail here.
  EXPECT_TRUE(result.count("PreviousLevelIndexCompleted")) << "the level and the completed level go together";
}

TEST_F(LevelRun, AWinOpensTheProgressionPanelOneSecondLater) {
  // The progression panel shows only for a level that earns progress towards a locked form.
  for (LevelData& d : level.scene.builder->levelsData)
    d.level.superHeroProgressionStat = {SuperHeroType::Spiderman, {40, 70}};
  auto* panel = level.scene.engine.CreateObject("Progression")->AddComponent<PanelManager>();
  panel->gameObject().SetActive(false);
  level.scene.ui->vehicleProgression = panel;
  int calls = 0;
  run().onLevelComplete.Add([&] { ++calls; });
  run().LevelComplete(1);
  // No frame has run since LevelComplete, so the callback and the markers' return to the bar's
  // start happen inside the call; only the panel waits.
  EXPECT_EQ(calls, 1);
  for (float m : {playerMarker->anchoredPosition().x, aiMarkers[1]->anchoredPosition().x}) EXPECT_FLOAT_EQ(m, -220);
  // The checks at 0.9 and 1.1 seconds bracket the one-second delay, leaving room for whole frames.
  level.scene.driver.RunSeconds(0.9);
  EXPECT_FALSE(panel->gameObject().activeSelf());
  level.scene.driver.RunSeconds(0.2);
  EXPECT_TRUE(panel->gameObject().activeSelf());
}

TEST_F(LevelRun, ALossOpensTheFailPanel) {
  auto* panel = level.scene.engine.CreateObject("Fail")->AddComponent<PanelManager>();
  panel->gameObject().SetActive(false);
  level.scene.ui->levelFailPanelManager = panel;
  int calls = 0;
  run().onLevelFailed.Add([&] { ++calls; });
  run().LevelFail();
  EXPECT_EQ(run().currentLevelState, LevelState::Failed);
  EXPECT_EQ(calls, 1);
  // Unlike after the win above, the panel is open without a single frame being stepped.
  EXPECT_TRUE(panel->gameObject().activeSelf());
}

// After an in-place rebuild the old start point is gone at the frame end; the next marker
// update re-reads the new course and moves no marker along the bar.
TEST_F(LevelRun, AMissingStartPointIsReadAgainFromTheCourse) {
  level.Rebuild();
  level.scene.driver.Step();
  // With no start point the update cannot measure progress: it puts the player's and the computer
  // racers' markers at -220, keeps their y, and finds the point again. The same call repeated then
  // gives 50 / 100 * 440 - 220 = 0.
  run()._startPoint = nullptr;
  run().UpdateIconPosition({0, 0, 50}, playerMarker, true);
  EXPECT_FLOAT_EQ(playerMarker->anchoredPosition().x, -220);
  EXPECT_FLOAT_EQ(aiMarkers[2]->anchoredPosition().x, -220);
  EXPECT_FLOAT_EQ(aiMarkers[2]->anchoredPosition().y, 20);
  ASSERT_TRUE(run()._startPoint);
  run().UpdateIconPosition({0, 0, 50}, playerMarker, true);
  EXPECT_FLOAT_EQ(playerMarker->anchoredPosition().x, 0);
}

}  // namespace
