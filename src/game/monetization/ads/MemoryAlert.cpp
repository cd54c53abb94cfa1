#include "game/monetization/ads/MemoryAlert.h"

#include "game/monetization/ads/AdsManager.h"
#include "game/monetization/ads/SceneHooks.h"
#include "game/monetization/events/EventsTracker.h"
#include "platform/services/Services.h"

namespace {

using KorvaneMonetization::AdsManagement::AdsManager;
using KorvaneMonetization::AdsManagement::SceneHooks;

Platform::MemoryInfo& Memory() { return Platform::Services::Get<Platform::MemoryInfo>(); }

}  // namespace

void MemoryAlert::Start() { _listener = Memory().AddLowMemoryListener([this] { LowMemory(); }); }

void MemoryAlert::OnDestroy() {
  if (_listener) Memory().RemoveLowMemoryListener(_listener);
  _listener = 0;
}

void MemoryAlert::LowMemory() {
  int n = ++_count;
  SceneHooks& hooks = SceneHooks::Current();
  if (n == 1) {
    hooks.setCanPlayParticles(false);
    hooks.setCanPlayFlashTrail(false);
  }
  if (n == 3) hooks.setCanShowBg(false);
  if (n == 5 && AdsManager::Instance) AdsManager::Instance->BlockNetwork(KorvaneMonetization::AdsManagement::AdSdkType::Applovin);
  if (n <= ReportedWarnings) {
    if (auto* tracker = KorvaneMonetization::EventsTracking::EventsTracker::Instance) {
      // The process's memory in use stands for both engine figures: nothing here counts the
      // engine's allocations apart from what it has reserved.
      auto inUse = static_cast<float>(Memory().usedMegabytes());
      tracker->TrackEvent("LowMemoryDetected", {{"count", n}, {"allocatedRam", inUse}, {"reservedRam", inUse}});
    }
  }
  // Assets are shared and go with their last reference, and there is no collector to run:
  // nothing is left to release here.
}
