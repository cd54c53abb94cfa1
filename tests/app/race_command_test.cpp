// `capeline race` and its runner: the same seed and inputs replay byte for byte, a store
// carries progress from race to race, the player policies, and clear refusals of bad input.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <variant>

#include <sqlite3.h>

#include "app/GameSession.h"
#include "app/race/PlayerPolicy.h"
#include "app/race/RaceMeasure.h"
#include "app/race/RaceRunner.h"
#include "app/race/Replay.h"
#include "game/data/Prefs.h"
#include "game/level/LevelMakerManager.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "support/RunProgram.h"
#include "support/TempDir.h"
#include "support/TraceOfRace.h"

namespace {

using AddOns::Prefs;

// A session on a fresh store with this seed (and these experiments); null, with a test
// failure, when it does not open.
std::unique_ptr<GameSession> FreshSession(std::uint64_t seed, std::vector<std::string> experiments = {}) {
  SessionOptions options;
  options.fresh = true;
  options.seed = seed;
  options.experiments = std::move(experiments);
  std::string error;
  auto session = GameSession::Open(options, error);
  EXPECT_TRUE(session) << error;
  return session;
}

// Races the stored level once on a session of its own; the trace of every frame.
std::string TraceOfRace(const SessionOptions& options, const std::string& player, double seconds,
                        Race::RaceResult* result = nullptr) {
  std::string error;
  auto session = GameSession::Open(options, error);
  EXPECT_TRUE(session) << error;
  if (!session) return {};
  Race::RaceResult r;
  std::string trace = TestSupport::TraceOfRace(*session, player, seconds, &r);
  EXPECT_EQ(r.problem, "");
  if (result) *result = r;
  return trace;
}

TEST(RaceRunner, TheSameSeedAndInputsReplayByteForByte) {
  SessionOptions options;
  options.fresh = true;
  options.seed = 11;
  Race::RaceResult first;
  std::string a = TraceOfRace(options, "random", 12, &first);
  std::string b = TraceOfRace(options, "random", 12);
  ASSERT_FALSE(a.empty());
  EXPECT_TRUE(a == b) << "the traces differ";
  EXPECT_FALSE(first.taps.empty()) << "the random player pressed something";
  EXPECT_TRUE(first.finite);
  // One line per frame, each naming the four racers.
  std::istringstream lines(a);
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line.rfind(R"({"frame":1,"time":0.0167,"racers":[{"racer":"player",)", 0), 0u) << line;
  std::size_t racers = 0;
  for (std::size_t at = line.find("\"racer\""); at != std::string::npos; at = line.find("\"racer\"", at + 1)) ++racers;
  EXPECT_EQ(racers, 4u);
  EXPECT_EQ(first.racers, racers) << "the result counts the racers of the scene";

  options.seed = 12;
  EXPECT_NE(TraceOfRace(options, "random", 12), a) << "another seed, another race";
}

// The finish stores the next level before anything is rebuilt; the timed rebuilds are of the
// level that was raced all the same.
TEST(RaceMeasure, LevelBuildsAreOfTheLevelNamedNotTheOneTheFinishStored) {
  auto session = FreshSession(3);
  ASSERT_TRUE(session);
  std::string error;
  Race::StoreProgress(4);
  Race::RaceRunner runner(*session);
  auto hint = Race::MakePolicy("hint", 0.35, 3, error);
  Race::RaceResult raced = runner.Race(*hint);
  ASSERT_EQ(raced.outcome, Race::Outcome::Finished) << Race::OutcomeName(raced.outcome);
  ASSERT_EQ(Prefs::UserLev(), 5);
  ASSERT_EQ(Race::MeasureLevelBuilds(runner, 4, 2).size(), 2u);
  EXPECT_EQ(Prefs::UserLev(), 4);
  ASSERT_TRUE(LevelMakerManager::instance);
  EXPECT_EQ(LevelMakerManager::instance->GetCurrentLevel().platforms.size(), raced.segments);
  EXPECT_EQ(LevelMakerManager::instance->GetCurrentLevel().superHeroes, raced.forms);
}

