// The events tracker run in a headless engine against the offline services; every check of an
// event reads the JSON-lines records the services wrote.
#include <gtest/gtest.h>

#include <climits>

#include "game/data/Prefs.h"
#include "game/monetization/events/EventText.h"
#include "game/monetization/events/EventsTracker.h"
#include "game/monetization/events/EventsTrackingComponents.h"
#include "game/monetization/events/FireManager.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/Prefab.h"
#include "support/AnalyticsRun.h"

namespace {

using namespace KorvaneMonetization::EventsTracking;
using KorvaneMonetization::AdsManagement::AdType;
using KorvaneMonetization::AdsManagement::FirebaseManager;
using Platform::LogLevel;
using TestSupport::Calls;
using TestSupport::JsonLine;
using TestSupport::Names;
using TestSupport::Param;
using TestSupport::ParamAt;
using TestSupport::Params;

// Fixture for the tracker tests, with helpers to pick out a recorded event and to spell expected
// parameters. A parameter includes its type name, so the right number sent with the wrong type
// still fails.
struct EventsTrackerTest : TestSupport::AnalyticsRun {
  // The last event line of `name` in `lines`; fails the test when there is none.
  static JsonLine Last(const std::vector<JsonLine>& lines, std::string_view name) {
    auto found = Calls(lines, "event", name);
    if (found.empty()) {
      // A fatal assertion can't be used in a function that returns a value, so the failure is
      // recorded and an empty object is returned for the caller to carry on with.
      ADD_FAILURE() << "no event " << name;
      return JsonLine::object();
    }
    return found.back();
  }
  // A parameter as the game-analytics service receives it (the map unconverted) and as the
  // app-analytics service does (typed).
  static Param Int(std::string key, int value) { return {std::move(key), "int", value}; }
  static Param Text(std::string key, std::string value) { return {std::move(key), "string", std::move(value)}; }
  static Param Double(std::string key, double value) { return {std::move(key), "double", value}; }
};

// --- launches -----------------------------------------------------------------------------

TEST_F(EventsTrackerTest, FreshInstallSendsInstallDateNetworkAndSessionsAndTheSecondLaunchOnlyTheLastTwo) {
  LaunchReady();
  // The order matters, as the loop compares by position. With no "InstallSource" in the store,
  // Network is reported as "undefined"; the second launch, with "organic" stored, reports that
  // instead.
  const std::vector<std::pair<std::string, std::string>> first = {
      {"InstallDate", "03/07/2026 00:00:00"}, {"Network", "undefined"}, {"Sessions", "1"}};
  for (const auto& lines : {GameLines(), AppLines()}) {
    auto properties = Calls(lines, "userProperty");
    ASSERT_EQ(properties.size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
      EXPECT_EQ(properties[i]["name"], first[i].first);
      EXPECT_EQ(properties[i]["value"], first[i].second);
      EXPECT_EQ(properties[i]["ready"], true);
    }
  }
  // The first launch leaves this flag in the store; the launch after it, on the same store, no
  // longer sends InstallDate.
  EXPECT_EQ(store.GetInt("FirstTime_KV_EventsTrackerRun", 0), 1);
  EXPECT_TRUE(log.Contains("EventsTracker: SettingUserProperty(ByteBrew): Network, undefined"));
  EXPECT_TRUE(log.Contains("EventsTracker: SettingUserProperty(GoogleAnalytics): Sessions, 1"));

  Quit();  // closing the app saves "SessionCount"
  EXPECT_EQ(store.GetInt("SessionCount", 0), 1);
  store.SetString("InstallSource", "organic");
  LaunchReady();
  // A launch begins a new record, so these lines hold the two properties of the second launch and
  // not five from both. Sessions is 2 because the saved count of 1 was read back and raised.
  for (const auto& lines : {GameLines(), AppLines()}) {
    auto properties = Calls(lines, "userProperty");
    ASSERT_EQ(properties.size(), 2u);
    EXPECT_EQ(properties[0]["name"], "Network");
    EXPECT_EQ(properties[0]["value"], "organic");
    EXPECT_EQ(properties[1]["name"], "Sessions");
    EXPECT_EQ(properties[1]["value"], "2");
  }
  auto previous = TestSupport::ReadJsonLines(
      Sim::EventJournal::PathFor(dir.path(), Sim::OfflineGameAnalytics::ServiceName).string() + ".1");
  EXPECT_EQ(Names(previous, "userProperty"), (std::vector<std::string>{"InstallDate", "Network", "Sessions"}))
      << "the first run's record is kept as .1";
}

TEST_F(EventsTrackerTest, StartUpWaitsInRealTimeForConnectivityAndBothServices) {
  connectivity.SetReachable(false);
  // The start-up delays of 2 and 4 seconds lie on either side of the three seconds spent offline:
  // when connectivity returns, one service is up and the other still has to be waited for.
  services.appAnalytics = {true, 2.0};
  services.gameAnalytics = {true, 4.0};
  Launch();
  Run(3);
  EXPECT_EQ(log.Count("EventsTracker: Log: No Internet Re-Running Initialization"), 3u) << "one line per second";
  connectivity.SetReachable(true);
  engine->time().timeScale = 0;  // the waits are real time: frozen game time does not hold them up
  // The 10 is a limit that turns a start-up that never finishes into a failure instead of an
  // endless run.
  ASSERT_TRUE(driver->RunUntil([&] { return log.Contains("EventsTracker: Log: Events SDKs Initialized"); }, 10));
  EXPECT_GE(log.Count("EventsTracker: Log: ByteBrew not Initialized, waiting for Initialization"), 1u);
  EXPECT_FALSE(log.Contains("EventsTracker: Log: Firebase not Initialized, waiting for Initialization"))
      << "the app-analytics service was ready by the time connectivity came back";
  EXPECT_EQ(Names(GameLines(), "userProperty"), (std::vector<std::string>{"InstallDate", "Network", "Sessions"}));
}

TEST_F(EventsTrackerTest, ACopyFromALaterLoadRemovesItselfWithoutStartingOrSaving) {
  LaunchReady();
  // The second tracker is added while the first is running, as happens when a scene containing one
  // is loaded again.
  auto* copy = Platform::GameObject::Create("EventsTracker (copy)")->AddComponent<EventsTracker>();
  // The raw pointer dangles once the copy is destroyed; the Ref can still be tested then and reads
  // as false.
  Platform::Ref<EventsTracker> copyRef(copy);
  // Two seconds leave room for the removal and would also bring to light a second start-up, which
  // the record checks below would catch.
  Run(2);
  EXPECT_FALSE(copyRef) << "the copy is destroyed";
  EXPECT_EQ(EventsTracker::Instance, tracker);
  EXPECT_EQ(Calls(GameLines(), "initialize").size(), 1u);
  EXPECT_EQ(Names(GameLines(), "userProperty").size(), 3u) << "user properties are sent once";
  // The counters are saved on pause or quit and neither has happened yet, so a "SessionCount" key
  // here could have come only from the copy's removal.
  EXPECT_FALSE(store.HasKey("SessionCount")) << "the copy's empty counters were not saved over the real ones";
}

TEST_F(EventsTrackerTest, AnAuthoredTrackerReadsItsFieldsAndDetachesFromItsParentToSurviveLoads) {
  // The component types are registered first so that the names in the JSON below refer to known
  // types when the prefab is checked and instantiated.
  RegisterEventsTrackingComponents(Platform::ComponentRegistry::Instance());
  // The engine is made by hand because the tracker has to come from the prefab, with its fields
  // read from JSON.
  engine = std::make_unique<Platform::Engine>();
  Platform::Prefab prefab("Services", Platform::Json::parse(R"({
      "name": "Services",
      "children": [{"name": "Analytics", "components": [
          {"type": "EventsTracker", "sdkType": 1, "showLogsOnDevice": true, "userCashPref": "Gold"},
          {"type": "FireManager"}]}]})"));
  ASSERT_TRUE(prefab.Validate().empty());
  prefab.Instantiate();
  ASSERT_NE(EventsTracker::Instance, nullptr);
  EventsTracker& authored = *EventsTracker::Instance;
  // sdkType 1 selects the game-analytics service alone, hence true for the first query and false
  // for the second.
  EXPECT_TRUE(authored.LogOnByteBrew());
  EXPECT_FALSE(authored.LogOnGoogleAnalytics());
  EXPECT_TRUE(authored.showLogsOnDevice);
  EXPECT_EQ(authored.userCashPref, "Gold");
  // The tracker was authored as a child of "Services"; it has to leave that parent, or it would be
  // destroyed along with it on a scene load.
  EXPECT_EQ(authored.gameObject().parentObject(), nullptr) << "moved to the scene root";
  EXPECT_TRUE(engine->IsKeptAcrossLoads(authored.gameObject()));
  EXPECT_NE(KorvaneMonetization::EventsTracking::FireManager::inst, nullptr);
}

// --- delivery -----------------------------------------------------------------------------

TEST_F(EventsTrackerTest, EachSelectedServiceGetsTheEventOnlyWhenReady) {
  // sdkType works as a set of bits: 1 is game analytics, 2 is app analytics, 3 is both and 0 is
  // neither. The two ready flags are independent of it, so a row can select a service that has not
  // started.
  struct Case {
    const char* what;
    int sdkType;
    bool gameReady;
    bool appReady;
    bool gameGetsIt;
    bool appGetsIt;
    std::vector<const char*> errorLines;
  };
  const Case cases[] = {
      {"no service", 0, true, true, false, false, {}},
      {"both ready", 3, true, true, true, true, {}},
      {"game analytics not started", 3, false, true, false, true, {"LogEvent: Byte Brew Not Initialized"}},
      {"app analytics not started", 3, true, false, true, false, {"LogEvent: Firebase Not Initialized"}},
      {"only game analytics, not started", 1, false, true, false, false, {"LogEvent: Byte Brew Not Initialized"}},
      // With only the app-analytics service selected and its start-up not done, every event
      // writes the error line and nothing is sent anywhere.
      {"only app analytics, not started", 2, true, false, false, false, {"LogEvent: Firebase Not Initialized"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Readiness and service selection are set before Launch, so each row gets a start-up under its
    // own conditions.
    services.gameAnalytics.ready = c.gameReady;
    services.appAnalytics.ready = c.appReady;
    ads.eventsSdkType = static_cast<SDKType>(c.sdkType);
    Launch();
    Run(1);
    // Start-up lines are dropped here, so that the counts and the empty-log check below concern
    // just the two events.
    log.Clear();
    tracker->TrackEvent("tutorialStarted");
    // One event goes without parameters and one with them. The double 2.0 shows as "2" in the log
    // text, yet the app-analytics record must still carry it as a double.
    tracker->TrackEvent("LowMemoryDetected", {{"ram", 2.0}, {"level", 4}});

    const std::vector<std::string> both = {"tutorialStarted", "LowMemoryDetected"};
    EXPECT_EQ(Names(GameEvents(), "event"), c.gameGetsIt ? both : std::vector<std::string>());
    EXPECT_EQ(Names(AppEvents(), "event"), c.appGetsIt ? both : std::vector<std::string>());
    // Two error lines are expected because two events were sent: a service that has not started is
    // reported for each event, without holding back the other one.
    for (const char* error : c.errorLines)
      EXPECT_EQ(log.Count(std::string("Event Tracker: Error: ") + error), 2u) << error;
    if (c.sdkType == 0) {
      EXPECT_TRUE(log.lines().empty()) << "with no service nothing is logged either";
    }
    if (c.gameGetsIt) {
      EXPECT_TRUE(log.Contains("EventsTracker: EventLogged(ByteBrew):tutorialStarted"));
      EXPECT_TRUE(log.Contains("EventsTracker: EventLogged(ByteBrew):LowMemoryDetected with properties: {ram : 2, level : 4}"));
      EXPECT_FALSE(Last(GameEvents(), "tutorialStarted").contains("params")) << "an event without a map has none";
    }
    if (c.appGetsIt) {
      EXPECT_TRUE(log.Contains("EventsTracker: EventLogged(GoogleAnalytics):tutorialStarted"));
      EXPECT_EQ(Params(Last(AppEvents(), "LowMemoryDetected")),
                (std::vector<Param>{Double("ram", 2.0), Int("level", 4)}));
    }
  }
}

// --- level progress -----------------------------------------------------------------------

TEST_F(EventsTrackerTest, LevelStatusesSendTheirProgressionReportAndStatusEvent) {
  struct Case {
    LevelProgStatusType status;
    const char* event;
    const char* progression;  // null: no progression report
    const char* endReason;
  };
  // For Win the event is "levelWin", the progression word is "Completed" and the end reason is
  // "Win". Quit is the one status without a progression word, so it yields a single record per
  // service.
  const Case cases[] = {
      {LevelProgStatusType::Start, "levelStart", "Started", "Start"},
      {LevelProgStatusType::Win, "levelWin", "Completed", "Win"},
      {LevelProgStatusType::Failed, "levelFailed", "Failed", "Failed"},
      {LevelProgStatusType::Quit, "levelQuit", nullptr, "Quit"},
      {LevelProgStatusType::Retry, "levelRetry", "Retry", "Retry"},
  };
  // The level and cash in the reports come from these preferences, while the stage, 4, comes from
  // the call. Three different numbers make a mix-up between the fields show.
  AddOns::Prefs::SetUserLev(3);
  AddOns::Prefs::SetUserCash(250);
  LaunchReady();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    // All rows share one launch and the records keep growing, so the sizes taken here mark where
    // this row's lines begin.
    std::size_t gameBefore = GameLines().size();
    std::size_t appBefore = AppLines().size();
    log.Clear();
    tracker->TrackLevelProgressionStatus(c.status, 4, "none", "0", "city");
    auto game = GameLines();
    auto app = AppLines();
    // Cutting off the earlier lines leaves just what this call wrote, which lets the checks below
    // demand an exact number of records in an exact order.
    game.erase(game.begin(), game.begin() + static_cast<long>(gameBefore));
    app.erase(app.begin(), app.begin() + static_cast<long>(appBefore));
    EXPECT_TRUE(log.Contains("UserLevel (v): 3"));

    if (c.progression) {
      // The progression report comes first, then the status event. The game-analytics service has
      // a call of its own for progression; the app-analytics service gets an ordinary event with
      // four text parameters, the numbers 4 and 3 included.
      ASSERT_EQ(game.size(), 2u);
      EXPECT_EQ(game[0]["call"], "progression");
      EXPECT_EQ(game[0]["name"], c.progression);
      EXPECT_EQ(game[0]["environment"], "city");
      EXPECT_EQ(game[0]["stage"], "4");
      EXPECT_EQ(game[0]["level"], "3");
      ASSERT_EQ(app.size(), 2u);
      EXPECT_EQ(app[0]["name"], "levelProgression");
      EXPECT_EQ(Params(app[0]), (std::vector<Param>{Text("ProgType", c.progression), Text("Environment", "city"),
                                                    Text("Stage", "4"), Text("LevelNumber", "3")}));
      EXPECT_TRUE(log.Contains(std::string("EventsTracker: EventLogged(ByteBrew):levelProgression with properties: "
                                           "{ProgType : ") + c.progression + ", Environment : city, Stage : 4, LevelNumber : 3}"));
    } else {
      ASSERT_EQ(game.size(), 1u) << "a quit sends no progression report";
      ASSERT_EQ(app.size(), 1u);
    }
    for (const JsonLine& status : {game.back(), app.back()}) {
      EXPECT_EQ(status["name"], c.event);
      auto params = Params(status);
      // The count is checked first because the loop below indexes the parameters without a bounds
      // check.
      ASSERT_EQ(params.size(), 11u);
      const std::vector<std::string> keys = {"level",         "stageID",      "currencyBalanceCash", "playtimeTotal",
                                             "playTimeSession", "sessionCount", "levelType",
                                             "totalLevelsTypePlayed", "itemUsed", "itemUsedCOST", "endReason"};
      // Positions 3 and 4, the total and session play time, are checked by key alone, since their
      // values depend on how long the run has lasted.
      for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(params[i].key, keys[i]);
      EXPECT_EQ(ParamAt(params, 0), Int("level", 3));
      EXPECT_EQ(ParamAt(params, 1), Int("stageID", 4));
      EXPECT_EQ(ParamAt(params, 2), Int("currencyBalanceCash", 250));
      EXPECT_EQ(ParamAt(params, 5), Int("sessionCount", 1));
      EXPECT_EQ(ParamAt(params, 6), Text("levelType", "city"));
      EXPECT_EQ(ParamAt(params, 7), Int("totalLevelsTypePlayed", 3));
      EXPECT_EQ(ParamAt(params, 8), Text("itemUsed", "none"));
      EXPECT_EQ(ParamAt(params, 9), Text("itemUsedCOST", "0"));
      EXPECT_EQ(ParamAt(params, 10), Text("endReason", c.endReason));
    }
  }

  std::size_t before = GameLines().size() + AppLines().size();
  // The value 7 matches no declared status. Records are only added to during a run, so an
  // unchanged sum means neither service received anything.
  tracker->TrackLevelProgressionStatus(static_cast<LevelProgStatusType>(7), 4, "none", "0", "city");
  EXPECT_EQ(GameLines().size() + AppLines().size(), before) << "an unknown status sends nothing";
}

// --- currency -----------------------------------------------------------------------------

TEST_F(EventsTrackerTest, SpendingAndEarningReportEveryFieldAndCountTransactionsAcrossLaunches) {
  // The stored total is the base that this launch counts on from: 100 plus one tick gives the
  // Playtime of 101 expected below.
  store.SetInt("TotalPlayTime", 100);
  AddOns::Prefs::SetUserLev(5);
  LaunchReady();
  // 500 cash spent on a hero upgrade, leaving 700.
  tracker->TrackSpendingTransaction(GameItemPurchaseSources::Cash, 500, 700, PurchasableGameItemType::SuperHeroUpgrade, 6);
  // One tick of play time so far: the first frame's.
  const std::vector<Param> sink = {
      Int("currencySpentID", 1),   Int("currencySpentAmount", 500),      Text("currencyName", "cash"),
      Text("offerID", "superHeroUpgrade"), Text("currencySource", "none"), Int("CurrencyBalanceCash", 700),
      Int("level", 5),             Int("stageID", 6),                    Int("Playtime", 101),
      Int("transactionCount", 1),  Text("transactionStatus", "Sink"),
  };
  EXPECT_EQ(Params(Last(GameEvents(), "transactionSink")), sink);
  EXPECT_EQ(Params(Last(AppEvents(), "transactionSink")), sink);

  tracker->TrackEarningTransaction(GameItemPurchaseSources::RewardedAd, 100, 800, GameEarningSource::CashMultiplier, 6);
  // Earnings use the same eleven positions with the roles swapped: the id is 0, the offer is
  // "undefined" and the currency source is filled. The transaction count is 2 because spending and
  // earning share one counter.
  const std::vector<Param> source = {
      Int("currencySpentID", 0),   Int("currencySpentAmount", 100),       Text("currencyName", "rewardedAd"),
      Text("offerID", "undefined"), Text("currencySource", "cashMultiplier"), Int("CurrencyBalanceRewardedAd", 800),
      Int("level", 5),             Int("stageID", 6),                     Int("Playtime", 101),
      Int("transactionCount", 2),  Text("transactionStatus", "Source"),
  };
  EXPECT_EQ(Params(Last(AppEvents(), "transactionSource")), source);

  // Quitting stores the count of 2, from which the next launch carries on; its first transaction
  // is therefore number 3.
  Quit();
  EXPECT_EQ(store.GetInt("UserTransactionCountSoFar", 0), 2);
  LaunchReady();
  tracker->TrackEarningTransaction(GameItemPurchaseSources::Default, 1, 801, GameEarningSource::FreeCash, 6);
  auto params = Params(Last(GameEvents(), "transactionSource"));
  EXPECT_EQ(ParamAt(params, 5), Int("CurrencyBalanceDefault", 801));
  EXPECT_EQ(ParamAt(params, 9), Int("transactionCount", 3));
}

// --- ads and offers -----------------------------------------------------------------------

TEST_F(EventsTrackerTest, FirstCompletedInterstitialSendsAdShownThenTheImpressionAndAnAudioAdWithoutUnitOnlyTheImpression) {
  AddOns::Prefs::SetUserLev(2);
  AddOns::Prefs::SetUserCash(40);
  LaunchReady();
  // One completed interstitial gives two events, in this order. The first writes the type as
  // "Interstitial", the second as "interstitial", so the two are not interchangeable when events
  // are matched on that text.
  tracker->TrackAdImpressionStatus(AdsImpressionStatusType::Complete, AdType::Interstitial, AdCallLocation::LevelEnd,
                                   0.0123, "Simple_Admob", "unit-7");
  for (const auto& events : {GameEvents(), AppEvents()}) {
    ASSERT_EQ(Names(events, "event"), (std::vector<std::string>{"adShown", "adImpressionComplete"}));
    EXPECT_EQ(Params(events[0]), (std::vector<Param>{Text("type", "Interstitial"), Text("location", "levelEnd"),
                                                     Text("adUnitId", "unit-7"), Text("network", "Simple_Admob")}));
    // Both counters are raised before the event is built, so the first completed ad already
    // reports 1 and 1.
    EXPECT_EQ(Params(events[1]),
              (std::vector<Param>{Int("level", 2), Int("currencyBalanceCash", 40), Int("playtime", 1),
                                  Double("revenue", 0.0123), Text("network", "Simple_Admob"),
                                  Text("location", "levelEnd"), Int("adCount", 1), Int("adTypeCount", 1),
                                  Text("type", "interstitial"), Text("status", "complete")}));
  }

  // An empty unit id holds back "adShown" and logs an error, but the impression itself still goes
  // out. The counters are not raised either: the total stays at 1 from the interstitial and the
  // audio count is 0.
  tracker->TrackAdImpressionStatus(AdsImpressionStatusType::Complete, AdType::Audio, AdCallLocation::None, 0, "audio", "");
  EXPECT_TRUE(log.Contains("Event Tracker: Error: Can't Log Ad Shown event as Ad unit is null "));
  auto events = GameEvents();
  ASSERT_EQ(Names(events, "event"),
            (std::vector<std::string>{"adShown", "adImpressionComplete", "adImpressionComplete"}));
  auto audio = Params(events.back());
  EXPECT_EQ(ParamAt(audio, 6), Int("adCount", 1)) << "the counters stay as they were";
  EXPECT_EQ(ParamAt(audio, 7), Int("adTypeCount", 0));
  EXPECT_EQ(ParamAt(audio, 8), Text("type", "audio"));

  // A Show reads the counters without raising them, so both still give the 1 left by the completed
  // interstitial.
  tracker->TrackAdImpressionStatus(AdsImpressionStatusType::Show, AdType::Interstitial, AdCallLocation::Auto, 0, "x", "u");
  auto show = Last(GameEvents(), "adImpressionShow");
  EXPECT_EQ(ParamAt(Params(show), 6), Int("adCount", 1)) << "only a completed impression counts";
  EXPECT_EQ(ParamAt(Params(show), 7), Int("adTypeCount", 1));
  // An ad type outside the declared ones must not stop the event; its number is sent as the text
  // "40".
  tracker->TrackAdImpressionStatus(AdsImpressionStatusType::Click, static_cast<AdType>(40), AdCallLocation::Auto, 0, "x", "u");
  EXPECT_EQ(ParamAt(Params(Last(GameEvents(), "adImpressionClick")), 8), Text("type", "40")) << "an unknown format has no slot";
}

TEST_F(EventsTrackerTest, OffersCountShownPerTypeAndInTotal) {
  LaunchReady();
  tracker->TrackOfferInteractionStatus(InteractionStatusType::Shown, PurchasableGameItemType::SkinPurchase, 3);
  tracker->TrackOfferInteractionStatus(InteractionStatusType::Shown, PurchasableGameItemType::FreeCash, 3);
  tracker->TrackOfferInteractionStatus(InteractionStatusType::Clicked, PurchasableGameItemType::SkinPurchase, 3);
  // Two offers of different types were shown, so the total is 2 and the count for skins is 1. The
  // click reports these figures and adds to neither. With no level or cash stored, the event
  // carries level 1 and cash 0.
  auto clicked = Params(Last(AppEvents(), "offerInteractionClicked"));
  EXPECT_EQ(clicked, (std::vector<Param>{Int("level", 1), Int("stageID", 3), Int("currencyBalanceCash", 0),
                                         Int("playtime", 1), Text("interactionSTATUS", "clicked"),
                                         Int("interactionCount", 1), Int("offerCount", 2),
                                         Text("offerID", "skinPurchase")}));
  EXPECT_EQ(Calls(GameEvents(), "event", "offerInteractionShown").size(), 2u);
}

// --- settings, items, onboarding ---------------------------------------------------------

TEST_F(EventsTrackerTest, SettingsChangesWithinTwoSecondsOfASceneLoadSendNothing) {
  // Music and haptics are set to opposite values so that a swap would show. Sounds is left unset
  // to cover its default, which is reported as "on".
  AddOns::Prefs::SetMusicToggle(false);
  AddOns::Prefs::SetHapticsToggle(true);
  LaunchReady();  // about half a second in
  // The scene has an empty builder; it exists just so that LoadScene(0) further down has something
  // to load.
  engine->RegisterScene(0, "game", [](Platform::Engine&) {});
  tracker->TrackSettingChanges(1);
  EXPECT_TRUE(Calls(GameEvents(), "event", "settingsChanged").empty());

  // About 0.5 seconds have passed already, so 1.6 more bring the total to roughly 2.1, just beyond
  // the two-second limit.
  Run(1.6);
  tracker->TrackSettingChanges(1);
  auto params = Params(Last(GameEvents(), "settingsChanged"));
  // Play time depends on the ticks so far, so its position is checked by key and the entry is then
  // removed before the exact comparison. The size check comes first to keep the index and the
  // erase within range.
  ASSERT_EQ(params.size(), 7u);
  EXPECT_EQ(ParamAt(params, 2).key, "playtime");
  params.erase(params.begin() + 2);
  EXPECT_EQ(params, (std::vector<Param>{Int("level", 1), Int("currencyBalanceCash", 0), Int("stageID", 1),
                                        Text("music", "off"), Text("sounds", "on"), Text("haptics", "on")}));

  engine->LoadScene(0);  // the tracker survives the load; the two seconds start again
  ASSERT_EQ(EventsTracker::Instance, tracker);
  Run(1);
  tracker->TrackSettingChanges(1);
  // The one event is the earlier one: the call a second after the load added nothing, although the
  // tracker itself has been running for longer than two seconds.
  EXPECT_EQ(Calls(GameEvents(), "event", "settingsChanged").size(), 1u);
}

TEST_F(EventsTrackerTest, AnItemPaidForByARewardedAdIsReportedFree) {
  struct Case {
    GameItemPurchaseSources source;
    int cost;
    int reported;
    bool errorLine;
  };
  // A rewarded ad with a cost of 300 is reported as 0 and logs an error; with a cost of 0 there is
  // nothing to correct and no line. Other sources report the cost unchanged.
  const Case cases[] = {
      {GameItemPurchaseSources::RewardedAd, 300, 0, true},
      {GameItemPurchaseSources::RewardedAd, 0, 0, false},
      {GameItemPurchaseSources::Cash, 300, 300, false},
      {GameItemPurchaseSources::Default, 0, 0, false},
  };
  LaunchReady();
  for (const Case& c : cases) {
    SCOPED_TRACE(EnumText(c.source) + " " + std::to_string(c.cost));
    log.Clear();
    tracker->TrackGameItemPurchased(4, PurchasableGameItemType::SkinPurchase, "Spiderman_2", 2, c.cost, c.source);
    tracker->TrackItemUnlocking(4, PurchasableGameItemCategory::SuperHeroSkin, PurchasableGameItemType::SkinPurchase, 1,
                                c.cost, c.source);
    // The purchase and the unlock each apply the rule, so a row with a wrong cost logs the line
    // twice.
    EXPECT_EQ(log.Count("Event Tracker: Error: no need to spend coins if user watching rewarded ad"),
              c.errorLine ? 2u : 0u);
    // The cash balance stays 0 even in the row that costs 300 cash: the tracker reports the stored
    // balance and does not subtract the cost.
    EXPECT_EQ(Params(Last(AppEvents(), "itemPurchased")),
              (std::vector<Param>{Int("level", 1), Int("stageID", 4), Int("currencyBalanceCash", 0), Int("playtime", 1),
                                  Text("itemType", "skinPurchase"), Text("itemID", "Spiderman_2"), Int("itemLevel", 2),
                                  Text("itemSystem", SmallForm(c.source)), Int("itemCost", c.reported)}));
    // For an unlock the category fills "upgradeType" and the item type fills "upgradeID", both in
    // small form.
    EXPECT_EQ(Params(Last(AppEvents(), "itemUnlocked")),
              (std::vector<Param>{Int("level", 1), Int("stageID", 4), Int("currencyBalanceCash", 0), Int("playtime", 1),
                                  Text("upgradeType", "superHeroSkin"), Text("upgradeID", "skinPurchase"),
                                  Int("upgradeLevel", 1), Text("upgradeSystem", SmallForm(c.source)),
                                  Int("upgradeCost", c.reported)}));
  }
}

TEST_F(EventsTrackerTest, TutorialStepsReportTheLevelRunsLevelAndStageNotTheArguments) {
  LaunchReady();
  // The arguments are 9 and 9 so that they would stand out if they were used; the event must carry
  // 1 and 1 instead. The step goes out twice, as a number and as its name.
  tracker->TrackTutorialStepStatus(TutorialStepType::completion50, 9, 9);
  EXPECT_EQ(Params(Last(GameEvents(), "tutorialInProgress")),
            (std::vector<Param>{Int("level", 1), Int("currencyBalanceCash", 0), Int("playtime", 1), Int("stageID", 1),
                                Int("stepID", 3), Text("stepName", "completion50")}));
  // The first function supplies the level and the second the stage. The member is static and is
  // consulted on the next call, so the running tracker needs no restart to report 2 and 3.
  EventsTracker::playedLevel = {[] { return 2; }, [] { return 3; }};
  tracker->TrackTutorialStepStatus(TutorialStepType::levelCompletePanelClosed, 9, 9);
  auto params = Params(Last(GameEvents(), "tutorialInProgress"));
  EXPECT_EQ(ParamAt(params, 0), Int("level", 2));
  EXPECT_EQ(ParamAt(params, 3), Int("stageID", 3));
  EXPECT_EQ(ParamAt(params, 4), Int("stepID", 12));
  EXPECT_EQ(ParamAt(params, 5), Text("stepName", "levelCompletePanelClosed"));
}

// --- log lines ----------------------------------------------------------------------------

TEST_F(EventsTrackerTest, LogSwitchesChooseWhereTheTrackersLinesGo) {
  struct Case {
    bool editor, device, toast;
  };
  const std::string plain = "EventsTracker: Log: No Internet Re-Running Initialization";
  const std::string error = "Event Tracker: Error: no need to spend coins if user watching rewarded ad";
  // Each row turns on a single switch, so a line that turns up in the wrong place can be traced to
  // that switch.
  for (const Case& c : {Case{true, false, false}, Case{false, true, false}, Case{false, false, true}}) {
    SCOPED_TRACE(std::to_string(c.editor) + std::to_string(c.device) + std::to_string(c.toast));
    // Being offline makes the start-up write its waiting line at once, which gives an ordinary log
    // line to follow without sending an event.
    connectivity.SetReachable(false);
    ads.showLogsOnEditor = c.editor;
    ads.showLogsOnDevice = c.device;
    ads.showLogsOnAndroidToast = c.toast;
    Launch();
    log.Clear();
    std::vector<std::string> toasts;
    // The observer holds a reference to the local list, so it is removed again before the list
    // goes out of scope at the end of the row.
    toast.SetObserver([&](std::string_view text, bool) { toasts.emplace_back(text); });
    Run(0.1);
    tracker->TrackGameItemPurchased(1, PurchasableGameItemType::SkinPurchase, "x", 0, 5, GameItemPurchaseSources::RewardedAd);
    toast.SetObserver(nullptr);

    // This compares level and whole text. A search for part of a line would not do, because the
    // plain text is also contained in the coloured editor line.
    auto logged = [&](LogLevel level, const std::string& text) {
      for (const auto& line : log.lines())
        if (line.level == level && line.text == text) return true;
      return false;
    };
    EXPECT_EQ(logged(LogLevel::Info, "<color=#00FFF8>" + plain + "</color>"), c.editor);
    EXPECT_EQ(logged(LogLevel::Info, plain), c.device);
    EXPECT_EQ(logged(LogLevel::Error, error), c.device) << "error lines go to the device's error log only";
    // Event lines go where device lines go, toasts included.
    const std::string event = "EventsTracker: EventLogged(ByteBrew):itemPurchased with properties: {level : 1";
    EXPECT_EQ(log.Contains(event), c.device);
    if (c.toast) {
      // The order follows the run: the waiting line, then the error about the cost, then one event
      // line for each service.
      ASSERT_EQ(toasts.size(), 4u);
      EXPECT_EQ(toasts[0], plain);
      EXPECT_EQ(toasts[1], error);
      // Searching backwards from position 0 tests for a prefix; the rest of the line holds
      // parameters that are not checked here.
      EXPECT_EQ(toasts[2].rfind(event, 0), 0u) << toasts[2];
      EXPECT_EQ(toasts[3].rfind("EventsTracker: EventLogged(GoogleAnalytics):itemPurchased", 0), 0u) << toasts[3];
    } else {
      EXPECT_TRUE(toasts.empty());
    }
  }
}

// --- counters -----------------------------------------------------------------------------

TEST_F(EventsTrackerTest, PlayTimeCountsWholeSecondsOfGameTimeAndIsSavedOnPause) {
  store.SetInt("TotalPlayTime", 50);
  Launch();
  // The first tick comes at once and the next ones slightly more than a second apart, so the tenth
  // falls just after nine seconds and the eleventh after ten. Ten ticks on top of 50 give 60.
  Run(10);
  engine->SetApplicationPaused(true);
  EXPECT_EQ(store.GetInt("TotalPlayTime", 0), 60) << "a tick every second plus a frame, the first one at once";
  EXPECT_EQ(store.GetInt("SessionCount", 0), 1);
  engine->SetApplicationPaused(false);  // resuming is the same session

  engine->time().timeScale = 0;
  Run(5);
  engine->time().timeScale = 1;
  // The second pause saves again, so unchanged values show that neither the frozen five seconds
  // nor the resume was counted.
  engine->SetApplicationPaused(true);
  EXPECT_EQ(store.GetInt("TotalPlayTime", 0), 60) << "frozen game time does not count";
  EXPECT_EQ(store.GetInt("SessionCount", 0), 1);
}

// Counters are 32-bit: at the largest value they stop instead of wrapping round to negatives,
// and a negative count left in the store by an older build reads as 0.
TEST_F(EventsTrackerTest, CountersStopAtTheLargestValueAndStoredNegativesReadAsZero) {
  // One stored number is written to all three counters; the other fields are what each counter
  // should report after the launch has added to it.
  struct Case {
    int stored;
    int sessions;      // "sessionCount" of this launch
    int transactions;  // "transactionCount" after one transaction
    int playTime;      // "playtimeTotal" after the first tick
  };
  // INT_MAX - 1 has room for one more step and then stays at the limit, however many follow. A
  // stored -5 is read as 0, so the first step gives 1 and not -4.
  const Case cases[] = {
      {INT_MAX, INT_MAX, INT_MAX, INT_MAX},
      {INT_MAX - 1, INT_MAX, INT_MAX, INT_MAX},
      {-5, 1, 1, 1},
      {INT_MIN, 1, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // The previous row's saved counters are cleared first, and the new ones are written before the
    // launch that reads them.
    store.DeleteAll();
    for (std::string_view key : {"SessionCount", "TotalPlayTime", "UserTransactionCountSoFar"}) store.SetInt(key, c.stored);
    LaunchReady();
    // For the row that starts one below the limit, these extra ticks are the ones that would wrap
    // the total.
    Run(3);  // more ticks of play time
    tracker->TrackSpendingTransaction(GameItemPurchaseSources::Cash, 1, 1, PurchasableGameItemType::Undefined, 1);
    tracker->TrackLevelProgressionStatus(LevelProgStatusType::Start, 1, "none", "0", "city");
    auto level = Params(Last(AppEvents(), "levelStart"));
    EXPECT_EQ(ParamAt(level, 5), Int("sessionCount", c.sessions));
    EXPECT_EQ(ParamAt(Params(Last(AppEvents(), "transactionSink")), 9), Int("transactionCount", c.transactions));
    // At the limit the exact value is known however many ticks there were. In the other rows the
    // total depends on the ticks, so it is only required to be positive.
    if (c.playTime == INT_MAX) {
      EXPECT_EQ(ParamAt(level, 3), Int("playtimeTotal", INT_MAX));
    } else {
      EXPECT_GT(ParamAt(level, 3).value.get<int>(), 0);
    }
    Quit();
    // The default of -1 makes a missing key fail as well, so this checks both that quitting saved
    // the counter and that the saved value is not negative.
    for (std::string_view key : {"SessionCount", "TotalPlayTime", "UserTransactionCountSoFar"})
      EXPECT_GE(store.GetInt(key, -1), 0) << key;
  }
}

}  // namespace
