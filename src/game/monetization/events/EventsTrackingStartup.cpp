/*
 * Applies the ads settings to the package log, then to the events tracker, and starts the
 * app-analytics service last. A repeated call keeps the live tracker but applies the given
 * settings to it again.
 */
#include "game/monetization/events/EventsTrackingStartup.h"

#include "game/monetization/ads/AdsSetting.h"
#include "game/monetization/ads/FirebaseManager.h"
#include "game/monetization/events/EventsTracker.h"
#include "game/monetization/events/KV_Extensions.h"
#include "platform/core/GameObject.h"

namespace KorvaneMonetization::EventsTracking {

EventsTracker& StartEventsTracking(const AdsManagement::AdsSetting& settings) {
  KV_Extensions::UseAdsSettings(settings);
  if (!EventsTracker::Instance) Platform::GameObject::Create("EventsTracker")->AddComponent<EventsTracker>();
  // Reading Instance here relies on a newly added component having set it by the time AddComponent
  // returns.
  EventsTracker& tracker = *EventsTracker::Instance;
  tracker.SetSettings(settings.eventsSdkType, settings.showLogsOnEditor, settings.showLogsOnDevice,
                      settings.showLogsOnAndroidToast);
  tracker.SetPrefs(settings.userCashPref, settings.soundSettingsPref, settings.musicSettingPref,
                   settings.hapticSettingPref, settings.userLevPref);
  AdsManagement::FirebaseManager::InitFirebase();
  return tracker;
}

}  // namespace KorvaneMonetization::EventsTracking
