// `capeline prefs`: reads and changes the player's preference store from the command line.
#pragma once

namespace CLI {
class App;
}

// Adds the `prefs` subcommand (list, get, set, erase-all) to the program's command line.
void AddPrefsCommand(CLI::App& app);
