// `capeline soak --races N --seed S [--quiet]`
//
// Plays N races, each on a fresh store: a random list and level, random experiment flags, a
// random player (hint, best or random taps) and race seed, all drawn from S, through the whole
// flow to the next level's menu. A race passes when it finishes or fails within 5 simulated
// minutes, logs no error line, keeps every position finite and its panels lead on. Prints a
// line per race and a summary; exit code 1 when any race does not pass.
#include "app/SoakCommand.h"

#include <CLI/CLI.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <random>

#include "app/CommandOptions.h"
#include "app/GameSession.h"
#include "app/RaceCommand.h"
#include "app/race/RaceRunner.h"

namespace {

struct SoakOptions {
  int races = 10;
  std::uint64_t seed = 1;
  bool quiet = false;
};

// DrawSoakRace spends one draw per flag in this order, so adding, removing or moving an entry
// changes what a given seed plays.
constexpr const char* kFlags[] = {"ABTest_AI_Difficulty", "ABTest_LevelFail_Forgiving",
                                  "ABTest_ShowConversionIndicator", "ABTest_Start_With_Flash",
                                  "ABTest_ShowNoInternetPanel", "ABTest_AudioAds"};
// Each name must be one ListExperiments accepts, as RunSoakRace does not look at its result.
constexpr const char* kLists[] = {"main", "short", "faster1", "faster2", "faster3"};
constexpr const char* kPlayers[] = {"hint", "best", "random"};
// Simulated seconds; the timed-out text in RunSoakRace says 5 minutes and has to change along with
// it.
constexpr double kLimit = 300;

[[noreturn]] void Fail(const std::string& message) {
  std::cerr << "capeline soak: " << message << "\n";
  throw CLI::RuntimeError(1);
}

template <class T, std::size_t N>
const T& Pick(std::mt19937_64& random, const T (&items)[N]) {
  // The distribution includes both ends, hence N - 1: five items give an index from 0 to 4.
  return items[std::uniform_int_distribution<std::size_t>(0, N - 1)(random)];
}

void Run(const SoakOptions& options) {
  // One generator serves the whole run and only DrawSoakRace advances it, so a longer run with the
  // same seed starts with the same races.
  std::mt19937_64 random(options.seed);
  int failures = 0;
  for (int i = 1; i <= options.races; ++i) {
    SoakOutcome race = RunSoakRace(DrawSoakRace(random));
    if (!race.problem.empty()) ++failures;
    if (!options.quiet || !race.problem.empty())
      std::cout << fmt::format("race {}: {}{}\n", i, race.description,
                               race.problem.empty() ? "" : "\n  FAILED: " + race.problem)
                << std::flush;
  }
  std::cout << fmt::format("{} races, {} passed, {} failed\n", options.races, options.races - failures, failures);
  // Comes after the summary, so the counts are printed before the exception sets exit code 1.
  if (failures > 0) Fail(fmt::format("{} of {} races failed", failures, options.races));
}

}  // namespace

std::span<const char* const> ExperimentFlags() { return kFlags; }

// Takes all of a race's randomness from the generator in a fixed order: seed, list, flags, player,
// level. Reordering these lines would give other races for the same seed.
SoakDraw DrawSoakRace(std::mt19937_64& random) {
  SoakDraw draw;
  draw.seed = random();
  draw.list = Pick(random, kLists);
  for (const char* flag : kFlags)
    if (std::uniform_int_distribution<int>(0, 1)(random) == 1) draw.flagsOn.push_back(flag);
  draw.player = Pick(random, kPlayers);
  // Kept as a raw number because the list's length is known only once a session is open;
  // RunSoakRace reduces it to a level.
  draw.levelDraw = random();
  return draw;
}

// Works from the draw alone and touches no shared generator, so a race can be run apart from the
// others, as the report's jobs do. An empty problem in the outcome means the race passed.
SoakOutcome RunSoakRace(const SoakDraw& draw) {
  SoakOutcome outcome;
  SessionOptions session;
  session.fresh = true;
  session.seed = draw.seed;
  std::string error;
  ListExperiments(draw.list, session.experiments, error);  // one of the list names above
  std::string flags;
  for (const char* flag : kFlags) {
    bool on = std::find(draw.flagsOn.begin(), draw.flagsOn.end(), flag) != draw.flagsOn.end();
    // Flags that are off are written out as well, as NAME=false, so the run does not lean on their
    // defaults.
    session.experiments.push_back(fmt::format("{}={}", flag, on));
    if (on) flags += fmt::format(" {}", flag);
  }
  auto game = GameSession::Open(session, error);
  if (!game) {
    outcome.problem = error;
    return outcome;
  }
  std::size_t levels = Race::ReadLevelList(*game).levels.size();
  // Levels run from 1 to levels - 1, so fewer than two entries leave nothing to draw, and the
  // modulo below would divide by zero for one entry.
  if (levels < 2) {
    outcome.problem = "the " + draw.list + " list has no levels";
    return outcome;
  }
  // With 11 entries and a draw of 25, 25 % 10 is 5, which gives level 6.
  outcome.level = 1 + static_cast<int>(draw.levelDraw % (levels - 1));
  Race::StoreProgress(outcome.level);
  outcome.description = fmt::format("{} level {}, player {}, seed {}, flags:{}", draw.list, outcome.level, draw.player,
                                    draw.seed, flags.empty() ? " none" : flags);

  // The player shares the race's seed, so a random player's taps belong to the draw too. 0.35 is
  // also the default reaction of `capeline race`.
  auto policy = Race::MakePolicy(draw.player, 0.35, draw.seed, error);
  Race::RaceRunner runner(*game);
  Race::RaceOptions options;
  options.limitSeconds = kLimit;
  outcome.result = runner.Race(*policy, options);
  const Race::RaceResult& result = outcome.result;

  // Each problem is added with a leading "; " and the first one is cut off at the end, so "; a; b"
  // becomes "a; b".
  std::string problems;
  if (!result.problem.empty()) problems += "; " + result.problem;
  if (result.outcome == Race::Outcome::TimedOut) problems += "; neither finished nor failed in 5 minutes";
  if (!result.finite) problems += "; a racer's position was not a number";
  for (const std::string& line : result.errorLines) problems += "; error line: " + line;
  // Catches a flow that built another level than the one stored above.
  if (result.level != outcome.level) problems += fmt::format("; level {} was built", result.level);
  outcome.description += fmt::format(": {} in {:.1f} s", OutcomeName(result.outcome), result.raceTime);
  if (result.outcome == Race::Outcome::Finished) outcome.description += " " + Race::Ordinal(result.position);
  outcome.problem = problems.empty() ? "" : problems.substr(2);
  return outcome;
}

void AddSoakCommand(CLI::App& app) {
  // The callback holds a share of the options, which keeps them alive after this function returns,
  // while the parser still writes into them.
  auto options = std::make_shared<SoakOptions>();
  CLI::App* soak = app.add_subcommand("soak", "Play many random races; exit 1 if one crashes, errs or never ends");
  soak->add_option("--races", options->races, "How many races")->check(CLI::Range(1, 1000000))->capture_default_str();
  soak->add_option("--seed", options->seed, "Seed of the draws")->check(Unsigned64())->capture_default_str();
  soak->add_flag("--quiet", options->quiet, "Print only failed races and the summary");
  soak->callback([options] { Run(*options); });
}
