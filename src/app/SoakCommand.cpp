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

// Flags a player's install may have been given by the remote experiments.
constexpr const char* kFlags[] = {"ABTest_AI_Difficulty", "ABTest_LevelFail_Forgiving",
                                  "ABTest_ShowConversionIndicator", "ABTest_Start_With_Flash",
                                  "ABTest_ShowNoInternetPanel", "ABTest_AudioAds"};
constexpr const char* kLists[] = {"main", "short", "faster1", "faster2", "faster3"};
constexpr const char* kPlayers[] = {"hint", "best", "random"};
constexpr double kLimit = 300;

[[noreturn]] void Fail(const std::string& message) {
  std::cerr << "capeline soak: " << message << "\n";
  throw CLI::RuntimeError(1);
}

template <class T, std::size_t N>
const T& Pick(std::mt19937_64& random, const T (&items)[N]) {
  return items[std::uniform_int_distribution<std::size_t>(0, N - 1)(random)];
}

// One race; what went wrong with it, or "".
std::string SoakRace(std::mt19937_64& random, std::string& description) {
  SessionOptions session;
  session.fresh = true;
  session.seed = random();
  std::string list = Pick(random, kLists);
  std::string error;
  ListExperiments(list, session.experiments, error);  // one of the list names above
  std::string flags;
  for (const char* flag : kFlags) {
    bool on = std::uniform_int_distribution<int>(0, 1)(random) == 1;
    session.experiments.push_back(fmt::format("{}={}", flag, on));
    if (on) flags += fmt::format(" {}", flag);
  }
  std::string player = Pick(random, kPlayers);
  std::uint64_t levelDraw = random();

  auto game = GameSession::Open(session, error);
  if (!game) return error;
  std::size_t levels = Race::ReadLevelList(*game).levels.size();
  if (levels < 2) return "the " + list + " list has no levels";
  int level = 1 + static_cast<int>(levelDraw % (levels - 1));
  Race::StoreProgress(level);
  description = fmt::format("{} level {}, player {}, seed {}, flags:{}", list, level, player, *session.seed,
                            flags.empty() ? " none" : flags);

  auto policy = Race::MakePolicy(player, 0.35, *session.seed, error);
  Race::RaceRunner runner(*game);
  Race::RaceOptions options;
  options.limitSeconds = kLimit;
  Race::RaceResult result = runner.Race(*policy, options);

  std::string problems;
  if (!result.problem.empty()) problems += "; " + result.problem;
  if (result.outcome == Race::Outcome::TimedOut) problems += "; neither finished nor failed in 5 minutes";
  if (!result.finite) problems += "; a racer's position was not a number";
  for (const std::string& line : result.errorLines) problems += "; error line: " + line;
  if (result.level != level) problems += fmt::format("; level {} was built", result.level);
  description += fmt::format(": {} in {:.1f} s", OutcomeName(result.outcome), result.raceTime);
  if (result.outcome == Race::Outcome::Finished) description += " " + Race::Ordinal(result.position);
  return problems.empty() ? "" : problems.substr(2);
}

void Run(const SoakOptions& options) {
  std::mt19937_64 random(options.seed);
  int failures = 0;
  for (int i = 1; i <= options.races; ++i) {
    std::string description;
    std::string problem = SoakRace(random, description);
    if (!problem.empty()) ++failures;
    if (!options.quiet || !problem.empty())
      std::cout << fmt::format("race {}: {}{}\n", i, description, problem.empty() ? "" : "\n  FAILED: " + problem)
                << std::flush;
  }
  std::cout << fmt::format("{} races, {} passed, {} failed\n", options.races, options.races - failures, failures);
  if (failures > 0) Fail(fmt::format("{} of {} races failed", failures, options.races));
}

}  // namespace

void AddSoakCommand(CLI::App& app) {
  auto options = std::make_shared<SoakOptions>();
  CLI::App* soak = app.add_subcommand("soak", "Play many random races; exit 1 if one crashes, errs or never ends");
  soak->add_option("--races", options->races, "How many races")->check(CLI::Range(1, 1000000))->capture_default_str();
  soak->add_option("--seed", options->seed, "Seed of the draws")->check(Unsigned64())->capture_default_str();
  soak->add_flag("--quiet", options->quiet, "Print only failed races and the summary");
  soak->callback([options] { Run(*options); });
}
