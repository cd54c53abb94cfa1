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

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/prefs/SqlitePreferenceStore.h"
#include "sim/EventJournal.h"
#include "sim/OfflineAds.h"
#include "sim/OfflineAnalytics.h"
#include "sim/OfflineWeb.h"

namespace {

using Sim::EventJournal;
using Sim::JsonLine;
using Fields = Sim::EventJournal::Fields;

struct EventsOptions {
  std::string path = Platform::SqlitePreferenceStore::DefaultPath().string();
  std::string name;
};

struct Row {
  long long sequence;
  double time;
  std::string service;
  std::string call;
  std::string name;
  std::string details;
};

// A text as it may stand in a terminal row: quotes, backslashes and control characters escaped.
std::string Escaped(const std::string& text) {
  std::string quoted = JsonLine(text).dump(-1, ' ', false, JsonLine::error_handler_t::replace);
  return quoted.substr(1, quoted.size() - 2);
}

std::string ValueText(const JsonLine& value) {
  if (value.is_null()) return "(missing)";
  return value.dump(-1, ' ', false, JsonLine::error_handler_t::replace);
}

std::string ParametersText(const JsonLine& list) {
  std::string text;
  for (const JsonLine& entry : list) {
    if (!entry.is_object()) continue;
    if (!text.empty()) text += "  ";
    text += Escaped(entry.value(Fields::Key, std::string())) + "=" + ValueText(entry.value(Fields::Value, JsonLine()));
  }
  return text;
}

// Everything but the row's own columns; readiness only when the service was not ready.
std::string DetailsText(const JsonLine& line) {
  std::string text;
  for (const auto& [key, value] : line.items()) {
    if (key == Fields::Sequence || key == Fields::Time || key == Fields::Call || key == Fields::Name) continue;
    if (key == Fields::Ready && value == true) continue;
    std::string part = key == Fields::Params && value.is_array() ? ParametersText(value)
                                                                  : Escaped(key) + "=" + ValueText(value);
    if (part.empty()) continue;
    if (!text.empty()) text += "  ";
    text += part;
  }
  return text;
}

void ReadRecord(const std::filesystem::path& file, std::string_view service, std::vector<Row>& rows) {
  std::ifstream in(file, std::ios::binary);
  std::string text;
  for (int number = 1; std::getline(in, text); ++number) {
    if (text.empty()) continue;
    JsonLine line = JsonLine::parse(text, nullptr, false);
    if (line.is_discarded() || !line.is_object() || !line.contains(Fields::Call) || !line[Fields::Call].is_string()) {
      std::cerr << "capeline events: " << file.string() << " line " << number << ": not a recorded call; skipped\n";
      continue;
    }
    auto field = [&](const char* key) { return line.contains(key) ? line[key] : JsonLine(); };
    JsonLine sequence = field(Fields::Sequence);
    JsonLine time = field(Fields::Time);
    JsonLine name = field(Fields::Name);
    rows.push_back({sequence.is_number_integer() ? sequence.get<long long>() : 0,
                    time.is_number() ? time.get<double>() : 0.0, std::string(service),
                    line[Fields::Call].get<std::string>(), name.is_string() ? name.get<std::string>() : "",
                    DetailsText(line)});
  }
}

void Show(const EventsOptions& options) {
  std::filesystem::path folder = std::filesystem::path(options.path).parent_path();
  if (folder.empty()) folder = ".";
  std::vector<Row> rows;
  bool anyRecord = false;
  for (std::string_view service :
       {Sim::OfflineGameAnalytics::ServiceName, Sim::OfflineAppAnalytics::ServiceName,
        Sim::OfflineAttribution::ServiceName, Sim::OfflineAdmob::ServiceName, Sim::OfflineConsent::ServiceName,
        Sim::OfflineApplovin::ServiceName, Sim::OfflineAudioAds::ServiceName, Sim::OfflineWeb::ServiceName}) {
    std::filesystem::path file = EventJournal::PathFor(folder, service);
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) continue;
    anyRecord = true;
    ReadRecord(file, service, rows);
  }
  if (!anyRecord) {
    std::cerr << "capeline events: nothing recorded in " << folder.string() << " (no events-*.jsonl)\n";
    throw CLI::RuntimeError(1);
  }
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.sequence < b.sequence; });

  std::cout << fmt::format("{:>9}  {:<14}  {:<20}  {:<28}  {}\n", "TIME", "SERVICE", "CALL", "NAME", "PARAMETERS");
  for (const Row& row : rows) {
    const std::string& shown = row.name.empty() ? row.call : row.name;
    if (!options.name.empty() && shown != options.name) continue;
    std::string line = fmt::format("{:>9.3f}  {:<14}  {:<20}  {:<28}  {}", row.time, row.service, row.call,
                                   Escaped(row.name), row.details);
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
