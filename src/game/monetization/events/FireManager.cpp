/*
 * Sends events straight to the app-analytics service, without going through EventsTracker. Start
 * asks the service to check its dependencies and, once they are available, switches collection on
 * and reports a login. The level methods send one integer parameter each. The milestone methods
 * share one counter routine, which keeps its counts in the preference store, so progress carries
 * over between runs, and sends its events through CustomEvent.
 */
#include "game/monetization/events/FireManager.h"

#include <climits>
#include <exception>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/PersistentInstance.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/services/Analytics.h"

namespace KorvaneMonetization::EventsTracking {

namespace {

using Platform::AppAnalytics;
using Platform::AppAnalyticsParameter;

AppAnalytics& Service() { return Platform::Services::Get<AppAnalytics>(); }

void LogLevelEvent(std::string_view event, std::string_view parameter, int level) {
  const AppAnalyticsParameter parameters[] = {{std::string(parameter), std::int64_t{level}}};
  Service().LogEvent(event, parameters);
}

}  // namespace

void FireManager::Awake() {
  if (!Platform::KeepFirstInstance(inst, *this)) return;
}

// The steps after a good answer run in order: collection is enabled first, then the user property
// is set, and the login event goes last. With another status none of them happens.
void FireManager::Start() {
  // The answer may come after this component is gone, so it touches nothing of it.
  Service().CheckAndFixDependencies([](AppAnalytics::DependencyStatus status) {
    if (status != AppAnalytics::DependencyStatus::Available) {
      Platform::Log::Error("Could not resolve all Firebase dependencies===>" +
                           std::string(AppAnalytics::DependencyStatusName(status)));
      return;
    }
    Platform::Log::Info("All Firebase dependencies resolved===>");
    Service().SetAnalyticsCollectionEnabled(true);
    Platform::Log::Info("Enabling firebase Analytics===>");
    Service().SetUserProperty(AppAnalytics::UserPropertySignUpMethod, "Google");
    Platform::Log::Info("Set user properties===>");
    Service().LogEvent(AppAnalytics::EventLogin);
  });
}

// Clears inst only when it points here, so the end of a duplicate does not unhook the instance
// that was kept.
void FireManager::OnDestroy() {
  if (inst == this) inst = nullptr;
}

void FireManager::LoginEvent() { Service().LogEvent(AppAnalytics::EventLogin); }

void FireManager::LevelUp(int lvlNumber) {
  LogLevelEvent(AppAnalytics::EventLevelUp, AppAnalytics::ParameterLevel, lvlNumber);
}

void FireManager::LevelStart(int lvlNumber, std::string_view gameMode) {
  LogLevelEvent(AppAnalytics::EventLevelStart, gameMode.empty() ? AppAnalytics::ParameterLevel : gameMode, lvlNumber);
}

void FireManager::LevelEnd(int lvlNumber) {
  LogLevelEvent(AppAnalytics::EventLevelEnd, AppAnalytics::ParameterLevel, lvlNumber);
}

// A standard exception from the service ends here as a log line, so callers carry on,
// CountMilestone among them. The level and login methods have no such guard.
void FireManager::CustomEvent(std::string_view eventName) {
  try {
    Platform::Log::Info("CustomEvent===>" + std::string(eventName));
    Service().LogEvent(eventName);
  } catch (const std::exception& error) {
    Platform::Log::Info("Fire===>" + std::string(error.what()));
  }
}

void FireManager::CustomEvent(std::string_view eventName, std::string_view percent, float score) {
  try {
    const AppAnalyticsParameter parameters[] = {{std::string(percent), static_cast<double>(score)}};
    Service().LogEvent(eventName, parameters);
  } catch (const std::exception& error) {
    Platform::Log::Info("Fire===>" + std::string(error.what()));
  }
}

// The null third entry means that the 50th level is counted but sends nothing.
void FireManager::LevelComplete() {
  CountMilestone(Keys::LevelsCompleted, {"_10LevelsCompleted", "_25LevelsCompleted", nullptr, "_100LevelsCompleted"},
                 true);
}

void FireManager::InterSeen() {
  CountMilestone(Keys::InterstitialsSeen,
                 {"_10InterstitalAds", "_25InterstitalAds", "_50InterstitalAds", "_100InterstitalAds"}, true);
}

// Passing false lets this count run on past 101, unlike the other two.
void FireManager::VideoSeen() {
  CountMilestone(Keys::VideosSeen, {"_10RewardedAds", "_25RewardedAds", "_50RewardedAds", "_100RewardedAds"}, false);
}

// Here count is the number stored before this call, so each threshold is one less than its
// milestone: a stored 9 means that this is the tenth, which stores 10 and sends at10.
void FireManager::CountMilestone(std::string_view key, const Milestones& milestones, bool stopAfterHundred) {
  Platform::PreferenceStore& store = Platform::PreferenceStore::Current();
  int count = store.GetInt(key, 0);
  // A stored 100 still passes and becomes 101; from then on the call returns without writing.
  if (stopAfterHundred && count > 100) return;
  if (count == INT_MAX) return;  // the count stops here rather than wrapping round
  // Stored before the event goes out, so a failed send is not repeated: the next call already sees
  // the higher count.
  store.SetInt(key, count + 1);
  // Equality is enough because the count rises by one per call and so meets each threshold once.
  const char* event = count == 9 ? milestones.at10 : count == 24 ? milestones.at25 : count == 49 ? milestones.at50
                                                   : count == 99 ? milestones.at100 : nullptr;
  if (event) CustomEvent(event);
}

}  // namespace KorvaneMonetization::EventsTracking
