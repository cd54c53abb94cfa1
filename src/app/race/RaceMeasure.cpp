#include "app/race/RaceMeasure.h"

#include <sys/resource.h>

#include <chrono>

#include "game/level/LevelMakerManager.h"
#include "platform/core/Engine.h"

namespace Race {

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to) { return std::chrono::duration<double>(to - from).count(); }

}  // namespace

RaceMeasure MeasureRace(RaceRunner& runner, PlayerPolicy& player) {
  RaceMeasure measure;
  RaceOptions options;
  options.throughToNextLevel = false;
  // The menu is reached first, so that the timed part is the race itself.
  long framesBefore = 0, stepsBefore = 0;
  Clock::time_point start;
  options.onStart = [&] {
    framesBefore = Platform::Engine::Current().time().frameCount;
    stepsBefore = Platform::Engine::Current().time().fixedStepCount;
    start = Clock::now();
  };
  // The race ends with its last frame: the wait for the store's commit of the result, which the
  // runner makes before it reports, is the disk's time (under a millisecond, tens on a busy
  // disk), not the game's.
  Clock::time_point end;
  options.onFrame = [&](double, const std::vector<TX::Structure::SuperHeroController*>&) { end = Clock::now(); };
  measure.result = runner.Race(player, options);
  if (end < start) end = Clock::now();  // no frame was raced
  measure.wallSeconds = Seconds(start, end);
  measure.frames = Platform::Engine::Current().time().frameCount - framesBefore;
  measure.physicsSteps = Platform::Engine::Current().time().fixedStepCount - stepsBefore;
  return measure;
}

std::vector<double> MeasureLevelBuilds(RaceRunner& runner, int level, int builds) {
  StoreProgress(level);
  std::vector<double> milliseconds;
  for (int i = 0; i < builds; ++i) {
    LevelMakerManager* builder = LevelMakerManager::instance;
    if (!builder) break;
    Clock::time_point start = Clock::now();
    builder->GenerateLevelSoBasedAtOnce();
    milliseconds.push_back(Seconds(start, Clock::now()) * 1000);
    runner.driver().Step();  // the previous course goes at the end of the frame
  }
  return milliseconds;
}

std::size_t PeakMemoryBytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<std::size_t>(usage.ru_maxrss) * 1024;
}

}  // namespace Race