TEST(PlayerPolicies, TapsFilesAreReadStrictly) {
  std::vector<Race::Tap> taps;
  std::string error;
  ASSERT_TRUE(Race::ParseTaps("# warm-up\n1.5 1\n\n2 0  # back\n", taps, error)) << error;
  ASSERT_EQ(taps.size(), 2u);
  EXPECT_DOUBLE_EQ(taps[1].time, 2);
  EXPECT_EQ(taps[1].button, 0);
  for (const char* bad : {"1.5", "1.5 x", "1.5 1 2", "-1 0", "1 5", "2 0\n1 0", "1,5 1", "inf 0", "nan 1", "1e400 0"}) {
    taps.clear();
    error.clear();
    EXPECT_FALSE(Race::ParseTaps(bad, taps, error)) << bad;
    EXPECT_NE(error.find("line "), std::string::npos) << bad;
  }
  EXPECT_EQ(Race::MakePolicy("fastest", 0.35, 1, error), nullptr);
  EXPECT_NE(error.find("hint, best, boy, random or taps:FILE"), std::string::npos);
  EXPECT_EQ(Race::MakePolicy("taps:/no/such/file", 0.35, 1, error), nullptr);
  EXPECT_EQ(Race::MakePolicy("taps:/", 0.35, 1, error), nullptr) << "a folder is no taps file";
  EXPECT_NE(error.find("cannot read the taps file /"), std::string::npos) << error;

  // A file that is not text is named in the message, never copied into the terminal.
  taps.clear();
  EXPECT_FALSE(Race::ParseTaps("1 0\n\x1b[2J\xff\x01" + std::string(200, 'z') + "\n", taps, error));
  EXPECT_NE(error.find("line 2 "), std::string::npos) << error;
  EXPECT_EQ(error.find('\x1b'), std::string::npos) << error;
  EXPECT_NE(error.find("\\x1b[2J\\xff\\x01zz"), std::string::npos) << error;
  EXPECT_LT(error.size(), 200u) << error;
}

// A view of a race frame: the hand on button 1 of Boy / Spiderman / Flash.
Race::RaceView View(double time, PlatformType ahead = PlatformType::LongRoad) {
  Race::RaceView view;
  view.time = time;
  view.buttons = {SuperHeroType::Boy, SuperHeroType::Spiderman, SuperHeroType::Flash};
  view.pressable = {true, true, true};
  view.handButton = 1;
  view.segmentAhead = ahead;
  view.speedOf = [](SuperHeroType form, PlatformType) { return form == SuperHeroType::Flash ? 40.f : 20.f; };
  return view;
}

TEST(PlayerPolicies, TheHintPlayerWaitsItsReactionAndTheBestPlayerTakesTheFastestForm) {
  std::string error;
  auto hint = Race::MakePolicy("hint", 0.35, 1, error);
  EXPECT_EQ(hint->Decide(View(1.0)), std::nullopt);
  EXPECT_EQ(hint->Decide(View(1.3)), std::nullopt);
  EXPECT_EQ(hint->Decide(View(1.36)), 1);
  EXPECT_EQ(hint->Decide(View(1.5)), std::nullopt) << "no second press within the reaction time";
  EXPECT_EQ(hint->Decide(View(1.75)), 1) << "a hand that stays is pressed again";
  Race::RaceView taken = View(2.2);
  taken.form = SuperHeroType::Spiderman;
  EXPECT_EQ(hint->Decide(taken), std::nullopt) << "not once the racer has the form";

  auto best = Race::MakePolicy("best", 0.35, 1, error);
  EXPECT_EQ(best->Decide(View(1.0)), 2);
  Race::RaceView flash = View(2.0);
  flash.form = SuperHeroType::Flash;
  EXPECT_EQ(best->Decide(flash), std::nullopt) << "already the fastest";
  Race::RaceView locked = View(2.0);
  locked.pressable[2] = false;
  EXPECT_EQ(best->Decide(locked), std::nullopt);
  EXPECT_EQ(Race::MakePolicy("boy", 0.35, 1, error)->Decide(View(5)), std::nullopt);
}

