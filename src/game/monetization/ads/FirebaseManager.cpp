/*
 * Asks the analytics service to check its dependencies and, in the callback, opens the gate that
 * LogAdImpression tests before it logs a paid impression.
 */
#include "game/monetization/ads/FirebaseManager.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/services/Analytics.h"

namespace KorvaneMonetization::AdsManagement {

void FirebaseManager::Initialize() { InitFirebase(); }

void FirebaseManager::InitFirebase() {
  using Platform::AppAnalytics;
  Platform::Services::Get<AppAnalytics>().CheckAndFixDependencies([](AppAnalytics::DependencyStatus status) {
    if (status != AppAnalytics::DependencyStatus::Available) {
      // Leaves hasInitialized as it was, so a failed check does not undo an earlier successful
      // one.
      Platform::Log::Error("Could not resolve all Firebase dependencies: " +
                           std::string(AppAnalytics::DependencyStatusName(status)));
      return;
    }
    hasInitialized = true;
    Platform::Log::Info("Enabling Firebase Analytics");
    Platform::Services::Get<AppAnalytics>().SetAnalyticsCollectionEnabled(true);
  });
}

}  // namespace KorvaneMonetization::AdsManagement
