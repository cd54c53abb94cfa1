/*
 * Plays three analytics services in simulated time, writing what the game asks of them to journals
 * and letting their answers come due as the clock moves. OfflineAnalytics owns the shared clock:
 * its Advance moves the time first and then calls Advance on the three services, which compare the
 * new time with due times they stored earlier. Readiness is found out lazily, so game analytics
 * and attribution also check it at the start of calls that record a ready flag, while app
 * analytics changes state only in its Advance. Remote values are read from the JSON file once, at
 * construction, and are held back from look-ups until game analytics has become ready and a
 * further delay has passed.
 */
#include "sim/OfflineAnalytics.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

namespace Sim {

namespace {

using Fields = EventJournal::Fields;

// Equal or past, allowing for the rounding of many added frame lengths.
bool Reached(double now, double at) { return now + 1e-9 >= at; }

// The remote values of the settings' file; none (with an error line) when it cannot be used.
RemoteValues RemoteValuesOf(const OfflineAnalyticsSettings& settings) {
  // No file set is a normal case and gives no values silently; only a file that was named but
  // failed is logged below. Either way the run goes on with defaults.
  if (settings.remoteConfigFile.empty()) return {};
  std::string error;
  std::optional<RemoteValues> values = ReadRemoteValues(settings.remoteConfigFile, error);
  if (!values) {
    Platform::Log::Error("Sim: remote values not used: " + error);
    return {};
  }
  return std::move(*values);
}

}  // namespace

namespace {

// Collects the top-level entries of a remote-values object as the parser meets them, in one
// pass: an ordered JSON object looks every key up along all the keys before it, which makes a
// file of many keys take quadratic time. A key given twice keeps its first place and its last
// value, as a JSON object would.
class RemoteValuesReader final : public nlohmann::json_sax<nlohmann::json> {
 public:
  explicit RemoteValuesReader(std::string file) : file_(std::move(file)) {}

  bool null() override { return Value(std::nullopt); }
  bool boolean(bool value) override { return Value(value ? "true" : "false"); }
  bool number_integer(number_integer_t value) override { return Value(std::to_string(value)); }
  bool number_unsigned(number_unsigned_t value) override { return Value(std::to_string(value)); }
  // The number is written again from its parsed value, not copied from the file, so 1.50 arrives
  // as "1.5".
  bool number_float(number_float_t value, const string_t&) override { return Value(nlohmann::json(value).dump()); }
  bool string(string_t& value) override { return Value(std::move(value)); }
  bool binary(binary_t&) override { return Value(std::nullopt); }
  bool start_object(std::size_t) override { return Open(); }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override {
    if (depth_ == 0) return Fail();  // the file itself must be an object
    return Open();
  }
  bool end_array() override { return Close(); }
  bool key(string_t& key) override {
    if (depth_ == 1) {
      // Counts distinct keys, including those whose value will be left out. With 1024 keys kept, a
      // repeat of one of them still passes, while a new one stops the parse. The test must come
      // before the key is moved from.
      if (index_.size() >= kMaxRemoteValues && !index_.count(key)) {
        tooMany_ = true;
        return false;
      }
      key_ = std::move(key);
    }
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return Fail(); }

  // The values read, or nothing (with `error` set) when the file is not such an object.
  std::optional<RemoteValues> Result(bool parsed, std::string& error) {
    // Checked before the parse result, because stopping at the limit also makes the parse return
    // false and would otherwise be reported as a malformed file.
    if (tooMany_) {
      error = file_ + ": more than " + std::to_string(kMaxRemoteValues) + " remote values";
      return std::nullopt;
    }
    if (!parsed || !wasObject_) {
      error = file_ + ": expected a JSON object of remote keys and texts";
      return std::nullopt;
    }
    RemoteValues values;
    for (auto& [key, value] : entries_) {
      // Texts are moved out of entries_, so Result can be asked only once per reader.
      if (value) values.emplace_back(key, std::move(*value));
      else Platform::Log::Warning("Sim: " + file_ + ": remote value \"" + key + "\" is not a text; left out");
    }
    return values;
  }

