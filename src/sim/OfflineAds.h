// Simulated ad networks, consent and audio ads behind the interfaces of
// platform/services/Ads.h, for runs without a network. They behave like the real services:
// a start takes a while, loads take time and fill or fail by their settings, shown ads stay on
// screen for a while, rewarded ads grant or not, every impression is paid with revenue.
//
// Each service records every request, show and notification it sends as one JSON line in its
// EventJournal (events-admob.jsonl, events-applovin.jsonl, events-consent.jsonl,
// events-audio-ads.jsonl) beside the analytics services' records, on the same clock when one
// is given, so the order of all calls of a run reads off "seq".
//
// What the networks have on screen (banners, MRECs and full-screen ads) can be read for a
// front-end to draw, and the full-screen ad in front closed as a player would close it. A
// full-screen ad runs its time, then closes itself; with a player at the screen it stays
// until closed, and one closed before its time is up closes early (a rewarded ad then grants
// nothing).
//
// Time is the run's own, advanced by the engine's frames, and shares of fills and grants are
// spread evenly over the requests (a fill rate of 0.5 fills every second load): nothing reads
// a clock or a random source. The first network can call its notifications on a thread of its
// own, as the real one does; the simulation waits for each such call to end before it goes
// on, so a run stays reproducible. Calls handed to its RunOnMainThread run at the next frame.
#pragma once

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/services/Ads.h"
#include "sim/EventJournal.h"

namespace Sim {

// How one ad format of a simulated network behaves.
struct SimAdFormat {
  double loadLatency = 1.0;              // seconds from a load request to its answer
  double fillRate = 1.0;                 // share of loads that fill, 0 to 1
  std::vector<std::string> failingUnits; // ad units whose loads always fail
  int failureCode = 3;                   // error code of a failed load (3: no fill)
  double showDuration = 5.0;             // seconds an ad stays on screen until it is closed
  double rewardCompletion = 1.0;         // share of rewarded ads that grant the reward
  double revenue = 0.002;                // per impression, in the network's currency
  bool showFails = false;                // every show fails (first network's full-screen ads)
};

struct SimAdNetworkSettings {
  bool starts = true;       // false: the network never reports that it has started
  double startDelay = 0.5;  // seconds from the start request to started
  SimAdFormat banner;
  SimAdFormat mrec;
  SimAdFormat interstitial;
  SimAdFormat rewarded;
  SimAdFormat appOpen;
  std::string currency = "USD";        // currency of the first network's paid notifications
  std::string demandSource = "AppLovin";  // second network: the name of the filling network
  bool notifyOnOwnThread = true;       // first network: notifications come from its thread
  float screenDensity = 3;             // second network: pixels per unit
};

struct SimConsentSettings {
  double latency = 0.2;  // seconds for each answer
  std::optional<Platform::AdError> updateError;
  Platform::AdmobConsent::ConsentStatus status = Platform::AdmobConsent::ConsentStatus::NotRequired;
  bool formAvailable = false;
  std::optional<Platform::AdError> formLoadError;
  std::optional<Platform::AdError> formShowError;
  double formShowDuration = 2.0;  // seconds the player takes to answer the form
  Platform::AdmobConsent::ConsentStatus statusAfterForm = Platform::AdmobConsent::ConsentStatus::Obtained;
};

struct SimAudioAdSettings {
  bool volumeAudible = true;
  double requestLatency = 0.5;
  int requestResult = 1;   // wire code of the request answer (1: Finished)
  int playbackResult = 0;  // wire code of the playback end (0: Finished)
  double adDuration = 15;  // seconds of playback
  double estimatedRevenue = 0.003;
};

struct OfflineAdsSettings {
  SimAdNetworkSettings admob;
  SimAdNetworkSettings applovin;
  SimConsentSettings consent;
  SimAudioAdSettings audioAds;
};

// Events due at a time of the run, taken in time order and, at one time, in the order made.
class SimSchedule {
 public:
  explicit SimSchedule(ServiceClock& clock) : clock_(clock) {}
  void At(double delay, std::function<void()> call);
  // Runs every due event, including those that due events schedule for now.
  void RunDue();
  ServiceClock& clock() { return clock_; }

