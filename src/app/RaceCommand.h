// `capeline race`: the whole game headless, one level through the real flow.
#pragma once

#include <string>
#include <vector>

namespace CLI {
class App;
}

// Adds the `race` subcommand to the program's command line.
void AddRaceCommand(CLI::App& app);

// Adds the --experiment settings that select a level list by its name (main, short, faster1 to
// faster3); false, with `error` saying which names there are, for any other name.
bool ListExperiments(const std::string& list, std::vector<std::string>& experiments, std::string& error);
