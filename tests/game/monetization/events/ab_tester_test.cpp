// The remote-configuration experiments: values taken once, in order, with exact texts,
// integer conversion and the stop-the-pass rule; the read-outs and the main UI's own hook.
#include <gtest/gtest.h>

#include <map>

#include "game/data/Prefs.h"
#include "game/monetization/events/ABTester.h"
#include "game/monetization/events/ExperimentPass.h"
#include "support/AdsRun.h"

namespace {

using AddOns::Prefs;
using KorvaneMonetization::AdsManagement::SceneHooks;
using KorvaneMonetization::EventsTracking::ABTester;
using KorvaneMonetization::EventsTracking::ParseRemoteInteger;

// A game-analytics service whose remote values and notifications the test gives.
class FakeGameAnalytics final : public Platform::GameAnalytics {
 public:
  void Initialize() override {}
  bool IsInitialized() override { return ready; }
  void NewCustomEvent(std::string_view) override {}
  void NewCustomEvent(std::string_view, const Platform::EventParameters&) override {}
  void NewProgressionEvent(Platform::ProgressionType, std::string_view, std::string_view, std::string_view) override {}
  void SetCustomUserDataAttribute(std::string_view, std::string_view) override {}
  // A key missing from the map gives back the caller's default, so an empty map behaves like a
  // service without remote values.
  std::string GetRemoteConfigForKey(std::string_view key, std::string_view defaultValue) override {
    auto it = values.find(std::string(key));
    return it == values.end() ? std::string(defaultValue) : it->second;
  }
  // Changing the map tells nobody; a test sets the values first and then calls this to make the
  // listeners read them.
  void Update() { NotifyRemoteConfigsUpdated(); }

  bool ready = true;
  std::map<std::string, std::string> values;
};

// Counts finished passes and records which slots were refreshed and which texts were set, in a run
// where the fake service replaces the usual one. A test fills in the service's values, calls Start
// and then sends notifications through Update.
struct ABTesterTest : TestSupport::AdsRun {
  ABTesterTest() {
    completedListener = ABTester::OnABTestCompleted.Add([this] { ++completed; });
  }
  ~ABTesterTest() override {
    // The completion event is static and the listener captures this fixture, so it is removed
    // before the fixture goes. The service pointer is cleared for the same reason, as the fake is
    // a member.
    ABTester::OnABTestCompleted.Remove(completedListener);
    Platform::Services::Set<Platform::GameAnalytics>(nullptr);
  }
  // A run with an ads manager and a tester listening to the fake service.
  void Start() {
    Launch();
    // The fake is put in place after Launch and before the tester is created, so it is the service
    // the tester finds on its first frames.
    Platform::Services::Set<Platform::GameAnalytics>(&service);
    SceneHooks& hooks = SceneHooks::Current();
    hooks.updateValues = [this](int slot) { refreshed.push_back(slot); };
    hooks.setAbTestText = [this](int slot, const std::string& text) { texts[slot] = text; };
    Platform::GameObject::Create("ABTester")->AddComponent<ABTester>();
    Run(0.1);
  }

