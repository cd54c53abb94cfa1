// EventJournal: one offline service's record of every call it receives, as JSON lines in
// events-<service>.jsonl inside a folder (the folder of the preference store in use, so that a
// temporary store keeps its records beside it).
//
// Opening a journal starts a new file and keeps the previous run's as events-<service>.jsonl.1.
// Every line is one JSON object, written and flushed at once, that opens with
//   "seq"  - order of the call among all services sharing one ServiceClock,
//   "time" - seconds of the run (as the engine's frames advanced the clock),
//   "call" - what was called ("event", "userProperty", "progression", ...),
// followed by the call's fields; "name" names the event, property or key where there is one.
// A journal that cannot be written says so once in the engine's error log.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/services/Analytics.h"

namespace Sim {

using JsonLine = nlohmann::ordered_json;

// The time and call order shared by the offline services of one run.
struct ServiceClock {
  double now = 0;
  std::int64_t nextSequence = 1;
};

class EventJournal {
 public:
  // Field names of a line, and of each entry of its "params" list.
  struct Fields {
    static constexpr const char* Sequence = "seq";
    static constexpr const char* Time = "time";
    static constexpr const char* Call = "call";
    static constexpr const char* Name = "name";
    static constexpr const char* Ready = "ready";
    static constexpr const char* Params = "params";
    static constexpr const char* Key = "key";
    static constexpr const char* Type = "type";
    static constexpr const char* Value = "value";
  };
  static std::filesystem::path PathFor(const std::filesystem::path& folder, std::string_view service);

  EventJournal(const std::filesystem::path& folder, std::string service, ServiceClock& clock);
  EventJournal(const EventJournal&) = delete;
  EventJournal& operator=(const EventJournal&) = delete;

  // Appends {"seq", "time", "call", ...fields}. `fields` must be an object (or null for none).
  void Write(std::string_view call, const JsonLine& fields);
  void Write(std::string_view call);

  const std::filesystem::path& path() const { return path_; }
  const ServiceClock& clock() const { return clock_; }
  // How many lines of call `call` this journal was given (written or not).
  long Count(std::string_view call) const {
    auto it = counts_.find(call);
    return it == counts_.end() ? 0 : it->second;
  }

 private:
  void Fail(std::string_view what);

  std::string service_;
  ServiceClock& clock_;
  std::filesystem::path path_;
  std::ofstream out_;
  bool failed_ = false;
  std::map<std::string, long, std::less<>> counts_;
};

// The parameters as a "params" list: {"key", "type", "value"} per entry, in order. Types are
// "missing" (value null), "bool", "int", "int64", "float", "double" and "string"; a number that
// is not finite is written as the text "NaN", "Infinity" or "-Infinity".
JsonLine ParametersJson(const Platform::EventParameters& parameters);
// The same for typed app-analytics parameters: "int", "double" or "string".
JsonLine ParametersJson(std::span<const Platform::AppAnalyticsParameter> parameters);

}  // namespace Sim
