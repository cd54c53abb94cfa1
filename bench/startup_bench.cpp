// The start-up of a headless race: `capeline race --fresh --quiet` from the program's start to
// the line it prints after the game scene's first frame (the dynamic loader, the store, the
// content's load and checks, the services and the scene's build), as `capeline bench` shows it.
// The aim is 60 ms or less on a quiet machine.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/race/RaceMeasure.h"

namespace {

void BM_StartUpToFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    std::string error;
    std::vector<double> once = Race::MeasureStartUps(CAPELINE_EXE, 1, error);
    if (once.empty()) {
      state.SkipWithError(error.c_str());
      return;
    }
    state.SetIterationTime(once.front() / 1000);
  }
}
BENCHMARK(BM_StartUpToFirstFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

}  // namespace
