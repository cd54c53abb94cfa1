// The outside advertising services the game shows ads through:
//   AdmobSdk       - the first ad network: banner views, full-screen ads (interstitial,
//                    rewarded, app-open) loaded by unit, paid notifications, and a facility
//                    that runs a callback on the main thread at the next frame;
//   AdmobConsent   - that network's privacy-consent service (status, form);
//   ApplovinSdk    - the second ad network: one ad per format addressed by unit, with
//                    per-format notifications carrying an ad information record;
//   AudioAdService - short audio ads played while the game runs.
//
// Reach them like the other services: Services::Get<AdmobSdk>() and so on. Until a real or
// simulated implementation is set, each is an unconnected stand-in that never starts, never
// fills and writes a warning for every call it drops.
//
// Threads: the first network may call its notifications on a thread of its own; whoever
// subscribes hands them to RunOnMainThread before touching game state. The consent service,
// the second network and the audio-ad service notify on the main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/services/Services.h"

namespace Platform {

// A network's reason for a failed load or show.
struct AdError {
  int code = 0;
  std::string message;
  // "<code>: <message>", the form the game logs.
  std::string Text() const;
};

// --- the first network ------------------------------------------------------------------

// A paid impression: an amount in micro-units of `currencyCode` (1,000,000 = 1 unit).
struct AdValue {
  std::int64_t valueMicros = 0;
  std::string currencyCode;
};

// Extras travel with a request as text pairs, in order.
struct AdRequest {
  std::vector<std::pair<std::string, std::string>> extras;
};

struct AdSize {
  static constexpr int FullWidth = -1;  // as wide as the screen
  int width = 0;
  int height = 0;
  bool adaptive = false;
  bool operator==(const AdSize&) const = default;
};

// Banner positions of the first network.
enum class AdPosition { Top = 0, Bottom = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5, Center = 6 };

// A banner or medium rectangle on screen. Notifications may arrive on the network's thread.
class BannerView {
 public:
  virtual ~BannerView() = default;
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void Destroy() = 0;

  std::function<void()> OnBannerAdLoaded;
  std::function<void(const AdError&)> OnBannerAdLoadFailed;
  std::function<void(const AdValue&)> OnAdPaid;

  void RemoveNotifications() {
    OnBannerAdLoaded = nullptr;
    OnBannerAdLoadFailed = nullptr;
    OnAdPaid = nullptr;
  }
};

enum class FullScreenFormat { Interstitial, Rewarded, AppOpen };

// A loaded interstitial, rewarded or app-open ad. Notifications may arrive on the network's
// thread.
class FullScreenAd {
 public:
  virtual ~FullScreenAd() = default;
  virtual bool CanShowAd() = 0;
  // Shows the ad; a rewarded ad calls `onUserEarnedReward` when the player has earned it.
  virtual void Show(std::function<void()> onUserEarnedReward = nullptr) = 0;
  virtual void Destroy() = 0;
  // The network's description of the answer that filled this ad.
  virtual std::string ResponseInfo() = 0;

  std::function<void()> OnAdFullScreenContentOpened;
  std::function<void()> OnAdFullScreenContentClosed;
  std::function<void(const AdError&)> OnAdFullScreenContentFailed;
  std::function<void(const AdValue&)> OnAdPaid;

  void RemoveNotifications() {
    OnAdFullScreenContentOpened = nullptr;
    OnAdFullScreenContentClosed = nullptr;
    OnAdFullScreenContentFailed = nullptr;
    OnAdPaid = nullptr;
  }
};

// The answer to a full-screen load: an ad, or an error (and perhaps the ad that came back).
using FullScreenLoadDone = std::function<void(std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error)>;

class AdmobSdk {
 public:
  virtual ~AdmobSdk() = default;

  // Starts the network; `done` follows once (possibly on the network's thread).
  virtual void Initialize(std::function<void()> done) = 0;
  // Applies the network's default request configuration.
  virtual void SetDefaultRequestConfiguration() = 0;
  // An adaptive banner as wide as `width` units (AdSize::FullWidth: the screen), anchored, for
  // the current orientation.
  virtual AdSize AnchoredAdaptiveBannerSize(int width) = 0;
  virtual std::unique_ptr<BannerView> CreateBannerView(std::string_view adUnit, AdSize size, AdPosition position) = 0;
  // Loads one full-screen ad of `format`; `orientation` matters for app-open ads only
  // (3: landscape). `done` follows once (possibly on the network's thread).
  virtual void LoadFullScreenAd(FullScreenFormat format, std::string_view adUnit, const AdRequest& request,
                                int orientation, FullScreenLoadDone done) = 0;
  // Runs `call` on the main thread at the next frame. Safe to call from any thread.
  virtual void RunOnMainThread(std::function<void()> call) = 0;
};

// --- the first network's consent service ------------------------------------------------

struct ConsentRequest {
  bool tagForUnderAgeOfConsent = false;
  int debugGeography = 0;  // Disabled 0, EEA 1, NotEEA 2
  std::vector<std::string> testDeviceHashedIds;
};

// Every answer comes on the main thread; an empty error means success.
class AdmobConsent {
 public:
  enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };
  static std::string_view ConsentStatusName(ConsentStatus status);
  using Done = std::function<void(std::optional<AdError> error)>;

