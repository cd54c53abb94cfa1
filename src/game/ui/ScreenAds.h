// What the screens ask of the ads manager: a rewarded ad with its result, an interstitial,
// whether the interstitial gap is over, and the gap itself; and of the audio-ad manager, that
// a race starts.
//
// The screens never reach the ads manager directly; they call these hooks. The ads manager
// points them at itself when it is created (PlayRewardedAd, PlayInterstitialAd, adsGapOver,
// SetAdsGapTime; the audio-ad manager its Starting) and back at the defaults when it goes. The defaults answer as a game without
// ads would: a rewarded ad is refused at once, no interstitial plays, the gap is never over.
// userReward hears exactly once, true when the player earned the reward.
#pragma once

#include <functional>

#include "game/monetization/events/EventsEnums.h"

struct ScreenAds {
  using AdCallLocation = KorvaneMonetization::EventsTracking::AdCallLocation;
  using RewardCallback = std::function<void(bool)>;

  std::function<void(AdCallLocation, RewardCallback)> playRewardedAd = [](AdCallLocation, RewardCallback userReward) {
    if (userReward) userReward(false);
  };
  std::function<void(AdCallLocation)> playInterstitialAd = [](AdCallLocation) {};
  std::function<bool()> adsGapOver = [] { return false; };
  std::function<void(int)> setInterstitialGap = [](int) {};
  // The audio-ad manager's Starting(), when there is one (a race begins).
  std::function<void()> audioAdsStarting = [] {};

  static ScreenAds& Current() {
    static ScreenAds hooks;
    return hooks;
  }
  // Back to the defaults (the ads manager going, tests).
  static void Reset() { Current() = ScreenAds{}; }
};
