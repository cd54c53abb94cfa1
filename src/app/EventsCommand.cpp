// `capeline events [--name NAME] [--prefs PATH]`.
//
// Reads the events-<service>.jsonl records beside the preference store (the last run's; the
// run before it is kept as .1) and prints one row per recorded call, in the order the calls
// were made: time, service, call, name and the rest of its fields. Texts are quoted and
// escaped, so that a parameter's kind shows ("7" is a text, 7 a number). --name keeps the rows
// whose name (or, for calls without one, whose call) is exactly NAME. Unreadable lines are
// skipped with a note on stderr; a folder with no records is an error (exit code 1).
#include "app/EventsCommand.h"

#include <CLI/CLI.hpp>

#include <fmt/format.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/RecordedCalls.h"
#include "platform/prefs/SqlitePreferenceStore.h"

namespace {

struct EventsOptions {
  std::string path = Platform::SqlitePreferenceStore::DefaultPath().string();
  std::string name;
};

void Show(const EventsOptions& options) {
  std::filesystem::path folder = std::filesystem::path(options.path).parent_path();
  if (folder.empty()) folder = ".";
  std::vector<RecordedCall> rows;
  if (!ReadRecordedCalls(folder, "capeline events", rows)) {
    std::cerr << "capeline events: nothing recorded in " << folder.string() << " (no events-*.jsonl)\n";
    throw CLI::RuntimeError(1);
  }

  std::cout << fmt::format("{:>9}  {:<14}  {:<20}  {:<28}  {}\n", "TIME", "SERVICE", "CALL", "NAME", "PARAMETERS");
  for (const RecordedCall& row : rows) {
    const std::string& shown = row.name.empty() ? row.call : row.name;
    if (!options.name.empty() && shown != options.name) continue;
    std::string line = fmt::format("{:>9.3f}  {:<14}  {:<20}  {:<28}  {}", row.time, row.service, row.call,
                                   EscapedText(row.name), row.details);
    line.erase(line.find_last_not_of(' ') + 1);
    std::cout << line << "\n";
  }
}

}  // namespace

void AddEventsCommand(CLI::App& app) {
  auto options = std::make_shared<EventsOptions>();
  CLI::App* events = app.add_subcommand("events", "Print the analytics calls recorded in the last run");
  events->add_option("--prefs", options->path, "Preference store file; the records are in its folder")
      ->capture_default_str();
  events->add_option("--name", options->name, "Show only the calls with this name (or this call, when unnamed)");
  events->callback([options] { Show(*options); });
}