 private:
  // Scalars arrive here with the depth they stand at: a bare one at depth 0 rejects the file, one
  // at depth 1 belongs to key_, and deeper ones are skipped as parts of a nested value already
  // marked as left out.
  bool Value(std::optional<std::string> value) {
    if (depth_ == 0) return Fail();  // a bare value, not an object
    if (depth_ == 1) Keep(std::move(value));
    return true;
  }
  // Looks at the depth before raising it, so that a nested value is kept under its own top-level
  // key. For {"a": {"b": 1}, "c": 2}, "a" is kept without a text and the depth goes to 2, "b" and
  // 1 are ignored, the depth returns to 1, and "c" is kept as "2".
  bool Open() {
    if (depth_ == 0) wasObject_ = true;
    else if (depth_ == 1) Keep(std::nullopt);  // an object or array as a value is left out
    ++depth_;
    return true;
  }
  bool Close() {
    --depth_;
    return true;
  }
  // Returning false makes the parser stop; clearing wasObject_ makes Result refuse the file even
  // if its object had already been opened.
  bool Fail() {
    wasObject_ = false;
    return false;
  }
  // The index stores the position the new entry is about to take, and entries are not removed, so
  // positions stay valid. {"a": "1", "b": "2", "a": "3"} gives a=3, then b=2. A repeat that is not
  // a text replaces the earlier text too, so {"a": "1", "a": null} leaves "a" out.
  void Keep(std::optional<std::string> value) {
    auto [at, added] = index_.try_emplace(key_, entries_.size());
    if (added) entries_.emplace_back(key_, std::move(value));
    else entries_[at->second].second = std::move(value);
  }

