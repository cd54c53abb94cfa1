// A launch of the game's ads in a headless engine: the offline analytics and ad services
// recording into a temporary folder, an in-memory preference store, a device of a chosen
// memory size, scripted web answers, and an ads manager made from test settings. Launch()
// starts a run, Quit() ends it as closing the app does; a test may launch again on the same
// store.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/monetization/ads/AdNetworkAdmob.h"
#include "game/monetization/ads/AdNetworkAppLovin.h"
#include "game/monetization/ads/AdsManager.h"
#include "game/monetization/ads/FirebaseManager.h"
#include "game/monetization/ads/SceneHooks.h"
#include "game/monetization/events/EventsTracker.h"
#include "game/monetization/events/KV_Extensions.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/net/HttpClient.h"
#include "platform/services/DesktopServices.h"
#include "sim/EventJournal.h"
#include "sim/OfflineAds.h"
#include "sim/OfflineAnalytics.h"
#include "support/JsonLines.h"
#include "support/PrefsFixture.h"
#include "support/TempDir.h"

namespace TestSupport {

// A device of a fixed memory size.
class FixedMemory final : public Platform::MemoryInfo {
 public:
  int totalMegabytes() override { return total; }
  int usedMegabytes() override { return 300; }
  // A test sets this to play a larger or smaller device; the used memory stays fixed.
  int total = 4096;
};

// Web answers by address, given at once; an address without one fails as unreachable.
class ScriptedHttp final : public Platform::HttpClient {
 public:
  // Left as it is, an answer is a success with an empty body, so a test fills in only what matters
  // to it.
  struct Answer {
    long status = 200;
    std::string body;
  };
  // The address must match a key of `answers` exactly, query included. It is noted before the
  // lookup, so requests that fail are listed too, and the returned request is already finished.
  std::shared_ptr<Platform::HttpRequest> Get(std::string url, double /*timeoutSeconds*/) override {
    requests.push_back(url);
    auto it = answers.find(url);
    auto request = std::make_shared<Done>();
    // An unknown address gives status 0 and an error text. A scripted status such as 404 keeps its
    // body but also carries an error, and only 200 counts as a success.
    if (it == answers.end()) request->Set(0, "", "could not connect");
    else request->Set(it->second.status, it->second.body, it->second.status == 200 ? "" : "HTTP status");
    return request;
  }
  std::map<std::string, Answer> answers;
  std::vector<std::string> requests;

 private:
  // Reports itself done from the start and has nothing to wait for, so Set() must be called before
  // the request is handed out.
  struct Done final : Platform::HttpRequest {
    void Set(long status, std::string body, std::string error) { Finish(status, std::move(body), std::move(error)); }
    bool done() override { return true; }
    void Wait() override {}
  };
};

// The constructor fills in working defaults; a test changes `ads`, `services`, `analytics` or the
// device members first and then calls Launch(), which passes the settings on. One run exists at a
// time, and the preferences and the folder last from one run to the next.
struct AdsRun : Tests::PrefsFixture {
  using AdsManager = KorvaneMonetization::AdsManagement::AdsManager;
  using AdsSetting = KorvaneMonetization::AdsManagement::AdsSetting;
  using AdSdkType = KorvaneMonetization::AdsManagement::AdSdkType;
  using AdCallLocation = KorvaneMonetization::EventsTracking::AdCallLocation;

  // The locator and the HTTP client are global and are given pointers to members of this fixture,
  // so the destructor has to take every one of them back.
  AdsRun() {
    Platform::Services::Set<Platform::Calendar>(&calendar);
    Platform::Services::Set<Platform::Toast>(&toast);
    Platform::Services::Set<Platform::Connectivity>(&connectivity);
    Platform::Services::Set<Platform::MemoryInfo>(&memory);
    Platform::Services::Set<Platform::Screen>(&screen);
    Platform::HttpClient::SetCurrent(&http);
    ResetStatics();
    analytics.gameAnalytics = {true, 0.0};
    analytics.appAnalytics = {true, 0.0};
    ads.debugLogs = true;
    ads.eventsSdkType = static_cast<KorvaneMonetization::EventsTracking::SDKType>(3);
    ads.userCashPref = "Cash";
    ads.interstitialGap = 30;
    ads.bannerIds = {"admob-banner-1", "admob-banner-2"};
    ads.mrecIds = {"admob-mrec-1"};
    ads.interstitialIds = {"admob-inter-1"};
    ads.rewardedIds = {"admob-rewarded-1"};
    ads.appOpenIds = {"admob-appopen-1"};
    ads.maxSDKKey = std::string(86, 'k');
    ads.maxBanner = "max-banner";
    ads.maxInterstitial = "max-inter";
    ads.maxRewarded = "max-rewarded";
    ads.maxAppOpen = "max-appopen";
    ads.maxMrecId = "max-mrec";
    // Quick services so that tests need only a few seconds of run.
    for (auto* network : {&services.admob, &services.applovin}) {
      network->startDelay = 0.1;
      // True for the first network only, so that its callbacks come from a thread of their own, as
      // in the service's own tests.
      network->notifyOnOwnThread = network == &services.admob;
      for (auto* format : {&network->banner, &network->mrec, &network->interstitial, &network->rewarded,
                           &network->appOpen}) {
        format->loadLatency = 0.2;
      }
    }
    // Even one after another, consent, start and load take about 0.1 + 0.1 + 0.2 = 0.4 s, well
    // within the 3 s that LaunchStarted() runs by default.
    services.consent.latency = 0.1;
  }
  ~AdsRun() override {
    // The run ends first, while the device services are still registered for anything that closes
    // down with it. The globals are cleared after that, before the members they point to are
    // destroyed.
    Quit();
    ResetStatics();
    Platform::HttpClient::SetCurrent(nullptr);
    Platform::Services::Set<Platform::Calendar>(nullptr);
    Platform::Services::Set<Platform::Toast>(nullptr);
    Platform::Services::Set<Platform::Connectivity>(nullptr);
    Platform::Services::Set<Platform::MemoryInfo>(nullptr);
    Platform::Services::Set<Platform::Screen>(nullptr);
  }

