// `capeline events` reading the records the offline services wrote beside a preference store.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "sim/EventJournal.h"
#include "sim/OfflineAnalytics.h"
#include "support/RunProgram.h"
#include "support/TempDir.h"

namespace {

using TestSupport::ProgramResult;

// Each test has its own temporary folder. RecordARun writes journals under run/ through the real
// offline services, then Events starts the built program as a child process, so the two sides
// share nothing but the files on disk. No test opens a preference store: the --prefs path only
// tells the command which folder to look in.
class EventsCommandTest : public testing::Test {
 protected:
  // The arguments are taken by value so that the subcommand can be put in front of them. HOME and
  // XDG_DATA_HOME lead into the temporary folder, which keeps the user's own data out of the run.
  ProgramResult Events(std::vector<std::string> args) {
    args.insert(args.begin(), "events");
    return TestSupport::RunProgram(CAPELINE_BINARY, args,
                                   {{"HOME", (dir_ / "home").string()}, {"XDG_DATA_HOME", (dir_ / "data").string()}});
  }
  std::string store() const { return (dir_ / "run" / "prefs.sqlite").string(); }

  // One run's records: a few calls to each service, some of them in the same instant.
  void RecordARun() {
    Sim::OfflineAnalyticsSettings settings;
    settings.gameAnalytics = {true, 0.25};
    Sim::OfflineAnalytics offline(dir_ / "run", settings);
    offline.gameAnalytics().Initialize();
    // Moves the clock to 0.25, when the expected table shows game-analytics initialized, so the
    // events below come after that record.
    offline.Advance(0.25);
    offline.gameAnalytics().NewCustomEvent("levelStart", {{"level", 3}, {"levelType", std::string("city \"east\"")}});
    const Platform::AppAnalyticsParameter typed[] = {{"level", std::int64_t{3}}, {"revenue", 0.5}};
    offline.appAnalytics().LogEvent("levelStart", typed);
    // The clock now reads 0.25 + 1.5 = 1.75, the time of every later record in this run.
    offline.Advance(1.5);
    offline.gameAnalytics().SetCustomUserDataAttribute("Sessions", "2");
    offline.attribution().TrackEvent("k3x9ab");
    offline.appAnalytics().LogEvent("tutorialStarted");
  }

  static std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // A final newline adds no empty entry, so the size is the number of printed lines, and empty
    // output gives 0.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  TestSupport::TempDir dir_;
};

TEST_F(EventsCommandTest, PrintsEveryRecordedCallInTheOrderTheyWereMade) {
  RecordARun();
  ProgramResult run = Events({"--prefs", store()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  auto lines = LinesOf(run.out);
  // The app-analytics service had no dependency check, so its calls are marked not ready.
  const std::vector<std::string> expected = {
      "     TIME  SERVICE         CALL                  NAME                          PARAMETERS",
      "    0.000  attribution     initialized",
      "    0.000  game-analytics  initialize",
      "    0.250  game-analytics  initialized",
      "    0.250  game-analytics  event                 levelStart                    level=3  levelType=\"city \\\"east\\\"\"",
      "    0.250  app-analytics   event                 levelStart                    ready=false  level=3  revenue=0.5",
      "    1.750  game-analytics  remoteConfigsUpdated                                values={}",
      "    1.750  game-analytics  userProperty          Sessions                      value=\"2\"",
      "    1.750  attribution     event                 k3x9ab",
      "    1.750  app-analytics   event                 tutorialStarted               ready=false",
  };
  // Compares column spacing as well as order. Records that share a time must keep the order of the
  // calls across services: at 1.750 attribution stands between game-analytics and app-analytics.
  // The remoteConfigsUpdated row has no call of its own in RecordARun; it appears while the clock
  // advances.
  EXPECT_EQ(lines, expected);
}

TEST_F(EventsCommandTest, NameFilterKeepsOnlyThatName) {
  RecordARun();
  ProgramResult run = Events({"--name", "levelStart", "--prefs", store()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  auto lines = LinesOf(run.out);
  // The header and one levelStart record from each of two services.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[1].find("game-analytics  event"), std::string::npos);
  EXPECT_NE(lines[2].find("app-analytics   event"), std::string::npos);
  // The header plus the attribution and game-analytics records; the "initialize" call must not
  // match.
  EXPECT_EQ(LinesOf(Events({"--name", "initialized", "--prefs", store()}).out).size(), 3u)
      << "calls without a name are found by their call";
  EXPECT_EQ(LinesOf(Events({"--name", "level", "--prefs", store()}).out).size(), 1u) << "the name must match exactly";
}

TEST_F(EventsCommandTest, ShowsOnlyTheLastRunAndSkipsUnreadableLines) {
  RecordARun();
  RecordARun();  // the first run is now the .1 record
  {
    std::ofstream append(Sim::EventJournal::PathFor(dir_ / "run", "app-analytics"), std::ios::app);
    append << "{\"seq\": 99, \"time\": 9\n";  // cut short, as by a crash
  }
  ProgramResult run = Events({"--prefs", store()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The header and the nine records of the second run. Counting the first run too would give 19,
  // and the skipped line adds none.
  EXPECT_EQ(LinesOf(run.out).size(), 10u);
  EXPECT_NE(run.err.find("events-app-analytics.jsonl line 3: not a recorded call; skipped"), std::string::npos)
      << run.err;
}

TEST_F(EventsCommandTest, AFolderWithoutRecordsIsAnError) {
  ProgramResult run = Events({"--prefs", store()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("capeline events: nothing recorded in"), std::string::npos) << run.err;
}

}  // namespace
