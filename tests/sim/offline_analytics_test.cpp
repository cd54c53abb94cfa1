// The offline analytics services: their JSON-lines records, readiness and start-up delays,
// remote values with their one update notification, and their place in the service locator.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <map>

#include "platform/core/Log.h"
#include "sim/EventJournal.h"
#include "sim/OfflineAnalytics.h"
#include "support/JsonLines.h"
#include "support/TempDir.h"

namespace {

using Platform::AppAnalytics;
using Sim::EventJournal;
using Sim::OfflineAnalytics;
using Sim::OfflineAnalyticsSettings;
using TestSupport::Calls;
using TestSupport::JsonLine;
using TestSupport::Param;
using TestSupport::Params;
using TestSupport::ReadJsonLines;

struct OfflineAnalyticsTest : ::testing::Test {
  // Reads the record back from disk, so a test sees what was really written and not what the
  // service holds in memory.
  std::vector<JsonLine> Lines(std::string_view service) const {
    return ReadJsonLines(EventJournal::PathFor(dir.path(), service));
  }
  // Binary mode keeps the bytes exactly as given, which the size and malformed-file cases rely on.
  // The temporary stream closes at the end of its statement, so the file is complete before its
  // path is returned.
  std::filesystem::path WriteFile(const std::string& name, const std::string& text) const {
    std::ofstream(dir / name, std::ios::binary) << text;
    return dir / name;
  }
  TestSupport::TempDir dir;
  Platform::CaptureSink log;
};

TEST_F(OfflineAnalyticsTest, EachRunStartsANewRecordAndKeepsThePreviousOneAsDotOne) {
  const std::filesystem::path file = EventJournal::PathFor(dir.path(), "game-analytics");
  std::filesystem::path previous = file;
  previous += ".1";
  // Run n writes n events named after it, so both the line count and the name tell which run a
  // file belongs to. In run 3 the ".1" file must hold the two "run2" lines, and those of run 1 are
  // gone.
  for (int run = 1; run <= 3; ++run) {
    // Lives for one pass of the loop, so each run has ended before the next one moves its record
    // aside.
    OfflineAnalytics offline(dir.path());
    // The file is there from construction, before any call is recorded.
    EXPECT_TRUE(std::filesystem::exists(file));
    for (int i = 0; i < run; ++i) offline.gameAnalytics().NewCustomEvent("run" + std::to_string(run));
    // Flushed per call: the line is in the file while the service is still running.
    EXPECT_EQ(ReadJsonLines(file).size(), static_cast<std::size_t>(run));
    if (run > 1) {
      auto kept = ReadJsonLines(previous);
      ASSERT_EQ(kept.size(), static_cast<std::size_t>(run - 1));
      EXPECT_EQ(kept[0]["name"], "run" + std::to_string(run - 1));
    }
  }
}

TEST_F(OfflineAnalyticsTest, LinesCarryOrderAndTimeSharedByTheThreeServices) {
  OfflineAnalytics offline(dir.path());
  offline.gameAnalytics().NewCustomEvent("a");
  // The services' clock moves only through Advance() here: "a" is stamped 0, "b" 1.25, and the
  // last two 1.25 + 0.5 = 1.75.
  offline.Advance(1.25);
  offline.appAnalytics().LogEvent("b");
  offline.Advance(0.5);
  offline.attribution().TrackEvent("abc123");
  offline.gameAnalytics().NewCustomEvent("c");

  struct Expected {
    std::string_view service;
    int sequence;
    double time;
    std::string_view name;
  };
  // Line 1 is the attribution service's "initialized": it is ready at once, from creation.
  const Expected expected[] = {{"game-analytics", 2, 0.0, "a"},
                               {"app-analytics", 3, 1.25, "b"},
                               {"attribution", 4, 1.75, "abc123"},
                               {"game-analytics", 5, 1.75, "c"}};
  // Keeping just the "event" calls drops lines such as "initialized", but the numbers come from
  // one count across the three files, so the first event is still number 2.
  std::map<std::string_view, std::vector<JsonLine>> events;
  for (std::string_view service : {"game-analytics", "app-analytics", "attribution"})
    events[service] = Calls(Lines(service), "event");
  // One read position per service, because the expected list interleaves them: "a" and "c" are the
  // first and second events of the same file.
  std::map<std::string_view, std::size_t> next;
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.name);
    // Stops the test if an event is missing, as the next line would otherwise index past the end.
    ASSERT_LT(next[e.service], events[e.service].size());
    const JsonLine& line = events[e.service][next[e.service]++];
    EXPECT_EQ(line["name"], e.name);
    EXPECT_EQ(line["seq"], e.sequence);
    EXPECT_DOUBLE_EQ(line["time"].get<double>(), e.time);
    // Also shows that a parsed line keeps the written key order; sorted by name, "call" would come
    // before "seq".
    EXPECT_EQ(line.begin().key(), "seq") << "every line opens with seq, time and call";
  }
}