 private:
  struct Entry {
    double at;
    long order;
    std::function<void()> call;
  };
  ServiceClock& clock_;
  std::vector<Entry> entries_;
  long nextOrder_ = 0;
};

// An ad on screen as a front-end draws it.
struct AdOnScreen {
  std::string network;  // the service's name: "admob" or "applovin"
  std::string format;   // "banner", "mrec", "interstitial", "rewarded" or "appOpen"
  // Banners and MRECs: the size in the network's units, on a screen 360 units wide (a width
  // of AdSize::FullWidth spans the screen), placed at `anchor` ((0, 0) the top-left corner of
  // the screen, (1, 1) the bottom-right) or, when set, `offset` units from the top-left corner.
  Platform::Vector2 size;
  Platform::Vector2 anchor;
  std::optional<Platform::Vector2> offset;
  double secondsLeft = 0;  // full-screen ads: until the ad has run its time
};

// The full-screen ads on screen, in the order shown (the last is in front). Each runs its
// time, then `timeUp` runs (a rewarded ad grants there) and, unless a player closes the ads,
// it closes; `closed` hears whether it had run its time.
class FullScreenShows {
 public:
  explicit FullScreenShows(SimSchedule& schedule) : schedule_(schedule) {}
  void Show(std::string network, std::string format, double seconds, std::function<void()> timeUp,
            std::function<void(bool ranItsTime)> closed);
  // Closes the ad in front; false when none shows.
  bool CloseFront();
  void List(std::vector<AdOnScreen>& out) const;
  bool closedByPlayer = false;

 private:
  struct Entry {
    long id;
    AdOnScreen ad;
    double endsAt;
    bool ranItsTime = false;
    std::function<void(bool)> closed;
  };
  void Close(long id);
  SimSchedule& schedule_;
  std::vector<Entry> shows_;
  long nextId_ = 1;
};

// Spreads a share over a count of tries: Next() is true for about share × tries of them.
class EvenShare {
 public:
  bool Next(double share);

 private:
  long tries_ = 0;
  long hits_ = 0;
};

// A thread that runs one call at a time for the first network and returns when it is done.
class NotifierThread {
 public:
  NotifierThread();
  ~NotifierThread();
  NotifierThread(const NotifierThread&) = delete;
  NotifierThread& operator=(const NotifierThread&) = delete;
  void RunAndWait(std::function<void()> call);

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  std::function<void()> pending_;
  bool busy_ = false;
  bool stop_ = false;
  std::thread thread_;
};

class OfflineAdmob final : public Platform::AdmobSdk {
 public:
  static constexpr std::string_view ServiceName = "admob";

  OfflineAdmob(const std::filesystem::path& folder, SimSchedule& schedule, FullScreenShows& shows,
               SimAdNetworkSettings settings);
  ~OfflineAdmob() override;

  void Initialize(std::function<void()> done) override;
  void SetDefaultRequestConfiguration() override;
  Platform::AdSize AnchoredAdaptiveBannerSize(int width) override;
  std::unique_ptr<Platform::BannerView> CreateBannerView(std::string_view adUnit, Platform::AdSize size,
                                                         Platform::AdPosition position) override;
  void LoadFullScreenAd(Platform::FullScreenFormat format, std::string_view adUnit, const Platform::AdRequest& request,
                        int orientation, Platform::FullScreenLoadDone done) override;
  void RunOnMainThread(std::function<void()> call) override;

