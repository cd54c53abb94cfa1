// Plays races of the game scene headless, the way a player does: the scene load, the splash,
// the main menu's play button, taps on the race HUD's hero buttons by a player policy, the
// finish or the failure, the hero-progression panel, the level-complete claim (with a rewarded
// ad when the simulated network grants one, declined otherwise) or the fail panel's retry,
// and the reload that builds the next level. Progress lands in the session's store.
//
// Every frame can be written to a trace as one JSON line (each racer's position, speed, form
// and current segment); with the same seed, store and inputs the trace is byte-identical.
#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/race/PlayerPolicy.h"
#include "game/data/Enums.h"
#include "game/data/LevelData.h"
#include "platform/core/Engine.h"

class GameSession;
namespace TX::Structure {
class SuperHeroController;
}

namespace Race {

enum class Outcome { Finished, Failed, TimedOut, NotStarted };

struct FormTime {
  SuperHeroType form;
  double seconds;
};

// A press of the button at UI path `path` before engine frame `step` (counted from the
// engine's start), as a replay repeats it.
struct RecordedPress {
  long step = 0;
  std::string path;
};

struct RaceResult {
  int level = 0;
  std::string list;                   // main, short, faster1, faster2 or faster3
  std::vector<SuperHeroType> forms;   // offered, in HUD order
  std::size_t segments = 0;
  std::size_t racers = 0;             // the player's and the computer racers, as the scene holds them
  Outcome outcome = Outcome::NotStarted;
  int position = 0;                   // 1 = first; 0 when the player did not finish
  std::string winText;                // the race screen's position text
  double raceTime = 0;                // seconds from the start to the finish or failure
  std::vector<FormTime> formTimes;    // in the order first taken
  std::vector<Tap> taps;              // the presses made, replayable with taps:FILE
  std::vector<RecordedPress> presses;  // every press that took, the menus' and panels' too
  int coinsEarned = 0;
  bool claimedWithAd = false;
  long eventsSent = 0;                // analytics and attribution events of the race
  int nextLevel = 0;                  // the level the reload built (0: none)
  bool finite = true;                 // no racer position was ever NaN or infinite
  std::vector<std::string> errorLines;  // error log lines during the race
  std::string problem;                // why the flow could not go on, if it stopped early, or
                                      // why the progress was not saved
};

struct RaceOptions {
  std::ostream* progress = nullptr;  // a line per segment and form change; null: quiet
  std::ostream* trace = nullptr;     // a JSON line per frame; null: none
  double limitSeconds = 300;         // a race neither finished nor failed by then times out
  bool throughToNextLevel = true;    // false: stop at the finish or failure
  std::function<void()> onStart;     // called as the play button is pressed
  // Called after every frame of the race with the race time and the racers (the player's first).
  std::function<void(double, const std::vector<TX::Structure::SuperHeroController*>&)> onFrame;
};

class RaceRunner {
 public:
  explicit RaceRunner(GameSession& session);

  // Races the level the main menu shows (loading the game scene first, the first time).
  RaceResult Race(PlayerPolicy& player, const RaceOptions& options = {});
  // The next race loads the game scene again, and so builds the level the store selects then.
  void LoadAgain() { loaded_ = false; }

  Platform::HeadlessDriver& driver() { return driver_; }

 private:
  bool ReachMenu(RaceResult& result);
  void RunRace(PlayerPolicy& player, const RaceOptions& options, RaceResult& result);
  void AfterRace(const RaceOptions& options, RaceResult& result);
  long EventsSent() const;
  // Platform::UiAccess::Press, recorded when it takes.
  bool Press(std::string_view path, RaceResult& result);

  GameSession& session_;
  Platform::HeadlessDriver driver_;
  bool loaded_ = false;
  long frame_ = 0;
};

// The player's racer first, then the computer racers, into `racers` (reused from call to call).
void Racers(std::vector<TX::Structure::SuperHeroController*>& racers);
// One trace line for `frame` at `time`: every racer (the player first, then the computer
// racers), or nothing when the scene has no player's racer. `scratch` keeps its storage.
void TraceFrame(std::ostream& out, long frame, double time, std::vector<TX::Structure::SuperHeroController*>& scratch);

// "1st", "2nd", "3rd", "4th".
std::string Ordinal(int position);
std::string_view OutcomeName(Outcome outcome);
// The level list the stored experiments select.
std::string ListInUse();
// The levels of the list in use (index 0 is never played) and the segment templates' names.
struct LevelList {
  std::vector<LevelData> levels;
  std::vector<std::string> templates;
};
LevelList ReadLevelList(GameSession& session);
// Stores progress that selects level `level` of the list in use at the next build.
void StoreProgress(int level);

}  // namespace Race
