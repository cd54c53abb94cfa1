// The check races of one level, as `capeline validate` and `capeline report` run them: a
// `best`, a `hint` and a `boy` race, each on a fresh install stored at the level, in a session
// of their own seeded with the given seed, so that a level's races come out the same whichever
// levels are raced with it, in whatever order or process. Also the level's static checks: a
// template for every platform, an offered form that moves on every segment.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/race/RaceRunner.h"

namespace Race {

struct LevelRaceSetup {
  std::string list;  // main, short, faster1, faster2 or faster3
  int level = 1;
  std::uint64_t seed = 1;
  std::vector<std::string> experiments;  // PROPERTY=VALUE, on top of the list's own
  // Called after every frame of each race with the player's name ("best", "hint", "boy"), the
  // race time and the racers (the player's first).
  std::function<void(const std::string& player, double time, const std::vector<TX::Structure::SuperHeroController*>&)>
      onFrame;
};

struct LevelRaces {
  Level level;                 // as the list has it
  RaceResult best, hint, boy;  // boy raced only as long as it takes to be slower than best
  bool formsMatter = false;    // an offered form beats Boy on some segment
  bool boySlower = false;      // Boy did not finish, or finished after the best race
  std::string problems;        // "; "-joined, empty when the level passes
};

// The number of levels of the list (index 0 is never played), or 0 with `error` set.
int LevelCount(const std::string& list, std::string& error);

// Races one level; false with `error` set when the session or the list cannot be had.
bool RaceLevel(const LevelRaceSetup& setup, LevelRaces& races, std::string& error);

// "27.8 s", or the outcome's name for a race that did not finish.
std::string TimeText(const RaceResult& result);

}  // namespace Race