TEST_F(OfflineAnalyticsTest, ReadinessFollowsTheSettings) {
  struct Case {
    const char* what;
    // The first value says whether the service ever becomes ready, the second is its start-up
    // delay in seconds.
    Sim::OfflineServiceSettings settings;
    bool readyBefore;  // just before the delay is over
    bool readyAfter;
  };
  const Case cases[] = {
      {"at once", {true, 0.0}, true, true},
      {"after a delay", {true, 2.0}, false, true},
      {"never", {false, 2.0}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OfflineAnalyticsSettings settings;
    settings.gameAnalytics = settings.appAnalytics = settings.attribution = c.settings;
    OfflineAnalytics offline(dir.path(), settings);
    std::vector<AppAnalytics::DependencyStatus> answers;
    offline.gameAnalytics().Initialize();
    offline.appAnalytics().CheckAndFixDependencies([&](AppAnalytics::DependencyStatus s) { answers.push_back(s); });
    // With a delay, Initialize() must not make the service ready on the spot. With no delay the
    // second operand is false, so either answer passes.
    EXPECT_FALSE(offline.gameAnalytics().IsInitialized() && c.settings.startDelay > 0);
    // Stops 0.1 short of the delay: 1.9 for a delay of 2.0. With no delay, max() turns -0.1 into a
    // step of 0, which must still deliver the answer that is due.
    offline.Advance(std::max(c.settings.startDelay - 0.1, 0.0));
    EXPECT_EQ(offline.gameAnalytics().IsInitialized(), c.readyBefore);
    // The attribution service gets no Initialize() call in this test; its delay runs from
    // creation.
    EXPECT_EQ(offline.attribution().IsInitialized(), c.readyBefore);
    EXPECT_EQ(answers.size(), c.readyBefore ? 1u : 0u) << "the check answers once it is due, never inside the call";
    // Completes the delay, 1.9 + 0.1 = 2.0. In the "never" case the dependency check answers at
    // this point too, but with a status other than Available.
    offline.Advance(0.1);
    EXPECT_EQ(offline.gameAnalytics().IsInitialized(), c.readyAfter);
    EXPECT_EQ(offline.attribution().IsInitialized(), c.readyAfter);
    // Asserted, not just expected, because the next line reads the first answer.
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0] == AppAnalytics::DependencyStatus::Available, c.readyAfter);
    // Long after the delay there must still be one answer: the callback runs once per check.
    offline.Advance(100);
    EXPECT_EQ(answers.size(), 1u);

    // Calls are recorded whether or not the service is ready, marked accordingly.
    offline.gameAnalytics().NewCustomEvent("e");
    offline.appAnalytics().LogEvent("e");
    offline.attribution().TrackEvent("e");
    // Each case builds new services and so starts new records, which makes the last event line the
    // one just written.
    for (std::string_view service : {"game-analytics", "app-analytics", "attribution"})
      EXPECT_EQ(Calls(Lines(service), "event").back()["ready"], c.readyAfter) << service;
    // The line is written on becoming ready, so a service that never gets there has none.
    EXPECT_EQ(Calls(Lines("game-analytics"), "initialized").size(), c.readyAfter ? 1u : 0u);
  }
}

