// `capeline ads`: a headless session of the game's advertising on the offline services.
#pragma once

namespace CLI {
class App;
}

// Adds the `ads` subcommand to the program's command line.
void AddAdsCommand(CLI::App& app);
