// Replays: a run of the game kept as what it started from and the buttons pressed, never
// pixels, so that it plays again frame for frame, headless (`capeline race --replay`) or in
// the window (`capeline play --replay`), with the same race trace.
//
// A replay file is JSON lines: a header, a line per press in step order, and the end:
//   {"replay":1,"content":"9f0c...","seed":7,"experiments":["ABTest_Short_Levels=false"],
//    "store":{"Cash":0,"Level":1,"PlayerName":"me"}}
//   {"step":452,"press":"ui/mainPanel/playButton"}
//   {"end":3702}
// "content" is the shipped content's version (ContentVersion), "store" every stored value as
// the run began, "step" the engine frames run before the press, "end" the frames of the run.
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "app/race/RaceRunner.h"

namespace Race {

struct Replay {
  std::string content;
  std::uint64_t seed = 0;
  std::vector<std::string> experiments;
  std::vector<std::pair<std::string, Platform::SqlitePreferenceStore::Value>> store;
  std::vector<RecordedPress> presses;
  long end = 0;
};

// A digest of every file under the content folder, names and bytes: 16 hex digits.
std::string ContentVersion(const std::filesystem::path& root = Platform::ContentLibrary::DefaultRoot());

// False with `error` when the file cannot be written.
bool WriteReplay(const std::filesystem::path& file, const Replay& replay, std::string& error);
// False with `error` naming the file, the line and what is wrong with it; a replay recorded on
// other content than `contentVersion` is refused too.
bool ReadReplay(const std::filesystem::path& file, const std::string& contentVersion, Replay& replay,
                std::string& error);

// The session a replay starts on: a temporary store holding its values, its seed and experiments.
SessionOptions ReplaySessionOptions(const Replay& replay);

// Plays a replay on its session's engine, frame by frame, whoever steps the frames: the
// presses due before each frame, and the race trace of the first race.
class ReplayRun {
 public:
  ReplayRun(const Replay& replay, std::ostream* trace) : replay_(replay), trace_(trace) {}

  // Before each engine frame: presses what is due; false once the replay is over or a press
  // did not take (problem() says which).
  bool BeforeStep();
  void AfterStep();

  const std::string& problem() const { return problem_; }
  // The first race: whether it ended, passed, and its length in seconds.
  bool raceEnded() const { return raceEnded_; }
  bool passed() const { return passed_; }
  double raceTime() const { return time_; }

 private:
  const Replay& replay_;
  std::ostream* trace_;
  std::size_t next_ = 0;
  bool racing_ = false;
  bool raceEnded_ = false;
  bool passed_ = false;
  long frame_ = 0;
  double time_ = 0;
  std::string problem_;
  std::vector<TX::Structure::SuperHeroController*> racers_;
};

}  // namespace Race
