#include "app/race/RaceMeasure.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "game/level/LevelMakerManager.h"
#include "platform/core/Engine.h"

namespace Race {

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to) { return std::chrono::duration<double>(to - from).count(); }

extern "C" char** environ;

// One start-up: milliseconds to the line after the first frame, or a negative number with
// `error` filled.
double StartUpOnce(const std::string& exe, std::string& error) {
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) {
    error = std::string("cannot make a pipe: ") + std::strerror(errno);
    return -1;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  const char* args[] = {exe.c_str(), "race", "--fresh", "--quiet", "--frames", "1", nullptr};
  pid_t child = 0;
  Clock::time_point start = Clock::now();
  int spawned = posix_spawn(&child, exe.c_str(), &actions, nullptr, const_cast<char**>(args), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (spawned != 0) {
    close(out[0]);
    error = "cannot run " + exe + ": " + std::strerror(spawned);
    return -1;
  }
  std::string text;
  double milliseconds = -1;
  char buffer[512];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    text.append(buffer, static_cast<std::size_t>(n));
    if (milliseconds < 0 && text.find('\n') != std::string::npos) milliseconds = Seconds(start, Clock::now()) * 1000;
  }
  close(out[0]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {}
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || text.find("stopped after 1 frames") == std::string::npos) {
    error = exe + " race --fresh --quiet --frames 1 did not run through (" + text + ")";
    return -1;
  }
  return milliseconds;
}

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

std::vector<double> MeasureStartUps(const std::string& exe, int runs, std::string& error) {
  std::vector<double> milliseconds;
  for (int i = 0; i < runs; ++i) {
    double once = StartUpOnce(exe, error);
    if (once < 0) return {};
    milliseconds.push_back(once);
  }
  return milliseconds;
}

std::size_t PeakMemoryBytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // Linux gives ru_maxrss in kilobytes: 50000 becomes 51200000 bytes. It is a high-water mark for
  // the whole process and does not fall between calls.
  return static_cast<std::size_t>(usage.ru_maxrss) * 1024;
}

}  // namespace Race