  // Runs the calls handed to RunOnMainThread before this one (the "next frame" of them).
  void RunMainThreadCalls();
  SimAdNetworkSettings& settings() { return settings_; }
  EventJournal& journal() { return journal_; }
  // Calls a network notification as the real network would: on its thread when set so.
  void Notify(const std::function<void()>& notification);
  SimSchedule& schedule() { return schedule_; }
  FullScreenShows& shows() { return shows_; }
  const SimAdFormat& FormatSettings(Platform::FullScreenFormat format) const;
  EvenShare& Share(std::string_view what);
  // Views register while they exist, so the banners and MRECs on screen can be listed.
  class ViewOnScreen {
   public:
    virtual ~ViewOnScreen() = default;
    virtual bool OnScreen(AdOnScreen& out) const = 0;
  };
  void Register(const ViewOnScreen* view);
  void Unregister(const ViewOnScreen* view);
  void ListViews(std::vector<AdOnScreen>& out) const;

 private:
  EventJournal journal_;
  SimSchedule& schedule_;
  FullScreenShows& shows_;
  std::vector<const ViewOnScreen*> views_;
  SimAdNetworkSettings settings_;
  std::unique_ptr<NotifierThread> thread_;
  std::mutex queueMutex_;
  std::vector<std::function<void()>> mainThreadCalls_;
  std::vector<std::pair<std::string, EvenShare>> shares_;
  int nextViewId_ = 1;
};

class OfflineConsent final : public Platform::AdmobConsent {
 public:
  static constexpr std::string_view ServiceName = "consent";

  OfflineConsent(const std::filesystem::path& folder, SimSchedule& schedule, SimConsentSettings settings);

  void RequestConsentInfoUpdate(const Platform::ConsentRequest& request, Done done) override;
  bool IsConsentFormAvailable() override;
  void LoadConsentForm(Done done) override;
  void ShowConsentForm(Done dismissed) override;
  ConsentStatus consentStatus() override { return status_; }

  SimConsentSettings& settings() { return settings_; }

 private:
  void Answer(std::string_view call, double delay, std::optional<Platform::AdError> error, Done done);

  EventJournal journal_;
  SimSchedule& schedule_;
  SimConsentSettings settings_;
  ConsentStatus status_ = ConsentStatus::Unknown;
  bool updated_ = false;
};

class OfflineApplovin final : public Platform::ApplovinSdk {
 public:
  static constexpr std::string_view ServiceName = "applovin";

  OfflineApplovin(const std::filesystem::path& folder, SimSchedule& schedule, FullScreenShows& shows,
                  SimAdNetworkSettings settings);

  void SetSdkKey(std::string_view key) override;
  void SetTestDeviceAdvertisingIdentifiers(const std::vector<std::string>& ids) override;
  void InitializeSdk() override;
  bool IsInitialized() override { return initialized_; }
  void CreateBanner(std::string_view adUnit, Platform::ApplovinPosition position) override;
  void SetBannerBackgroundColor(std::string_view adUnit, Platform::Color color) override;
  void ShowBanner(std::string_view adUnit) override;
  void HideBanner(std::string_view adUnit) override;
  void DestroyBanner(std::string_view adUnit) override;
  void CreateMRec(std::string_view adUnit, Platform::ApplovinPosition position) override;
  void CreateMRec(std::string_view adUnit, float x, float y) override;
  void ShowMRec(std::string_view adUnit) override;
  void HideMRec(std::string_view adUnit) override;
  void DestroyMRec(std::string_view adUnit) override;
  float ScreenDensity() override { return settings_.screenDensity; }
  void LoadAd(Platform::FullScreenFormat format, std::string_view adUnit) override;
  bool IsAdReady(Platform::FullScreenFormat format, std::string_view adUnit) override;
  void ShowAd(Platform::FullScreenFormat format, std::string_view adUnit) override;

  SimAdNetworkSettings& settings() { return settings_; }
  void ListViews(std::vector<AdOnScreen>& out) const;

