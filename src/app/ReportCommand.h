// `capeline report`: the balance and economy report of the level lists, as one HTML page.
#pragma once

namespace CLI {
class App;
}

// Adds the `report` subcommand to the program's command line.
void AddReportCommand(CLI::App& app);
