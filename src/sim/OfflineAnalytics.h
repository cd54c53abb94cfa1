// Offline stand-ins for the analytics services of platform/services/Analytics.h, for runs
// without a network: each records every call it receives in its EventJournal
// (events-game-analytics.jsonl, events-app-analytics.jsonl, events-attribution.jsonl).
//
// Whether each service ever becomes ready and how long it takes are settings, so that the
// game's "not initialized" paths can be exercised. Remote values come from a JSON file of
// key-to-text pairs; the game-analytics service hands them out, and announces them once, a
// set delay after it became ready. Until then every look-up gets its default. Time is the
// run's own, advanced by the engine's frames: nothing here reads a clock or runs a thread.
//
// Calls made while a service is not ready are still recorded, marked "ready": false, so the
// record shows what a real service would have dropped. Readiness queries are not recorded.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/services/Analytics.h"
#include "sim/EventJournal.h"

namespace Sim {

struct OfflineServiceSettings {
  bool ready = true;        // false: the service never becomes ready
  double startDelay = 0.5;  // seconds from the request to start (or from creation) to ready
};

// Remote values in the order the file lists them.
using RemoteValues = std::vector<std::pair<std::string, std::string>>;

struct OfflineAnalyticsSettings {
  OfflineServiceSettings gameAnalytics{true, 0.5};
  OfflineServiceSettings appAnalytics{true, 0.3};
  OfflineServiceSettings attribution{true, 0.0};
  // The outcome of the app-analytics dependency check when that service is set not to be ready.
  Platform::AppAnalytics::DependencyStatus unavailableStatus = Platform::AppAnalytics::DependencyStatus::UnavailableOther;
  // A JSON object of remote values ({"aiDifficulty": "HARD", "adsGap": "30"}); empty: none, so
  // every experiment takes its default.
  std::filesystem::path remoteConfigFile;
  // Seconds from the game-analytics service being ready to its one update notification.
  double remoteConfigDelay = 1.0;
};

// The most a remote-values file may hold: a real configuration has a few dozen keys.
inline constexpr std::size_t kMaxRemoteValues = 1024;
inline constexpr std::uintmax_t kMaxRemoteConfigBytes = 1 << 20;

// Reads a remote-values file: a JSON object whose values are texts (numbers and truth values
// are taken as their JSON text). Nothing, with `error` set, when the file cannot be read, is
// not such an object, or is larger than the limits above; entries of any other kind are left
// out with a warning. Reading takes time in proportion to the file's size.
std::optional<RemoteValues> ReadRemoteValues(const std::filesystem::path& file, std::string& error);

class OfflineGameAnalytics final : public Platform::GameAnalytics {
 public:
  static constexpr std::string_view ServiceName = "game-analytics";

  OfflineGameAnalytics(const std::filesystem::path& folder, ServiceClock& clock, OfflineServiceSettings settings,
                       RemoteValues remoteValues, double remoteConfigDelay);

  void Initialize() override;
  bool IsInitialized() override;
  void NewCustomEvent(std::string_view name) override;
  void NewCustomEvent(std::string_view name, const Platform::EventParameters& parameters) override;
  void NewProgressionEvent(Platform::ProgressionType type, std::string_view environment, std::string_view stage,
                           std::string_view level) override;
  void SetCustomUserDataAttribute(std::string_view key, std::string_view value) override;
  std::string GetRemoteConfigForKey(std::string_view key, std::string_view defaultValue) override;

  // Takes in the time the clock moved to: readiness, then the update notification when due.
  void Advance();
  const EventJournal& journal() const { return journal_; }

 private:
  void Refresh();
  void WriteEvent(std::string_view name, const Platform::EventParameters* parameters);

  EventJournal journal_;
  OfflineServiceSettings settings_;
  RemoteValues remoteValues_;
  double remoteConfigDelay_;
  std::optional<double> readyAt_;
  std::optional<double> remoteConfigAt_;
  bool initialized_ = false;
  bool remoteValuesArrived_ = false;
};

class OfflineAppAnalytics final : public Platform::AppAnalytics {
 public:
  static constexpr std::string_view ServiceName = "app-analytics";

  OfflineAppAnalytics(const std::filesystem::path& folder, ServiceClock& clock, OfflineServiceSettings settings,
                      DependencyStatus unavailableStatus);

  void CheckAndFixDependencies(DependencyCheckDone done) override;
  void SetAnalyticsCollectionEnabled(bool enabled) override;
  void LogEvent(std::string_view name) override;
  void LogEvent(std::string_view name, std::span<const Platform::AppAnalyticsParameter> parameters) override;
  void SetUserProperty(std::string_view name, std::string_view value) override;
  void SetConsent(ConsentStatus adStorage, ConsentStatus analyticsStorage) override;

  // Answers the dependency checks that are due.
  void Advance();
  const EventJournal& journal() const { return journal_; }

 private:
  struct PendingCheck {
    double dueAt;
    DependencyCheckDone done;
  };
  void WriteEvent(std::string_view name, const JsonLine* parameters);

  EventJournal journal_;
  OfflineServiceSettings settings_;
  DependencyStatus unavailableStatus_;
  std::vector<PendingCheck> pending_;
  bool available_ = false;  // a check has answered Available
};

class OfflineAttribution final : public Platform::Attribution {
 public:
  static constexpr std::string_view ServiceName = "attribution";

  // Ready startDelay seconds after creation (the attribution service starts by itself).
  OfflineAttribution(const std::filesystem::path& folder, ServiceClock& clock, OfflineServiceSettings settings);

  bool IsInitialized() override;
  void TrackEvent(std::string_view eventToken) override;
  void TrackAdRevenue(const Platform::AdRevenueRecord& record) override;
  void TrackThirdPartySharing(std::span<const Platform::SharingOption> options) override;

  void Advance() { Refresh(); }
  const EventJournal& journal() const { return journal_; }

 private:
  void Refresh();

  EventJournal journal_;
  OfflineServiceSettings settings_;
  double readyAt_;
  bool initialized_ = false;
};

// The three offline services of one run, sharing one clock, as an engine system: it puts them
// in Platform::Services when made, advances them after every frame by the frame's unscaled
// time, and puts the unconnected defaults back when the engine (or the test) lets it go.
//
//   engine.AddSystem(std::make_unique<Sim::OfflineAnalytics>(storeFolder, settings));
class OfflineAnalytics final : public Platform::EngineSystem {
 public:
  explicit OfflineAnalytics(const std::filesystem::path& folder, const OfflineAnalyticsSettings& settings = {});
  ~OfflineAnalytics() override;
  OfflineAnalytics(const OfflineAnalytics&) = delete;
  OfflineAnalytics& operator=(const OfflineAnalytics&) = delete;

  void AfterUpdate(float deltaTime, float unscaledDeltaTime) override;
  // Moves the run's time on by `seconds` and lets each service act on it.
  void Advance(double seconds);

  OfflineGameAnalytics& gameAnalytics() { return gameAnalytics_; }
  OfflineAppAnalytics& appAnalytics() { return appAnalytics_; }
  OfflineAttribution& attribution() { return attribution_; }
  const ServiceClock& clock() const { return clock_; }
  // Shared with other offline services of the run (they read it; this system advances it).
  ServiceClock& clock() { return clock_; }

 private:
  ServiceClock clock_;
  OfflineGameAnalytics gameAnalytics_;
  OfflineAppAnalytics appAnalytics_;
  OfflineAttribution attribution_;
};

}  // namespace Sim
