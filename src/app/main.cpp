// capeline: the game's command line. Each subcommand is one job of the game.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <string_view>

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

#ifdef CAPELINE_WINDOW_PROGRAM
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {
// `play` runs in the window program beside this one: this program leaves the window's libraries
// out, so that every headless command starts without loading them.
[[noreturn]] void RunWindowProgram(char** argv) {
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  std::string window = (self.parent_path() / CAPELINE_WINDOW_PROGRAM).string();
  if (!ec) execv(window.c_str(), argv);
  std::fprintf(stderr, "capeline play: cannot start the window program %s: %s\n", window.c_str(),
               std::strerror(ec ? ec.value() : errno));
  std::exit(1);
}
}  // namespace
#endif

int main(int argc, char** argv) {
#ifdef CAPELINE_WINDOW_PROGRAM
  if (argc > 1 && std::string_view(argv[1]) == "play") RunWindowProgram(argv);
#endif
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