  std::string file_;
  // 0 outside the file's object, 1 among its entries, 2 or more inside a nested value.
  int depth_ = 0;
  bool wasObject_ = false;
  bool tooMany_ = false;
  // The latest top-level key; nested keys do not overwrite it.
  std::string key_;
  // In file order. An entry without a text holds its key's place until Result drops it with a
  // warning.
  std::vector<std::pair<std::string, std::optional<std::string>>> entries_;
  std::unordered_map<std::string, std::size_t> index_;
};

}  // namespace

std::optional<RemoteValues> ReadRemoteValues(const std::filesystem::path& file, std::string& error) {
  std::error_code ec;
  auto size = std::filesystem::file_size(file, ec);
  // The size is tested before the file is read, so an oversized one is not loaded; exactly 1048576
  // bytes is still accepted. If the size cannot be had, opening the file below decides.
  if (!ec && size > kMaxRemoteConfigBytes) {
    error = file.string() + ": larger than " + std::to_string(kMaxRemoteConfigBytes) + " bytes";
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file.string() + ": cannot be read";
    return std::nullopt;
  }
  std::string text(std::istreambuf_iterator<char>(in), {});
  RemoteValuesReader reader(file.string());
  // False on a syntax error, including text after the closing brace, and whenever a reader
  // callback returned false. Syntax errors reach the reader's parse_error and are not thrown.
  bool parsed = nlohmann::json::sax_parse(text, &reader);
  return reader.Result(parsed, error);
}

// --- game analytics ---------------------------------------------------------------------

OfflineGameAnalytics::OfflineGameAnalytics(const std::filesystem::path& folder, ServiceClock& clock,
                                           OfflineServiceSettings settings, RemoteValues remoteValues,
                                           double remoteConfigDelay)
    : journal_(folder, std::string(ServiceName), clock),
      settings_(settings),
      remoteValues_(std::move(remoteValues)),
      remoteConfigDelay_(remoteConfigDelay) {}

// Turns the service ready at most once, at the first call that finds the due time reached. The
// remote delay runs from that moment, not from readyAt_: with readyAt_ 0.5, a delay of 1.0 and
// frames of 0.4, readiness is seen at 0.8, the values are due at 1.8 and they arrive at 2.0.
void OfflineGameAnalytics::Refresh() {
  double now = journal_.clock().now;
  if (initialized_ || !settings_.ready || !readyAt_ || !Reached(now, *readyAt_)) return;
  initialized_ = true;
  remoteConfigAt_ = now + remoteConfigDelay_;
  journal_.Write("initialized");
}

void OfflineGameAnalytics::Advance() {
  // Has to run first, since it sets remoteConfigAt_. With a remote delay of 0, readiness and the
  // update then happen in this same call, recorded in that order.
  Refresh();
  if (remoteValuesArrived_ || !remoteConfigAt_ || !Reached(journal_.clock().now, *remoteConfigAt_)) return;
  // Set before the notification, so that a look-up made while it runs already gets the new values
  // and a nested Advance does not announce them again. An empty set of values is announced as
  // well.
  remoteValuesArrived_ = true;
  // The keys are unique (ReadRemoteValues), so they are appended without the look-up an
  // ordered object's operator[] makes, which would take quadratic time.
  JsonLine values = JsonLine::object();
  auto& entries = static_cast<JsonLine::object_t::Container&>(values.get_ref<JsonLine::object_t&>());
  entries.reserve(remoteValues_.size());
  for (const auto& [key, value] : remoteValues_) entries.emplace_back(key, value);
  journal_.Write("remoteConfigsUpdated", {{"values", values}});
  NotifyRemoteConfigsUpdated();
}

void OfflineGameAnalytics::Initialize() {
  journal_.Write("initialize");
  // Only the first call sets the due time; later ones are recorded but do not push it back. With a
  // start delay of 0, the Refresh below makes the service ready before this call returns.
  if (!readyAt_) readyAt_ = journal_.clock().now + settings_.startDelay;
  Refresh();
}

bool OfflineGameAnalytics::IsInitialized() {
  Refresh();
  return initialized_;
}

void OfflineGameAnalytics::WriteEvent(std::string_view name, const Platform::EventParameters* parameters) {
  // Brings readiness up to the present clock before the flag is written, so an "initialized"
  // record due by now comes ahead of the event.
  Refresh();
  JsonLine fields = {{Fields::Name, name}, {Fields::Ready, initialized_}};
  // A null pointer means no parameters were given and leaves the field out; an empty set still
  // writes it.
  if (parameters) fields[Fields::Params] = ParametersJson(*parameters);
  journal_.Write("event", fields);
}

void OfflineGameAnalytics::NewCustomEvent(std::string_view name) { WriteEvent(name, nullptr); }

void OfflineGameAnalytics::NewCustomEvent(std::string_view name, const Platform::EventParameters& parameters) {
  WriteEvent(name, &parameters);
}

void OfflineGameAnalytics::NewProgressionEvent(Platform::ProgressionType type, std::string_view environment,
                                               std::string_view stage, std::string_view level) {
  Refresh();
  journal_.Write("progression", {{Fields::Name, Platform::ProgressionTypeName(type)},
                                 {Fields::Ready, initialized_},
                                 {"environment", environment},
                                 {"stage", stage},
                                 {"level", level}});
}

void OfflineGameAnalytics::SetCustomUserDataAttribute(std::string_view key, std::string_view value) {
  Refresh();
  journal_.Write("userProperty", {{Fields::Name, key}, {Fields::Ready, initialized_}, {Fields::Value, value}});
}

// Arrival is decided by Advance alone, so a look-up cannot bring it about. With "adsGap" at "30"
// in the file and a default of "60", the result is "60" before arrival and "30" after. A key found
// with an empty text returns that empty text, not the default. Both the default and the result are
// recorded.
std::string OfflineGameAnalytics::GetRemoteConfigForKey(std::string_view key, std::string_view defaultValue) {
  std::string value(defaultValue);
  if (remoteValuesArrived_) {
    auto found = std::find_if(remoteValues_.begin(), remoteValues_.end(),
                              [&](const auto& entry) { return entry.first == key; });
    if (found != remoteValues_.end()) value = found->second;
  }
  journal_.Write("remoteConfigRead", {{Fields::Name, key}, {"default", defaultValue}, {Fields::Value, value}});
  return value;
}

// --- app analytics ----------------------------------------------------------------------

OfflineAppAnalytics::OfflineAppAnalytics(const std::filesystem::path& folder, ServiceClock& clock,
                                         OfflineServiceSettings settings, DependencyStatus unavailableStatus)
    : journal_(folder, std::string(ServiceName), clock), settings_(settings), unavailableStatus_(unavailableStatus) {}

void OfflineAppAnalytics::CheckAndFixDependencies(DependencyCheckDone done) {
  journal_.Write("dependencyCheck");
  // The answer is not given inside this call, even with a delay of 0; it waits for an Advance.
  // Repeated requests queue separately, each with its own due time.
  pending_.push_back({journal_.clock().now + settings_.startDelay, std::move(done)});
}

void OfflineAppAnalytics::Advance() {
  // Due checks are taken out first: an answer may start another check.
  std::vector<PendingCheck> due;
  double now = journal_.clock().now;
  std::erase_if(pending_, [&](PendingCheck& check) {
    if (!Reached(now, check.dueAt)) return false;
    due.push_back(std::move(check));
    return true;
  });
  // A check requested by one of these callbacks goes into pending_, not into this list, so it
  // waits for a later Advance even with a delay of 0.
  for (PendingCheck& check : due) {
    DependencyStatus status = settings_.ready ? DependencyStatus::Available : unavailableStatus_;
    // Set before the callback, so events it logs are already marked ready. Nothing sets it back,
    // so a later unavailable answer would not undo it.
    if (status == DependencyStatus::Available) available_ = true;
    journal_.Write("dependencyCheckDone", {{"status", DependencyStatusName(status)}});
    // An empty callback is allowed: the check is still recorded and still updates available_.
    if (check.done) check.done(status);
  }
}

void OfflineAppAnalytics::SetAnalyticsCollectionEnabled(bool enabled) {
  journal_.Write("collectionEnabled", {{Fields::Value, enabled}});
}

void OfflineAppAnalytics::WriteEvent(std::string_view name, const JsonLine* parameters) {
  // No refresh is needed here, because available_ changes only when Advance answers a check.
  JsonLine fields = {{Fields::Name, name}, {Fields::Ready, available_}};
  if (parameters) fields[Fields::Params] = *parameters;
  journal_.Write("event", fields);
}

void OfflineAppAnalytics::LogEvent(std::string_view name) { WriteEvent(name, nullptr); }

void OfflineAppAnalytics::LogEvent(std::string_view name, std::span<const Platform::AppAnalyticsParameter> parameters) {
  JsonLine list = ParametersJson(parameters);
  WriteEvent(name, &list);
}

void OfflineAppAnalytics::SetUserProperty(std::string_view name, std::string_view value) {
  journal_.Write("userProperty", {{Fields::Name, name}, {Fields::Ready, available_}, {Fields::Value, value}});
}

void OfflineAppAnalytics::SetConsent(ConsentStatus adStorage, ConsentStatus analyticsStorage) {
  journal_.Write("consent", {{"adStorage", ConsentStatusName(adStorage)},
                             {"analyticsStorage", ConsentStatusName(analyticsStorage)}});
}

// --- attribution ------------------------------------------------------------------------

OfflineAttribution::OfflineAttribution(const std::filesystem::path& folder, ServiceClock& clock,
                                       OfflineServiceSettings settings)
    : journal_(folder, std::string(ServiceName), clock),
      settings_(settings),
      readyAt_(clock.now + settings.startDelay) {
  // With a start delay of 0, the service is ready and has recorded "initialized" before the
  // constructor returns. This reads the clock, which therefore has to exist before the service
  // does.
  Refresh();
}

// Repeated calls are harmless to the record: once initialized_ is set, "initialized" is not
// written again.
void OfflineAttribution::Refresh() {
  if (initialized_ || !settings_.ready || !Reached(journal_.clock().now, readyAt_)) return;
  initialized_ = true;
  journal_.Write("initialized");
}

bool OfflineAttribution::IsInitialized() {
  Refresh();
  return initialized_;
}

void OfflineAttribution::TrackEvent(std::string_view eventToken) {
  Refresh();
  journal_.Write("event", {{Fields::Name, eventToken}, {Fields::Ready, initialized_}});
}

void OfflineAttribution::TrackAdRevenue(const Platform::AdRevenueRecord& record) {
  Refresh();
  JsonLine fields = {{Fields::Name, record.source},
                     {Fields::Ready, initialized_},
                     {"revenue", record.revenue},
                     {"currency", record.currency}};
  // Optional details are left out of the record when empty, so a reader must expect these two
  // fields to be absent.
  if (!record.network.empty()) fields["network"] = record.network;
  if (!record.adUnit.empty()) fields["adUnit"] = record.adUnit;
  journal_.Write("adRevenue", fields);
}

void OfflineAttribution::TrackThirdPartySharing(std::span<const Platform::SharingOption> options) {
  Refresh();
  // Made an array explicitly, so that no options are recorded as [] and not as null.
  JsonLine list = JsonLine::array();
  for (const Platform::SharingOption& option : options)
    list.push_back({{"partner", option.partner}, {Fields::Key, option.key}, {Fields::Value, option.value}});
  journal_.Write("thirdPartySharing", {{Fields::Ready, initialized_}, {"options", list}});
}

// --- the run's bundle -------------------------------------------------------------------

OfflineAnalytics::OfflineAnalytics(const std::filesystem::path& folder, const OfflineAnalyticsSettings& settings)
    : gameAnalytics_(folder, clock_, settings.gameAnalytics, RemoteValuesOf(settings), settings.remoteConfigDelay),
      appAnalytics_(folder, clock_, settings.appAnalytics, settings.unavailableStatus),
      attribution_(folder, clock_, settings.attribution) {
  // The registry is given the addresses of this object's members, so they must stay in place until
  // the destructor takes them back. The clock is declared ahead of the services, so it is built
  // before them and outlives them.
  Platform::Services::Set<Platform::GameAnalytics>(&gameAnalytics_);
  Platform::Services::Set<Platform::AppAnalytics>(&appAnalytics_);
  Platform::Services::Set<Platform::Attribution>(&attribution_);
}

OfflineAnalytics::~OfflineAnalytics() {
  using Platform::Services;
  // Each service is withdrawn only if it is still the registered one; a replacement set in the
  // meantime, such as by a newer bundle, is left alone.
  if (&Services::Get<Platform::GameAnalytics>() == &gameAnalytics_) Services::Set<Platform::GameAnalytics>(nullptr);
  if (&Services::Get<Platform::AppAnalytics>() == &appAnalytics_) Services::Set<Platform::AppAnalytics>(nullptr);
  if (&Services::Get<Platform::Attribution>() == &attribution_) Services::Set<Platform::Attribution>(nullptr);
}

// Uses the unscaled time, so due times still come while the game's own time is slowed or stopped.
void OfflineAnalytics::AfterUpdate(float /*deltaTime*/, float unscaledDeltaTime) { Advance(unscaledDeltaTime); }

void OfflineAnalytics::Advance(double seconds) {
  // Moved before the services act, so all three see the same time. One long step does not catch up
  // on chained delays: after Initialize at 0 with the default settings, Advance(5) makes game
  // analytics ready at 5 and sets the remote values due at 6, which takes another step.
  clock_.now += seconds;
  gameAnalytics_.Advance();
  appAnalytics_.Advance();
  attribution_.Advance();
}

}  // namespace Sim
