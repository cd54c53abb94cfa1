#include "platform/services/Ads.h"

#include "platform/core/Log.h"

namespace Platform {

std::string AdError::Text() const { return std::to_string(code) + ": " + message; }

std::string_view AdmobConsent::ConsentStatusName(ConsentStatus status) {
  switch (status) {
    case ConsentStatus::Unknown: return "Unknown";
    case ConsentStatus::NotRequired: return "NotRequired";
    case ConsentStatus::Required: return "Required";
    case ConsentStatus::Obtained: return "Obtained";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer. With no
  // default case, compilers can warn when a new enumerator is left out.
  return "";
}

namespace {

// The stand-ins used while no service is set: nothing starts or fills, and every request they
// drop is said.
void Dropped(std::string_view service, std::string_view what) {
  Log::Warning("Ads: no " + std::string(service) + " service is set; dropped " + std::string(what));
}

class UnconnectedBannerView final : public BannerView {
 public:
  void LoadAd(const AdRequest&) override { Dropped("admob", "a banner load"); }
  void Show() override {}
  void Hide() override {}
  void Destroy() override {}
};

// The start, load and main-thread callbacks are neither stored nor run, so a caller sees no
// success and no error.
class UnconnectedAdmob final : public AdmobSdk {
 public:
  void Initialize(std::function<void()>) override { Dropped("admob", "the start"); }
  void SetDefaultRequestConfiguration() override {}
  // Echoes the width with a fixed height of 50: 320 gives 320 by 50, and AdSize::FullWidth stays
  // -1 instead of becoming a real width.
  AdSize AnchoredAdaptiveBannerSize(int width) override { return {width, 50, true}; }
  // Returns a real object, not null, so callers can use the view without a special case.
  std::unique_ptr<BannerView> CreateBannerView(std::string_view, AdSize, AdPosition) override {
    return std::make_unique<UnconnectedBannerView>();
  }
  void LoadFullScreenAd(FullScreenFormat, std::string_view, const AdRequest&, int, FullScreenLoadDone) override {
    Dropped("admob", "a full-screen load");
  }
  void RunOnMainThread(std::function<void()>) override { Dropped("admob", "a main-thread call"); }
};

// Status stays Unknown and no form is ever available; the Done callbacks are dropped, not called
// with an error.
class UnconnectedConsent final : public AdmobConsent {
 public:
  void RequestConsentInfoUpdate(const ConsentRequest&, Done) override { Dropped("consent", "an update"); }
  bool IsConsentFormAvailable() override { return false; }
  void LoadConsentForm(Done) override { Dropped("consent", "a form load"); }
  void ShowConsentForm(Done) override { Dropped("consent", "a form"); }
  ConsentStatus consentStatus() override { return ConsentStatus::Unknown; }
};

// OnSdkInitialized is never raised and IsInitialized stays false, so code gated on either never
// gets to its ads.
class UnconnectedApplovin final : public ApplovinSdk {
 public:
  void SetSdkKey(std::string_view) override {}
  void SetTestDeviceAdvertisingIdentifiers(const std::vector<std::string>&) override {}
  void InitializeSdk() override { Dropped("applovin", "the start"); }
  bool IsInitialized() override { return false; }
  void CreateBanner(std::string_view, ApplovinPosition) override {}
  void SetBannerBackgroundColor(std::string_view, Color) override {}
  void ShowBanner(std::string_view) override {}
  void HideBanner(std::string_view) override {}
  void DestroyBanner(std::string_view) override {}
  void CreateMRec(std::string_view, ApplovinPosition) override {}
  void CreateMRec(std::string_view, float, float) override {}
  void ShowMRec(std::string_view) override {}
  void HideMRec(std::string_view) override {}
  void DestroyMRec(std::string_view) override {}
  // One pixel per unit, so converting between pixels and units leaves numbers unchanged and never
  // divides by zero.
  float ScreenDensity() override { return 1; }
  void LoadAd(FullScreenFormat, std::string_view) override { Dropped("applovin", "a load"); }
  bool IsAdReady(FullScreenFormat, std::string_view) override { return false; }
  void ShowAd(FullScreenFormat, std::string_view) override {}
};

class UnconnectedAudioAds final : public AudioAdService {
 public:
  void Activate() override {}
  bool IsDeviceVolumeAudible() override { return false; }
  void RequestAndPlayAd() override { Dropped("audio-ads", "a request"); }
};

}  // namespace

template <>
AdmobSdk& Services::Default<AdmobSdk>() {
  // Built on the first call and shared for the rest of the program, so callbacks assigned to its
  // public members stay until someone replaces them.
  static UnconnectedAdmob service;
  return service;
}

template <>
AdmobConsent& Services::Default<AdmobConsent>() {
  static UnconnectedConsent service;
  return service;
}

template <>
ApplovinSdk& Services::Default<ApplovinSdk>() {
  static UnconnectedApplovin service;
  return service;
}

template <>
AudioAdService& Services::Default<AudioAdService>() {
  static UnconnectedAudioAds service;
  return service;
}

}  // namespace Platform