// Ten levels in a row on one store, from level 25, as a player following the hint plays them:
// each level is the next one, the win moves the stored level on by one, the reward lands in the
// balance (the level's 200, or four times it when the arrow is claimed at its peak with a
// granted ad), and each level's hero forms are unlocked in "HERO_LEVEL" by the time it is raced.
TEST(RaceRunner, TenLevelsInARowAdvanceTheLevelTheCashAndTheHeroLevels) {
  auto session = FreshSession(3);
  ASSERT_TRUE(session);
  std::string error;
  Race::RaceRunner runner(*session);
  auto hint = Race::MakePolicy("hint", 0.35, 3, error);
  constexpr int kFirst = 25;
  Race::StoreProgress(kFirst);
  for (int level = kFirst; level < kFirst + 10; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    int cash = Prefs::UserCash();
    ASSERT_EQ(Prefs::UserLev(), level);
    Race::RaceResult result = runner.Race(*hint);
    ASSERT_EQ(result.problem, "");
    ASSERT_EQ(result.outcome, Race::Outcome::Finished) << Race::OutcomeName(result.outcome);
    EXPECT_EQ(result.level, level);
    for (SuperHeroType form : result.forms)
      if (form != SuperHeroType::Boy) {
        EXPECT_GE(Prefs::HeroLevel(form), 0) << EnumName(form);
      }
    EXPECT_EQ(Prefs::UserLev(), level + 1);
    EXPECT_EQ(result.nextLevel, level + 1);
    EXPECT_EQ(Prefs::UserCash(), cash + result.coinsEarned);
    EXPECT_EQ(result.coinsEarned, result.claimedWithAd ? 800 : 200) << "the level's 200, four times with the ad";
    EXPECT_TRUE(result.errorLines.empty()) << result.errorLines.front();
  }
}

// Stored counts at the top of int: a win, its reward and the next level's start hold them at
// INT_MAX instead of wrapping round (cash used to show -2147483000 and store 0).
TEST(RaceRunner, CountsAtTheTopOfIntStayThere) {
  auto session = FreshSession(3, {"ABTest_Short_Levels=true"});
  ASSERT_TRUE(session);
  std::string error;
  constexpr int kTop = std::numeric_limits<int>::max();
  Race::StoreProgress(1);
  Prefs::SetUserCash(2147483000);
  Prefs::SetUserLev(kTop);
  Prefs::SetInterCallCount(kTop);
  Race::RaceRunner runner(*session);
  auto best = Race::MakePolicy("best", 0.35, 3, error);
  Race::RaceResult result = runner.Race(*best);
  ASSERT_EQ(result.problem, "");
  ASSERT_EQ(result.outcome, Race::Outcome::Finished) << Race::OutcomeName(result.outcome);
  EXPECT_EQ(Prefs::UserCash(), kTop);
  EXPECT_EQ(result.coinsEarned, kTop - 2147483000);
  EXPECT_EQ(Prefs::UserLev(), kTop);
  EXPECT_EQ(Prefs::InterCallCount(), kTop);
}

class RaceCommandTest : public testing::Test {
 protected:
  TestSupport::ProgramResult Race(std::vector<std::string> args) {
    args.insert(args.begin(), "race");
    return TestSupport::RunProgram(CAPELINE_BINARY, args,
                                   {{"HOME", (dir_ / "home").string()}, {"XDG_DATA_HOME", (dir_ / "data").string()}});
  }
  TestSupport::TempDir dirHolder_;
  std::filesystem::path dir_ = dirHolder_.path();
};

