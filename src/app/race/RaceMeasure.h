// Measures of the game's speed headless: one race timed on the wall clock, the level build
// (the instantiation of a level's segments) timed alone, and the start-up of the program to
// its first frame. Used by `capeline bench` and the benchmarks; never by tests.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "app/race/RaceRunner.h"

namespace Race {

struct RaceMeasure {
  RaceResult result;
  double wallSeconds = 0;
  long frames = 0;
  long physicsSteps = 0;
  double SimulatedPerWallSecond() const { return wallSeconds > 0 ? result.raceTime / wallSeconds : 0; }
  double MicrosecondsPerFrame() const { return frames > 0 ? wallSeconds * 1e6 / static_cast<double>(frames) : 0; }
  double MicrosecondsPerPhysicsStep() const {
    return physicsSteps > 0 ? wallSeconds * 1e6 / static_cast<double>(physicsSteps) : 0;
  }
};

// Races the level the store selects to its finish or failure, timing the race alone: from the
// play button's press to the end of the last frame.
RaceMeasure MeasureRace(RaceRunner& runner, PlayerPolicy& player);
// Milliseconds of each of `builds` rebuilds in place of `level` (stored as the progress first:
// a finished race has stored the next one), in order.
std::vector<double> MeasureLevelBuilds(RaceRunner& runner, int level, int builds);
// Milliseconds from the start of `exe race --fresh --quiet --frames 1` (a capeline program) to
// its line after the game scene's first frame, for each of `runs` runs in order; empty, with
// `error` saying why, when a run fails.
std::vector<double> MeasureStartUps(const std::string& exe, int runs, std::string& error);
// The process's peak resident memory in bytes.
std::size_t PeakMemoryBytes();

}  // namespace Race
