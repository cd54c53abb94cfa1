#include "platform/services/Analytics.h"

#include <string>

#include "platform/core/Log.h"

namespace Platform {

std::string_view ProgressionTypeName(ProgressionType type) {
  switch (type) {
    case ProgressionType::Started: return "Started";
    case ProgressionType::Completed: return "Completed";
    case ProgressionType::Failed: return "Failed";
    case ProgressionType::Retry: return "Retry";
  }
  // An integer cast to a value outside the enumerators ends here and yields empty text.
  return "";
}

std::string_view AppAnalytics::DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  return "";
}

std::string_view AppAnalytics::ConsentStatusName(ConsentStatus status) {
  // Anything other than Granted reads as "Denied", including a value outside the enumerators.
  return status == ConsentStatus::Granted ? "Granted" : "Denied";
}

namespace {

// The stand-ins used while no service is set: never ready, and every call they drop is said.
void Dropped(std::string_view service, std::string_view what, std::string_view name) {
  // An event named login sent to app-analytics gives: Analytics: no app-analytics service is set;
  // dropped event "login".
  Log::Warning("Analytics: no " + std::string(service) + " service is set; dropped " + std::string(what) + " \"" +
               std::string(name) + "\"");
}

// Listeners for remote values can still be added through the base class, but nothing here calls
// NotifyRemoteConfigsUpdated, so they stay silent.
class UnconnectedGameAnalytics final : public GameAnalytics {
 public:
  void Initialize() override {}
  bool IsInitialized() override { return false; }
  void NewCustomEvent(std::string_view name) override { Dropped("game-analytics", "event", name); }
  void NewCustomEvent(std::string_view name, const EventParameters&) override {
    Dropped("game-analytics", "event", name);
  }
  // Only the type reaches the warning; environment, stage and level are left out.
  void NewProgressionEvent(ProgressionType type, std::string_view, std::string_view, std::string_view) override {
    Dropped("game-analytics", "progression report", ProgressionTypeName(type));
  }
  void SetCustomUserDataAttribute(std::string_view key, std::string_view) override {
    Dropped("game-analytics", "user attribute", key);
  }
  std::string GetRemoteConfigForKey(std::string_view, std::string_view defaultValue) override {
    // Copies the default into an owned string, so the result doesn't depend on the caller's
    // buffer.
    return std::string(defaultValue);
  }
};

class UnconnectedAppAnalytics final : public AppAnalytics {
 public:
  void CheckAndFixDependencies(DependencyCheckDone done) override {
    // Runs the callback before returning, so whatever it uses must be ready before the call.
    // UnavailableMissing tells the caller not to use the service; an empty callback is skipped.
    if (done) done(DependencyStatus::UnavailableMissing);
  }
  void SetAnalyticsCollectionEnabled(bool) override {}
  void LogEvent(std::string_view name) override { Dropped("app-analytics", "event", name); }
  void LogEvent(std::string_view name, std::span<const AppAnalyticsParameter>) override {
    Dropped("app-analytics", "event", name);
  }
  void SetUserProperty(std::string_view name, std::string_view) override {
    Dropped("app-analytics", "user property", name);
  }
  // The warning has a fixed text and doesn't show which consent values were passed.
  void SetConsent(ConsentStatus, ConsentStatus) override { Dropped("app-analytics", "consent", "choice"); }
};

class UnconnectedAttribution final : public Attribution {
 public:
  bool IsInitialized() override { return false; }
  void TrackEvent(std::string_view eventToken) override { Dropped("attribution", "event", eventToken); }
  // Logs the record's source only, not its amount or currency.
  void TrackAdRevenue(const AdRevenueRecord& record) override {
    Dropped("attribution", "ad-revenue record", record.source);
  }
  void TrackThirdPartySharing(std::span<const SharingOption>) override {
    Dropped("attribution", "data-sharing", "record");
  }
};

}  // namespace

template <>
GameAnalytics& Services::Default<GameAnalytics>() {
  // Created on first use and kept until the program ends, so repeated calls return the same object
  // along with any listeners added to it.
  static UnconnectedGameAnalytics service;
  return service;
}

template <>
AppAnalytics& Services::Default<AppAnalytics>() {
  static UnconnectedAppAnalytics service;
  return service;
}

template <>
Attribution& Services::Default<Attribution>() {
  static UnconnectedAttribution service;
  return service;
}

}  // namespace Platform