TEST_F(RaceCommandTest, BadArgumentsAreRefusedWithAClearMessage) {
  constexpr int kRefusedValue = 105;  // CLI11's exit code for a value its check refused
  constexpr int kExcluded = 108;      // and for options given together that exclude each other
  struct Case {
    std::vector<std::string> args;
    const char* message;
    int exitCode = 1;
  };
  for (const Case& c :
       {Case{{"--fresh", "--list", "longer"}, "--list is main, short, faster1, faster2 or faster3"},
        Case{{"--fresh", "--level", "400"}, "the main list has levels 1 to "},
        Case{{"--fresh", "--player", "taps:/no/such"}, "cannot read the taps file"},
        Case{{"--fresh", "--experiment", "ABTest_AI_Difficulty"}, "PROPERTY=VALUE"},
        Case{{"--fresh", "--experiment", "Nope=1"}, "no experiment sets \"Nope\""},
        Case{{"--fresh", "--player", "taps:/"}, "cannot read the taps file /"},
        Case{{"--fresh", "--level", "1", "--list", "short", "--quiet", "--trace", "/dev/full"},
             "cannot write the trace file /dev/full"},
        Case{{"--fresh", "--reaction", "nan"}, "--reaction: Value nan is not a number from 0 to 10", kRefusedValue},
        Case{{"--fresh", "--reaction", "inf"}, "--reaction: Value inf is not a number", kRefusedValue},
        Case{{"--fresh", "--seed", "-1"}, "--seed: Value -1 is not a whole number", kRefusedValue},
        Case{{"--fresh", "--seed", "18446744073709551616"}, "--seed: Value 18446744073709551616 is not", kRefusedValue},
        Case{{"--fresh", "--frames", "2", "--trace", "t.jsonl"}, "--trace excludes --frames", kExcluded},
        Case{{"--fresh", "--frames", "0"}, "--frames: Value 0 not in range", kRefusedValue}}) {
    TestSupport::ProgramResult r = Race(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.args.back();
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

// The start-up form that `capeline bench` times: the scene's first frames, one line, exit 0.
TEST_F(RaceCommandTest, FramesStopsAfterTheScenesFirstFrames) {
  TestSupport::ProgramResult r = Race({"--fresh", "--seed", "1", "--frames", "3"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "capeline race: stopped after 3 frames\n");
}

// Two random races from the soak that used to wait for ever at the foot of a ladder: the player
// switched form at its top within the five seconds the climbing form keeps its finished climb,
// and the form switched off never cleared it. Both must now finish.
TEST_F(RaceCommandTest, AFormSwitchedAtTheLadderTopDoesNotStrandTheRacerAtItsFoot) {
  const std::vector<std::string> races[] = {
      {"--fresh", "--quiet", "--list", "main", "--level", "1", "--player", "random", "--seed", "15926497622836357664",
       "--experiment", "ABTest_AI_Difficulty=true", "--experiment", "ABTest_LevelFail_Forgiving=true",
       "--experiment", "ABTest_AudioAds=true"},
      {"--fresh", "--quiet", "--list", "faster1", "--level", "5", "--player", "random", "--seed",
       "15347230855152771099", "--experiment", "ABTest_AI_Difficulty=true", "--experiment",
       "ABTest_LevelFail_Forgiving=true", "--experiment", "ABTest_ShowConversionIndicator=true", "--experiment",
       "ABTest_ShowNoInternetPanel=true"},
  };
  for (const auto& args : races) {
    TestSupport::ProgramResult r = Race(args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("result       finished"), std::string::npos) << args[9] << "\n" << r.out;
  }
}

// A store that can no longer grow (a file-size limit of 40 KiB stands in for a full disk): its
// log holds the commits of a game killed before its checkpoint, past the limit, so the race's
// first commit already falls beyond it, and the 32 KiB index file the log needs still fits. The
// race is played, the lost progress is one error line, and the command fails.
TEST_F(RaceCommandTest, ProgressThatCannotBeSavedFailsTheRaceWithOneLine) {
  const std::filesystem::path store = dir_ / "prefs.sqlite";
  std::filesystem::copy_file(std::filesystem::path(CAPELINE_TEST_DIR) / "platform/prefs/data/store-54-keys.sqlite", store);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(store.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0", nullptr, nullptr, nullptr),
            SQLITE_OK);
  for (int i = 0; i < 6; ++i) {  // each commit adds a frame to the log; the rows end as they were
    ASSERT_EQ(sqlite3_exec(db, "INSERT INTO prefs VALUES ('Scratch', 1)", nullptr, nullptr, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "DELETE FROM prefs WHERE key = 'Scratch'", nullptr, nullptr, nullptr), SQLITE_OK);
  }
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_close(db);
  ASSERT_GT(std::filesystem::file_size(store.string() + "-wal"), 40u * 1024);
  TestSupport::ProgramResult r = TestSupport::RunProgram(
      "/bin/bash",
      {"-c", "trap '' XFSZ; ulimit -f 40; exec \"$0\" race --prefs \"$1\" --level 1 --list short --player best --quiet",
       CAPELINE_BINARY, store.string()},
      {{"HOME", (dir_ / "home").string()}, {"XDG_DATA_HOME", (dir_ / "data").string()}});
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_NE(r.out.find("result       finished"), std::string::npos) << r.out;
  std::size_t lines = 0;
  for (std::size_t at = r.err.find("PreferenceStore: progress is not being saved: "); at != std::string::npos;
       at = r.err.find("PreferenceStore: progress is not being saved: ", at + 1))
    ++lines;
  EXPECT_EQ(lines, 1u) << r.err;
  EXPECT_NE(r.err.find("capeline race: progress is not being saved"), std::string::npos) << r.err;
}

// A damaged store: the player is told where it was kept, and the race starts afresh at level 1.
TEST_F(RaceCommandTest, ADamagedStoreIsKeptAsideAndTheRaceStartsAfresh) {
  const std::filesystem::path store = dir_ / "prefs.sqlite";
  std::ifstream in(std::filesystem::path(CAPELINE_TEST_DIR) / "platform/prefs/data/store-54-keys.sqlite", std::ios::binary);
  std::string bytes(std::istreambuf_iterator<char>(in), {});
  std::ofstream(store, std::ios::binary) << bytes.substr(0, 8000);
  TestSupport::ProgramResult r = Race({"--prefs", store.string(), "--list", "short", "--player", "best"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find("is damaged"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("the game starts again on a new store"), std::string::npos) << r.err;
  EXPECT_NE(r.out.find("stored level 1,"), std::string::npos) << r.out;
  std::string error;
  auto reopened = Platform::SqlitePreferenceStore::Open(store, error);
  ASSERT_NE(reopened, nullptr) << error;
  EXPECT_TRUE(reopened->keptAside().empty());
  EXPECT_EQ(reopened->GetInt("Level"), 2);
}

std::string Slurp(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A race recorded on a store with earlier progress plays again from its replay with the same
// trace, and recording it changes nothing of the race.
TEST_F(RaceCommandTest, AReplayPlaysTheRecordedRaceAgainWithTheSameTrace) {
  const std::filesystem::path fixture =
      std::filesystem::path(CAPELINE_TEST_DIR) / "platform/prefs/data/store-54-keys.sqlite";
  std::filesystem::copy_file(fixture, dir_ / "plain.sqlite");
  std::filesystem::copy_file(fixture, dir_ / "recorded.sqlite");
  const std::vector<std::string> race = {"--level", "2",      "--list", "short",  "--player",
                                         "random",  "--seed", "5",      "--quiet"};
  auto with = [&race](std::vector<std::string> more) {
    more.insert(more.begin(), race.begin(), race.end());
    return more;
  };
  TestSupport::ProgramResult plain =
      Race(with({"--prefs", (dir_ / "plain.sqlite").string(), "--trace", (dir_ / "plain.jsonl").string()}));
  ASSERT_EQ(plain.exitCode, 0) << plain.err;
  TestSupport::ProgramResult recorded =
      Race(with({"--prefs", (dir_ / "recorded.sqlite").string(), "--trace", (dir_ / "recorded.jsonl").string(),
                 "--record", (dir_ / "replay.jsonl").string()}));
  ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
  TestSupport::ProgramResult replayed =
      Race({"--replay", (dir_ / "replay.jsonl").string(), "--trace", (dir_ / "replayed.jsonl").string()});
  ASSERT_EQ(replayed.exitCode, 0) << replayed.err;

  std::string trace = Slurp(dir_ / "plain.jsonl");
  ASSERT_GT(std::count(trace.begin(), trace.end(), '\n'), 60) << "a race of more than a second";
  EXPECT_TRUE(Slurp(dir_ / "recorded.jsonl") == trace) << "recording changes the race";
  EXPECT_TRUE(Slurp(dir_ / "replayed.jsonl") == trace) << "the replay plays another race";
  EXPECT_NE(replayed.out.find("race finished after"), std::string::npos) << replayed.out;

  // What the replay holds: the stored values as the race began, and the presses by UI path.
  Race::Replay replay;
  std::string error;
  ASSERT_TRUE(Race::ReadReplay(dir_ / "replay.jsonl", Race::ContentVersion(), replay, error)) << error;
  EXPECT_EQ(replay.seed, 5u);
  EXPECT_EQ(replay.experiments,
            (std::vector<std::string>{"ABTest_Short_Levels=true", "ABTest_Faster_Unlock_Progression=0"}));
  EXPECT_GT(replay.store.size(), 50u) << "the fixture's keys and more";
  ASSERT_GE(replay.presses.size(), 2u);
  EXPECT_EQ(replay.presses.front().path, "ui/mainPanel/playButton");
  EXPECT_NE(replay.presses[1].path.find("ameplayPanel/button["), std::string::npos) << replay.presses[1].path;
}

TEST(ReplayFiles, MalformedOrMismatchedFilesAreRefusedNamingTheLine) {
  TestSupport::TempDir dir;
  const std::string header =
      R"({"replay":1,"content":"abc","seed":5,"experiments":["ABTest_AI_Difficulty=true"],"store":{"Level":2,"PlayerName":"me"}})";
  const std::string press = R"({"step":10,"press":"ui/mainPanel/playButton"})";
  struct Case {
    std::string text;
    const char* message;
  };
  for (const Case& c : {
           Case{"", "line 1: an empty file"},
           Case{"garbage\n", "line 1: not a JSON object"},
           Case{"[1,2]\n", "line 1: not a JSON object"},
           Case{R"({"seed":5})"
                "\n"
                R"({"end":0})",
                "line 1: not a replay's first line"},
           Case{R"({"replay":2,"content":"abc"})", "line 1: a replay of format 2, not 1"},
           Case{R"({"replay":1,"content":"other","seed":5,"experiments":[],"store":{}})"
                "\n{\"end\":0}",
                "was recorded on other content (version other) than this game's (abc)"},
           Case{R"({"replay":1,"content":"abc","seed":-1,"experiments":[],"store":{}})", "no \"seed\""},
           Case{R"({"replay":1,"content":"abc","seed":1.5,"experiments":[],"store":{}})", "no \"seed\""},
           Case{R"({"replay":1,"content":"abc","seed":1,"experiments":[1],"store":{}})", "an experiment that is not"},
           Case{R"({"replay":1,"content":"abc","seed":1,"experiments":[],"store":{"Cash":1.5}})",
                "the stored value of \"Cash\" is neither"},
           Case{R"({"replay":1,"content":"abc","seed":1,"experiments":[],"store":{"Cash":4294967296}})",
                "the stored value of \"Cash\" is neither"},
           Case{header + "\n" + R"({"step":-1,"press":"a"})", "line 2: a step that is not a whole number from 0"},
           Case{header + "\n" + press + "\n" + R"({"step":5,"press":"a"})",
                "line 3: a step that is not a whole number from 10"},
           Case{header + "\n" + R"({"step":1,"press":""})", "line 2: a press of no UI path"},
           Case{header + "\n" + R"({"step":1,"press":7})", "line 2: a press of no UI path"},
           Case{header + "\n" + R"({"step":1})", "line 2: neither a press"},
           Case{header + "\n" + press + "\n", "line 2: no end line after it: the replay was cut short"},
           Case{header + "\n" + R"({"end":5})" + "\n" + press, "line 3: a line after the end"},
           Case{header + "\n" + press + "\n" + R"({"end":5})", "line 3: an end that is not a whole number from 10"},
           Case{header + "\n" + R"({"end":99999999999})", "line 2: an end that is not"},
       }) {
    std::ofstream(dir / "replay.jsonl", std::ios::binary | std::ios::trunc) << c.text;
    Race::Replay replay;
    std::string error;
    EXPECT_FALSE(Race::ReadReplay(dir / "replay.jsonl", "abc", replay, error)) << c.text;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.text << "\n" << error;
    EXPECT_NE(error.find((dir / "replay.jsonl").string()), std::string::npos) << "names the file: " << error;
  }

  // Written on another system's line ends, it reads all the same.
  std::ofstream(dir / "replay.jsonl", std::ios::binary | std::ios::trunc) << header << "\r\n"
                                                                          << press << "\r\n{\"end\":20}\r\n";
  Race::Replay replay;
  std::string error;
  ASSERT_TRUE(Race::ReadReplay(dir / "replay.jsonl", "abc", replay, error)) << error;
  EXPECT_EQ(replay.seed, 5u);
  EXPECT_EQ(replay.end, 20);
  ASSERT_EQ(replay.presses.size(), 1u);
  EXPECT_EQ(replay.presses[0].step, 10);
  ASSERT_EQ(replay.store.size(), 2u);
  EXPECT_EQ(std::get<int>(replay.store[0].second), 2);
  EXPECT_EQ(std::get<std::string>(replay.store[1].second), "me");
  EXPECT_FALSE(Race::ReadReplay(dir / "no-such.jsonl", "abc", replay, error));
  EXPECT_NE(error.find("cannot read the replay"), std::string::npos) << error;
}

// Through the command: a replay of other content, one whose press finds no button when its
// step comes, and a replay given with what it fixes itself, each refused with exit code 1.
TEST_F(RaceCommandTest, AReplayThatDoesNotFitTheGameIsRefused) {
  const std::string header =
      R"({"replay":1,"content":")" + Race::ContentVersion() + R"(","seed":5,"experiments":[],"store":{}})";
  std::ofstream(dir_ / "other.jsonl")
      << R"({"replay":1,"content":"0000000000000000","seed":5,"experiments":[],"store":{}})"
      << "\n{\"end\":10}\n";
  std::ofstream(dir_ / "astray.jsonl") << header << "\n"
                                       << R"({"step":3,"press":"ui/mainPanel/noSuchButton"})"
                                       << "\n{\"end\":10}\n";
  constexpr int kExcluded = 108;  // CLI11's exit code for options that exclude each other
  struct Case {
    std::vector<std::string> args;
    const char* message;
    int exitCode = 1;
  };
  for (const Case& c : {Case{{"--replay", (dir_ / "other.jsonl").string()}, "was recorded on other content"},
                        Case{{"--replay", (dir_ / "astray.jsonl").string()},
                             "the replay went out of step with the game: at step 3 the button at "
                             "\"ui/mainPanel/noSuchButton\" took no press"},
                        Case{{"--replay", (dir_ / "other.jsonl").string(), "--seed", "3"}, "excludes", kExcluded}}) {
    TestSupport::ProgramResult r = Race(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.args[1];
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

}  // namespace
