// `capeline race [--level N] [--list main|short|faster1|faster2|faster3] [--seed S]
//                [--player hint|best|boy|random|taps:FILE] [--reaction SECONDS]
//                [--prefs PATH | --fresh] [--experiment PROPERTY=VALUE ...]
//                [--remote-config FILE] [--trace FILE] [--quiet]`
//
// Loads the game scene on the store's progress (--level sets it first), plays one race through
// the buttons a player presses, goes on through the panels to the reload of the next level,
// and prints what happened. Exit code 0 for a run that went through, whatever the result; 1 for
// bad arguments or content, a flow that stopped (a panel that never let the player on) or
// progress that could not be saved.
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
#include "game/data/Prefs.h"

namespace {

struct RaceCommandOptions {
  SessionOptions session;
  int level = 0;  // 0: the stored progress
  std::string list;  // empty: the list the store's experiments select
  std::string player = "hint";
  double reaction = 0.35;
  std::string trace;
  bool quiet = false;
};

[[noreturn]] void Fail(const std::string& message) {
  std::cerr << "capeline race: " << message << "\n";
  throw CLI::RuntimeError(1);
}

void Run(RaceCommandOptions options) {
  if (!options.session.seed) options.session.seed = std::random_device{}();
  std::string error;
  if (!options.list.empty() && !ListExperiments(options.list, options.session.experiments, error)) Fail(error);
  auto policy = Race::MakePolicy(options.player, options.reaction, *options.session.seed, error);
  if (!policy) Fail(error);
  std::ofstream trace;
  if (!options.trace.empty()) {
    trace.open(options.trace, std::ios::binary | std::ios::trunc);
    if (!trace) Fail("cannot write the trace file " + options.trace);
  }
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
  Race::RaceResult result = runner.Race(*policy, race);
  std::cout << Race::ResultBlock(result);
  if (trace.is_open() && !trace.flush()) Fail("cannot write the trace file " + options.trace);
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
  race->add_flag("--quiet", options->quiet, "Print only the result");
  AddSessionOptions(*race, options->session);
  race->callback([options] { Run(*options); });
}
