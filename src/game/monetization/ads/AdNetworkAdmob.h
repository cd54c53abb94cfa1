// AdNetworkAdmob: the adapter of the first ad network.
//
// It runs the consent flow before starting its network (a public-IP look-up, then an
// IP-to-location look-up; players in the consent list's countries are asked for consent
// first), keeps one ad of each format loaded, walks through the settings' ad units when loads
// fail, shows ads on request and reports closings, rewards, loads and paid impressions back.
//
// The network may notify on a thread of its own: every notification is handed to its
// main-thread facility and acted on at the next frame. A notification meant for an ad or view
// that has since been replaced or destroyed is dropped there, and nothing runs once the
// adapter itself is gone.
//
// The two web look-ups go through the platform HTTP client with a timeout and are polled once
// per frame, so no frame waits for the network. A failed answer, an address that is not an
// IP address, or a location answer that is not a JSON object take the look-up's error path:
// the network stays off for this run. A JSON object without a "countryCode" (a look-up that
// the service itself could not place, say) names no listed country: the player is outside.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game/monetization/ads/AdNetworkBase.h"
#include "game/monetization/ads/AdsEnums.h"
#include "platform/services/Ads.h"

namespace KorvaneMonetization::AdsManagement {

class AdsSetting;

// The unit and format an ad was requested with, for its paid-impression report.
struct AdmobImpressionData {
  std::string adUnit;
  AdType adType = AdType::Undefined;
};

// The part of the location answer the consent flow reads.
struct LocationInfo {
  std::string country;
  std::string countryCode;
};

// Reads the location service's answer; nothing unless it is a JSON object. A "country" or
// "countryCode" that is missing or not a text reads as empty.
std::optional<LocationInfo> ParseLocationInfo(std::string_view body);
// True for a plain IPv4 or IPv6 address text (digits, hex digits, '.', ':'), at most 45
// characters: the only thing that may go into the location service's path.
bool IsIpAddressText(std::string_view text);

class AdNetworkAdmob final : public AdNetworkBase {
 public:
  // Keys in the preference store.
  struct Keys {
    static constexpr std::string_view AlwaysInitializeAdmob = "AlwaysInitializeAdmob";
    static constexpr std::string_view IsNotEuorup = "IsNotEuorup";
  };
  // Countries whose players are asked for consent.
  static constexpr std::string_view ConsentCountries[] = {"BY", "AM", "AZ", "GE", "MD", "RU", "UA"};
  static constexpr int AppOpenLandscape = 3;

  // Configuration: the two web services and the consent test device.
  std::string apiUrl = "https://api.ipify.org";
  std::string locationServiceUrl = "http://ip-api.com";
  double webRequestTimeout = 8;  // seconds per look-up
  std::string testDeviceHashedId;
  // Seconds between attempts of a collapsible banner whose load failed.
  float collapsibleBannerRetryDelay = 5;

  void Initialize() override;
  void ShowConsentAndInitialize();
  bool HasInterstitial(bool doRequest) override;
  bool HasRewarded(bool doRequest) override;
  void ShowInterstitial();
  void ShowRewardedAd();
  void ShowAppOpen();
  void ShowBanner();
  void HideBanner();
  void DestroyBanner();
  void DestroyCollapibleBanner();
  void ShowMrec();
  void HideMrec();
  void DestroyMrec();

  // Passes one paid impression on to attribution, app analytics and the events tracker.
  static void ReportRevenue_Admob(const Platform::AdValue& adValue, const AdmobImpressionData& impressionData);

  std::string_view TypeName() const override { return "AdNetworkAdmob"; }
  void Reflect(Platform::FieldReader& f) override;
  void Awake() override;
  void OnDestroy() override;

  // For tests and read-outs.
  int bannerIndex() const { return _bannerIndex; }
  int appOpenIndex() const { return _appOpenIndex; }
  int currentAppOpenLoadingTry() const { return _currentAppOpenLoadingTry; }
  bool hasBannerView() const { return _bannerView != nullptr; }
  bool hasCollapsableBannerView() const { return _collapsableBannerView != nullptr; }

 private:
  struct FullScreenSlot {
    Platform::FullScreenFormat format;
    AdType adType;
    std::shared_ptr<Platform::FullScreenAd> ad;
    int index = 0;
    AdmobImpressionData impression;
    long request = 0;  // answers to older requests are dropped
  };

  Platform::Routine CountryLookUp();
  void RequestConsent();
  const AdsSetting& Settings() const;
  std::optional<std::string> UnitFor(AdType type, const std::vector<std::string>& units, int index) const;
  // Hands `call` to the main thread for the next frame, where it runs unless this adapter is
  // gone by then. Made on the main thread when a notification is subscribed; the network's
  // thread then touches nothing of the adapter but the shared flag.
  using MainThreadPoster = std::function<void(std::function<void()>)>;
  MainThreadPoster MainThread() const;
  Platform::AdSize BannerSize() const;

  void RequestBanner();
  void RequestCollapsableBanner();
  void RequestMrec();
  void RequestFullScreen(FullScreenSlot& slot, const std::vector<std::string>& units);
  void FullScreenLoaded(FullScreenSlot& slot, long request, std::shared_ptr<Platform::FullScreenAd> ad,
                        std::optional<Platform::AdError> error);
  bool HasFullScreen(FullScreenSlot& slot, bool doRequest);
  void RequestInterstitial();
  void RequestRewarded();
  void RequestAppOpen();
  void AppOpenLoaded(long request, std::shared_ptr<Platform::FullScreenAd> ad, std::optional<Platform::AdError> error);
  void LoadNextAppOpen();
  void DestroyAppOpen();
  static void DropAd(std::shared_ptr<Platform::FullScreenAd>& ad);
  static void DropView(std::unique_ptr<Platform::BannerView>& view);

  std::unique_ptr<Platform::BannerView> _bannerView;
  std::unique_ptr<Platform::BannerView> _collapsableBannerView;
  std::unique_ptr<Platform::BannerView> _mrecView;
  FullScreenSlot _interstitial{Platform::FullScreenFormat::Interstitial, AdType::Interstitial, nullptr, 0, {}, 0};
  FullScreenSlot _rewarded{Platform::FullScreenFormat::Rewarded, AdType::Rewarded, nullptr, 0, {}, 0};
  std::shared_ptr<Platform::FullScreenAd> _appOpenAd;
  long _appOpenRequest = 0;
  int _bannerIndex = 0;
  int _mrecIndex = 0;
  int _appOpenIndex = 0;
  bool _mrecStatus = false;
  bool _bannerStatus = false;
  bool _loadingAppOpen = false;
  bool _mIsShowingAppOpenAd = false;
  AdmobImpressionData _bannerImp;
  AdmobImpressionData _mrecImp;
  AdmobImpressionData _appOpenImp;
  AdmobImpressionData _collapsableBannerImp;
  std::uint8_t _maxAppOpenLoadingTries = 10;
  std::uint8_t _currentAppOpenLoadingTry = 0;
  // Shared with the calls handed to the main thread; cleared when the adapter goes.
  std::shared_ptr<std::atomic<bool>> _alive = std::make_shared<std::atomic<bool>>(true);
};

}  // namespace KorvaneMonetization::AdsManagement
