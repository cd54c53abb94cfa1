// The whole game headless, as `capeline bench` measures it: level 21 of the main list (25
// segments, three computer racers) raced by the hint player on a fresh store, from the play
// button to the finish, failure or time-out; and the build of that level (the instantiation of
// its segments) alone. Only the race or the build is timed, not the session or the scene load.
//
// Counters: sim_per_wall = simulated seconds per wall second (500 and more is the aim: a
// 60-second race in 120 ms), us_per_frame = game logic and physics per 60 Hz frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "LevelRun.h"
#include "app/race/RaceMeasure.h"

namespace {

constexpr int kLevel = 21;

void BM_HeadlessRaceLevel21(benchmark::State& state) {
  double simulated = 0, wall = 0;
  long frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Bench::LevelRun run = Bench::OpenLevel(state, kLevel);
    if (!run.session) return;
    state.ResumeTiming();
    Race::RaceMeasure race = Race::MeasureRace(*run.runner, *run.player);
    state.SetIterationTime(race.wallSeconds);
    if (!race.result.problem.empty()) {
      state.SkipWithError(race.result.problem.c_str());
      return;
    }
    simulated += race.result.raceTime;
    wall += race.wallSeconds;
    frames += race.frames;
  }
  state.counters["sim_per_wall"] = wall > 0 ? simulated / wall : 0;
  state.counters["us_per_frame"] = frames > 0 ? wall * 1e6 / static_cast<double>(frames) : 0;
}
BENCHMARK(BM_HeadlessRaceLevel21)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LevelBuildLevel21(benchmark::State& state) {
  Bench::LevelRun run = Bench::OpenLevel(state, kLevel);
  if (!run.session) return;
  // A moment of racing loads the game scene and builds the level once.
  Race::RaceOptions options;
  options.limitSeconds = 0.5;
  options.throughToNextLevel = false;
  run.runner->Race(*run.player, options);
  for (auto _ : state) {
    std::vector<double> builds = Race::MeasureLevelBuilds(*run.runner, kLevel, 1);
    if (builds.empty()) {
      state.SkipWithError("no level builder in the game scene");
      return;
    }
    state.SetIterationTime(builds.front() / 1000);
  }
}
BENCHMARK(BM_LevelBuildLevel21)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
