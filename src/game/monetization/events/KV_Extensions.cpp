/*
 * Small static helpers that mostly translate a game-side question or answer into a call on a
 * platform service. The package log and the test identifiers share one state, the settings copy
 * behind Settings(), which UseAdsSettings replaces as a whole. The other helpers here do not
 * depend on it and can be called before it is set.
 */
#include "game/monetization/events/KV_Extensions.h"

#include <array>
#include <memory>

#include "game/monetization/ads/AdsSetting.h"
#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/services/Services.h"

namespace KorvaneMonetization {

namespace {

constexpr std::string_view kShowAppOpenAfterwardsKey = "ShowAppOpenAfterwards";

// The settings copy of UseAdsSettings; default settings (log off, no test units) until then.
AdsManagement::AdsSetting& Settings() {
  static AdsManagement::AdsSetting settings;
  return settings;
}

}  // namespace

bool KV_Extensions::InternetAvailable() { return Platform::Services::Get<Platform::Connectivity>().IsInternetReachable(); }

// Only the presence of the key counts, not its value, and asking is what changes the answer, so a
// second call in the same run already returns true.
bool KV_Extensions::ShowAppOpenAfterwards() {
  Platform::PreferenceStore& store = Platform::PreferenceStore::Current();
  if (store.HasKey(kShowAppOpenAfterwardsKey)) return true;
  store.SetInt(kShowAppOpenAfterwardsKey, 1);
  return false;
}

// Adding 1023 before the division by 1024 rounds up: 2,049 MB gives (20,490 + 1,023) / 1024 = 21
// tenths, or 2.1, while 2,048 MB gives 21,503 / 1024 = 20 tenths.
double KV_Extensions::RamSize() {
  long long megabytes = Platform::Services::Get<Platform::MemoryInfo>().totalMegabytes();
  if (megabytes <= 0) return 0;
  // ceiling(MB / 102.4) tenths of a gigabyte, in whole numbers so that 2,048 MB gives exactly 2.0.
  long long tenths = (megabytes * 10 + 1023) / 1024;
  return static_cast<double>(tenths) / 10.0;
}

void KV_Extensions::ShowAndroidToast(std::string_view message, bool /*logOnDebug*/) {
  Platform::Services::Get<Platform::Toast>().Show(message);
}

// Being a copy, it does not follow later changes to the caller's settings; call again to pass them
// on.
void KV_Extensions::UseAdsSettings(const AdsManagement::AdsSetting& settings) { Settings() = settings; }

void KV_Extensions::LogDebug(std::string_view message) {
  const AdsManagement::AdsSetting& settings = Settings();
  if (!settings.debugLogs) return;
  Platform::Log::Info(message);
  // Reached only with debugLogs on, so showDebugOnToast alone shows nothing.
  if (settings.showDebugOnToast) ShowAndroidToast(message);
}

void KV_Extensions::LogError(std::string_view message) {
  if (Settings().debugLogs) Platform::Log::Error(message);
}

std::string KV_Extensions::GetAdmobTestID(AdsManagement::AdType type) {
  using AdsManagement::AdType;
  const AdsManagement::AdmobTestIds& ids = Settings().admobTestIds;
  switch (type) {
    case AdType::Banner:
    case AdType::Mrec: return ids.banner;
    case AdType::Interstitial: return ids.interstitial;
    case AdType::Rewarded: return ids.rewarded;
    case AdType::AppOpen: return ids.appOpen;
    case AdType::NativeAd: return ids.nativeAd;
    default: return {};
  }
}

void KV_Extensions::SendFirebaseConsentDetail(char ad_Personalization) {
  using Status = Platform::AppAnalytics::ConsentStatus;
  // Anything but '1' counts as a refusal, including '0' and a null character, and the one answer
  // serves both kinds of consent.
  Status status = ad_Personalization == '1' ? Status::Granted : Status::Denied;
  Platform::Services::Get<Platform::AppAnalytics>().SetConsent(status, status);
}

// The area text is passed on unchanged, so the caller must supply it in the form the partner
// expects, while the two characters are reduced to "1" or "0". All three options go out in a
// single call.
void KV_Extensions::UpdateAdjustConsentOptions(std::string_view isEurArea, char isAdsPersonalized, char isAdUserData) {
  const std::array<Platform::SharingOption, 3> options = {{
      {"google_dma", "eea", std::string(isEurArea)},
      {"google_dma", "ad_personalization", isAdsPersonalized == '1' ? "1" : "0"},
      {"google_dma", "ad_user_data", isAdUserData == '1' ? "1" : "0"},
  }};
  Platform::Services::Get<Platform::Attribution>().TrackThirdPartySharing(options);
}

}  // namespace KorvaneMonetization
