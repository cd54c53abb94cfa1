// `capeline bench [--level N ...] [--list L] [--builds B] [--startups S]`
//
// Times the start-up of a headless race (this program's `race --fresh --quiet` from its start to
// the game scene's first frame, median of S runs), then builds and races levels headless (the
// hint player, the level's computer racers, a fresh store) and reports, per level: simulated
// seconds per wall second, microseconds of game logic and physics per 60 Hz frame (and its
// share of the 16.7 ms budget) and per physics step, the level build time (median of B
// rebuilds in place) and the process's peak memory.
#include "app/BenchCommand.h"

#include <CLI/CLI.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>

#include "app/GameSession.h"
#include "app/RaceCommand.h"
#include "app/race/RaceMeasure.h"

namespace {

struct BenchOptions {
  std::vector<int> levels{21};  // 25 segments in the main list
  std::string list = "main";
  int builds = 20;
  int startups = 10;
};

constexpr double kFrameBudgetMs = 1000.0 / 60.0;

[[noreturn]] void Fail(const std::string& message) {
  std::cerr << "capeline bench: " << message << "\n";
  throw CLI::RuntimeError(1);
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void BenchStartUp(int runs) {
  std::error_code ec;
  std::string exe = std::filesystem::read_symlink("/proc/self/exe", ec).string();
  if (ec) Fail("cannot find this program's file to start it again");
  std::string error;
  std::vector<double> startups = Race::MeasureStartUps(exe, runs, error);
  if (startups.empty()) Fail(error);
  std::cout << fmt::format(
      "start-up          {:.1f} ms from the start of `race --fresh --quiet` to its first frame (median of {})\n",
      Median(startups), startups.size());
}

void Bench(const BenchOptions& options, int level) {
  SessionOptions session;
  session.fresh = true;
  session.seed = 1;
  std::string error;
  if (!ListExperiments(options.list, session.experiments, error)) Fail(error);
  auto game = GameSession::Open(session, error);
  if (!game) Fail(error);
  std::size_t levels = Race::ReadLevelList(*game).levels.size();
  if (level < 1 || static_cast<std::size_t>(level) >= levels)
    Fail(fmt::format("the {} list has levels 1 to {}, not {}", options.list, levels - 1, level));
  Race::StoreProgress(level);

  Race::RaceRunner runner(*game);
  auto player = Race::MakePolicy("hint", 0.35, 1, error);
  Race::RaceMeasure race = Race::MeasureRace(runner, *player);
  if (!race.result.problem.empty()) Fail(race.result.problem);
  std::vector<double> builds = Race::MeasureLevelBuilds(runner, level, options.builds);

  double frameUs = race.MicrosecondsPerFrame();
  std::cout << fmt::format("level {} of the {} list: {} segments, {} computer racers, hint player: {}\n", level,
                           options.list, race.result.segments,
                           race.result.racers > 0 ? race.result.racers - 1 : 0, OutcomeName(race.result.outcome))
            << fmt::format("  race            {:.1f} s simulated in {:.3f} s: {:.0f}x real time\n",
                           race.result.raceTime, race.wallSeconds, race.SimulatedPerWallSecond())
            << fmt::format("  per frame       {:.1f} us of game logic and physics ({:.2f} % of the 16.7 ms budget)\n",
                           frameUs, frameUs / 10.0 / kFrameBudgetMs)
            << fmt::format("  per step        {:.1f} us per physics step ({} steps)\n",
                           race.MicrosecondsPerPhysicsStep(), race.physicsSteps)
            << fmt::format("  level build     {:.2f} ms (median of {})\n", Median(builds), builds.size())
            << fmt::format("  peak memory     {:.1f} MB\n", static_cast<double>(Race::PeakMemoryBytes()) / (1024 * 1024));
}

}  // namespace

void AddBenchCommand(CLI::App& app) {
  auto options = std::make_shared<BenchOptions>();
  CLI::App* bench = app.add_subcommand("bench", "Measure races and level builds headless");
  bench->add_option("--level", options->levels, "Levels to measure (repeatable)")->capture_default_str();
  bench->add_option("--list", options->list, "Level list")->capture_default_str();
  bench->add_option("--builds", options->builds, "Rebuilds of each level to time")
      ->check(CLI::Range(1, 10000))
      ->capture_default_str();
  bench->add_option("--startups", options->startups, "Start-ups of a headless race to time (0: none)")
      ->check(CLI::Range(0, 1000))
      ->capture_default_str();
  bench->callback([options] {
    if (options->startups > 0) BenchStartUp(options->startups);
    for (int level : options->levels) Bench(*options, level);
  });
}
