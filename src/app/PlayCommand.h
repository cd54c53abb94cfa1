// `capeline play`: the game in a desktop window (when built with the window).
#pragma once

namespace CLI {
class App;
}

// Adds the `play` subcommand to the program's command line.
void AddPlayCommand(CLI::App& app);
