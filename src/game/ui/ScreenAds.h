// What the screens ask of the ads: a rewarded ad with its result, an interstitial, whether
// the interstitial gap is over, the gap itself, and (the audio ads) that a race starts.
//
// By default each hook calls AdsManager::Instance (PlayRewardedAd, PlayInterstitialAd,
// adsGapOver, SetAdsGapTime) or AudioAdsManager::Instance (Starting); without an ads manager a
// rewarded ad is refused at once, no interstitial plays and the gap is never over. The hooks
// stay replaceable because the screens' tests answer each rewarded ad themselves, at once or
// later, and record what was asked for. userReward hears exactly once, true when the player
// earned the reward.
#pragma once

#include <functional>

#include "game/monetization/events/EventsEnums.h"

struct ScreenAds {
  using AdCallLocation = KorvaneMonetization::EventsTracking::AdCallLocation;
  using RewardCallback = std::function<void(bool)>;

  ScreenAds();

  std::function<void(AdCallLocation, RewardCallback)> playRewardedAd;
  std::function<void(AdCallLocation)> playInterstitialAd;
  std::function<bool()> adsGapOver;
  std::function<void(int)> setInterstitialGap;
  std::function<void()> audioAdsStarting;

  static ScreenAds& Current() {
    static ScreenAds hooks;
    return hooks;
  }
  // Back to the direct calls (tests).
  static void Reset() { Current() = ScreenAds{}; }
};
