// capeline: the game's command line. Each subcommand is one job of the game.
#include <CLI/CLI.hpp>

#include <cstdio>

#include "app/AdsCommand.h"
#include "app/AuthorCommand.h"
#include "app/BenchCommand.h"
#include "app/EventsCommand.h"
#include "app/PlayCommand.h"
#include "app/PrefsCommand.h"
#include "app/RaceCommand.h"
#include "app/ReportCommand.h"
#include "app/SoakCommand.h"
#include "app/ValidateCommand.h"

int main(int argc, char** argv) {
  CLI::App app{"Capeline: a 3D racing game of hero forms, run headless from the command line"};
  app.set_version_flag("--version", std::string("capeline ") + CAPELINE_VERSION);
  app.require_subcommand(0, 1);
  AddAuthorCommand(app);
  AddPrefsCommand(app);
  AddEventsCommand(app);
  AddAdsCommand(app);
  AddPlayCommand(app);
  AddRaceCommand(app);
  AddValidateCommand(app);
  AddSoakCommand(app);
  AddReportCommand(app);
  AddBenchCommand(app);
  CLI11_PARSE(app, argc, argv);
  if (app.get_subcommands().empty()) {
    std::printf("%s", app.help().c_str());
  }
  return 0;
}
