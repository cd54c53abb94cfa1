// `capeline soak`: many races over random levels, lists, experiments and players.
#pragma once

namespace CLI {
class App;
}

// Adds the `soak` subcommand to the program's command line.
void AddSoakCommand(CLI::App& app);