TEST_F(OfflineAnalyticsTest, RemoteValuesArriveOnceAfterTheDelayWithOneNotification) {
  OfflineAnalyticsSettings settings;
  // The remote delay counts from readiness, not from Initialize(): ready at 0.5, so the values are
  // due at 0.5 + 1.0 = 1.5.
  settings.gameAnalytics = {true, 0.5};
  settings.remoteConfigDelay = 1.0;
  settings.remoteConfigFile =
      WriteFile("remote.json", R"({"aiDifficulty": "HARD", "adsGap": 30, "audioMob": true, "nested": {"x": 1}})");
  OfflineAnalytics offline(dir.path(), settings);
  // The warning is there before Initialize() is called, so the file is read while the services are
  // being constructed.
  EXPECT_TRUE(log.Contains("remote value \"nested\" is not a text; left out"));
  Platform::GameAnalytics& service = offline.gameAnalytics();
  int notifications = 0;
  service.AddRemoteConfigsUpdatedListener([&] { ++notifications; });

  service.Initialize();
  offline.Advance(0.5);  // ready now
  EXPECT_EQ(service.GetRemoteConfigForKey("aiDifficulty", "Easy"), "Easy") << "nothing has arrived yet";
  // Brings the total to 1.4, still short of 1.5; the 0.1 that follows completes it.
  offline.Advance(0.9);
  EXPECT_EQ(notifications, 0);
  offline.Advance(0.1);
  EXPECT_EQ(notifications, 1);
  EXPECT_EQ(service.GetRemoteConfigForKey("aiDifficulty", "Easy"), "HARD");
  EXPECT_EQ(service.GetRemoteConfigForKey("adsGap", "20"), "30") << "numbers are taken as their text";
  EXPECT_EQ(service.GetRemoteConfigForKey("audioMob", "disabled"), "true");
  EXPECT_EQ(service.GetRemoteConfigForKey("popupInterval", "1"), "1") << "a key without a value gets its default";
  for (int i = 0; i < 100; ++i) offline.Advance(1);
  EXPECT_EQ(notifications, 1);

  auto lines = Lines("game-analytics");
  auto updated = Calls(lines, "remoteConfigsUpdated");
  ASSERT_EQ(updated.size(), 1u);
  // Values are recorded as texts in the file's order, where sorting would put "adsGap" first. The
  // nested object is missing, as announced in the log.
  EXPECT_EQ(updated[0]["values"].dump(), R"({"aiDifficulty":"HARD","adsGap":"30","audioMob":"true"})");
  auto reads = Calls(lines, "remoteConfigRead", "aiDifficulty");
  // Both reads of the key are recorded, the one before the values arrived and the one after; the
  // second keeps the default offered beside the value returned.
  ASSERT_EQ(reads.size(), 2u);
  EXPECT_EQ(reads[1]["default"], "Easy");
  EXPECT_EQ(reads[1]["value"], "HARD");
}

