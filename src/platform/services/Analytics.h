// The outside analytics services the game reports to:
//   GameAnalytics - custom events with a parameter map, progression reports, user attributes,
//                   and remote configuration with its "values updated" notification;
//   AppAnalytics  - events with typed parameters, user properties, consent, and a dependency
//                   check that must succeed before it may be used;
//   Attribution   - event tokens, ad-revenue records and data-sharing choices.
//
// Reach them like the device services: Services::Get<GameAnalytics>() and so on. Until a real
// or offline implementation is set, each is an unconnected stand-in that never becomes ready
// and writes a warning for every call it drops. Everything here runs on the main thread; an
// implementation whose SDK answers elsewhere moves the answer onto the main thread first.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/services/ListenerList.h"
#include "platform/services/Services.h"

namespace Platform {

// A value as the game puts it into an event's parameter map. std::monostate is a missing value.
using EventValue = std::variant<std::monostate, bool, int, std::int64_t, float, double, std::string>;

struct EventParameter {
  std::string key;
  EventValue value;
};
// In the order the parameters were added; that order is kept all the way to the service.
using EventParameters = std::vector<EventParameter>;

// The game-analytics service's own kinds of progression report.
enum class ProgressionType { Started = 0, Completed = 1, Failed = 2, Retry = 3 };
std::string_view ProgressionTypeName(ProgressionType type);

class GameAnalytics {
 public:
  using Listener = ListenerList::Listener;

  virtual ~GameAnalytics() = default;

  // Asks the service to start; IsInitialized() turns true once it has.
  virtual void Initialize() = 0;
  virtual bool IsInitialized() = 0;

  virtual void NewCustomEvent(std::string_view name) = 0;
  virtual void NewCustomEvent(std::string_view name, const EventParameters& parameters) = 0;
  virtual void NewProgressionEvent(ProgressionType type, std::string_view environment, std::string_view stage,
                                   std::string_view level) = 0;
  virtual void SetCustomUserDataAttribute(std::string_view key, std::string_view value) = 0;

  // The remote value under `key`, or `defaultValue` when the service has none (yet).
  virtual std::string GetRemoteConfigForKey(std::string_view key, std::string_view defaultValue) = 0;
  // Called every time the service has received new remote values. Returns a handle for Remove.
  int AddRemoteConfigsUpdatedListener(Listener listener) { return remoteConfigsUpdated_.Add(std::move(listener)); }
  void RemoveRemoteConfigsUpdatedListener(int handle) { remoteConfigsUpdated_.Remove(handle); }

 protected:
  void NotifyRemoteConfigsUpdated() { remoteConfigsUpdated_.Notify(); }

 private:
  ListenerList remoteConfigsUpdated_;
};

// A typed parameter of the app-analytics service.
using AppAnalyticsValue = std::variant<std::int64_t, double, std::string>;
struct AppAnalyticsParameter {
  std::string name;
  AppAnalyticsValue value;
};

class AppAnalytics {
 public:
  enum class DependencyStatus { Available, UnavailableDisabled, UnavailableMissing, UnavailableOther };
  enum class ConsentStatus { Granted, Denied };
  using DependencyCheckDone = std::function<void(DependencyStatus)>;

  // The service's predefined names.
  static constexpr std::string_view EventLogin = "login";
  static constexpr std::string_view EventLevelUp = "level_up";
  static constexpr std::string_view EventLevelStart = "level_start";
  static constexpr std::string_view EventLevelEnd = "level_end";
  static constexpr std::string_view ParameterLevel = "level";
  static constexpr std::string_view UserPropertySignUpMethod = "sign_up_method";

  static std::string_view DependencyStatusName(DependencyStatus status);
  static std::string_view ConsentStatusName(ConsentStatus status);

  virtual ~AppAnalytics() = default;

  // Checks (and repairs where it can) what the service needs; `done` is called later, once,
  // with the outcome. The service may be used only after an Available outcome.
  virtual void CheckAndFixDependencies(DependencyCheckDone done) = 0;
  virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
  virtual void LogEvent(std::string_view name) = 0;
  virtual void LogEvent(std::string_view name, std::span<const AppAnalyticsParameter> parameters) = 0;
  virtual void SetUserProperty(std::string_view name, std::string_view value) = 0;
  virtual void SetConsent(ConsentStatus adStorage, ConsentStatus analyticsStorage) = 0;
};

// Revenue of one paid ad impression. Empty network or adUnit texts are not sent.
struct AdRevenueRecord {
  std::string source;
  double revenue = 0;
  std::string currency;
  std::string network;
  std::string adUnit;
};

// One granular data-sharing option for a partner.
struct SharingOption {
  std::string partner;
  std::string key;
  std::string value;
};

class Attribution {
 public:
  virtual ~Attribution() = default;

  virtual bool IsInitialized() = 0;
  // An event configured in the service, named by its token.
  virtual void TrackEvent(std::string_view eventToken) = 0;
  virtual void TrackAdRevenue(const AdRevenueRecord& record) = 0;
  virtual void TrackThirdPartySharing(std::span<const SharingOption> options) = 0;
};

template <>
GameAnalytics& Services::Default<GameAnalytics>();
template <>
AppAnalytics& Services::Default<AppAnalytics>();
template <>
Attribution& Services::Default<Attribution>();

}  // namespace Platform
