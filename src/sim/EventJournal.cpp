/*
 * Appends one JSON object per recorded call to a service's file. The constructor sets the last
 * run's file aside and opens a fresh one; Write then numbers the line from the shared clock,
 * counts the call, merges in the caller's fields and flushes. The first failure, at opening or at
 * writing, goes through Fail, after which the journal keeps counting but writes no more. The
 * ParametersJson functions turn typed event parameters into a list that can be passed as such a
 * field.
 */
#include "sim/EventJournal.h"

#include <cmath>
#include <system_error>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

namespace Sim {

namespace {

// JSON has no notation for these values and the library would write null, so they become text.
JsonLine NumberJson(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  return value;
}

JsonLine Entry(const std::string& key, const char* type, JsonLine value) {
  JsonLine entry;
  entry[EventJournal::Fields::Key] = key;
  entry[EventJournal::Fields::Type] = type;
  entry[EventJournal::Fields::Value] = std::move(value);
  return entry;
}

}  // namespace

std::filesystem::path EventJournal::PathFor(const std::filesystem::path& folder, std::string_view service) {
  return folder / ("events-" + std::string(service) + ".jsonl");
}

EventJournal::EventJournal(const std::filesystem::path& folder, std::string service, ServiceClock& clock)
    : service_(std::move(service)), clock_(clock), path_(PathFor(folder, service_)) {
  // path_ is built from service_, not from the parameter that was moved into it, so service_ must
  // stay declared before path_.
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    Fail("cannot create the folder: " + error.message());
    return;
  }
  if (std::filesystem::exists(path_, error)) {
    std::filesystem::path previous = path_;
    previous += ".1";
    // The error code overload keeps a failed rename from throwing; the run then goes on and
    // records over the old file. A successful rename replaces any older ".1".
    std::filesystem::rename(path_, previous, error);
    if (error) Platform::Log::Warning("Sim: cannot keep the previous " + service_ + " record: " + error.message());
  }
  // Binary mode keeps '\n' a single byte on every platform.
  out_.open(path_, std::ios::out | std::ios::trunc | std::ios::binary);
  if (!out_) Fail("cannot open the file");
}

void EventJournal::Write(std::string_view call) { Write(call, JsonLine()); }

void EventJournal::Write(std::string_view call, const JsonLine& fields) {
  JsonLine line;
  // The number is taken even if the journal has failed, so the other services' numbering does not
  // depend on this one's disk.
  line[Fields::Sequence] = clock_.nextSequence++;
  // Milliseconds are plenty for reading, and keep the text short.
  line[Fields::Time] = std::round(clock_.now * 1000.0) / 1000.0;
  line[Fields::Call] = call;
  auto counted = counts_.find(call);
  if (counted == counts_.end()) counts_.emplace(std::string(call), 1);
  else ++counted->second;
  if (fields.is_object()) {
    // The three leading fields are set first to open the line; a caller's field with one of their
    // names would replace the value in place.
    for (const auto& [key, value] : fields.items()) line[key] = value;
  }
  if (failed_) return;
  // Invalid UTF-8 from the game is written as U+FFFD rather than refused.
  out_ << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
  // Flushing each line keeps the record complete up to the last call if the process dies.
  out_.flush();
  if (!out_) Fail("cannot write to the file");
}

void EventJournal::Fail(std::string_view what) {
  if (failed_) return;
  failed_ = true;
  Platform::Log::Error("Sim: the " + service_ + " calls are not recorded in " + path_.string() + ": " +
                       std::string(what));
}

JsonLine ParametersJson(const Platform::EventParameters& parameters) {
  JsonLine list = JsonLine::array();
  for (const Platform::EventParameter& parameter : parameters) {
    list.push_back(std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          // The branches test exact types, so the recorded type is the one the game passed. A
          // float is widened to double on the way: 0.1f is written as 0.10000000149011612.
          if constexpr (std::is_same_v<T, std::monostate>) return Entry(parameter.key, "missing", nullptr);
          else if constexpr (std::is_same_v<T, bool>) return Entry(parameter.key, "bool", v);
          else if constexpr (std::is_same_v<T, int>) return Entry(parameter.key, "int", v);
          else if constexpr (std::is_same_v<T, std::int64_t>) return Entry(parameter.key, "int64", v);
          else if constexpr (std::is_same_v<T, float>) return Entry(parameter.key, "float", NumberJson(v));
          else if constexpr (std::is_same_v<T, double>) return Entry(parameter.key, "double", NumberJson(v));
          else return Entry(parameter.key, "string", v);
        },
        parameter.value));
  }
  return list;
}

JsonLine ParametersJson(std::span<const Platform::AppAnalyticsParameter> parameters) {
  JsonLine list = JsonLine::array();
  for (const Platform::AppAnalyticsParameter& parameter : parameters) {
    list.push_back(std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          // The integer type here is 64 bits wide but is labelled "int", unlike in the overload
          // above.
          if constexpr (std::is_same_v<T, std::int64_t>) return Entry(parameter.name, "int", v);
          else if constexpr (std::is_same_v<T, double>) return Entry(parameter.name, "double", NumberJson(v));
          else return Entry(parameter.name, "string", v);
        },
        parameter.value));
  }
  return list;
}

}  // namespace Sim
