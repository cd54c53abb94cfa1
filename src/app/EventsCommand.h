// `capeline events`: prints what the offline analytics services recorded in the last run.
#pragma once

namespace CLI {
class App;
}

// Adds the `events` subcommand to the program's command line.
void AddEventsCommand(CLI::App& app);
