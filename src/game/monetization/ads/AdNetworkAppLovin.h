// AdNetworkAppLovin: the adapter of the second ad network. Started by the ads manager after
// its memory check; once the network has started it creates the banner (unless the first
// network's collapsible banner is used) and the MREC, and loads the app-open, rewarded and
// interstitial ads, each reloaded after it is hidden. Its notifications come on the main
// thread. Paid impressions go to ReportRevenue_Applovin.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/monetization/ads/AdNetworkBase.h"
#include "game/monetization/ads/AdsEnums.h"
#include "platform/core/Math.h"
#include "platform/services/Ads.h"

namespace KorvaneMonetization::AdsManagement {

class AdsSetting;

// The network's format texts and the ad formats they stand for; nothing for any other text.
std::optional<AdType> ApplovinFormatToAdType(std::string_view format);

// Where the custom MREC placement puts the MREC, in the network's units: anchor (pX, pY), a
// screen of W x H pixels at `density` pixels per unit whose safe area is `safeHeight` pixels
// high.
Platform::Vector2 CustomMrecPosition(float pX, float pY, float width, float height, float density, float safeHeight);

class AdNetworkAppLovin final : public AdNetworkBase {
 public:
  void Initialize() override;
  bool HasInterstitial(bool doRequest) override;
  bool HasRewarded(bool doRequest) override;
  void ShowInterstitial();
  void ShowRewardedAd();
  void ShowAppOpen();
  void ShowBanner();
  void HideBanner();
  void DestroyBanner();
  void ShowMrec();
  void HideMrec();
  void DestroyMrec();

  // Passes one paid impression on to attribution, app analytics and the events tracker.
  static void ReportRevenue_Applovin(const std::string& adUnitId, const Platform::ApplovinAdInfo& adInfo);

  std::string_view TypeName() const override { return "AdNetworkAppLovin"; }
  void OnDisable() override;

  const std::string& lastBannerLoadedNetwork() const { return _lastBannerLoadedNetwork; }
  const std::string& lastMrecLoadedNetwork() const { return _lastMrecLoadedNetwork; }

 private:
  const AdsSetting& Settings() const;
  void SdkInitialized();
  void CreateBanner();
  void CreateMrec();
  void SetUpInterstitial();
  void SetUpRewarded();
  void SetUpAppOpen();
  bool HasAd(Platform::FullScreenFormat format, const std::string& unit, bool doRequest);

  std::string _interstitialID;
  std::string _rewardedID;
  std::string _bannerID;
  std::string _appOpenID;
  std::string _mrecID;
  bool _bannerStatus = false;
  bool _mrecStatus = false;
  std::string _lastBannerLoadedNetwork = "Undefined";
  std::string _lastMrecLoadedNetwork = "Undefined";
  bool _subscribed = false;
};

}  // namespace KorvaneMonetization::AdsManagement
