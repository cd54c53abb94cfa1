/*
 * Sits between the game, which asks for ad formats, and the two network adapters, which report
 * back when ads close. Awake has to find the settings and set _configured before most operations
 * do anything; Start then brings the networks up in a coroutine. A request passes the checks for
 * its format and goes to the adapter the settings choose, and interstitials and rewarded ads fall
 * back to the other one. Closing either of those restarts the interstitial gap, while the static
 * visibility flags decide what returns after an app-open ad.
 */
#include "game/monetization/ads/AdsManager.h"

#include "game/monetization/ads/AdNetworkAdmob.h"
#include "game/monetization/ads/AdNetworkAppLovin.h"
#include "game/monetization/ads/FirebaseManager.h"
#include "game/monetization/ads/SceneHooks.h"
#include "game/monetization/ads/SplashScreenManager.h"
#include "game/data/Prefs.h"
#include "game/monetization/events/EventsTracker.h"
#include "game/monetization/events/KV_Extensions.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/FieldReader.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/PersistentInstance.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/services/Services.h"

namespace KorvaneMonetization::AdsManagement {

namespace {

using Log = KV_Extensions;

constexpr double kNoInternetRetrySeconds = 2;
constexpr double kAppPauseIgnoredBefore = 3;
// Counted from the closing of an app-open ad; a return to the app within this time does not open
// another, because ShowingAppOpen is still set.
constexpr float kAppOpenReleaseSeconds = 5;
constexpr float kAdButtonPauseSeconds = 3;

}  // namespace

void AdsManager::Reflect(Platform::FieldReader& f) {
  f("adsSettings", adsSettingsAsset)("invokeGapBeforeAutoInterstitialPlay", invokeGapBeforeAutoInterstitialPlay);
  f("playInterstitialAdAfterThisTime", playInterstitialAdAfterThisTime);
  f("beforeAutoInterstitialPlay", beforeAutoInterstitialPlay)("onInterstitialDismiss", onInterstitialDismiss);
  f("onRewardedDismiss", onRewardedDismiss);
  // Without a library the asset name is still read, but adsSettings keeps whatever it held, such
  // as settings passed to the constructor.
  if (!f.library()) return;
  std::vector<Platform::ContentError> errors;
  AdsSetting read;
  if (AdsSetting::Load(*f.library(), adsSettingsAsset, read, errors)) {
    adsSettings = std::move(read);
    return;
  }
  // Each load error is reported against the adsSettings key, so the message points at the field
  // that names the asset.
  for (const Platform::ContentError& e : errors) f.Fail(f.KeyPath("adsSettings"), "an ads settings asset: " + e.Message());
}

void AdsManager::Awake() {
  // A surplus manager leaves here with _configured still false, so it never touches the shared
  // static flags below.
  if (!Platform::KeepFirstInstance(Instance, *this)) return;
  // Invoke and CancelInvoke find these calls by their text, so the strings must match those used
  // further down. The delayed interstitial takes no argument, which is why its location is fixed
  // to Auto here.
  RegisterCall("PlayInterstitialAd", [this] { PlayInterstitialAd(AdCallLocation::Auto); });
  RegisterCall("EnableAdButtonAdAvailabilityCheck", [this] { EnableAdButtonAdAvailabilityCheck(); });
  RegisterCall("ReleaseAppOpenAgain", [this] { ReleaseAppOpenAgain(); });

  // Without settings this object stays the live instance but unconfigured: no adapters are taken,
  // and Start and Update return at once.
  if (!adsSettings) {
    Platform::Log::Error(Texts::SettingsMissing);
    return;
  }
  AdsSetting& settings = *adsSettings;
  KV_Extensions::UseAdsSettings(settings);
  ConfigureEventsTracker();

  adsGapOver = false;
  adGapTimer = static_cast<float>(settings.interstitialGap);
  CanCheckAdButtonAdAvailability = true;
  ShowingAppOpen = false;
  // When this starts out false, the first ShowAppOpen call shows nothing and only sets it to true.
  _canShowNextAppOpen = KV_Extensions::ShowAppOpenAfterwards();
  _showAppOpenOnLoad = settings.showAppOpenOnLoad;
  BlockInterstitials = settings.blockInterstitials;
  BlockBanner = settings.blockBanner;
  // The stored gap is raised as well as the timer, because RestartGap reads the setting again. A
  // configured gap of 5 becomes 20 for the first countdown and the ones after it.
  if (settings.interstitialGap < MinimumInterstitialGap) {
    settings.interstitialGap = MinimumInterstitialGap;
    adGapTimer = static_cast<float>(MinimumInterstitialGap);
  }
  BannerIsVisible = false;
  MrecIsVisible = false;
  TakeAdapters();
  _configured = true;
}

// A tracker set beforehand wins, then the live one, and a new object is created only when neither
// exists. The settings are pushed in all three cases.
void AdsManager::ConfigureEventsTracker() {
  const AdsSetting& settings = *adsSettings;
  if (!eventsTracker) eventsTracker = EventsTracking::EventsTracker::Instance;
  if (!eventsTracker) {
    eventsTracker = Platform::GameObject::Create("EventsTracker")->AddComponent<EventsTracking::EventsTracker>();
  }
  eventsTracker->SetSettings(settings.eventsSdkType, settings.showLogsOnEditor, settings.showLogsOnDevice,
                             settings.showLogsOnAndroidToast);
  eventsTracker->SetPrefs(settings.userCashPref, settings.soundSettingsPref, settings.musicSettingPref,
                          settings.hapticSettingPref, settings.userLevPref);
}

// For each network a preset reference wins, then a component in this hierarchy, and only then is
// one added, so an adapter placed in a prefab keeps its own setup.
void AdsManager::TakeAdapters() {
  if (!admob) admob = GetComponentInChildren<AdNetworkAdmob>(true);
  if (!admob) admob = gameObject().AddComponent<AdNetworkAdmob>();
  if (!applovin) applovin = GetComponentInChildren<AdNetworkAppLovin>(true);
  if (!applovin) applovin = gameObject().AddComponent<AdNetworkAppLovin>();
}

void AdsManager::Start() {
  if (!_configured) return;
  Platform::Services::Get<Platform::Screen>().SetSleepTimeout(true);
  StartCoroutine("InitializeSdks", InitializeSdks());
}

// Real-time waits keep this moving while the time scale is 0. Nothing starts until the internet
// check succeeds, however many retries that takes.
Platform::Routine AdsManager::InitializeSdks() {
  while (!KV_Extensions::InternetAvailable()) {
    Log::LogDebug("No Internet Re-Running Initialization");
    co_await Platform::WaitForSecondsRealtime(kNoInternetRetrySeconds);
  }
  FirebaseManager::InitFirebase();
  co_await Platform::WaitForSecondsRealtime(0.1);
  if (admob) admob->ShowConsentAndInitialize();
  co_await Platform::WaitForSecondsRealtime(1);
  AdsSetting& settings = *adsSettings;
  double ram = KV_Extensions::RamSize();
  // A reading of 3.0 starts Applovin regardless of the flag, 1.5 or exactly 2.0 only with
  // showMediationOn2Gb, and 0.8 not at all.
  if (ram > 2.0 || (ram >= 1.0 && settings.showMediationOn2Gb)) {
    if (applovin) applovin->Initialize();
  } else {
    Log::LogDebug("Not Enough Memory to Initialize Applovin, switching all priorities to Admob");
    // This changes the settings held in memory; the show methods read them on every call, so later
    // requests pick Admob first.
    settings.OverrideAllPrioritiesTo(AdSdkType::Admob);
  }
  Log::LogDebug("All SDKs Initialized");
}

bool AdsManager::CanShowAd() const {
  return SceneHooks::Current().currentPlayerLevel() >= AddOns::Prefs::ABTest_Ads_Introduction();
}

// With 0.01 s left, a 0.02 s frame takes the timer to -0.01 and the gap is over. Counting then
// stops until RestartGap or SetAdsGapTime clears adsGapOver.
void AdsManager::Update() {
  if (!_configured || adsGapOver) return;
  float before = adGapTimer;
  adGapTimer -= Platform::Time::deltaTime();
  // The gap expires on entering the window (-1, 0], and also when one long frame carries the
  // countdown past the whole window; a timer parked below it (-2) never expires again.
  if (adGapTimer > 0 || before <= -1) return;
  adsGapOver = true;
  // Without autoplay the gap simply stays over, and the next PlayInterstitialAd from the game may
  // use it.
  if (!adsSettings->autoplayInterstitial) return;
  adGapTimer = -2;
  if (!BlockInterstitials && HasInterstitialOnEither(true)) {
    AutoPlayInterstitial();
  } else {
    // With interstitials blocked or none ready, a whole new gap has to pass before the next
    // automatic attempt, rather than a retry on every frame.
    RestartGap();
  }
}

// Both fields must change together: clearing the flag while the timer is still at -2 would leave a
// countdown that never expires.
void AdsManager::RestartGap() {
  adsGapOver = false;
  adGapTimer = static_cast<float>(adsSettings->interstitialGap);
}

// The event fires first, so listeners can prepare for the ad. adsGapOver stays true during the
// delay, which lets the delayed PlayInterstitialAd pass its gap check.
void AdsManager::AutoPlayInterstitial() {
  beforeAutoInterstitialPlay.Invoke();
  if (playInterstitialAdAfterThisTime) Invoke("PlayInterstitialAd", invokeGapBeforeAutoInterstitialPlay);
}

// Applovin is asked, and passed doRequest, only when Admob has nothing ready.
bool AdsManager::HasInterstitialOnEither(bool doRequest) {
  return (admob && admob->HasInterstitial(doRequest)) || (applovin && applovin->HasInterstitial(doRequest));
}

bool AdsManager::HasRewardedOnEither(bool doRequest) {
  return (admob && admob->HasRewarded(doRequest)) || (applovin && applovin->HasRewarded(doRequest));
}

void AdsManager::PlayInterstitialAd(AdCallLocation location) {
  if (!_configured || !CanShowAd()) return;
  lastInterCallLocation = location;
  if (BlockInterstitials) {
    Log::LogDebug("Interstitial is blocked");
    return;
  }
  // Tested before the gap, so even a call that comes too early passes on the request for an ad.
  if (!HasInterstitialOnEither(true)) {
    Log::LogDebug("Interstitial is not a available");
    return;
  }
  if (!adsGapOver) return;
  // Coming back from a full-screen ad can look like a return to the app; this makes the next
  // ShowAppOpen skip its turn, so two ads do not follow each other.
  _canShowNextAppOpen = false;
  // Returns false when the chosen adapter is absent or has no ad, which is what triggers the
  // single fallback to the other network.
  auto showOn = [this](bool onAdmob) {
    if (onAdmob) {
      if (!admob || !admob->HasInterstitial(true)) return false;
      admob->ShowInterstitial();
    } else {
      if (!applovin || !applovin->HasInterstitial(true)) return false;
      applovin->ShowInterstitial();
    }
    return true;
  };
  bool admobFirst = adsSettings->interstitialAdPriority == AdSdkType::Admob;
  if (!showOn(admobFirst)) showOn(!admobFirst);
}

void AdsManager::PlayRewardedAd(AdCallLocation location, RewardCallback userReward) {
  lastRewardedCallLocation = location;
  if (!KV_Extensions::InternetAvailable()) {
    KV_Extensions::ShowAndroidToast(Texts::NoInternet);
    if (userReward) userReward(false);
    RewardCompleted = nullptr;
    return;
  }
  if (RewardCompleted) {
    Log::LogError("Already in a rewarded ad");
    return;
  }
  PauseAdButtonCheck(kAdButtonPauseSeconds);
  // Stored before any adapter is asked to show, so that a dismissal report finds the callback in
  // place.
  RewardCompleted = std::move(userReward);
  _canShowNextAppOpen = false;
  auto showOn = [this](bool onAdmob) {
    if (onAdmob) {
      if (!admob || !admob->HasRewarded(true)) return false;
      admob->ShowRewardedAd();
    } else {
      if (!applovin || !applovin->HasRewarded(true)) return false;
      applovin->ShowRewardedAd();
    }
    return true;
  };
  bool admobFirst = _configured && adsSettings->rewardedAdPriority == AdSdkType::Admob;
  bool shown = showOn(admobFirst) || showOn(!admobFirst);
  if (!shown) {
    // The member is emptied before the call, so a callback that asks for another rewarded ad is
    // not turned away as already in one. The explicit nullptr is needed because a moved-from
    // std::function has no guaranteed state.
    RewardCallback callback = std::move(RewardCompleted);
    RewardCompleted = nullptr;
    if (callback) callback(false);
    KV_Extensions::ShowAndroidToast(Texts::NoRewardedAd);
    return;
  }
  // Re-arms OnRewardedAdDismissed, which ignores reports once a watched result has been delivered,
  // and stamps the start for its time test.
  _mostFrequentRewardWatched = false;
  _rewardedAdStartTime = Platform::Time::unscaledTime();
}

// Listeners run before the time scale goes back to 1, so a scale set by one of them does not last.
// The new gap counts from the closing of the ad, not from its showing.
void AdsManager::InterstitialDismissed() {
  onInterstitialDismiss.Invoke();
  Platform::Time::SetTimeScale(1);
  if (_configured) RestartGap();
}

// Only a watched result closes the door to further reports. After an unwatched one RewardCompleted
// is already empty, so a second report reaches no caller.
void AdsManager::OnRewardedAdDismissed(bool isCompleted) {
  if (_mostFrequentRewardWatched) return;
  Platform::Time::SetTimeScale(1);
  bool watched = isCompleted;
  // Unscaled time keeps counting while the game is paused. An ad started at 100 and closed at 126
  // counts as watched without a completion report; closed at exactly 125 it does not.
  if (!watched && Platform::Time::unscaledTime() - _rewardedAdStartTime > RewardedWatchedAfter) watched = true;
  _mostFrequentRewardWatched = watched;
  RewardCallback callback = std::move(RewardCompleted);
  RewardCompleted = nullptr;
  if (callback) callback(watched);
  // A rewarded ad also restarts the interstitial gap, so an interstitial does not come straight
  // after it.
  if (_configured) RestartGap();
  onRewardedDismiss.Invoke();
}

void AdsManager::ShowBanner(AdCallLocation location) {
  if (!_configured || !CanShowAd()) return;
  // An MREC takes precedence: the request turns into a hide, and the banner's last location is
  // left unchanged.
  if (MrecIsVisible) {
    Log::LogDebug("Mrec is visible Hiding Banner");
    HideBanner();
    return;
  }
  lastBannerCallLocation = location;
  if (BlockBanner) {
    Log::LogDebug("Banner is blocked");
    return;
  }
  Log::LogDebug("AdsManager: ShowBanner Called");
  if (adsSettings->bannerAdSdkType == AdSdkType::Admob || adsSettings->useAdmobCollapsableBanner) {
    if (admob) admob->ShowBanner();
    Log::LogDebug("AdsManager: Calling Admob Banner");
  } else {
    if (applovin) applovin->ShowBanner();
    Log::LogDebug("AdsManager: Showing Applovin Banner");
  }
}

void AdsManager::HideBanner() {
  if (!_configured) return;
  if (adsSettings->bannerAdSdkType == AdSdkType::Applovin) {
    if (applovin) applovin->HideBanner();
  } else if (adsSettings->useAdmobCollapsableBanner) {
    if (admob) admob->DestroyCollapibleBanner();
  } else if (admob) {
    admob->HideBanner();
  }
}

// The block outlasts the hide: ShowBanner refuses from now on, and within this class only Awake
// sets the flag again, from the settings.
void AdsManager::HideAndBlockBanner() {
  BlockBanner = true;
  HideBanner();
}

void AdsManager::DestroyBanner() {
  if (!_configured) return;
  if (adsSettings->bannerAdSdkType == AdSdkType::Applovin) {
    if (applovin) applovin->DestroyBanner();
  } else if (adsSettings->useAdmobCollapsableBanner) {
    if (admob) admob->DestroyCollapibleBanner();
  } else if (admob) {
    admob->DestroyBanner();
  }
}

void AdsManager::CheckShowBannerOnLoad() {
  if (_configured && adsSettings->showBannerOnLoad) ShowBanner(AdCallLocation::Banner);
}

void AdsManager::ShowMrec(AdCallLocation location) {
  if (!_configured || !CanShowAd()) return;
  // Kept for more than reporting: AppOpenDismissed passes it back when it restores the MREC.
  lastMrecCallLocation = location;
  if (adsSettings->mrecAdSdkType == AdSdkType::Admob) {
    if (admob) admob->ShowMrec();
  } else if (applovin) {
    applovin->ShowMrec();
  }
}

// Kept apart from HideMrec because that one may bring the banner back, which HideAllBanners must
// not do.
void AdsManager::HideMrecOnItsNetwork() {
  if (adsSettings->mrecAdSdkType == AdSdkType::Admob) {
    if (admob) admob->HideMrec();
  } else if (applovin) {
    applovin->HideMrec();
  }
}

void AdsManager::HideMrec() {
  if (!_configured) return;
  HideMrecOnItsNetwork();
  // Has to follow the hide, since ShowBanner hides the banner for as long as MrecIsVisible is
  // true.
  if (BannerIsVisible || adsSettings->showBannerOnLoad) ShowBanner(AdCallLocation::Banner);
}

void AdsManager::DestroyMrec() {
  if (!_configured) return;
  if (adsSettings->mrecAdSdkType == AdSdkType::Admob) {
    if (admob) admob->DestroyMrec();
  } else if (applovin) {
    applovin->DestroyMrec();
  }
}

// Destroys the current MREC because its place has changed; nothing here shows it again. An
// unchanged position returns early and so keeps the loaded ad.
void AdsManager::RepositionMrec(int newPos) {
  if (!_configured || adsSettings->mrecAdSdkType != AdSdkType::Admob || newPos == adsSettings->admobMrecPos) return;
  adsSettings->admobMrecPos = newPos;
  DestroyMrec();
}

void AdsManager::HideAllBanners(bool applyPreviousStatus, bool callFromAppOpen) {
  if (!_configured) return;
  // The flags are copied first because hiding may clear them. With applyPreviousStatus they are
  // put back, so they say what to restore rather than what is on screen, and AppOpenDismissed
  // relies on that.
  bool bannerWasVisible = BannerIsVisible;
  bool mrecWasVisible = MrecIsVisible;
  HideBanner();
  HideMrecOnItsNetwork();
  if (applyPreviousStatus) {
    BannerIsVisible = bannerWasVisible;
    MrecIsVisible = mrecWasVisible;
  }
  if (callFromAppOpen) ShowingAppOpen = true;
}

void AdsManager::ShowAppOpen(AdCallLocation location) {
  lastAppOpenCallLocation = location;
  // A false flag costs exactly one call. After an interstitial the first return to the app only
  // sets it again, and the next return can show an app-open ad.
  if (!_canShowNextAppOpen) {
    _canShowNextAppOpen = true;
    return;
  }
  Log::LogDebug("AdsManager: ShowApp open Called");
  if (_configured && adsSettings->appOpenSdkType == AdSdkType::Admob) {
    Log::LogDebug("AdsManager: Calling admob ShowAppOpen");
    if (admob) admob->ShowAppOpen();
  } else {
    Log::LogDebug("AdsManager: Calling applovin ShowAppOpen");
    if (applovin) applovin->ShowAppOpen();
  }
}

void AdsManager::BlockNextAppOpen() { _canShowNextAppOpen = false; }

void AdsManager::OnApplicationPause(bool paused) {
  if (!_configured || Platform::Time::time() < kAppPauseIgnoredBefore || ShowingAppOpen) return;
  Log::LogDebug(std::string("Application Paused: ") + (paused ? "True" : "False"));
  if (!paused) ShowAppOpen(AdCallLocation::AppUnpause);
}

void AdsManager::CheckFirstTimeAppOpen() {
  if (!_showAppOpenOnLoad) return;
  // Cleared before the loading check, so the launch ad has one chance: if loading is already over,
  // it is given up for this run.
  _showAppOpenOnLoad = false;
  if (!SplashScreenManager::isLoading) return;
  ShowAppOpen(AdCallLocation::LoadingScreen);
  SplashScreenManager::FillImmediately();
}

void AdsManager::AppOpenDismissed() {
  Log::LogDebug("Ads Manager: App open Dismissed");
  // If both flags are set, ShowBanner hides the banner and the MREC alone comes back.
  if (BannerIsVisible) ShowBanner(AdCallLocation::Banner);
  if (MrecIsVisible) ShowMrec(lastMrecCallLocation);
  // Drops a release left from an earlier ad. With closings at 0 s and 3 s, ShowingAppOpen clears
  // at 8 s instead of 5 s.
  CancelInvoke("ReleaseAppOpenAgain");
  Invoke("ReleaseAppOpenAgain", kAppOpenReleaseSeconds);
}

void AdsManager::ReleaseAppOpenAgain() { ShowingAppOpen = false; }

// These four look only at what the adapters hold. Level, block flags and gap are not consulted, so
// true does not promise that PlayInterstitialAd will show something.
bool AdsManager::InterstitialAdAvailable() { return HasInterstitialOnEither(false); }
bool AdsManager::InterstitialAdAvailableIfNotDoRequest() { return HasInterstitialOnEither(true); }
bool AdsManager::RewardedAdAvailable() { return HasRewardedOnEither(false); }
bool AdsManager::RewardedAdAvailableIfNotDoRequest() { return HasRewardedOnEither(true); }

void AdsManager::PauseAdButtonCheck(float seconds) {
  CanCheckAdButtonAdAvailability = false;
  Invoke("EnableAdButtonAdAvailabilityCheck", seconds);
}

void AdsManager::EnableAdButtonAdAvailabilityCheck() { CanCheckAdButtonAdAvailability = true; }

void AdsManager::BlockNetwork(AdSdkType type) {
  if (type == AdSdkType::Applovin) {
    if (applovin) applovin->isInitialized = false;
  } else if (type == AdSdkType::Admob) {
    BlockInterstitials = true;
  }
}

int AdsManager::AdsGapTime() const { return _configured ? adsSettings->interstitialGap : 0; }

// Replaces the running countdown instead of adjusting it: with 10 s left of 40, setting 30 means a
// full 30 s from now.
void AdsManager::SetAdsGapTime(int seconds) {
  if (!_configured) return;
  adsSettings->interstitialGap = seconds;
  adGapTimer = static_cast<float>(seconds);
  adsGapOver = false;
}

void AdsManager::ResetAdTimer() {
  if (_configured) RestartGap();
}

std::optional<AdsManager::AdCallLocation> AdsManager::GetLastCallLocation(AdType type) const {
  switch (type) {
    case AdType::Banner: return lastBannerCallLocation;
    case AdType::Mrec: return lastMrecCallLocation;
    case AdType::Interstitial: return lastInterCallLocation;
    case AdType::Rewarded: return lastRewardedCallLocation;
    case AdType::AppOpen: return lastAppOpenCallLocation;
    case AdType::NativeAd: return lastNativeAdCallLocation;
    // Audio, CollapsableBanner and Undefined end here; a collapsible banner requested through
    // ShowBanner is recorded under Banner.
    default: return std::nullopt;
  }
}

void AdsManager::OnDestroy() {
  // A surplus manager being destroyed must not clear the pointer to the live one.
  if (Instance != this) return;
  Instance = nullptr;
}

}  // namespace KorvaneMonetization::AdsManagement
