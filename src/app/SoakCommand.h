// `capeline soak`: many races over random levels, lists, experiments and players.
#pragma once

#include <cstdint>
#include <random>
#include <span>
#include <string>

#include "app/race/RaceRunner.h"

namespace CLI {
class App;
}

// Adds the `soak` subcommand to the program's command line.
void AddSoakCommand(CLI::App& app);

// The on/off flags a player's install may have been given by the remote experiments.
std::span<const char* const> ExperimentFlags();

// One soak race as drawn from the run's generator, before it is raced: everything it needs,
// so that races drawn in order can be raced in any order.
struct SoakDraw {
  std::uint64_t seed = 0;
  std::string list;
  std::vector<std::string> flagsOn;
  std::string player;
  std::uint64_t levelDraw = 0;
};

struct SoakOutcome {
  std::string description;  // list, level, player, seed, flags and result
  std::string problem;      // what went wrong, or ""
  int level = 0;
  Race::RaceResult result;
};

SoakDraw DrawSoakRace(std::mt19937_64& random);
SoakOutcome RunSoakRace(const SoakDraw& draw);
