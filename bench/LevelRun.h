// A fresh session on one level of the main list with its race runner and the hint player, as
// `capeline bench` races it; shared by the whole-race benchmarks.
#pragma once

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/GameSession.h"
#include "app/race/PlayerPolicy.h"
#include "app/race/RaceRunner.h"

namespace Bench {

struct LevelRun {
  std::unique_ptr<GameSession> session;
  std::unique_ptr<Race::RaceRunner> runner;
  std::unique_ptr<Race::PlayerPolicy> player;
};

// No session (and the benchmark skipped with the reason) when the store cannot open.
inline LevelRun OpenLevel(benchmark::State& state, int level) {
  SessionOptions options;
  options.fresh = true;
  options.seed = 1;
  std::string error;
  LevelRun run;
  run.session = GameSession::Open(options, error);
  if (!run.session) {
    state.SkipWithError(error.c_str());
    return run;
  }
  Race::StoreProgress(level);
  run.runner = std::make_unique<Race::RaceRunner>(*run.session);
  run.player = Race::MakePolicy("hint", 0.35, 1, error);
  return run;
}

}  // namespace Bench
