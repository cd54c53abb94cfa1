/*
 * Fills the ad hooks with default calls to the ads managers. Each lambda looks up Instance when
 * called instead of capturing it, so the hooks can be built before a manager exists.
 */
#include "game/ui/ScreenAds.h"

#include "game/monetization/ads/AdsManager.h"
#include "game/monetization/ads/AudioAdsManager.h"

using KorvaneMonetization::AdsManagement::AdsManager;
using KorvaneMonetization::AdsManagement::AudioAdsManager;

ScreenAds::ScreenAds() {
  // Answering false without a manager keeps the caller from waiting; an empty callback is skipped.
  playRewardedAd = [](AdCallLocation where, RewardCallback userReward) {
    if (AdsManager::Instance) AdsManager::Instance->PlayRewardedAd(where, std::move(userReward));
    else if (userReward) userReward(false);
  };
  playInterstitialAd = [](AdCallLocation where) {
    if (AdsManager::Instance) AdsManager::Instance->PlayInterstitialAd(where);
  };
  adsGapOver = [] { return AdsManager::Instance && AdsManager::Instance->adsGapOver; };
  setInterstitialGap = [](int seconds) {
    if (AdsManager::Instance) AdsManager::Instance->SetAdsGapTime(seconds);
  };
  audioAdsStarting = [] {
    if (AudioAdsManager::Instance) AudioAdsManager::Instance->Starting();
  };
}