TEST_F(OfflineAnalyticsTest, AnUnusableRemoteValuesFileLeavesEveryDefault) {
  struct Case {
    const char* what;
    std::string text;  // empty: no file at all
  };
  std::string tooMany = "{";
  // The loop includes its upper bound, so it writes kMaxRemoteValues + 1 keys, one more than
  // allowed. The first key goes without a leading comma.
  for (std::size_t i = 0; i <= Sim::kMaxRemoteValues; ++i) tooMany += (i ? ",\"k" : "\"k") + std::to_string(i) + "\": \"1\"";
  tooMany += "}";
  // The trailing-bytes case begins with a complete object, so its default of "20" shows that the
  // whole file is refused and no part of it used. The last case fills the byte limit with digits
  // alone, and the key and punctuation take it over.
  const Case cases[] = {{"missing", ""},
                        {"not JSON", "{\"adsGap\": "},
                        {"not an object", "[\"adsGap\", \"30\"]"},
                        {"a bare text", "\"adsGap\""},
                        {"trailing bytes", "{\"adsGap\": \"30\"} {}"},
                        {"too many keys", tooMany},
                        {"too large", "{\"adsGap\": \"" + std::string(Sim::kMaxRemoteConfigBytes, '3') + "\"}"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The capture is shared by all cases of the test, while the error count below is meant per
    // case.
    log.Clear();
    OfflineAnalyticsSettings settings;
    settings.gameAnalytics = {true, 0};
    // The path for the missing file is never written; the other cases overwrite the same
    // remote.json.
    settings.remoteConfigFile = c.text.empty() ? dir / "nowhere.json" : WriteFile("remote.json", c.text);
    std::string error;
    EXPECT_FALSE(Sim::ReadRemoteValues(settings.remoteConfigFile, error).has_value());
    EXPECT_NE(error.find(settings.remoteConfigFile.string()), std::string::npos) << "the error names the file";
    OfflineAnalytics offline(dir.path(), settings);
    // The direct read above and the construction together leave a single error line.
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 1u);
    int notifications = 0;
    offline.gameAnalytics().AddRemoteConfigsUpdatedListener([&] { ++notifications; });
    offline.gameAnalytics().Initialize();
    offline.Advance(2);
    EXPECT_EQ(notifications, 1) << "the notification still comes, with nothing in it";
    EXPECT_EQ(offline.gameAnalytics().GetRemoteConfigForKey("adsGap", "20"), "20");
  }
}

// A configuration of as many keys as it may hold is read in one pass (an ordered JSON object
// took seconds for 20,000), in the file's order; a key given twice keeps its first place and its
// last value, as a JSON object does.
TEST_F(OfflineAnalyticsTest, ManyRemoteValuesKeepTheFilesOrderAndTheLastOfARepeatedKey) {
  std::string text = "{\"adsGap\": \"10\"";
  // Writes kMaxRemoteValues - 3 keys; "adsGap", "nested" and "last" bring the distinct keys to
  // exactly the limit. The second "adsGap" is one entry more and must not count against it. Adding
  // 2 to i, instead of subtracting from the limit, keeps the unsigned arithmetic from wrapping.
  for (std::size_t i = 1; i + 2 < Sim::kMaxRemoteValues; ++i) text += ",\"k" + std::to_string(i) + "\": " + std::to_string(i);
  // The "adsGap" inside the array lies deeper and must not replace the outer one, so the expected
  // value is "30", not "99".
  text += ", \"adsGap\": \"30\", \"nested\": [1, {\"adsGap\": \"99\"}], \"last\": true}";
  std::string error;
  auto values = Sim::ReadRemoteValues(WriteFile("remote.json", text), error);
  ASSERT_TRUE(values) << error;
  ASSERT_EQ(values->size(), Sim::kMaxRemoteValues - 1) << "every key once, the nested one left out";
  EXPECT_EQ(values->front(), std::make_pair(std::string("adsGap"), std::string("30")));
  // "adsGap" holds index 0 and k1 index 1, so each k key sits at its own number.
  EXPECT_EQ((*values)[500], std::make_pair(std::string("k500"), std::string("500")));
  EXPECT_EQ(values->back(), std::make_pair(std::string("last"), std::string("true")));
  EXPECT_TRUE(log.Contains("remote value \"nested\" is not a text; left out"));

  OfflineAnalyticsSettings settings;
  settings.gameAnalytics = {true, 0};
  // With both delays at 0, the single Advance() below is enough to deliver the values.
  settings.remoteConfigDelay = 0;
  settings.remoteConfigFile = dir / "remote.json";
  {
    OfflineAnalytics offline(dir.path(), settings);
    offline.gameAnalytics().Initialize();
    offline.Advance(1);
    EXPECT_EQ(offline.gameAnalytics().GetRemoteConfigForKey("adsGap", "20"), "30");
  }
  auto updated = Calls(Lines("game-analytics"), "remoteConfigsUpdated");
  ASSERT_EQ(updated.size(), 1u);
  ASSERT_EQ(updated[0]["values"].size(), Sim::kMaxRemoteValues - 1);
  // The order must survive into the record as well, not just into the list returned by the read.
  EXPECT_EQ(updated[0]["values"].begin().key(), "adsGap");
  EXPECT_EQ(updated[0]["values"]["k7"], "7");
}

