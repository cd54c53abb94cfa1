// AdsSetting: the ads settings data asset ("ads-settings" in content). It holds the ad-unit
// identifiers and SDK key of both networks, placements, pacing and block flags, which network
// serves each format, the consent options, the package log switches, and the events tracker's
// services, log switches and preference key names.
//
// Identifiers and keys are configuration, never code, and nothing logs them. The first
// network's published test identifiers (handed out by KV_Extensions::GetAdmobTestID) are
// settings too, under "admobTestIds".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/monetization/ads/AdsEnums.h"
#include "game/monetization/events/EventsEnums.h"

namespace Platform {
class ContentLibrary;
class FieldReader;
struct ContentError;
}  // namespace Platform

namespace KorvaneMonetization::AdsManagement {

// The test ad-unit identifiers the first network publishes, one per format it tests.
struct AdmobTestIds {
  std::string banner;  // also used for the medium rectangle
  std::string interstitial;
  std::string rewarded;
  std::string appOpen;
  std::string nativeAd;

  void Reflect(Platform::FieldReader& f);
};

class AdsSetting {
 public:
  static constexpr std::string_view DefaultAssetName = "ads-settings";

  // Network Admob units, tried in order.
  std::vector<std::string> bannerIds;  // banner and collapsible banner
  std::vector<std::string> mrecIds;
  std::vector<std::string> interstitialIds;
  std::vector<std::string> rewardedIds;
  std::vector<std::string> appOpenIds;
  std::string adjustAppToken;
  int adjustEnvironment = 0;  // Sandbox 0, Production 1
  // Network Applovin.
  std::string maxSDKKey;
  std::string maxBanner;
  std::string maxInterstitial;
  std::string maxRewarded;
  std::string maxAppOpen;
  std::string maxMrecId;
  std::vector<std::string> maxTestGoogleAdvIds;
  // Placement. Admob codes: Top 0, Bottom 1, TopLeft 2, TopRight 3, BottomLeft 4, BottomRight 5,
  // Center 6. Applovin MREC codes: TopLeft 0, TopCenter 1, TopRight 2, Centered 3, CenterLeft 4,
  // CenterRight 5, BottomLeft 6, BottomCenter 7, BottomRight 8.
  BannerWidth admobBannerSize = BannerWidth::Full;
  int admobBannerPos = 1;
  int admobMrecPos = 4;
  int applovinBannerPos = 7;
  int applovinMrecPos = 7;
  bool useCustomApplovinMrecPos = false;
  float screenRectPointX = 0.5f;
  float screenRectPointY = 1.0f;
  // Package log (KV_Extensions::LogDebug and LogError).
  bool debugLogs = false;
  bool showDebugOnToast = false;
  // Pacing and behaviour.
  int interstitialGap = 0;  // seconds; raised to 20 at start-up
  bool showMediationOn2Gb = false;
  bool autoplayInterstitial = false;
  bool showAppOpenOnLoad = false;
  bool showBannerOnLoad = false;
  bool testAds = false;
  bool blockInterstitials = false;
  bool blockBanner = false;
  // Which network serves each format.
  AdSdkType bannerAdSdkType = AdSdkType::Applovin;
  bool useAdmobCollapsableBanner = false;
  AdSdkType mrecAdSdkType = AdSdkType::Applovin;
  AdSdkType interstitialAdPriority = AdSdkType::Applovin;
  AdSdkType rewardedAdPriority = AdSdkType::Applovin;
  AdSdkType appOpenSdkType = AdSdkType::Applovin;
  PaidEventsSDKs paidEventsSDKs = PaidEventsSDKs::None;
  // Consent.
  bool showConsentMsg = false;
  bool tagForUnderAgeOfConsent = false;
  int debugGeography = 0;  // Disabled 0, EEA 1, NotEEA 2
  // The events tracker.
  EventsTracking::SDKType eventsSdkType = EventsTracking::SDKType::None;
  bool showLogsOnEditor = false;
  bool showLogsOnDevice = false;
  bool showLogsOnAndroidToast = false;
  // Must name the keys the player's values are stored under ("Cash" for the cash balance).
  std::string userCashPref = "UserCash";
  std::string soundSettingsPref = "SoundToggle";
  std::string musicSettingPref = "MusicToggle";
  std::string hapticSettingPref = "HapticsToggle";
  std::string userLevPref = "Level";
  std::string adLoadingIcon;  // sprite asset shown on rewarded-ad buttons while no ad is ready
  AdmobTestIds admobTestIds;

  // Sets the network of every format: banner, MREC, interstitial, rewarded and app-open.
  void OverrideAllPrioritiesTo(AdSdkType value);

  void Reflect(Platform::FieldReader& f);
  // Reads the asset `name` of `library` into `out`; false with `errors` filled when it is
  // missing or malformed (`out` is then left as it was).
  static bool Load(const Platform::ContentLibrary& library, std::string_view name, AdsSetting& out,
                   std::vector<Platform::ContentError>& errors);
};

}  // namespace KorvaneMonetization::AdsManagement
