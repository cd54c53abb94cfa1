/*
 * Drives one ad SDK for banner, MREC, interstitial, rewarded and app-open ads, and turns its
 * callbacks into calls on the ads manager. Initialize copies the ad unit ids and starts the SDK;
 * the SDK's answer arrives in SdkInitialized, which creates the views and requests the first
 * full-screen ads. From then on the manager's show and hide calls go down to the SDK, while loads,
 * closings and rewards come back through handlers that capture this adapter, so OnDisable has to
 * detach them before it goes. Visibility is kept twice: in private status flags that guard against
 * repeated calls, and in static AdsManager flags that other code can read.
 */
#include "game/monetization/ads/AdNetworkAppLovin.h"

#include <algorithm>

#include "game/monetization/ads/AdNetworkAdmob.h"
#include "game/monetization/ads/AdsManager.h"
#include "game/monetization/events/KV_Extensions.h"
#include "platform/services/Services.h"

namespace KorvaneMonetization::AdsManagement {

namespace {

using Platform::ApplovinSdk;
using Platform::FullScreenFormat;
using PackageLog = KV_Extensions;

ApplovinSdk& Sdk() { return Platform::Services::Get<ApplovinSdk>(); }
// May be null, so callers test it. It is read anew at each use, which lets a late SDK callback see
// the current manager and not one remembered at subscription.
AdsManager* Manager() { return AdsManager::Instance; }

}  // namespace

// The match is exact and case-sensitive: "BANNER" gives Banner, while "banner" gives nothing.
std::optional<AdType> ApplovinFormatToAdType(std::string_view format) {
  if (format == "BANNER") return AdType::Banner;
  if (format == "MREC") return AdType::Mrec;
  if (format == "INTER") return AdType::Interstitial;
  if (format == "REWARDED") return AdType::Rewarded;
  if (format == "APPOPEN") return AdType::AppOpen;
  if (format == "native_ad") return AdType::NativeAd;
  if (format == "collapsable_banner") return AdType::CollapsableBanner;
  return std::nullopt;
}

// The density must not be zero. Example: pX 0.5, pY 1, a 1080 x 1920 screen, density 3 and
// safeHeight 1800 give x = 180 - 75 = 105; a = 3 * 120 * 0.25 = 90, and y = 250 + 640 + 180 - 90 =
// 980.
Platform::Vector2 CustomMrecPosition(float pX, float pY, float width, float height, float density, float safeHeight) {
  float x = pX * width / density - 150 * pX;
  float a = density * (height - safeHeight) * 0.25f;
  float c = std::clamp(pY, 0.0f, 1.0f);
  // Turns the anchor into a shift between -a at pY 0 and +a at pY 1, with none at 0.5. Only this
  // shift is clamped; the other terms use pY as given.
  float y = 250 * pY + pY * height / density + c * 2 * a - a;
  return {x, y};
}

const AdsSetting& AdNetworkAppLovin::Settings() const {
  // The static fallback outlives every call, so the returned reference stays valid when there is
  // no manager or no settings; callers then read default values.
  static const AdsSetting none;
  AdsManager* manager = Manager();
  return manager && manager->adsSettings ? *manager->adsSettings : none;
}

void AdNetworkAppLovin::Initialize() {
  const AdsSetting& settings = Settings();
  if (settings.testAds && !settings.maxTestGoogleAdvIds.empty()) {
    Sdk().SetTestDeviceAdvertisingIdentifiers(settings.maxTestGoogleAdvIds);
  }
  // The ids must be in place before InitializeSdk, because SdkInitialized creates and loads ads
  // with them.
  _interstitialID = settings.maxInterstitial;
  _rewardedID = settings.maxRewarded;
  _bannerID = settings.maxBanner;
  _appOpenID = settings.maxAppOpen;
  _mrecID = settings.maxMrecId;
  Sdk().OnSdkInitialized = [this] { SdkInitialized(); };
  _subscribed = true;
  Sdk().SetSdkKey(settings.maxSDKKey);
  Sdk().InitializeSdk();
  PackageLog::LogDebug("Applovin: Initializing");
  _lastBannerLoadedNetwork = "Undefined";
  _lastMrecLoadedNetwork = "Undefined";
}

void AdNetworkAppLovin::OnDisable() {
  // Without a subscription there is nothing to detach, so a call before Initialize, or a second
  // one in a row, leaves the SDK's handlers alone.
  if (!_subscribed) return;
  Sdk().OnSdkInitialized = nullptr;
  // The notifications below reach this adapter; none may run once it is gone.
  for (Platform::ApplovinFormatEvents* events :
       {&Sdk().banner, &Sdk().mrec, &Sdk().interstitial, &Sdk().rewarded, &Sdk().appOpen}) {
    *events = {};
  }
  _subscribed = false;
}

void AdNetworkAppLovin::SdkInitialized() {
  // Has to come first: CreateBanner and CreateMrec return early while it is false.
  isInitialized = true;
  PackageLog::LogDebug("Applovin: Initialized");
  if (!Settings().useAdmobCollapsableBanner) CreateBanner();
  CreateMrec();
  SetUpAppOpen();
  SetUpRewarded();
  SetUpInterstitial();
  // Listeners are told last, when the views and first loads have already been requested. The ads
  // themselves may still be loading.
  AdsManager::OnApplovinInitSuccess.Notify();
}

// --- banner -----------------------------------------------------------------------------

void AdNetworkAppLovin::CreateBanner() {
  if (!isInitialized) {
    PackageLog::LogDebug("Applovin: Not Initialized in Banner Request");
    return;
  }
  // Handlers are attached before the view is created, so that its first load cannot be reported
  // before anyone listens.
  Sdk().banner.OnAdRevenuePaid = ReportRevenue_Applovin;
  Sdk().banner.OnAdLoaded = [this](const std::string&, const Platform::ApplovinAdInfo& info) {
    _lastBannerLoadedNetwork = info.networkName;
    // The setting is read at load time, so a change made after creation counts for the next load.
    if (Settings().bannerAdSdkType == AdSdkType::Applovin && Manager()) Manager()->CheckShowBannerOnLoad();
  };
  PackageLog::LogDebug("Applovin: Initializing & Creating Banner");
  Sdk().CreateBanner(_bannerID, Platform::ApplovinPosition::BottomCenter);
  // All four channels are zero, which makes the background fully transparent.
  Sdk().SetBannerBackgroundColor(_bannerID, Platform::Color{0, 0, 0, 0});
}

void AdNetworkAppLovin::ShowBanner() {
  PackageLog::LogDebug("Applovin: Banner Called");
  if (!isInitialized) {
    PackageLog::LogDebug("Applovin : Not initialized");
    return;
  }
  if (_bannerStatus) {
    PackageLog::LogError("Banner is already visible, still trying to call Banner");
    return;
  }
  PackageLog::LogDebug("Applovin: Showing Banner");
  // Records that the banner was asked for, not that an ad has filled it. A second ShowBanner
  // without a hide between them stops at the check above.
  _bannerStatus = true;
  AdsManager::BannerIsVisible = true;
  Sdk().ShowBanner(_bannerID);
}

void AdNetworkAppLovin::HideBanner() {
  if (!_bannerStatus) {
    PackageLog::LogError("Banner is not visible, still trying to Hide it");
    return;
  }
  _bannerStatus = false;
  AdsManager::BannerIsVisible = false;
  // The SDK keeps the hidden banner, so ShowBanner can bring it back without creating it again.
  Sdk().HideBanner(_bannerID);
}

void AdNetworkAppLovin::DestroyBanner() {
  if (!_bannerStatus) {
    PackageLog::LogError("Banner is not visible, still trying to Destroy it");
    return;
  }
  _bannerStatus = false;
  Sdk().DestroyBanner(_bannerID);
}

// --- MREC -------------------------------------------------------------------------------

void AdNetworkAppLovin::CreateMrec() {
  if (!isInitialized) {
    PackageLog::LogDebug("Applovin: Not Initialized in MREC Request");
    return;
  }
  Sdk().mrec.OnAdRevenuePaid = ReportRevenue_Applovin;
  Sdk().mrec.OnAdLoaded = [this](const std::string&, const Platform::ApplovinAdInfo& info) {
    _lastMrecLoadedNetwork = info.networkName;
  };
  PackageLog::LogDebug("Applovin: Initializing & Creating MRec");
  const AdsSetting& settings = Settings();
  if (!settings.useCustomApplovinMrecPos) {
    // The configured value is cast unchecked, so its numbers must match those of ApplovinPosition.
    Sdk().CreateMRec(_mrecID, static_cast<Platform::ApplovinPosition>(settings.applovinMrecPos));
    return;
  }
  // The desktop screen has no cut-outs: its safe area is the whole height.
  Platform::Screen& screen = Platform::Services::Get<Platform::Screen>();
  auto height = static_cast<float>(screen.height());
  // Height is passed as the safe height too, which makes the vertical shift in CustomMrecPosition
  // zero.
  Platform::Vector2 at = CustomMrecPosition(settings.screenRectPointX, settings.screenRectPointY,
                                            static_cast<float>(screen.width()), height, Sdk().ScreenDensity(), height);
  Sdk().CreateMRec(_mrecID, at.x, at.y);
}

void AdNetworkAppLovin::ShowMrec() {
  if (_mrecStatus) return;
  // Runs while _mrecStatus is still false, so a HideMrec call reached from here would return at
  // once and not undo the show that follows.
  if (Manager()) Manager()->HideAllBanners(true, false);
  _mrecStatus = true;
  AdsManager::MrecIsVisible = true;
  Sdk().ShowMRec(_mrecID);
}

void AdNetworkAppLovin::HideMrec() {
  if (!_mrecStatus) return;
  _mrecStatus = false;
  AdsManager::MrecIsVisible = false;
  Sdk().HideMRec(_mrecID);
}

void AdNetworkAppLovin::DestroyMrec() {
  if (!_mrecStatus) {
    PackageLog::LogError("MREC is not visible, still trying to Destroy it");
    return;
  }
  _mrecStatus = false;
  Sdk().DestroyMRec(_mrecID);
}

// --- full-screen formats ----------------------------------------------------------------

bool AdNetworkAppLovin::HasAd(FullScreenFormat format, const std::string& unit, bool doRequest) {
  // False can also mean that a load has just been started: the call never waits for it, and the
  // caller has to ask again later.
  if (!isInitialized) return false;
  if (Sdk().IsAdReady(format, unit)) return true;
  if (doRequest) Sdk().LoadAd(format, unit);
  return false;
}

void AdNetworkAppLovin::SetUpInterstitial() {
  Sdk().interstitial.OnAdHidden = [this](const std::string&, const Platform::ApplovinAdInfo&) {
    // The manager hears of the closing before the next ad is requested; the rewarded and app-open
    // handlers do these two steps the other way round.
    if (Manager()) Manager()->InterstitialDismissed();
    Sdk().LoadAd(FullScreenFormat::Interstitial, _interstitialID);
  };
  Sdk().interstitial.OnAdRevenuePaid = ReportRevenue_Applovin;
  Sdk().LoadAd(FullScreenFormat::Interstitial, _interstitialID);
}

bool AdNetworkAppLovin::HasInterstitial(bool doRequest) {
  return HasAd(FullScreenFormat::Interstitial, _interstitialID, doRequest);
}

// Does not check readiness itself; HasInterstitial answers that beforehand.
void AdNetworkAppLovin::ShowInterstitial() { Sdk().ShowAd(FullScreenFormat::Interstitial, _interstitialID); }

void AdNetworkAppLovin::SetUpRewarded() {
  // The reward and the closing are separate notifications, so one watched ad can reach
  // OnRewardedAdDismissed twice: with true for the reward and with false when it is hidden.
  Sdk().rewarded.OnAdReceivedReward = [](const std::string&, const Platform::ApplovinAdInfo&) {
    if (Manager()) Manager()->OnRewardedAdDismissed(true);
  };
  Sdk().rewarded.OnAdRevenuePaid = ReportRevenue_Applovin;
  Sdk().rewarded.OnAdHidden = [this](const std::string&, const Platform::ApplovinAdInfo&) {
    Sdk().LoadAd(FullScreenFormat::Rewarded, _rewardedID);
    if (Manager()) Manager()->OnRewardedAdDismissed(false);
  };
  Sdk().LoadAd(FullScreenFormat::Rewarded, _rewardedID);
}

bool AdNetworkAppLovin::HasRewarded(bool doRequest) { return HasAd(FullScreenFormat::Rewarded, _rewardedID, doRequest); }

void AdNetworkAppLovin::ShowRewardedAd() {
  if (!HasRewarded(true)) PackageLog::LogError("Rewarded Ad is not available");
  Sdk().ShowAd(FullScreenFormat::Rewarded, _rewardedID);
}

void AdNetworkAppLovin::SetUpAppOpen() {
  Sdk().appOpen.OnAdLoaded = [](const std::string&, const Platform::ApplovinAdInfo&) {
    // Runs on every app-open load, including reloads after a closing, so telling the first one
    // apart is left to the manager.
    if (Manager()) Manager()->CheckFirstTimeAppOpen();
  };
  Sdk().appOpen.OnAdHidden = [this](const std::string&, const Platform::ApplovinAdInfo&) {
    Sdk().LoadAd(FullScreenFormat::AppOpen, _appOpenID);
    if (Manager()) Manager()->AppOpenDismissed();
  };
  Sdk().appOpen.OnAdRevenuePaid = ReportRevenue_Applovin;
  PackageLog::LogDebug("Applovin: Loading App open");
  Sdk().LoadAd(FullScreenFormat::AppOpen, _appOpenID);
}

void AdNetworkAppLovin::ShowAppOpen() {
  PackageLog::LogDebug("Applovin: Show App open Called");
  if (AdsManager::ShowingAppOpen) return;
  if (!Sdk().IsInitialized()) {
    PackageLog::LogDebug("Applovin : Not Initialized");
    return;
  }
  if (Sdk().IsAdReady(FullScreenFormat::AppOpen, _appOpenID)) {
    PackageLog::LogDebug("Applovin: Showing App open");
    // Banners are hidden before the full-screen ad is put up, and only once an ad is known to be
    // ready; a failed attempt leaves them as they were.
    if (Manager()) Manager()->HideAllBanners(true, true);
    Sdk().ShowAd(FullScreenFormat::AppOpen, _appOpenID);
    return;
  }
  PackageLog::LogDebug("Applovin: App open not ready");
  // This load serves a later call. The present one can only be met by the other network, which is
  // tried if this network is the configured app-open source and no app-open ad is showing.
  Sdk().LoadAd(FullScreenFormat::AppOpen, _appOpenID);
  AdsManager* manager = Manager();
  if (manager && manager->adsSettings && manager->adsSettings->appOpenSdkType == AdSdkType::Applovin &&
      !AdsManager::ShowingAppOpen && manager->admob) {
    manager->admob->ShowAppOpen();
  }
}

}  // namespace KorvaneMonetization::AdsManagement
