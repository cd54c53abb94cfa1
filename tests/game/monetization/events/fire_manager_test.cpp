// The analytics bootstrap: its start-up and its milestone counters, checked against the
// app-analytics record.
#include <gtest/gtest.h>

#include <climits>

#include "game/monetization/events/FireManager.h"
#include "support/AnalyticsRun.h"

namespace {

using KorvaneMonetization::EventsTracking::FireManager;
using TestSupport::Calls;
using TestSupport::JsonLine;
using TestSupport::Names;
using TestSupport::Param;
using TestSupport::Params;

// Runs FireManager against a recording app-analytics service and compares the calls it recorded
// with the expected ones. Add() launches the run and puts a new component on a fresh object; a
// test then calls its methods or lets the driver run frames, and reads the record through
// AppLines(), filtered by Calls(). The milestone counters live in the store, so a test can read or
// preset them there. Start-up runs over frames, so the tests of the login event step the driver
// before they look.
struct FireManagerTest : TestSupport::AnalyticsRun {
  FireManager& Add() {
    Launch();
    return *Platform::GameObject::Create("FireManager")->AddComponent<FireManager>();
  }
};

TEST_F(FireManagerTest, MilestoneEventsFireOnceAtTheirCounts) {
  struct Case {
    const char* what;
    void (FireManager::*count)();
    std::string_view key;
    std::vector<std::pair<int, std::string>> events;  // call number, event
    // Stored count after 150 calls. Levels and interstitials stop at 101, one past their last
    // milestone, while rewarded videos keep counting to 150.
    int countAfter150;
  };
  const Case cases[] = {
      {"levels", &FireManager::LevelComplete, FireManager::Keys::LevelsCompleted,
       {{10, "_10LevelsCompleted"}, {25, "_25LevelsCompleted"}, {100, "_100LevelsCompleted"}}, 101},
      {"interstitials", &FireManager::InterSeen, FireManager::Keys::InterstitialsSeen,
       {{10, "_10InterstitalAds"}, {25, "_25InterstitalAds"}, {50, "_50InterstitalAds"}, {100, "_100InterstitalAds"}},
       101},
      {"rewarded videos", &FireManager::VideoSeen, FireManager::Keys::VideosSeen,
       {{10, "_10RewardedAds"}, {25, "_25RewardedAds"}, {50, "_50RewardedAds"}, {100, "_100RewardedAds"}}, 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FireManager& fire = Add();
    std::vector<std::pair<int, std::string>> sent;
    for (int call = 1; call <= 150; ++call) {
      // Taken before the call, so that events already in the record are not credited to this call
      // number.
      std::size_t before = Calls(AppLines(), "event").size();
      (fire.*c.count)();
      auto events = Calls(AppLines(), "event");
      for (std::size_t i = before; i < events.size(); ++i) sent.emplace_back(call, events[i]["name"]);
    }
    // Comparing the whole list also proves that the other calls sent nothing: levels, for
    // instance, must stay silent at call 50, where the two ad counters report.
    EXPECT_EQ(sent, c.events);
    EXPECT_EQ(store.GetInt(c.key, 0), c.countAfter150);
    EXPECT_TRUE(log.Contains("CustomEvent===>" + c.events.front().second));
  }
}

TEST_F(FireManagerTest, TheRewardedVideoCountStopsAtTheLargestValue) {
  FireManager& fire = Add();
  // One below the maximum: the first call reaches INT_MAX and the second must leave it there,
  // since a plain increment would overflow a signed int.
  store.SetInt(FireManager::Keys::VideosSeen, INT_MAX - 1);
  fire.VideoSeen();
  fire.VideoSeen();
  EXPECT_EQ(store.GetInt(FireManager::Keys::VideosSeen, 0), INT_MAX);
}

TEST_F(FireManagerTest, LevelEventsUseTheServicesPredefinedNames) {
  FireManager& fire = Add();
  fire.LevelStart(3, "");
  fire.LevelStart(3, "arcade");
  fire.LevelUp(4);
  fire.LevelEnd(5);
  fire.LoginEvent();
  fire.CustomEvent("bonus", "percent", 0.25f);
  auto events = Calls(AppLines(), "event");
  // An assertion that ends the test, because the checks below index six entries.
  ASSERT_EQ(Names(events, "event"),
            (std::vector<std::string>{"level_start", "level_start", "level_up", "level_end", "login", "bonus"}));
  EXPECT_EQ(Params(events[0]), (std::vector<Param>{{"level", "int", 3}}));
  EXPECT_EQ(Params(events[1]), (std::vector<Param>{{"arcade", "int", 3}})) << "a game mode names the parameter";
  EXPECT_EQ(Params(events[2]), (std::vector<Param>{{"level", "int", 4}}));
  EXPECT_EQ(Params(events[3]), (std::vector<Param>{{"level", "int", 5}}));
  EXPECT_FALSE(events[4].contains("params"));
  // 0.25 is exact in binary, so the float argument equals the recorded double without a tolerance.
  EXPECT_EQ(Params(events[5]), (std::vector<Param>{{"percent", "double", 0.25}}));
}

TEST_F(FireManagerTest, StartUpEnablesCollectionSetsTheSignUpMethodAndLogsIn) {
  Add();
  driver->RunFrames(3);
  EXPECT_TRUE(log.Contains("All Firebase dependencies resolved===>"));
  EXPECT_TRUE(log.Contains("Enabling firebase Analytics===>"));
  EXPECT_TRUE(log.Contains("Set user properties===>"));
  auto lines = AppLines();
  auto property = Calls(lines, "userProperty", "sign_up_method");
  ASSERT_EQ(property.size(), 1u);
  EXPECT_EQ(property[0]["value"], "Google");
  EXPECT_EQ(Calls(lines, "event", "login").size(), 1u);
  EXPECT_FALSE(Calls(lines, "collectionEnabled").empty());
}

TEST_F(FireManagerTest, AFailedDependencyCheckOnlyWritesTheError) {
  // The failure has to be set up before Add() launches the run, or the dependency check would
  // already see a ready service.
  services.appAnalytics.ready = false;
  services.unavailableStatus = Platform::AppAnalytics::DependencyStatus::UnavailableMissing;
  Add();
  driver->RunFrames(3);
  EXPECT_TRUE(log.Contains("Could not resolve all Firebase dependencies===>UnavailableMissing"));
  EXPECT_TRUE(Calls(AppLines(), "event", "login").empty());
}

TEST_F(FireManagerTest, ASecondOneRemovesItself) {
  FireManager& first = Add();
  // A Ref tests false once its component is gone, so it can be checked after the frames in which
  // the copy removes itself; a raw pointer would dangle.
  Platform::Ref<FireManager> second(Platform::GameObject::Create("copy")->AddComponent<FireManager>());
  driver->RunFrames(2);
  EXPECT_FALSE(second);
  EXPECT_EQ(FireManager::inst, &first);
  EXPECT_EQ(Calls(AppLines(), "event", "login").size(), 1u) << "only the live one starts the service";
}

}  // namespace
