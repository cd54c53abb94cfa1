/*
 * Maps the keys of the settings asset to fields and loads the asset as a whole or not at all.
 * AdsManager calls Load while its own fields are read, keeps the result as its own copy, and may
 * later point that copy at a single network with OverrideAllPrioritiesTo.
 */
#include "game/monetization/ads/AdsSetting.h"

#include "game/monetization/BitSetField.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/FieldReader.h"

namespace KorvaneMonetization::AdsManagement {

void AdmobTestIds::Reflect(Platform::FieldReader& f) {
  f("banner", banner)("interstitial", interstitial)("rewarded", rewarded)("appOpen", appOpen)("nativeAd", nativeAd);
}

// Leaves useAdmobCollapsableBanner as it was, so after a switch to Admob that flag still decides
// between the collapsible and the plain banner.
void AdsSetting::OverrideAllPrioritiesTo(AdSdkType value) {
  bannerAdSdkType = value;
  mrecAdSdkType = value;
  interstitialAdPriority = value;
  rewardedAdPriority = value;
  appOpenSdkType = value;
}

// The strings are the keys used in the asset, so changing one means changing the content with it,
// while a member can be renamed freely.
void AdsSetting::Reflect(Platform::FieldReader& f) {
  f("bannerIds", bannerIds)("mrecIds", mrecIds)("interstitialIds", interstitialIds)("rewardedIds", rewardedIds);
  f("appOpenIds", appOpenIds)("adjustAppToken", adjustAppToken)("adjustEnvironment", adjustEnvironment);
  f("maxSDKKey", maxSDKKey)("maxBanner", maxBanner)("maxInterstitial", maxInterstitial)("maxRewarded", maxRewarded);
  f("maxAppOpen", maxAppOpen)("maxMrecId", maxMrecId)("maxTestGoogleAdvIds", maxTestGoogleAdvIds);
  f("admobBannerSize", admobBannerSize)("admobBannerPos", admobBannerPos)("admobMrecPos", admobMrecPos);
  f("applovinBannerPos", applovinBannerPos)("applovinMrecPos", applovinMrecPos);
  f("useCustomApplovinMrecPos", useCustomApplovinMrecPos)("screenRectPointX", screenRectPointX);
  f("screenRectPointY", screenRectPointY)("debugLogs", debugLogs)("showDebugOnToast", showDebugOnToast);
  f("interstitialGap", interstitialGap)("showMediationOn2Gb", showMediationOn2Gb);
  f("autoplayInterstitial", autoplayInterstitial)("showAppOpenOnLoad", showAppOpenOnLoad);
  f("showBannerOnLoad", showBannerOnLoad)("testAds", testAds)("blockInterstitials", blockInterstitials);
  f("blockBanner", blockBanner)("bannerAdSdkType", bannerAdSdkType);
  f("useAdmobCollapsableBanner", useAdmobCollapsableBanner)("mrecAdSdkType", mrecAdSdkType);
  f("interstitialAdPriority", interstitialAdPriority)("rewardedAdPriority", rewardedAdPriority);
  f("appOpenSdkType", appOpenSdkType)("showConsentMsg", showConsentMsg);
  // Receivers combine as bits: Firebase 1 with Adjust 4 gives 5, which no single enumerator names,
  // so this field and eventsSdkType go through the bit-set reader instead of the plain call.
  ReadBitSetField(f, "paidEventsSDKs", paidEventsSDKs);
  f("tagForUnderAgeOfConsent", tagForUnderAgeOfConsent)("debugGeography", debugGeography);
  ReadBitSetField(f, "eventsSdkType", eventsSdkType);
  f("showLogsOnEditor", showLogsOnEditor)("showLogsOnDevice", showLogsOnDevice);
  f("showLogsOnAndroidToast", showLogsOnAndroidToast)("userCashPref", userCashPref);
  f("soundSettingsPref", soundSettingsPref)("musicSettingPref", musicSettingPref);
  f("hapticSettingPref", hapticSettingPref)("userLevPref", userLevPref)("adLoadingIcon", adLoadingIcon);
  f("admobTestIds", admobTestIds);
}

bool AdsSetting::Load(const Platform::ContentLibrary& library, std::string_view name, AdsSetting& out,
                      std::vector<Platform::ContentError>& errors) {
  // Reading goes into a local first, because an asset that fails halfway could otherwise leave
  // some fields new and others old.
  AdsSetting read;
  if (!library.Read(name, read, errors)) return false;
  out = std::move(read);
  return true;
}

}  // namespace KorvaneMonetization::AdsManagement