  FakeGameAnalytics service;
  int completed = 0;
  int completedListener = 0;
  std::vector<int> refreshed;
  std::map<int, std::string> texts;
};

TEST_F(ABTesterTest, AFreshInstallWithoutRemoteValuesStoresEveryDefault) {
  ads.interstitialGap = 45;
  Start();
  // A value unlike the expected 20, so the check below shows that the pass restarted the timer.
  manager->adGapTimer = 3;
  service.Update();
  EXPECT_EQ(Prefs::AB_InterstitialAdGap(), 25);
  EXPECT_EQ(manager->AdsGapTime(), 20);
  EXPECT_FLOAT_EQ(manager->adGapTimer, 20);
  EXPECT_EQ(Prefs::ABTest_Ads_Introduction(), 1);
  EXPECT_FALSE(Prefs::ABTest_AudioAds());
  EXPECT_FALSE(Prefs::ABTest_Short_Levels());
  EXPECT_EQ(Prefs::ABTest_Faster_Unlock_Progression(), 0);
  EXPECT_FALSE(Prefs::ABTest_ShowNoInternetPanel());
  EXPECT_EQ(Prefs::AB_InterstitialAdAfterLevelCount(), 1);
  EXPECT_FALSE(Prefs::ABTest_ShowConversionIndicator());
  EXPECT_FALSE(Prefs::ABTest_AI_Difficulty());
  EXPECT_FALSE(Prefs::ABTest_LevelFail_Forgiving());
  EXPECT_FALSE(Prefs::ABTest_Start_With_Flash());
  // A default counts as a taken value too: the experiment is marked as conducted, and a later
  // notification will not replace it.
  for (std::string_view key : {"ABTest_Ads_Interval_conducted", "ABTest_AudioAds_conducted",
                               "ABTest_Start_With_Flash_conducted"}) {
    EXPECT_EQ(store.GetInt(key, 0), 1) << key;
  }
  EXPECT_EQ(completed, 1);
  // The order matters: slot 1 is refreshed last, after 2 to 5.
  EXPECT_EQ(refreshed, (std::vector<int>{2, 3, 4, 5, 1}));
  EXPECT_EQ(texts[0], ABTester::UpdateConfirmation);
  EXPECT_TRUE(log.Contains(ABTester::UpdateConfirmation));
}

TEST_F(ABTesterTest, TextsAreComparedExactly) {
  struct Case {
    const char* aiDifficulty;
    bool hard;
  };
  for (Case c : {Case{"HARD", true}, Case{"Hard", true}, Case{"hard", true}, Case{"Hard ", false},
                 Case{"hArd", false}, Case{"", false}, Case{"HARD\n", false}}) {
    // Without this the marks of the previous case would remain, and the pass would keep the
    // earlier difficulty instead of reading the new text.
    store.DeleteAll();
    // Only the difficulty varies. "Enabled" is an accepted spelling for audio ads, while "CHECK"
    // is not one for the connection panel.
    service.values = {{"aiDifficulty", c.aiDifficulty}, {"audioMob", "Enabled"}, {"internetCheck", "CHECK"}};
    Start();
    service.Update();
    EXPECT_EQ(Prefs::ABTest_AI_Difficulty(), c.hard) << '"' << c.aiDifficulty << '"';
    EXPECT_TRUE(Prefs::ABTest_AudioAds());
    EXPECT_FALSE(Prefs::ABTest_ShowNoInternetPanel()) << "only \"check\" and \"Check\"";
  }
}

TEST_F(ABTesterTest, ASecondNotificationChangesNothingButAnnouncesAgain) {
  service.values = {{"adsIntroduction", "3"}};
  Start();
  service.Update();
  // Both changes come too late. The introduction was stored as 3, and the difficulty, absent the
  // first time, was stored with its default and marked; only the completion count goes up.
  service.values = {{"adsIntroduction", "7"}, {"aiDifficulty", "HARD"}};
  service.Update();
  EXPECT_EQ(Prefs::ABTest_Ads_Introduction(), 3);
  EXPECT_FALSE(Prefs::ABTest_AI_Difficulty());
  EXPECT_EQ(completed, 2);
}

TEST_F(ABTesterTest, AnIntegerThatDoesNotConvertStopsThePassThere) {
  // A stored 4 differs from the default of 1, so the checks can tell a value left alone from one
  // reset to the default.
  Prefs::SetAB_InterstitialAdAfterLevelCount(4);
  service.values = {{"popupInterval", "abc"}, {"aiDifficulty", "HARD"}};
  Start();
  service.Update();
  // The mark is written before the text is converted, so the experiment counts as conducted
  // although its value stayed at 4. The pass ends there: later experiments have no mark, slot 2
  // alone was refreshed and completion is not announced.
  EXPECT_EQ(store.GetInt("ABTest_InterAds_AfterLevel_Count_conducted", 0), 1);
  EXPECT_EQ(Prefs::AB_InterstitialAdAfterLevelCount(), 4);
  for (std::string_view key : {"ABTest_ShowConversionIndicator_conducted", "ABTest_AI_Difficulty_conducted",
                               "ABTest_LevelFail_Forgiving_conducted", "ABTest_Start_With_Flash_conducted"}) {
    EXPECT_FALSE(store.HasKey(key)) << key;
  }
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(refreshed, (std::vector<int>{2}));

  // The failed experiment is already marked, so its text is not converted again and cannot stop
  // this pass.
  service.Update();  // the last four are taken now
  EXPECT_TRUE(Prefs::ABTest_AI_Difficulty());
  EXPECT_EQ(Prefs::AB_InterstitialAdAfterLevelCount(), 4);
  EXPECT_EQ(completed, 1);
}

TEST_F(ABTesterTest, TheTesterWaitsForTheServiceToStart) {
  // A notification sent while the service is not ready has no effect and is not kept for later.
  // Once it is ready, the 1.5 s run gives the tester time to notice, and a new notification is
  // needed.
  service.ready = false;
  Start();
  service.Update();
  EXPECT_FALSE(store.HasKey("ABTest_Ads_Interval_conducted"));
  service.ready = true;
  Run(1.5);
  service.Update();
  EXPECT_TRUE(store.HasKey("ABTest_Ads_Interval_conducted"));
}

TEST(RemoteIntegers, OnlyBlanksASignAndDigitsWithinRangeConvert) {
  struct Case {
    const char* text;
    // An empty optional means that the text was refused, which keeps a refusal apart from a valid
    // 0.
    std::optional<int> value;
  };
  // Both ends of the int range convert and 2147483648, one above the top, does not. The lowest
  // value is written as a subtraction because 2147483648 does not fit an int literal. Blanks may
  // surround a number but not split it, and the bytes outside ASCII in the last two cases count as
  // neither digits nor blanks.
  const Case cases[] = {
      {"42", 42},       {" 42\t", 42},   {"+7", 7},          {"-3", -3},           {"007", 7},
      {"2147483647", 2147483647},        {"-2147483648", -2147483647 - 1},         {"2147483648", std::nullopt},
      {"99999999999999999999999", std::nullopt},             {"", std::nullopt},   {"   ", std::nullopt},
      {"abc", std::nullopt},             {"4 2", std::nullopt}, {"1e3", std::nullopt}, {"0x10", std::nullopt},
      {"12.0", std::nullopt},            {"+", std::nullopt},  {"--1", std::nullopt}, {"\xef\xbc\x91", std::nullopt},
      {"1\xc2\xa0", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseRemoteInteger(c.text), c.value) << '"' << c.text << '"';
}

TEST_F(ABTesterTest, ReadoutsShowTheStoredValues) {
  Prefs::SetABTest_AI_Difficulty(true);
  Prefs::SetAB_InterstitialAdAfterLevelCount(3);
  // No Start is needed, since the read-outs come straight from the stored preferences. Flags read
  // True or False, integers as digits, and slot 6 gives an empty text.
  EXPECT_EQ(ABTester::Readout(5), "AI Difficulty status:True");
  EXPECT_EQ(ABTester::Readout(3), "Inter Gap Value:3");
  EXPECT_EQ(ABTester::Readout(1), "LevelFail_Forgiving Status:False");
  EXPECT_EQ(ABTester::Readout(6), "");
}

TEST_F(ABTesterTest, TheMainUisHookReadsAFlagInAnyCaseAndAGap) {
  Start();
  std::vector<std::string> calls;
  SceneHooks::Current().checkNoInternetPanel = [&](bool flag) { calls.push_back(flag ? "panel:true" : "panel:false"); };
  SceneHooks::Current().interstitialAdGap = [&](int seconds) { calls.push_back("gap:" + std::to_string(seconds)); };
  // Registered after Start so that it listens to the fake service. The handle is kept to remove
  // the listener before the local call list goes out of scope.
  int handle = KorvaneMonetization::EventsTracking::RegisterByteBrewABTest();
  struct Case {
    std::map<std::string, std::string> values;
    std::vector<std::string> expected;
  };
  // The panel flag is handled before the gap, and a text that does not convert ends the handling
  // there. So "yes" leaves no calls at all, while "soon" still lets the panel call through.
  // Without values the results are false and 30.
  const Case cases[] = {
      {{}, {"panel:false", "gap:30"}},
      {{{"noInternelPanel", "TRUE"}, {"adGap", " 45 "}}, {"panel:true", "gap:45"}},
      {{{"noInternelPanel", "yes"}}, {}},
      {{{"noInternelPanel", "False"}, {"adGap", "soon"}}, {"panel:false"}},
  };
  for (const Case& c : cases) {
    calls.clear();
    service.values = c.values;
    service.Update();
    EXPECT_EQ(calls, c.expected);
  }
  service.RemoveRemoteConfigsUpdatedListener(handle);
}

}  // namespace

namespace {

// An experiment fixed by name before the pass: the pass then leaves it, and bad input stores
// nothing.
TEST_F(ABTesterTest, AnExperimentFixedByNameIsLeftByTheRemotePass) {
  using KorvaneMonetization::EventsTracking::ConductExperiment;
  std::string error;
  // These two are fixed before the tester exists, with values that the remote ones below
  // contradict: true against "Easy" and 40 against 30.
  ASSERT_TRUE(ConductExperiment("ABTest_AI_Difficulty", "true", error)) << error;
  ASSERT_TRUE(ConductExperiment("AB_InterstitialAdGap", "40", error)) << error;
  struct Bad {
    const char* property;
    const char* value;
  };
  // Four refusals: a flag that is not true or false, a gap that is not a number, a property that
  // cannot be fixed this way even with a valid flag, and an unknown name.
  for (Bad bad : {Bad{"ABTest_AI_Difficulty", "yes"}, Bad{"AB_InterstitialAdGap", "forty"},
                  Bad{"ABTest_ShowHI_Button", "true"}, Bad{"NoSuchThing", "1"}}) {
    // Cleared each time, so the message checked below belongs to this call and not to the one
    // before.
    error.clear();
    EXPECT_FALSE(ConductExperiment(bad.property, bad.value, error)) << bad.property;
    EXPECT_NE(error, "") << bad.property;
  }
  // Nothing has marked this experiment yet, so its later value of true must come from the remote
  // "ON".
  EXPECT_FALSE(store.HasKey("ABTest_ShowConversionIndicator_conducted"));

  service.values = {{"aiDifficulty", "Easy"}, {"adsGap", "30"}, {"conversionIndicator", "ON"}};
  Start();
  service.Update();
  EXPECT_TRUE(Prefs::ABTest_AI_Difficulty());
  EXPECT_EQ(Prefs::AB_InterstitialAdGap(), 40);
  EXPECT_TRUE(Prefs::ABTest_ShowConversionIndicator()) << "the others still follow the remote values";
}

}  // namespace
