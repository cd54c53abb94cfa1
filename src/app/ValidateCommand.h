// `capeline validate`: every level of every list checked and raced.
#pragma once

namespace CLI {
class App;
}

// Adds the `validate` subcommand to the program's command line.
void AddValidateCommand(CLI::App& app);
