// `capeline race`: the whole game headless, one level through the real flow.
#pragma once

#include <string>
#include <vector>

namespace CLI {
class App;
}

// Adds the `race` subcommand to the program's command line.
void AddRaceCommand(CLI::App& app);

// The --experiment settings that select a level list by its name (main, short, faster1 to
// faster3); false for any other name.
bool ListExperiments(const std::string& list, std::vector<std::string>& experiments);
