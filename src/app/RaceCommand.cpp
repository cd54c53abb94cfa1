// `capeline race [--level N] [--list main|short|faster1|faster2|faster3] [--seed S]
//                [--player hint|best|boy|random|taps:FILE] [--reaction SECONDS]
//                [--prefs PATH | --fresh] [--experiment PROPERTY=VALUE ...]
//                [--remote-config FILE] [--trace FILE] [--record FILE] [--quiet]`
// `capeline race --replay FILE [--trace FILE] [--quiet]`
// `capeline race --frames N [--prefs PATH | --fresh] ...`
//
// Loads the game scene on the store's progress (--level sets it first), plays one race through
// the buttons a player presses, goes on through the panels to the reload of the next level,
// and prints what happened. Exit code 0 for a run that went through, whatever the result; 1 for
// bad arguments or content, a flow that stopped (a panel that never let the player on) or
// progress that could not be saved. --record keeps the run as a replay (app/race/Replay.h);
// --replay plays one again, its trace the same as the recorded run's. --frames stops after the
// scene's first N frames (a start-up to time: `capeline bench` and the benchmarks do).
#include "app/RaceCommand.h"

#include <CLI/CLI.hpp>

#include <fmt/format.h>

#include <fstream>
#include <iostream>
#include <memory>
#include <random>

#include "app/CommandOptions.h"
#include "app/GameSession.h"
#include "app/race/RaceReport.h"
#include "app/race/RaceRunner.h"
#include "app/race/Replay.h"
#include "game/data/Prefs.h"

namespace {

struct RaceCommandOptions {
  SessionOptions session;
  int level = 0;  // 0: the stored progress
  std::string list;  // empty: the list the store's experiments select
  std::string player = "hint";
  double reaction = 0.35;
  std::string trace;
  std::string record;
  std::string replay;
  bool quiet = false;
  int frames = 0;  // 0: the whole race
};

[[noreturn]] void Fail(const std::string& message) {
  std::cerr << "capeline race: " << message << "\n";
  throw CLI::RuntimeError(1);
}

std::ofstream OpenTrace(const std::string& path) {
  std::ofstream trace;
  if (path.empty()) return trace;
  trace.open(path, std::ios::binary | std::ios::trunc);
  if (!trace) Fail("cannot write the trace file " + path);
  return trace;
}

void RunReplay(const RaceCommandOptions& options) {
  Race::Replay replay;
  std::string error;
  if (!Race::ReadReplay(options.replay, Race::ContentVersion(), replay, error)) Fail(error);
  std::ofstream trace = OpenTrace(options.trace);
  auto session = GameSession::Open(Race::ReplaySessionOptions(replay), error);
  if (!session) Fail(error);
  if (!options.quiet)
    std::cout << fmt::format("capeline race: replay of {}: seed {}, {} presses over {} frames\n", options.replay,
                             replay.seed, replay.presses.size(), replay.end);
  Race::ReplayRun run(replay, trace.is_open() ? &trace : nullptr);
  session->LoadGameScene();
  Platform::HeadlessDriver driver(session->engine());
  while (run.BeforeStep()) {
    driver.Step();
    run.AfterStep();
  }
  if (!run.problem().empty()) Fail(run.problem());
  if (trace.is_open() && !trace.flush()) Fail("cannot write the trace file " + options.trace);
  if (run.raceEnded())
    std::cout << fmt::format("  race {} after {:.2f} s\n", run.passed() ? "finished" : "failed", run.raceTime());
  else std::cout << "  the replay ends before its race does\n";
  if (!session->saveFailure().empty()) Fail(session->saveFailure());
}

// Opens the session and runs the game scene's first frames, as a race's start does. The line it
// prints is flushed before the session closes, so whoever times the start-up can stop there.
void RunFrames(const RaceCommandOptions& options) {
  std::string error;
  auto session = GameSession::Open(options.session, error);
  if (!session) Fail(error);
  session->LoadGameScene();
  Platform::HeadlessDriver driver(session->engine());
  driver.RunFrames(options.frames);
  std::cout << fmt::format("capeline race: stopped after {} frames\n", options.frames) << std::flush;
  if (!session->saveFailure().empty()) Fail(session->saveFailure());
}

void Run(RaceCommandOptions options) {
  if (!options.replay.empty()) return RunReplay(options);
  if (options.frames > 0) return RunFrames(options);
  if (!options.record.empty() && !options.session.remoteConfig.empty())
    Fail("--record keeps no remote values: record without --remote-config");
  if (!options.session.seed) options.session.seed = std::random_device{}();
  std::string error;
  if (!options.list.empty() && !ListExperiments(options.list, options.session.experiments, error)) Fail(error);
  auto policy = Race::MakePolicy(options.player, options.reaction, *options.session.seed, error);
  if (!policy) Fail(error);
  std::ofstream trace = OpenTrace(options.trace);
  if (!options.record.empty() && !std::ofstream(options.record, std::ios::binary | std::ios::trunc))
    Fail("cannot write the replay " + options.record);
  auto session = GameSession::Open(options.session, error);
  if (!session) Fail(error);
  if (options.level > 0) {
    std::size_t levels = Race::ReadLevelList(*session).levels.size();
    if (static_cast<std::size_t>(options.level) >= levels)
      Fail(fmt::format("the {} list has levels 1 to {}, not {}", Race::ListInUse(), levels - 1, options.level));
    Race::StoreProgress(options.level);
  }

  Race::RaceRunner runner(*session);
  Race::RaceOptions race;
  race.progress = options.quiet ? nullptr : &std::cout;
  race.trace = trace.is_open() ? &trace : nullptr;
  if (!options.quiet)
    std::cout << fmt::format("capeline race: {} list, stored level {}, player {}, seed {}\n",
                             Race::ListInUse(), AddOns::Prefs::UserLev(), options.player, *options.session.seed);
  Race::Replay replay;
  if (!options.record.empty()) {
    replay.content = Race::ContentVersion();
    replay.seed = *options.session.seed;
    replay.experiments = options.session.experiments;
    replay.store = session->store().Entries();
  }
  Race::RaceResult result = runner.Race(*policy, race);
  std::cout << Race::ResultBlock(result);
  if (trace.is_open() && !trace.flush()) Fail("cannot write the trace file " + options.trace);
  if (!options.record.empty()) {
    replay.presses = result.presses;
    replay.end = session->engine().time().frameCount;
    if (!Race::WriteReplay(options.record, replay, error)) Fail(error);
  }
  if (!result.problem.empty()) Fail(result.problem);
}

}  // namespace