  // Starts a run: a new engine, the offline services and an ads manager from `ads`. The log
  // capture starts afresh.
  AdsManager& Launch() {
    // Ends a run still going, so that two engines never exist side by side. The log is cleared
    // after it, which keeps the old run's closing lines out of the new capture.
    Quit();
    log.Clear();
    engine = std::make_unique<Platform::Engine>();
    // Added before the ad services because they are given its clock, which puts the records of
    // both on the same time.
    offlineAnalytics = &engine->AddSystem(std::make_unique<Sim::OfflineAnalytics>(dir.path(), analytics));
    offlineAds = &engine->AddSystem(std::make_unique<Sim::OfflineAds>(dir.path(), services, &offlineAnalytics->clock()));
    driver = std::make_unique<Platform::HeadlessDriver>(*engine);
    // Set before the manager is created, so it is there from the manager's start. The level is
    // read on each call, so a test can change `playerLevel` during a run.
    KorvaneMonetization::AdsManagement::SceneHooks::Current().currentPlayerLevel = [this] { return playerLevel; };
    // The component belongs to its game object; `manager` only points to it and is reset in
    // Quit().
    manager = Platform::GameObject::Create("AdsManager")->AddComponent<AdsManager>(ads);
    return *manager;
  }
  // Launches and runs until both networks have started (or the second was skipped).
  AdsManager& LaunchStarted(double seconds = 3) {
    Launch();
    Run(seconds);
    return *manager;
  }
  void Quit() {
    // The driver works on the engine and goes first. The plain pointers lead to objects of that
    // run, so they are cleared with it. With no run going, all of this has no effect.
    driver.reset();
    engine.reset();
    offlineAds = nullptr;
    offlineAnalytics = nullptr;
    manager = nullptr;
    // A real restart would clear this static along with the process. The other statics are left as
    // they are, so a block flag set by a test carries over into its next Launch().
    KorvaneMonetization::AdsManagement::FirebaseManager::hasInitialized = false;
  }
  // Needs a launched run, as there is no driver before Launch() or after Quit().
  void Run(double seconds) { driver->RunSeconds(seconds); }
  bool RunUntil(const std::function<bool()>& done, double seconds) { return driver->RunUntil(done, seconds); }

  // Valid only during a run and once the manager has made the network; a reference kept from
  // before a relaunch leads nowhere.
  KorvaneMonetization::AdsManagement::AdNetworkAdmob& admob() { return *manager->admob; }
  KorvaneMonetization::AdsManagement::AdNetworkAppLovin& applovin() { return *manager->applovin; }

  // Reads the file anew on each call and needs no engine, so the records can still be checked
  // after Quit().
  std::vector<JsonLine> Lines(std::string_view service) const {
    return ReadJsonLines(Sim::EventJournal::PathFor(dir.path(), service));
  }
  std::vector<JsonLine> Admob(std::string_view call = {}) const { return Filter(Lines("admob"), call); }
  std::vector<JsonLine> Applovin(std::string_view call = {}) const { return Filter(Lines("applovin"), call); }
  // Takes the lines by value so that the matches can be moved out. An empty call name returns
  // everything, and a line without "call" counts as an empty name instead of raising an error.
  static std::vector<JsonLine> Filter(std::vector<JsonLine> lines, std::string_view call) {
    if (call.empty()) return lines;
    std::vector<JsonLine> found;
    for (JsonLine& line : lines)
      if (line.value("call", std::string()) == call) found.push_back(std::move(line));
    return found;
  }

  // These values live in the classes and not in the engine, so without a reset one test's flags
  // would reach the next in the same process. The constructor and the destructor both call it. The
  // button check is the one flag that starts as true.
  static void ResetStatics() {
    using namespace KorvaneMonetization::AdsManagement;
    FirebaseManager::hasInitialized = false;
    KorvaneMonetization::KV_Extensions::UseAdsSettings({});
    KorvaneMonetization::EventsTracking::EventsTracker::playedLevel = {};
    SceneHooks::Current() = {};
    AdsManager::BlockInterstitials = false;
    AdsManager::BlockBanner = false;
    AdsManager::BannerIsVisible = false;
    AdsManager::MrecIsVisible = false;
    AdsManager::CanCheckAdButtonAdAvailability = true;
    AdsManager::ShowingAppOpen = false;
  }

  // Shared by all runs of a test, so a relaunch records into the same folder.
  TempDir dir;
  Platform::FixedCalendar calendar{{2026, 3, 7}};
  Platform::DesktopToast toast;
  Platform::FixedConnectivity connectivity{true};
  FixedMemory memory;
  Platform::HeadlessScreen screen;
  ScriptedHttp http;
  Sim::OfflineAnalyticsSettings analytics;
  Sim::OfflineAdsSettings services;
  AdsSetting ads;
  int playerLevel = 5;
  // Declared before the driver, since members are destroyed in reverse order and the driver must
  // go before the engine it runs.
  std::unique_ptr<Platform::Engine> engine;
  std::unique_ptr<Platform::HeadlessDriver> driver;
  Sim::OfflineAnalytics* offlineAnalytics = nullptr;
  Sim::OfflineAds* offlineAds = nullptr;
  AdsManager* manager = nullptr;
};

}  // namespace TestSupport