  virtual ~AdmobConsent() = default;
  virtual void RequestConsentInfoUpdate(const ConsentRequest& request, Done done) = 0;
  virtual bool IsConsentFormAvailable() = 0;
  virtual void LoadConsentForm(Done done) = 0;
  // Shows the loaded form; `dismissed` follows when the player closes it.
  virtual void ShowConsentForm(Done dismissed) = 0;
  virtual ConsentStatus consentStatus() = 0;
};

// --- the second network -----------------------------------------------------------------

// What the second network tells about one ad. Format texts: "BANNER", "MREC", "INTER",
// "REWARDED", "APPOPEN".
struct ApplovinAdInfo {
  std::string networkName;
  std::string adUnitIdentifier;
  std::string adFormat;
  double revenue = 0;  // US dollars
};

// The notifications of one format, each with the ad unit and the ad's record. Main thread.
struct ApplovinFormatEvents {
  using Notification = std::function<void(const std::string& adUnit, const ApplovinAdInfo& info)>;
  Notification OnAdLoaded;
  Notification OnAdHidden;
  Notification OnAdRevenuePaid;
  Notification OnAdReceivedReward;  // rewarded ads only
};

// MREC position codes of the second network.
enum class ApplovinPosition {
  TopLeft = 0, TopCenter = 1, TopRight = 2, Centered = 3, CenterLeft = 4, CenterRight = 5,
  BottomLeft = 6, BottomCenter = 7, BottomRight = 8
};

class ApplovinSdk {
 public:
  virtual ~ApplovinSdk() = default;

  virtual void SetSdkKey(std::string_view key) = 0;
  virtual void SetTestDeviceAdvertisingIdentifiers(const std::vector<std::string>& ids) = 0;
  // Starts the network; OnSdkInitialized follows on the main thread.
  virtual void InitializeSdk() = 0;
  virtual bool IsInitialized() = 0;

  virtual void CreateBanner(std::string_view adUnit, ApplovinPosition position) = 0;
  virtual void SetBannerBackgroundColor(std::string_view adUnit, Color color) = 0;
  virtual void ShowBanner(std::string_view adUnit) = 0;
  virtual void HideBanner(std::string_view adUnit) = 0;
  virtual void DestroyBanner(std::string_view adUnit) = 0;

  virtual void CreateMRec(std::string_view adUnit, ApplovinPosition position) = 0;
  // At (x, y) in the network's density-independent units from the top-left corner.
  virtual void CreateMRec(std::string_view adUnit, float x, float y) = 0;
  virtual void ShowMRec(std::string_view adUnit) = 0;
  virtual void HideMRec(std::string_view adUnit) = 0;
  virtual void DestroyMRec(std::string_view adUnit) = 0;
  // Pixels per density-independent unit.
  virtual float ScreenDensity() = 0;

  virtual void LoadAd(FullScreenFormat format, std::string_view adUnit) = 0;
  virtual bool IsAdReady(FullScreenFormat format, std::string_view adUnit) = 0;
  virtual void ShowAd(FullScreenFormat format, std::string_view adUnit) = 0;

  std::function<void()> OnSdkInitialized;
  ApplovinFormatEvents banner;
  ApplovinFormatEvents mrec;
  ApplovinFormatEvents interstitial;
  ApplovinFormatEvents rewarded;
  ApplovinFormatEvents appOpen;
};

// --- audio ads --------------------------------------------------------------------------

// An audio ad, as the service describes it.
struct AudioAd {
  double estimatedRevenue = 0;
};

// Result codes are the service's wire numbers, passed as they come so that the game can
// refuse one it does not know. Request: Finished 1, NoAdAvailable 2, skipped below the volume
// threshold 3, Failed 4, FrequencyCapReached 5. Playback: Finished 0, Skipped 1, Stopped 2,
// Canceled 3, Failed 4.
class AudioAdService {
 public:
  virtual ~AudioAdService() = default;

  // Switches the service's scene part on (it does nothing until then).
  virtual void Activate() = 0;
  virtual bool IsDeviceVolumeAudible() = 0;
  // Requests an ad and plays it when the device volume is audible.
  virtual void RequestAndPlayAd() = 0;

  std::function<void(int result, const AudioAd* ad)> OnAdRequestCompleted;
  std::function<void(const AudioAd& ad)> OnAdPlaybackStarted;
  std::function<void(int result)> OnAdPlaybackCompleted;
};

template <>
AdmobSdk& Services::Default<AdmobSdk>();
template <>
AdmobConsent& Services::Default<AdmobConsent>();
template <>
ApplovinSdk& Services::Default<ApplovinSdk>();
template <>
AudioAdService& Services::Default<AudioAdService>();

}  // namespace Platform