TEST_F(OfflineAnalyticsTest, ParametersKeepTheirKindsAndAnyTextIsWrittenAsValidJson) {
  OfflineAnalytics offline(dir.path());
  // One entry for each kind of value. 9000000000 does not fit in 32 bits, so a narrowed integer
  // would show.
  const Platform::EventParameters map = {
      {"int", 7},
      {"long", std::int64_t{9000000000}},
      {"float", 0.5f},
      {"double", 0.0042},
      {"nan", std::numeric_limits<double>::quiet_NaN()},
      {"bool", true},
      {"missing", std::monostate{}},
      {"text", std::string("quote \" line\nbreak \x01 bad \xff utf8")},
  };
  offline.gameAnalytics().NewCustomEvent("odd \xc3 name", map);
  const Platform::AppAnalyticsParameter typed[] = {{"n", std::int64_t{3}}, {"d", 1.5}, {"s", std::string("x")}};
  offline.appAnalytics().LogEvent("typed", typed);

  auto game = Calls(Lines("game-analytics"), "event");
  ASSERT_EQ(game.size(), 1u);
  EXPECT_EQ(game[0]["name"], "odd \xEF\xBF\xBD name") << "a broken byte becomes U+FFFD";
  // Each expected entry is name, kind and value. JSON has no NaN, so it is written as the text
  // "NaN" while its kind stays "double". The control byte \x01 survives the round trip, but the
  // invalid \xff comes back as U+FFFD.
  EXPECT_EQ(Params(game[0]), (std::vector<Param>{{"int", "int", 7},
                                                 {"long", "int64", 9000000000},
                                                 {"float", "float", 0.5},
                                                 {"double", "double", 0.0042},
                                                 {"nan", "double", "NaN"},
                                                 {"bool", "bool", true},
                                                 {"missing", "missing", nullptr},
                                                 {"text", "string", "quote \" line\nbreak \x01 bad \xEF\xBF\xBD utf8"}}));
  auto app = Calls(Lines("app-analytics"), "event");
  ASSERT_EQ(app.size(), 1u);
  // The 64-bit integer is labelled "int" here and "int64" in the game service's record, so kind
  // names must be compared per service.
  EXPECT_EQ(Params(app[0]), (std::vector<Param>{{"n", "int", 3}, {"d", "double", 1.5}, {"s", "string", "x"}}));
}

TEST_F(OfflineAnalyticsTest, EveryKindOfCallIsRecorded) {
  OfflineAnalytics offline(dir.path());
  offline.gameAnalytics().NewProgressionEvent(Platform::ProgressionType::Retry, "city", "4", "3");
  offline.gameAnalytics().SetCustomUserDataAttribute("Sessions", "2");
  offline.appAnalytics().SetUserProperty("Network", "undefined");
  // The two statuses differ on purpose: the record must show the second, Denied, under
  // "analyticsStorage", and swapped arguments would fail.
  offline.appAnalytics().SetConsent(AppAnalytics::ConsentStatus::Granted, AppAnalytics::ConsentStatus::Denied);
  offline.appAnalytics().SetAnalyticsCollectionEnabled(true);
  offline.attribution().TrackAdRevenue({"admob_sdk", 0.015, "EUR", "Simple_Admob", ""});

  auto game = Lines("game-analytics");
  auto progression = Calls(game, "progression");
  ASSERT_EQ(progression.size(), 1u);
  EXPECT_EQ(progression[0]["name"], "Retry");
  EXPECT_EQ(progression[0]["environment"], "city");
  EXPECT_EQ(progression[0]["stage"], "4");
  EXPECT_EQ(progression[0]["level"], "3");
  // at(0) throws if no such line was recorded, where operator[] would read past the end of an
  // empty vector.
  EXPECT_EQ(Calls(game, "userProperty", "Sessions").at(0)["value"], "2");
  auto app = Lines("app-analytics");
  EXPECT_EQ(Calls(app, "userProperty", "Network").at(0)["value"], "undefined");
  EXPECT_EQ(Calls(app, "consent").at(0)["analyticsStorage"], "Denied");
  EXPECT_EQ(Calls(app, "collectionEnabled").at(0)["value"], true);
  auto revenue = Calls(Lines("attribution"), "adRevenue");
  ASSERT_EQ(revenue.size(), 1u);
  EXPECT_EQ(revenue[0]["name"], "admob_sdk");
  EXPECT_DOUBLE_EQ(revenue[0]["revenue"].get<double>(), 0.015);
  EXPECT_EQ(revenue[0]["currency"], "EUR");
  EXPECT_EQ(revenue[0]["network"], "Simple_Admob");
  EXPECT_FALSE(revenue[0].contains("adUnit")) << "an empty unit is not sent";
}

