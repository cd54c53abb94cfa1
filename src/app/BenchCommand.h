// `capeline bench`: the game's speed headless.
#pragma once

namespace CLI {
class App;
}

// Adds the `bench` subcommand to the program's command line.
void AddBenchCommand(CLI::App& app);