 private:
  // One ad unit's state: loaded, loading, on screen.
  struct Unit {
    std::string format;  // the network's format text
    std::string id;
    bool loading = false;
    bool ready = false;
    bool created = false;
    bool visible = false;
    long generation = 0;  // destroyed or reloaded units ignore answers meant for the old one
    Platform::Vector2 anchor{0.5f, 1};  // banners and MRECs: where, as AdOnScreen says
    std::optional<Platform::Vector2> offset;
    EvenShare fills;
    EvenShare grants;
  };
  Unit& UnitOf(std::string_view format, std::string_view adUnit);
  const SimAdFormat& FormatSettings(std::string_view format) const;
  Platform::ApplovinFormatEvents& EventsOf(std::string_view format);
  Platform::ApplovinAdInfo InfoOf(const Unit& unit) const;
  void Load(Unit& unit);
  void Paid(Unit& unit);
  void Journal(std::string_view call, const Unit& unit, JsonLine extra);
  void Journal(std::string_view call, const Unit& unit);
  // Banners and MRECs show, hide and go the same way; `view` names the format and the calls.
  void ShowView(std::string_view format, std::string_view view, std::string_view adUnit);
  void HideView(std::string_view format, std::string_view view, std::string_view adUnit);
  void DestroyView(std::string_view format, std::string_view view, std::string_view adUnit);

  EventJournal journal_;
  SimSchedule& schedule_;
  FullScreenShows& shows_;
  SimAdNetworkSettings settings_;
  std::vector<std::unique_ptr<Unit>> units_;
  bool initialized_ = false;
  bool starting_ = false;
};

class OfflineAudioAds final : public Platform::AudioAdService {
 public:
  static constexpr std::string_view ServiceName = "audio-ads";

  OfflineAudioAds(const std::filesystem::path& folder, SimSchedule& schedule, SimAudioAdSettings settings);

  void Activate() override;
  bool IsDeviceVolumeAudible() override { return settings_.volumeAudible; }
  void RequestAndPlayAd() override;

  SimAudioAdSettings& settings() { return settings_; }
  bool active() const { return active_; }

 private:
  EventJournal journal_;
  SimSchedule& schedule_;
  SimAudioAdSettings settings_;
  bool active_ = false;
  bool busy_ = false;  // a request or playback is under way
};

// The four simulated services of one run, as an engine system: it puts them in
// Platform::Services when made, runs their due events after every frame, and puts the
// unconnected defaults back when it goes. Give it the analytics services' clock to share
// their record order; without one it keeps and advances its own.
//
//   auto& analytics = engine.AddSystem(std::make_unique<Sim::OfflineAnalytics>(folder));
//   engine.AddSystem(std::make_unique<Sim::OfflineAds>(folder, settings, &analytics.clock()));
class OfflineAds final : public Platform::EngineSystem {
 public:
  OfflineAds(const std::filesystem::path& folder, const OfflineAdsSettings& settings = {},
             ServiceClock* sharedClock = nullptr);
  ~OfflineAds() override;
  OfflineAds(const OfflineAds&) = delete;
  OfflineAds& operator=(const OfflineAds&) = delete;

  void AfterUpdate(float deltaTime, float unscaledDeltaTime) override;

  OfflineAdmob& admob() { return admob_; }
  OfflineConsent& consent() { return consent_; }
  OfflineApplovin& applovin() { return applovin_; }
  OfflineAudioAds& audioAds() { return audioAds_; }

  // Banners and MRECs first, then the full-screen ads, the one in front last.
  std::vector<AdOnScreen> OnScreen() const;
  // The player's close of the full-screen ad in front; false when none shows.
  bool CloseFullScreenAd() { return shows_.CloseFront(); }
  // With a player at the screen, full-screen ads stay until closed.
  void SetClosedByPlayer(bool value) { shows_.closedByPlayer = value; }

 private:
  ServiceClock ownClock_;
  ServiceClock& clock_;
  bool advancesClock_;
  SimSchedule schedule_;
  FullScreenShows shows_;
  OfflineAdmob admob_;
  OfflineConsent consent_;
  OfflineApplovin applovin_;
  OfflineAudioAds audioAds_;
};

}  // namespace Sim