bool ListExperiments(const std::string& list, std::vector<std::string>& experiments, std::string& error) {
  int faster = 0;
  bool shorter = false;
  if (list == "short") shorter = true;
  else if (list == "faster1" || list == "faster2" || list == "faster3") faster = list.back() - '0';
  else if (list != "main") {
    error = "--list is main, short, faster1, faster2 or faster3, not \"" + list + "\"";
    return false;
  }
  experiments.push_back(fmt::format("ABTest_Short_Levels={}", shorter));
  experiments.push_back(fmt::format("ABTest_Faster_Unlock_Progression={}", faster));
  return true;
}

void AddRaceCommand(CLI::App& app) {
  auto options = std::make_shared<RaceCommandOptions>();
  CLI::App* race = app.add_subcommand("race", "Play one race headless through the game's own flow and show the result");
  race->add_option("--level", options->level, "Set the stored progress to this level first")->check(CLI::PositiveNumber);
  race->add_option("--list", options->list, "Level list: main, short, faster1, faster2 or faster3 (default: the store's)");
  race->add_option("--player", options->player, "Who taps: hint, best, boy, random or taps:FILE")->capture_default_str();
  race->add_option("--reaction", options->reaction, "Seconds the hint player takes to follow the hand")
      ->check(FiniteRange(0.0, 10.0))
      ->capture_default_str();
  race->add_option("--trace", options->trace, "Write a JSON line per frame: every racer's position, speed, form, segment");
  race->add_option(
      "--record", options->record,
      "Write a replay: the seed, content version, experiments, stored values and every press by UI path and frame");
  race->add_flag("--quiet", options->quiet, "Print only the result");
  CLI::Option* frames =
      race->add_option("--frames", options->frames, "Stop after the game scene's first N frames (to time the start-up)")
          ->check(CLI::Range(1, 1000000));
  AddSessionOptions(*race, options->session);
  CLI::Option* replay = race->add_option("--replay", options->replay,
                                         "Play a replay written by --record again (with --trace, the same trace)");
  for (const char* other : {"--level", "--list", "--player", "--reaction", "--record", "--prefs", "--fresh", "--seed",
                            "--experiment", "--remote-config"})
    replay->excludes(race->get_option(other));
  for (const char* other : {"--level", "--list", "--player", "--reaction", "--record", "--trace", "--replay"})
    frames->excludes(race->get_option(other));
  race->callback([options] { Run(*options); });
}
