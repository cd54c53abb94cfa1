// KV_Extensions: the monetization package's static utilities. Members are grouped by what
// they serve; each group is self-contained, so adding one touches nothing else.
//
// The package log (LogDebug, LogError) and the test identifiers follow the ads settings given
// to UseAdsSettings; until then the log is off and there are no test identifiers.
#pragma once

#include <string>
#include <string_view>

#include "game/monetization/ads/AdsEnums.h"
#include "platform/core/EnumTraits.h"
#include "platform/services/Analytics.h"

namespace KorvaneMonetization {

namespace AdsManagement {
class AdsSetting;
}

class KV_Extensions {
 public:
  KV_Extensions() = delete;

  // Enum helpers (any enum declared with CAPELINE_ENUM).

  // Position of `value` among its enum's defined values in ascending order; -1 when `value`
  // is not a defined value. Used to index per-kind counters.
  template <GameEnum T>
  static int EnumIndex(T value) {
    return EnumTraits<T>::IndexOf(value);
  }

  // Device.

  // True unless the platform reports the network as not reachable.
  static bool InternetAvailable();
  // True once the key "ShowAppOpenAfterwards" exists; the first call on a fresh install writes
  // it (1) and answers false.
  static bool ShowAppOpenAfterwards();
  // The build this is: a device build for the phone platform, not the editor.
  static constexpr bool IOSPlatform = false;
  static constexpr bool AndroidPlatform = true;
  static constexpr bool NotEditor = true;
  // Device memory in gigabytes with one decimal, rounded up (3,800 MB gives 3.8, 2,049 MB 2.1);
  // 0 when the platform cannot tell.
  static double RamSize();
  // A short toast of `message`; the second argument is not used.
  static void ShowAndroidToast(std::string_view message, bool logOnDebug = false);

  // Package log and settings.

  // Keeps a copy of the ads settings for the package log switches and the test identifiers.
  static void UseAdsSettings(const AdsManagement::AdsSetting& settings);
  // With the settings' debugLogs on: `message` to the engine log, and with showDebugOnToast
  // also on, as a toast.
  static void LogDebug(std::string_view message);
  // With debugLogs on: `message` to the engine error log.
  static void LogError(std::string_view message);
  // The first network's published test unit of `type`: Banner (also for Mrec), Interstitial,
  // Rewarded, AppOpen or NativeAd; empty for every other type.
  static std::string GetAdmobTestID(AdsManagement::AdType type);

  // Text.

  // `input` with its first character lower-cased (upper-cased), the rest unchanged. Only ASCII
  // letters change case; empty text stays empty.
  static std::string FirstLetterSmall(std::string_view input);
  static std::string FirstLetterCapital(std::string_view input);
  // "{a : 1, b : x}": each entry's key, " : " and its value's text form, joined by ", ";
  // trailing commas and blanks are removed before the closing brace, so an empty map gives
  // "{}" and a missing value empty text.
  static std::string DictionaryToString(const Platform::EventParameters& dictionary);

  // Consent, for callers that hold the player's answers.

  // Ad storage and analytics storage granted when the character is '1', denied otherwise.
  static void SendFirebaseConsentDetail(char ad_Personalization);
  // A data-sharing record for partner "google_dma": "eea" = isEurArea as given,
  // "ad_personalization" and "ad_user_data" = "1" when their character is '1', else "0".
  static void UpdateAdjustConsentOptions(std::string_view isEurArea, char isAdsPersonalized, char isAdUserData);
};

}  // namespace KorvaneMonetization