TEST_F(OfflineAnalyticsTest, AFolderThatCannotBeWrittenIsReportedOnceAndNothingBreaks) {
  // A plain file occupies the path, so no folder can be made there, and the services below have
  // nowhere to write.
  std::ofstream(dir / "taken") << "a file where the folder should be";
  {
    OfflineAnalytics offline(dir / "taken");
    offline.gameAnalytics().NewCustomEvent("lost");
    offline.gameAnalytics().NewCustomEvent("lost too");
  }
  // Two calls were lost on the game service, yet the total is three, so a failure is reported per
  // service and not per call.
  EXPECT_EQ(log.Count(Platform::LogLevel::Error), 3u) << "one line per service";
  EXPECT_TRUE(log.Contains("Sim: the game-analytics calls are not recorded in"));
}

TEST_F(OfflineAnalyticsTest, AsAnEngineSystemItIsInTheLocatorAndFollowsTheFrames) {
  {
    Platform::Engine engine;
    OfflineAnalyticsSettings settings;
    settings.gameAnalytics = {true, 1.0};
    // The engine takes ownership; the reference is good only until the engine is destroyed at the
    // end of this block.
    auto& offline = engine.AddSystem(std::make_unique<OfflineAnalytics>(dir.path(), settings));
    // Comparing addresses shows that the locator hands out these very services, not others of the
    // same type.
    EXPECT_EQ(&Platform::Services::Get<Platform::GameAnalytics>(), &offline.gameAnalytics());
    EXPECT_EQ(&Platform::Services::Get<Platform::AppAnalytics>(), &offline.appAnalytics());
    EXPECT_EQ(&Platform::Services::Get<Platform::Attribution>(), &offline.attribution());
    offline.gameAnalytics().Initialize();
    Platform::HeadlessDriver driver(engine);
    engine.time().timeScale = 0;  // the services run on real time
    // The delay of 1 second must end after frame 59 and by frame 61. Frame 60 is not checked, as
    // summed frame times may fall on either side of the second.
    driver.RunFrames(59);
    EXPECT_FALSE(offline.gameAnalytics().IsInitialized());
    driver.RunFrames(2);
    EXPECT_TRUE(offline.gameAnalytics().IsInitialized());
  }
  // Gone with the engine: the unconnected stand-ins are back, never ready, and say what they drop.
  Platform::GameAnalytics& unconnected = Platform::Services::Get<Platform::GameAnalytics>();
  unconnected.Initialize();
  EXPECT_FALSE(unconnected.IsInitialized());
  unconnected.NewCustomEvent("levelStart");
  EXPECT_TRUE(log.Contains("Analytics: no game-analytics service is set; dropped event \"levelStart\""));
  EXPECT_EQ(unconnected.GetRemoteConfigForKey("adsGap", "20"), "20");
  std::vector<AppAnalytics::DependencyStatus> answers;
  Platform::Services::Get<AppAnalytics>().CheckAndFixDependencies([&](auto status) { answers.push_back(status); });
  EXPECT_EQ(answers, std::vector<AppAnalytics::DependencyStatus>{AppAnalytics::DependencyStatus::UnavailableMissing});
  EXPECT_FALSE(Platform::Services::Get<Platform::Attribution>().IsInitialized());
}

}  // namespace
