/*
 * Ties each advertising component class to a text name in one pass over the registry it is handed.
 * Each string equals its class name, and AdsManager gives the same text from TypeName, so a rename
 * has to change both sides together. A new component needs its own line here before content can
 * refer to it.
 */
#include "game/monetization/ads/AdsComponents.h"

#include "game/monetization/ads/AdButtons.h"
#include "game/monetization/ads/AdNetworkAdmob.h"
#include "game/monetization/ads/AdNetworkAppLovin.h"
#include "game/monetization/ads/AdsManager.h"
#include "game/monetization/ads/AudioAdsManager.h"
#include "game/monetization/ads/MemoryAlert.h"
#include "game/monetization/ads/SplashScreenManager.h"
#include "platform/content/ComponentRegistry.h"

namespace KorvaneMonetization::AdsManagement {

void RegisterAdsComponents(Platform::ComponentRegistry& registry) {
  registry.Register<AdsManager>("AdsManager");
  registry.Register<AdNetworkAdmob>("AdNetworkAdmob");
  registry.Register<AdNetworkAppLovin>("AdNetworkAppLovin");
  registry.Register<SplashScreenManager>("SplashScreenManager");
  registry.Register<MrecLoadingScreen>("MrecLoadingScreen");
  registry.Register<RewardedAdButton>("RewardedAdButton");
  registry.Register<AdButtonOld>("AdButtonOld");
  registry.Register<MemoryAlert>("MemoryAlert");
  registry.Register<AudioAdsManager>("AudioAdsManager");
}

}  // namespace KorvaneMonetization::AdsManagement
