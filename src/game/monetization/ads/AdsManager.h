// AdsManager: the one entry point through which the game shows ads.
//
// It owns the ads settings, configures the events tracker at its creation, and at its first
// frame starts, with real-time waits, the app-analytics service, the first network (through
// its consent flow) and, on devices with enough memory, the second network. It decides which
// network serves each format, keeps the interstitial gap (a countdown of scaled time that
// expires once it reaches zero, however long the frame), tracks which banner-type ads are on
// screen so that they come back after an MREC or an app-open ad, arbitrates the app-open ad at
// launch and on return to the app, and runs the rewarded flow, whose caller hears exactly once
// whether the reward was earned (a close after more than 25 s counts as earned).
//
// Interstitials, banners and MRECs appear only from level ABTest_Ads_Introduction on;
// rewarded and app-open ads are not gated. One manager lives for the whole run (Instance); a
// second one destroys itself. Every log line goes through the package log.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "game/monetization/ads/AdsEnums.h"
#include "game/monetization/ads/AdsSetting.h"
#include "game/monetization/events/EventsEnums.h"
#include "platform/content/AuthoredEvent.h"
#include "platform/core/Behaviour.h"
#include "platform/services/ListenerList.h"

namespace KorvaneMonetization::EventsTracking {
class EventsTracker;
}

namespace KorvaneMonetization::AdsManagement {

class AdNetworkAdmob;
class AdNetworkAppLovin;

class AdsManager : public Platform::Behaviour {
 public:
  using AdCallLocation = EventsTracking::AdCallLocation;
  using RewardCallback = std::function<void(bool)>;

  // Texts of the game's own.
  struct Texts {
    static constexpr std::string_view SettingsMissing = "Ads Settings Reference not Found";
    static constexpr std::string_view NoInternet = "No Internet Connection!";
    static constexpr std::string_view NoRewardedAd = "暂无广告！";
  };
  // Seconds a rewarded ad must have been on screen for a close to count as earned.
  static constexpr double RewardedWatchedAfter = 25;
  // The smallest interstitial gap, in seconds.
  static constexpr int MinimumInterstitialGap = 20;

  static inline AdsManager* Instance = nullptr;
  static inline bool BlockInterstitials = false;
  static inline bool BlockBanner = false;
  static inline bool BannerIsVisible = false;
  static inline bool MrecIsVisible = false;
  static inline bool CanCheckAdButtonAdAvailability = true;
  static inline bool ShowingAppOpen = false;
  // Announced by the adapters when each network has started.
  static inline Platform::ListenerList OnAdmobInitSuccess;
  static inline Platform::ListenerList OnApplovinInitSuccess;

  AdsManager() = default;
  explicit AdsManager(AdsSetting settings) : adsSettings(std::move(settings)) {}

  // The two network adapters; taken from this object's hierarchy, or added to it, when unset.
  Platform::Ref<AdNetworkAdmob> admob;
  Platform::Ref<AdNetworkAppLovin> applovin;
  std::optional<AdsSetting> adsSettings;
  std::string adsSettingsAsset = std::string(AdsSetting::DefaultAssetName);
  // The tracker to configure; the live one (or a new one) when unset.
  Platform::Ref<EventsTracking::EventsTracker> eventsTracker;
  float invokeGapBeforeAutoInterstitialPlay = 0;
  bool playInterstitialAdAfterThisTime = false;
  Platform::AuthoredEvent beforeAutoInterstitialPlay;
  Platform::AuthoredEvent onInterstitialDismiss;
  Platform::AuthoredEvent onRewardedDismiss;

  AdCallLocation lastBannerCallLocation = AdCallLocation::None;
  AdCallLocation lastInterCallLocation = AdCallLocation::None;
  AdCallLocation lastRewardedCallLocation = AdCallLocation::None;
  AdCallLocation lastAppOpenCallLocation = AdCallLocation::None;
  AdCallLocation lastMrecCallLocation = AdCallLocation::None;
  AdCallLocation lastNativeAdCallLocation = AdCallLocation::None;

  float adGapTimer = 0;
  bool adsGapOver = false;
  // The caller's callback of the rewarded ad in progress, or none.
  RewardCallback RewardCompleted;

  // Operations of the game.
  void PlayInterstitialAd(AdCallLocation location);
  void PlayRewardedAd(AdCallLocation location, RewardCallback userReward);
  void ShowBanner(AdCallLocation location);
  void HideBanner();
  void HideAndBlockBanner();
  void DestroyBanner();
  void ShowMrec(AdCallLocation location);
  void HideMrec();
  void DestroyMrec();
  void RepositionMrec(int newPos);
  void ShowAppOpen(AdCallLocation location);
  void BlockNextAppOpen();
  void BlockNetwork(AdSdkType type);
  void ResetAdTimer();
  int AdsGapTime() const;
  void SetAdsGapTime(int seconds);
  bool InterstitialAdAvailable();
  bool InterstitialAdAvailableIfNotDoRequest();
  bool RewardedAdAvailable();
  bool RewardedAdAvailableIfNotDoRequest();
  void PauseAdButtonCheck(float seconds);
  void EnableAdButtonAdAvailabilityCheck();
  // True from level ABTest_Ads_Introduction on.
  bool CanShowAd() const;
  // Where a format was last asked for; nothing for a format without a kept location.
  std::optional<AdCallLocation> GetLastCallLocation(AdType type) const;

  // Callbacks of the adapters.
  void InterstitialDismissed();
  void OnRewardedAdDismissed(bool isCompleted);
  void AppOpenDismissed();
  void CheckFirstTimeAppOpen();
  void CheckShowBannerOnLoad();
  void HideAllBanners(bool applyPreviousStatus, bool callFromAppOpen);

  std::string_view TypeName() const override { return "AdsManager"; }
  void Reflect(Platform::FieldReader& f) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

 private:
  Platform::Routine InitializeSdks();
  void RestartGap();
  void AutoPlayInterstitial();
  void ReleaseAppOpenAgain();
  bool HasInterstitialOnEither(bool doRequest);
  bool HasRewardedOnEither(bool doRequest);
  void ConfigureEventsTracker();
  void HideMrecOnItsNetwork();
  void TakeAdapters();

  double _rewardedAdStartTime = 0;
  bool _mostFrequentRewardWatched = false;
  bool _canShowNextAppOpen = false;
  bool _showAppOpenOnLoad = false;
  bool _configured = false;  // this is the live manager and its settings were found
};

}  // namespace KorvaneMonetization::AdsManagement
