/*
 * Merges the line-by-line JSON records that several offline services keep in one folder into a
 * single list of calls. ReadRecordedCalls visits the services' files in turn, ReadRecord appends a
 * RecordedCall per usable line, and a closing sort by sequence interleaves the files. A line that
 * is not a JSON object with a text call name is noted on stderr and reading goes on.
 */
#include "app/RecordedCalls.h"

#include <algorithm>
#include <fstream>
#include <iostream>

#include <nlohmann/json.hpp>

#include "sim/EventJournal.h"
#include "sim/OfflineAds.h"
#include "sim/OfflineAnalytics.h"
#include "sim/OfflineWeb.h"

namespace {

using Sim::EventJournal;
using Sim::JsonLine;
using Fields = Sim::EventJournal::Fields;

std::string ValueText(const JsonLine& value) {
  if (value.is_null()) return "(missing)";
  // Bytes that are not valid UTF-8 are replaced; with the default handler dump would throw.
  return value.dump(-1, ' ', false, JsonLine::error_handler_t::replace);
}

std::string ParametersText(const JsonLine& list) {
  std::string text;
  for (const JsonLine& entry : list) {
    if (!entry.is_object()) continue;
    if (!text.empty()) text += "  ";
    text +=
        EscapedText(entry.value(Fields::Key, std::string())) + "=" + ValueText(entry.value(Fields::Value, JsonLine()));
  }
  return text;
}

// Everything but the row's own columns; readiness only when the service was not ready.
std::string DetailsText(const JsonLine& line) {
  std::string text;
  for (const auto& [key, value] : line.items()) {
    // An ad call's format is not left out here, so it shows in the details as well as in its own
    // field.
    if (key == Fields::Sequence || key == Fields::Time || key == Fields::Call || key == Fields::Name) continue;
    if (key == Fields::Ready && value == true) continue;
    std::string part =
        key == Fields::Params && value.is_array() ? ParametersText(value) : EscapedText(key) + "=" + ValueText(value);
    // A params array with no object in it gives an empty part, which would otherwise double the
    // separator.
    if (part.empty()) continue;
    if (!text.empty()) text += "  ";
    text += part;
  }
  return text;
}

void ReadRecord(const std::filesystem::path& file, std::string_view service, const std::string& who,
                std::vector<RecordedCall>& calls) {
  std::ifstream in(file, std::ios::binary);
  std::string text;
  // Blank lines are counted too, so a note gives the line's real place in the file.
  for (int number = 1; std::getline(in, text); ++number) {
    if (text.empty()) continue;
    JsonLine line = JsonLine::parse(text, nullptr, false);
    if (line.is_discarded() || !line.is_object() || !line.contains(Fields::Call) || !line[Fields::Call].is_string()) {
      std::cerr << who << ": " << file.string() << " line " << number << ": not a recorded call; skipped\n";
      continue;
    }
    // An absent field reads as null, which fails the type tests below and so takes the default:
    // sequence 0, time 0.0 or an empty text.
    auto field = [&](const char* key) { return line.contains(key) ? line[key] : JsonLine(); };
    JsonLine sequence = field(Fields::Sequence);
    JsonLine time = field(Fields::Time);
    JsonLine name = field(Fields::Name);
    JsonLine format = field("format");
    calls.push_back({sequence.is_number_integer() ? sequence.get<long long>() : 0,
                     time.is_number() ? time.get<double>() : 0.0, std::string(service),
                     line[Fields::Call].get<std::string>(), name.is_string() ? name.get<std::string>() : "",
                     format.is_string() ? format.get<std::string>() : "", DetailsText(line)});
  }
}

}  // namespace

// Lets the JSON writer do the escaping, then cuts off the two quotes it adds: a"b is dumped as
// "a\"b" and returned as a\"b.
std::string EscapedText(const std::string& text) {
  std::string quoted = JsonLine(text).dump(-1, ' ', false, JsonLine::error_handler_t::replace);
  return quoted.substr(1, quoted.size() - 2);
}

bool ReadRecordedCalls(const std::filesystem::path& folder, const std::string& who, std::vector<RecordedCall>& calls) {
  bool anyRecord = false;
  for (std::string_view service :
       {Sim::OfflineGameAnalytics::ServiceName, Sim::OfflineAppAnalytics::ServiceName,
        Sim::OfflineAttribution::ServiceName, Sim::OfflineAdmob::ServiceName, Sim::OfflineConsent::ServiceName,
        Sim::OfflineApplovin::ServiceName, Sim::OfflineAudioAds::ServiceName, Sim::OfflineWeb::ServiceName}) {
    std::filesystem::path file = EventJournal::PathFor(folder, service);
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) continue;
    // Set before reading, so a record with no usable line still counts as one.
    anyRecord = true;
    ReadRecord(file, service, who, calls);
  }
  // Being stable, the sort keeps calls of equal sequence in service order, then line order.
  std::stable_sort(calls.begin(), calls.end(),
                   [](const RecordedCall& a, const RecordedCall& b) { return a.sequence < b.sequence; });
  return anyRecord;
}
