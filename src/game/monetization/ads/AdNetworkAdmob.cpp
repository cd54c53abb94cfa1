/*
 * Loads and shows AdMob ads once the consent step permits it. ShowConsentAndInitialize leads,
 * directly or through a country lookup and consent form, to Initialize, which requests the first
 * ads. Each format holds one current ad and an index into its unit ids; a new request drops the
 * old ad, and a failed load moves to the next unit, except that the collapsible banner retries. Ad
 * callbacks are posted to the main thread and act only while this component lives and their ad or
 * request is still current. AdsManager supplies the settings and is told when full-screen ads
 * close.
 */
#include "game/monetization/ads/AdNetworkAdmob.h"

#include <algorithm>
#include <cctype>
#include <random>

#include "game/monetization/ads/AdNetworkAppLovin.h"
#include "game/monetization/ads/AdsManager.h"
#include "game/monetization/events/KV_Extensions.h"
#include "platform/content/FieldReader.h"
#include "platform/content/Json.h"
#include "platform/core/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/prefs/PreferenceStore.h"

namespace KorvaneMonetization::AdsManagement {

namespace {

using Platform::AdError;
using Platform::AdmobConsent;
using Platform::AdmobSdk;
using Platform::FullScreenAd;
using Platform::Services;
using PackageLog = KV_Extensions;

// The longest IPv6 text has six groups of four digits with their colons (30 characters) and a
// dotted IPv4 ending (15).
constexpr std::size_t kMaxIpAddressLength = 45;

AdmobSdk& Sdk() { return Services::Get<AdmobSdk>(); }
AdmobConsent& Consent() { return Services::Get<AdmobConsent>(); }
Platform::PreferenceStore& Store() { return Platform::PreferenceStore::Current(); }

std::string Trimmed(std::string_view text) {
  // The cast is needed because isspace has undefined behaviour for negative char values.
  auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return std::string(text);
}

// A random GUID in its usual hyphenated text form. Its own generator: ad requests must not
// move the game's random sequence, which races replay from.
std::string NewGuid() {
  static constexpr char kHex[] = "0123456789abcdef";
  // Static, so it is seeded once, on first use, and then continues its own sequence.
  static std::mt19937 generator{std::random_device{}()};
  std::uniform_int_distribution<int> hexDigit(0, 15);
  std::string text;
  for (int i = 0; i < 32; ++i) {
    // Hyphens before digits 8, 12, 16 and 20 give groups of 8, 4, 4, 4 and 12.
    if (i == 8 || i == 12 || i == 16 || i == 20) text += '-';
    int digit = hexDigit(generator);
    if (i == 12) digit = 4;                   // version 4
    // Keeping the two low bits and adding 8 limits this digit to 8, 9, a or b; 7 becomes 8 + 3,
    // which is b.
    if (i == 16) digit = 8 + (digit & 3);     // variant 10xx
    text += kHex[digit];
  }
  return text;
}

}  // namespace

// Checks length and characters, not the address format: "::1" and "abc" both pass, while text with
// a slash, space or angle bracket fails. CountryLookUp joins the text into a URL path, so
// characters with a meaning there must not get through.
bool IsIpAddressText(std::string_view text) {
  if (text.empty() || text.size() > kMaxIpAddressLength) return false;
  return std::all_of(text.begin(), text.end(), [](char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0 || c == '.' || c == ':';
  });
}

std::optional<LocationInfo> ParseLocationInfo(std::string_view body) {
  // Exceptions are turned off for the parse; malformed text comes back as a discarded value and is
  // handled on the next line.
  Platform::Json json = Platform::Json::parse(body, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return std::nullopt;
  // A field that is missing or not a text reads as empty, as a plain record would leave it.
  auto text = [&json](const char* key) {
    auto it = json.find(key);
    return it != json.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  return LocationInfo{text("country"), text("countryCode")};
}

void AdNetworkAdmob::Reflect(Platform::FieldReader& f) {
  f("apiUrl", apiUrl)("locationServiceUrl", locationServiceUrl)("webRequestTimeout", webRequestTimeout);
  f("testDeviceHashedId", testDeviceHashedId)("collapsibleBannerRetryDelay", collapsibleBannerRetryDelay);
}

void AdNetworkAdmob::Awake() {
  // The collapsible banner's retry uses this same name in Invoke and CancelInvoke, so the
  // spellings must stay in step.
  RegisterCall("RequestCollapsableBanner", [this] { RequestCollapsableBanner(); });
}

// The shared flag is cleared first, so callbacks already queued do nothing when they run later.
// The views and ads are then dropped along with their handlers.
void AdNetworkAdmob::OnDestroy() {
  *_alive = false;
  DropView(_bannerView);
  DropView(_collapsableBannerView);
  DropView(_mrecView);
  DropAd(_interstitial.ad);
  DropAd(_rewarded.ad);
  DropAd(_appOpenAd);
}

// Without a manager or settings this returns a static default object, so callers can read fields
// without a null check.
const AdsSetting& AdNetworkAdmob::Settings() const {
  static const AdsSetting none;
  AdsManager* manager = AdsManager::Instance;
  return manager && manager->adsSettings ? *manager->adsSettings : none;
}

// Returns a function that queues work for the main thread. It holds a copy of the shared _alive
// pointer, so the flag can still be read after this component is gone. The flag is tested when the
// work runs, not when it is queued, because the component may be destroyed in between.
AdNetworkAdmob::MainThreadPoster AdNetworkAdmob::MainThread() const {
  return [alive = _alive](std::function<void()> call) {
    Sdk().RunOnMainThread([alive, call = std::move(call)] {
      if (*alive) call();
    });
  };
}

// Picks the unit id for a request. Test ads ignore both the list and the index, and collapsible
// banners and MRECs share the banner test id. An index outside the list or an empty id gives
// nullopt; the request methods then return before dropping the ad they hold.
std::optional<std::string> AdNetworkAdmob::UnitFor(AdType type, const std::vector<std::string>& units, int index) const {
  std::string unit;
  if (Settings().testAds) {
    unit = KV_Extensions::GetAdmobTestID(type == AdType::CollapsableBanner || type == AdType::Mrec ? AdType::Banner : type);
  } else if (index >= 0 && index < static_cast<int>(units.size())) {
    unit = units[static_cast<std::size_t>(index)];
  }
  if (unit.empty()) return std::nullopt;
  return unit;
}

// Handlers are removed before Destroy, so tearing the ad down cannot call back into this
// component. The parameter is a reference because the caller's member must end up null: posted
// callbacks compare their ad with that member.
void AdNetworkAdmob::DropAd(std::shared_ptr<FullScreenAd>& ad) {
  if (!ad) return;
  ad->RemoveNotifications();
  ad->Destroy();
  ad = nullptr;
}

// Follows the same order as DropAd, but the view has a single owner, so the last step deletes it.
void AdNetworkAdmob::DropView(std::unique_ptr<Platform::BannerView>& view) {
  if (!view) return;
  view->RemoveNotifications();
  view->Destroy();
  view = nullptr;
}

// --- consent and start ------------------------------------------------------------------

void AdNetworkAdmob::ShowConsentAndInitialize() {
  Platform::PreferenceStore& store = Store();
  // The lookup runs only when the message is enabled and neither stored flag is set. Initialize
  // stores AlwaysInitializeAdmob and the lookup stores IsNotEuorup, so after either has been saved
  // later calls go straight to Initialize.
  if (Settings().showConsentMsg && store.GetInt(Keys::AlwaysInitializeAdmob, 0) != 1 &&
      store.GetInt(Keys::IsNotEuorup, 0) != 1) {
    StartCoroutine("CountryLookUp", CountryLookUp());
    return;
  }
  Initialize();
}

// Finds the player's address, then the country for it, and chooses between the consent form and a
// direct start. The second request needs the first one's answer, so they run in turn, each polled
// once a frame. A failure in either ends the routine without initializing or storing a flag, so
// another ShowConsentAndInitialize call looks up again.
Platform::Routine AdNetworkAdmob::CountryLookUp() {
  auto ipRequest = Platform::HttpClient::Current().Get(apiUrl, webRequestTimeout);
  while (!ipRequest->done()) co_await Platform::NextFrame();
  std::string ip = Trimmed(ipRequest->body());
  if (!ipRequest->succeeded() || !IsIpAddressText(ip)) {
    // A request can succeed and still return unusable text; there is then no transport error to
    // log, so a message is supplied.
    std::string error = ipRequest->succeeded() ? "the answer is not an IP address" : ipRequest->error();
    Platform::Log::Error("Error getting player IP: " + error);
    co_return;
  }
  auto locationRequest = Platform::HttpClient::Current().Get(locationServiceUrl + "/json/" + ip, webRequestTimeout);
  while (!locationRequest->done()) co_await Platform::NextFrame();
  std::optional<LocationInfo> location;
  if (locationRequest->succeeded()) location = ParseLocationInfo(locationRequest->body());
  if (!location) {
    std::string error = locationRequest->succeeded()
                            ? "the answer is not a JSON object"
                            : locationRequest->error();
    Platform::Log::Error("Error getting location info: " + error);
    co_return;
  }
  // An exact, case-sensitive comparison with the country code from the service.
  bool listed = std::find(std::begin(ConsentCountries), std::end(ConsentCountries), location->countryCode) !=
                std::end(ConsentCountries);
  if (listed) {
    Platform::Log::Info("Player is in EEU region.");
    RequestConsent();
  } else {
    Platform::Log::Info("Player is not in EEU region.");
    Store().SetInt(Keys::IsNotEuorup, 1);
    Initialize();
  }
}

// Runs the consent steps as a chain of callbacks: update the information, load the form, show it.
// Each step starts only from the previous one's callback, and an error at any step stops the chain
// before Initialize. If no form is available, or the status is not Required, the rest is skipped
// and Initialize runs at once. Each callback tests alive first because the component may have gone
// while the SDK was working.
void AdNetworkAdmob::RequestConsent() {
  const AdsSetting& settings = Settings();
  Platform::ConsentRequest request;
  request.tagForUnderAgeOfConsent = settings.tagForUnderAgeOfConsent;
  request.debugGeography = settings.debugGeography;
  // The test device is named only when test ads are on and an id has been set.
  if (settings.testAds && !testDeviceHashedId.empty()) request.testDeviceHashedIds.push_back(testDeviceHashedId);
  Consent().RequestConsentInfoUpdate(request, [this, alive = _alive](std::optional<AdError> error) {
    if (!*alive) return;
    if (error) {
      PackageLog::LogDebug("consentError=>" + error->Text());
      return;
    }
    if (!Consent().IsConsentFormAvailable()) {
      Initialize();
      return;
    }
    Consent().LoadConsentForm([this, alive](std::optional<AdError> formError) {
      if (!*alive) return;
      if (formError) {
        PackageLog::LogDebug("formError=>" + formError->Text());
        return;
      }
      if (Consent().consentStatus() != AdmobConsent::ConsentStatus::Required) {
        Initialize();
        return;
      }
      Consent().ShowConsentForm([this, alive](std::optional<AdError> dismissError) {
        if (!*alive) return;
        if (dismissError) {
          Platform::Log::Error(dismissError->Text());
          return;
        }
        Initialize();
        PackageLog::LogDebug("Debug Consent=>" + std::string(AdmobConsent::ConsentStatusName(Consent().consentStatus())));
      });
    });
  });
}

// Starts the SDK and, once it reports back, requests the first ads. The default request
// configuration is set before the SDK starts.
void AdNetworkAdmob::Initialize() {
  Store().SetInt(Keys::AlwaysInitializeAdmob, 1);
  PackageLog::LogDebug("Admob: Initializing");
  Sdk().SetDefaultRequestConfiguration();
  Sdk().Initialize([this, main = MainThread(), alive = _alive] {
    Sdk().RunOnMainThread([this, alive] {
      if (!*alive) return;
      // Set before the requests below. Until then ShowBanner, ShowMrec and ShowAppOpen return
      // early and HasFullScreen answers false. MREC is not requested here; its first load comes
      // from ShowMrec.
      isInitialized = true;
      PackageLog::LogDebug("Admob: Initialized");
      RequestRewarded();
      if (Settings().useAdmobCollapsableBanner) RequestCollapsableBanner();
      else RequestBanner();
      RequestInterstitial();
      RequestAppOpen();
      // Notified last, so listeners run after the first requests have been made.
      AdsManager::OnAdmobInitSuccess.Notify();
    });
  });
}

// --- banner -----------------------------------------------------------------------------

Platform::AdSize AdNetworkAdmob::BannerSize() const {
  return Sdk().AnchoredAdaptiveBannerSize(Settings().admobBannerSize == BannerWidth::Full ? Platform::AdSize::FullWidth
                                                                                           : 320);
}

// Replaces the banner with a new, hidden one for the unit at _bannerIndex. A failed load calls
// this again with the next unit until the list runs out.
void AdNetworkAdmob::RequestBanner() {
  PackageLog::LogDebug("Admob: Creating Banner, index: " + std::to_string(_bannerIndex));
  const AdsSetting& settings = Settings();
  std::optional<std::string> unit = UnitFor(AdType::Banner, settings.bannerIds, _bannerIndex);
  if (!unit) return;
  Platform::AdSize size = BannerSize();
  DropView(_bannerView);
  // Kept with the view because revenue is reported later and must name the unit that was
  // requested.
  _bannerImp = {*unit, AdType::Banner};
  _bannerView = Sdk().CreateBannerView(*unit, size, static_cast<Platform::AdPosition>(settings.admobBannerPos));
  // The callbacks use this raw pointer only as an identity. Once the banner has been replaced or
  // dropped it no longer matches _bannerView, and the late callback is ignored.
  Platform::BannerView* view = _bannerView.get();
  view->OnBannerAdLoaded = [this, main = MainThread(), view] {
    main([this, view] {
      if (view != _bannerView.get()) return;
      PackageLog::LogDebug("admob: Banner Ad Loaded");
      // Banners may have been hidden while this one was loading, so the wish is applied again on
      // arrival.
      if (!AdsManager::BannerIsVisible) _bannerView->Hide();
      const AdsSetting& s = Settings();
      if ((s.bannerAdSdkType == AdSdkType::Admob || s.useAdmobCollapsableBanner) && AdsManager::Instance) {
        AdsManager::Instance->CheckShowBannerOnLoad();
      }
    });
  };
  view->OnBannerAdLoadFailed = [this, main = MainThread(), view](const AdError&) {
    main([this, view] {
      if (view != _bannerView.get()) return;
      // With three units the index goes 0, 1, 2; a third failure makes it 3, which ends the walk.
      // DestroyBanner then resets it to 0, so a later ShowBanner starts again from the first unit.
      ++_bannerIndex;
      if (_bannerIndex < static_cast<int>(Settings().bannerIds.size())) {
        RequestBanner();
        return;
      }
      DestroyBanner();
    });
  };
  view->OnAdPaid = [this, main = MainThread(), view](const Platform::AdValue& value) {
    main([this, view, value] {
      if (view == _bannerView.get()) ReportRevenue_Admob(value, _bannerImp);
    });
  };
  view->LoadAd({});
  // Loaded out of sight; ShowBanner makes it visible.
  view->Hide();
}

// Shows the banner if one is held and otherwise only starts a request. In that case _bannerStatus
// stays false, and the loaded callback gives AdsManager the chance to show it. In collapsible mode
// a call requests a new banner unless one already counts as shown.
void AdNetworkAdmob::ShowBanner() {
  PackageLog::LogDebug("Admob: Show Banner Called");
  if (!isInitialized) {
    PackageLog::LogDebug("Admob: Not Initialized");
    return;
  }
  if (_bannerStatus) return;
  if (Settings().useAdmobCollapsableBanner) {
    RequestCollapsableBanner();
    return;
  }
  if (!_bannerView) {
    RequestBanner();
    return;
  }
  PackageLog::LogDebug("Admob: Showing Banner");
  _bannerStatus = true;
  AdsManager::BannerIsVisible = true;
  _bannerView->Show();
}

// The view is kept, so a later ShowBanner can bring it back without another load.
void AdNetworkAdmob::HideBanner() {
  if (_bannerView) _bannerView->Hide();
  AdsManager::BannerIsVisible = false;
  _bannerStatus = false;
}

void AdNetworkAdmob::DestroyBanner() {
  DropView(_bannerView);
  _bannerIndex = 0;
  _bannerStatus = false;
}

// --- collapsible banner -----------------------------------------------------------------

void AdNetworkAdmob::RequestCollapsableBanner() {
  PackageLog::LogDebug("RequestCollapsableBanner");
  // Cancels a waiting retry, so a direct call and the timer do not each start a load.
  CancelInvoke("RequestCollapsableBanner");
  std::optional<std::string> unit = UnitFor(AdType::CollapsableBanner, Settings().bannerIds, _bannerIndex);
  if (!unit) return;
  Platform::AdSize size = BannerSize();
  DropView(_collapsableBannerView);
  _collapsableBannerImp = {*unit, AdType::Banner};
  _collapsableBannerView = Sdk().CreateBannerView(*unit, size, Platform::AdPosition::Bottom);
  Platform::BannerView* view = _collapsableBannerView.get();
  view->OnBannerAdLoaded = [this, main = MainThread(), view] {
    main([this, view] {
      if (view != _collapsableBannerView.get()) return;
      PackageLog::LogDebug("admob: CollapsBanner Ad Loaded");
      // The status is set on arrival and not at the request, because this view is told to show
      // before it has loaded.
      _bannerStatus = true;
      AdsManager::BannerIsVisible = true;
    });
  };
  // A failed load is tried again with the same unit, without limit, after a pause.
  view->OnBannerAdLoadFailed = [this, main = MainThread(), view](const AdError&) {
    main([this, view] {
      if (view == _collapsableBannerView.get()) Invoke("RequestCollapsableBanner", collapsibleBannerRetryDelay);
    });
  };
  view->OnAdPaid = [this, main = MainThread(), view](const Platform::AdValue& value) {
    main([this, view, value] {
      if (view == _collapsableBannerView.get()) ReportRevenue_Admob(value, _collapsableBannerImp);
    });
  };
  Platform::AdRequest request;
  // Each request gets a new id, and "bottom" agrees with the position given to the view above.
  request.extras = {{"collapsible", "bottom"}, {"collapsible_request_id", NewGuid()}};
  PackageLog::LogDebug("collapsible=>");
  view->LoadAd(request);
  view->Show();
}

// The waiting retry is cancelled too; otherwise it would create the banner again after it was
// destroyed.
void AdNetworkAdmob::DestroyCollapibleBanner() {
  CancelInvoke("RequestCollapsableBanner");
  DropView(_collapsableBannerView);
  _bannerIndex = 0;
  _bannerStatus = false;
}

// --- MREC -------------------------------------------------------------------------------

void AdNetworkAdmob::RequestMrec() {
  const AdsSetting& settings = Settings();
  std::optional<std::string> unit = UnitFor(AdType::Mrec, settings.mrecIds, _mrecIndex);
  if (!unit) return;
  DropView(_mrecView);
  _mrecImp = {*unit, AdType::Mrec};
  // A fixed 300 by 250 size, not the adaptive size used for banners. No loaded handler is set, so
  // the view stays hidden until ShowMrec is called while it is held.
  _mrecView = Sdk().CreateBannerView(*unit, Platform::AdSize{300, 250, false},
                                     static_cast<Platform::AdPosition>(settings.admobMrecPos));
  Platform::BannerView* view = _mrecView.get();
  view->OnBannerAdLoadFailed = [this, main = MainThread(), view](const AdError&) {
    main([this, view] {
      if (view != _mrecView.get()) return;
      // Moves through the units as the banner does; DestroyMrec resets the index once the list is
      // used up.
      ++_mrecIndex;
      if (_mrecIndex < static_cast<int>(Settings().mrecIds.size())) {
        RequestMrec();
        return;
      }
      DestroyMrec();
    });
  };
  view->OnAdPaid = [this, main = MainThread(), view](const Platform::AdValue& value) {
    main([this, view, value] {
      if (view == _mrecView.get()) ReportRevenue_Admob(value, _mrecImp);
    });
  };
  view->LoadAd({});
  view->Hide();
}

void AdNetworkAdmob::ShowMrec() {
  if (!isInitialized || _mrecStatus) return;
  if (!_mrecView) {
    RequestMrec();
    return;
  }
  // Called before the MREC flags are set, so anything it resets cannot undo them.
  if (AdsManager::Instance) AdsManager::Instance->HideAllBanners(true, false);
  _mrecStatus = true;
  AdsManager::MrecIsVisible = true;
  _mrecView->Show();
}

void AdNetworkAdmob::HideMrec() {
  if (_mrecView) _mrecView->Hide();
  AdsManager::MrecIsVisible = false;
  _mrecStatus = false;
}

void AdNetworkAdmob::DestroyMrec() {
  DropView(_mrecView);
  _mrecStatus = false;
  _mrecIndex = 0;
}

// --- interstitial and rewarded ----------------------------------------------------------

void AdNetworkAdmob::RequestFullScreen(FullScreenSlot& slot, const std::vector<std::string>& units) {
  std::optional<std::string> unit = UnitFor(slot.adType, units, slot.index);
  if (!unit) return;
  slot.impression = {*unit, slot.adType};
  DropAd(slot.ad);
  // There is no ad to compare with until the load answers, so requests are numbered. If request 5
  // replaces request 4, a late answer to 4 is recognised by its number.
  long request = ++slot.request;
  // The slot is captured by reference. It is one of this component's members, and the alive test
  // in the poster keeps the callback from using it after destruction.
  Sdk().LoadFullScreenAd(slot.format, *unit, {}, 0,
                         [this, main = MainThread(), &slot, request](std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error) {
                           main([this, &slot, request, ad = std::move(ad), error = std::move(error)] {
                             FullScreenLoaded(slot, request, ad, error);
                           });
                         });
}

// Takes the answer to a load: discards it if outdated, tries the next unit if it failed, or stores
// the ad and attaches its handlers.
void AdNetworkAdmob::FullScreenLoaded(FullScreenSlot& slot, long request, std::shared_ptr<FullScreenAd> ad,
                                      std::optional<AdError> error) {
  if (request != slot.request) {
    // No slot will hold this ad, so it has to be destroyed here.
    if (ad) ad->Destroy();
    return;
  }
  bool rewarded = slot.format == Platform::FullScreenFormat::Rewarded;
  const std::vector<std::string>& units = rewarded ? Settings().rewardedIds : Settings().interstitialIds;
  if (!ad || error) {
    if (ad) ad->Destroy();
    ++slot.index;
    if (slot.index < static_cast<int>(units.size())) {
      RequestFullScreen(slot, units);
    } else {
      // After the last unit fails, no further load starts here. The index returns to 0 and the
      // next request begins with the first unit.
      slot.index = 0;
    }
    return;
  }
  slot.ad = ad;
  FullScreenAd* held = ad.get();
  ad->OnAdFullScreenContentClosed = [this, main = MainThread(), &slot, held, rewarded] {
    main([this, &slot, held, rewarded] {
      if (held != slot.ad.get()) return;
      // After an ad has been shown, the next request starts from the first unit again.
      slot.index = 0;
      if (rewarded) {
        RequestRewarded();
        // Closing reports false; the reward callback in ShowRewardedAd is what reports true.
        if (AdsManager::Instance) AdsManager::Instance->OnRewardedAdDismissed(false);
      } else {
        if (AdsManager::Instance) AdsManager::Instance->InterstitialDismissed();
        RequestInterstitial();
      }
    });
  };
  ad->OnAdPaid = [main = MainThread(), &slot, held](const Platform::AdValue& value) {
    main([&slot, held, value] {
      if (held == slot.ad.get()) ReportRevenue_Admob(value, slot.impression);
    });
  };
}

// Tells whether an ad can be shown now. If not, and doRequest is set, it starts a new load but
// still answers false, so the caller has to ask again later. Nothing is requested before
// initialization.
bool AdNetworkAdmob::HasFullScreen(FullScreenSlot& slot, bool doRequest) {
  if (!isInitialized) return false;
  bool rewarded = slot.format == Platform::FullScreenFormat::Rewarded;
  if (slot.ad) {
    if (slot.ad->CanShowAd()) return true;
    // The ad held can no longer be shown; the request drops it and loads another.
    if (doRequest) rewarded ? RequestRewarded() : RequestInterstitial();
    return false;
  }
  if (doRequest) rewarded ? RequestRewarded() : RequestInterstitial();
  return false;
}

void AdNetworkAdmob::RequestInterstitial() { RequestFullScreen(_interstitial, Settings().interstitialIds); }
void AdNetworkAdmob::RequestRewarded() { RequestFullScreen(_rewarded, Settings().rewardedIds); }
bool AdNetworkAdmob::HasInterstitial(bool doRequest) { return HasFullScreen(_interstitial, doRequest); }
bool AdNetworkAdmob::HasRewarded(bool doRequest) { return HasFullScreen(_rewarded, doRequest); }

void AdNetworkAdmob::ShowInterstitial() {
  // Without a loaded ad the call does nothing; HasInterstitial tells beforehand.
  if (_interstitial.ad) _interstitial.ad->Show();
}

void AdNetworkAdmob::ShowRewardedAd() {
  if (!_rewarded.ad) return;
  // Remembered so that a reward arriving after the slot has changed to another ad is ignored.
  FullScreenAd* held = _rewarded.ad.get();
  _rewarded.ad->Show([this, main = MainThread(), held] {
    main([this, held] {
      if (held == _rewarded.ad.get() && AdsManager::Instance) AdsManager::Instance->OnRewardedAdDismissed(true);
    });
  });
}

// --- app-open ---------------------------------------------------------------------------

void AdNetworkAdmob::RequestAppOpen() {
  std::optional<std::string> unit = UnitFor(AdType::AppOpen, Settings().appOpenIds, _appOpenIndex);
  if (!unit) return;
  DropAd(_appOpenAd);
  PackageLog::LogDebug("Admob: Loading App open");
  // Lets ShowAppOpen see that a load is under way and not start a second one.
  _loadingAppOpen = true;
  _appOpenImp = {*unit, AdType::AppOpen};
  // Numbered for the same reason as the full-screen slots: an answer to a replaced request must be
  // recognisable.
  long request = ++_appOpenRequest;
  Sdk().LoadFullScreenAd(Platform::FullScreenFormat::AppOpen, *unit, {}, AppOpenLandscape,
                         [this, main = MainThread(), request](std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error) {
                           main([this, request, ad = std::move(ad), error = std::move(error)] {
                             AppOpenLoaded(request, ad, error);
                           });
                         });
}

// Handles the answer to an app-open load. A failure goes to LoadNextAppOpen; a success stores the
// ad, attaches its handlers and tells AdsManager.
void AdNetworkAdmob::AppOpenLoaded(long request, std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error) {
  // An outdated answer leaves before _loadingAppOpen is cleared, since that flag now belongs to
  // the newer request.
  if (request != _appOpenRequest) {
    if (ad) ad->Destroy();
    return;
  }
  _loadingAppOpen = false;
  if (!ad || error) {
    PackageLog::LogDebug("Admob: App open Not Loaded");
    if (error) PackageLog::LogDebug("App open error is " + error->Text());
    if (ad) {
      PackageLog::LogDebug("App open responseInfo is " + ad->ResponseInfo());
      ad->Destroy();
    }
    LoadNextAppOpen();
    return;
  }
  PackageLog::LogDebug("Admob: App open Loaded");
  _appOpenAd = ad;
  FullScreenAd* held = ad.get();
  ad->OnAdFullScreenContentOpened = [this, main = MainThread(), held] {
    main([this, held] {
      if (held == _appOpenAd.get()) _mIsShowingAppOpenAd = true;
    });
  };
  ad->OnAdFullScreenContentFailed = [this, main = MainThread(), held](const AdError&) {
    main([this, held] {
      // An ad that loaded but could not be shown is treated like a failed load and gives way to
      // the next unit.
      if (held == _appOpenAd.get()) LoadNextAppOpen();
    });
  };
  ad->OnAdFullScreenContentClosed = [this, main = MainThread(), held] {
    main([this, held] {
      if (held != _appOpenAd.get()) return;
      _appOpenIndex = 0;
      // The closed ad is dropped, clearing the showing flag, and a new load starts before
      // AdsManager hears of the dismissal.
      DestroyAppOpen();
      RequestAppOpen();
      if (AdsManager::Instance) AdsManager::Instance->AppOpenDismissed();
    });
  };
  ad->OnAdPaid = [this, main = MainThread(), held](const Platform::AdValue& value) {
    main([this, held, value] {
      if (held == _appOpenAd.get()) ReportRevenue_Admob(value, _appOpenImp);
    });
  };
  // A success clears the count, so the limit applies to failures in a row.
  _currentAppOpenLoadingTry = 0;
  if (AdsManager::Instance) AdsManager::Instance->CheckFirstTimeAppOpen();
}

// Drops the current ad and requests the next unit, going back to the first after the last: with
// three units, index 2 becomes 3 and then 0. Because the index wraps, _currentAppOpenLoadingTry is
// what ends the retries. At the limit no request is made; ShowAppOpen resets the count when it
// starts a new load.
void AdNetworkAdmob::LoadNextAppOpen() {
  ++_appOpenIndex;
  PackageLog::LogDebug("Loading Next App open : Index: " + std::to_string(_appOpenIndex));
  DestroyAppOpen();
  if (_appOpenIndex >= static_cast<int>(Settings().appOpenIds.size())) _appOpenIndex = 0;
  if (_currentAppOpenLoadingTry < _maxAppOpenLoadingTries) {
    ++_currentAppOpenLoadingTry;
    RequestAppOpen();
  }
}

// Also clears the showing flag, which would otherwise make ShowAppOpen refuse the next ad.
void AdNetworkAdmob::DestroyAppOpen() {
  PackageLog::LogDebug("Admob: Destroying App open");
  _mIsShowingAppOpenAd = false;
  DropAd(_appOpenAd);
}

// Shows the ad if one is held. Otherwise it starts a load for a later call, unless one is already
// running, and may let AppLovin show its own ad this time.
void AdNetworkAdmob::ShowAppOpen() {
  PackageLog::LogDebug("Admob: Show App open Called");
  // This flag belongs to AdsManager, while _mIsShowingAppOpenAd below covers only the ad held
  // here.
  if (AdsManager::ShowingAppOpen) return;
  if (!isInitialized || _mIsShowingAppOpenAd) {
    PackageLog::LogDebug("Admob: Either Not Initialized or Already Showing App open");
    return;
  }
  if (_appOpenAd) {
    PackageLog::LogDebug("Admob: Showing App open");
    if (AdsManager::Instance) AdsManager::Instance->HideAllBanners(true, true);
    _appOpenAd->Show();
    return;
  }
  if (!_loadingAppOpen) {
    PackageLog::LogDebug("Admob: App open was null");
    _currentAppOpenLoadingTry = 0;
    RequestAppOpen();
  }
  AdsManager* manager = AdsManager::Instance;
  // The AppLovin fallback is used only when AdMob is the chosen app-open network and no app-open
  // ad is marked as showing.
  if (manager && manager->adsSettings && manager->adsSettings->appOpenSdkType == AdSdkType::Admob &&
      !AdsManager::ShowingAppOpen && manager->applovin) {
    manager->applovin->ShowAppOpen();
  }
}

}  // namespace KorvaneMonetization::AdsManagement
