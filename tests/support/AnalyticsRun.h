// A launch of the game's analytics in a headless engine, with the offline services recording
// into a temporary folder beside an in-memory preference store. Launch() starts one run
// (engine, offline services, events tracker configured from ads settings), Quit() ends it the
// way closing the app does; a test may launch again on the same store.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string_view>
#include <vector>

#include "game/monetization/ads/AdsSetting.h"
#include "game/monetization/ads/FirebaseManager.h"
#include "game/monetization/events/EventsTracker.h"
#include "game/monetization/events/EventsTrackingStartup.h"
#include "game/monetization/events/KV_Extensions.h"
#include "platform/core/Engine.h"
#include "platform/services/DesktopServices.h"
#include "sim/EventJournal.h"
#include "sim/OfflineAnalytics.h"
#include "support/JsonLines.h"
#include "support/PrefsFixture.h"
#include "support/TempDir.h"

namespace TestSupport {

struct AnalyticsRun : Tests::PrefsFixture {
  using EventsTracker = KorvaneMonetization::EventsTracking::EventsTracker;
  using SDKType = KorvaneMonetization::EventsTracking::SDKType;

  AnalyticsRun() {
    Platform::Services::Set<Platform::Calendar>(&calendar);
    Platform::Services::Set<Platform::Toast>(&toast);
    Platform::Services::Set<Platform::Connectivity>(&connectivity);
    ResetStatics();
    // Immediate services unless a test says otherwise.
    services.gameAnalytics = {true, 0.0};
    services.appAnalytics = {true, 0.0};
    ads.eventsSdkType = static_cast<SDKType>(3);
    ads.showLogsOnDevice = true;
    ads.userCashPref = "Cash";
  }
  ~AnalyticsRun() override {
    Quit();
    ResetStatics();
    Platform::Services::Set<Platform::Calendar>(nullptr);
    Platform::Services::Set<Platform::Toast>(nullptr);
    Platform::Services::Set<Platform::Connectivity>(nullptr);
  }

  // Starts a run: a new engine, the offline services and a configured tracker. The log
  // capture starts afresh.
  EventsTracker& Launch() {
    Quit();
    log.Clear();
    engine = std::make_unique<Platform::Engine>();
    offline = &engine->AddSystem(std::make_unique<Sim::OfflineAnalytics>(dir.path(), services));
    driver = std::make_unique<Platform::HeadlessDriver>(*engine);
    tracker = &KorvaneMonetization::EventsTracking::StartEventsTracking(ads);
    return *tracker;
  }
  // Launches and runs until the tracker's start-up has sent its user properties (seen in its
  // log line, so the settings must leave showLogsOnDevice on).
  EventsTracker& LaunchReady() {
    Launch();
    EXPECT_TRUE(driver->RunUntil([&] { return log.Contains("EventsTracker: Log: Events SDKs Initialized"); }, 10))
        << "the tracker's start-up never finished";
    return *tracker;
  }
  // Ends the run as closing the app does: the tracker goes and saves its counters.
  void Quit() {
    driver.reset();
    engine.reset();
    offline = nullptr;
    tracker = nullptr;
    KorvaneMonetization::AdsManagement::FirebaseManager::hasInitialized = false;
  }
  void Run(double seconds) { driver->RunSeconds(seconds); }

  std::vector<JsonLine> Lines(std::string_view service) const {
    return ReadJsonLines(Sim::EventJournal::PathFor(dir.path(), service));
  }
  std::vector<JsonLine> GameLines() const { return Lines(Sim::OfflineGameAnalytics::ServiceName); }
  std::vector<JsonLine> AppLines() const { return Lines(Sim::OfflineAppAnalytics::ServiceName); }
  std::vector<JsonLine> GameEvents() const { return Calls(GameLines(), "event"); }
  std::vector<JsonLine> AppEvents() const { return Calls(AppLines(), "event"); }

  static void ResetStatics() {
    KorvaneMonetization::AdsManagement::FirebaseManager::hasInitialized = false;
    KorvaneMonetization::KV_Extensions::UseAdsSettings({});
    EventsTracker::playedLevel = {};
  }

  TempDir dir;
  Platform::FixedCalendar calendar{{2026, 3, 7}};
  Platform::DesktopToast toast;
  Platform::FixedConnectivity connectivity{true};
  Sim::OfflineAnalyticsSettings services;
  KorvaneMonetization::AdsManagement::AdsSetting ads;
  std::unique_ptr<Platform::Engine> engine;
  std::unique_ptr<Platform::HeadlessDriver> driver;
  Sim::OfflineAnalytics* offline = nullptr;
  EventsTracker* tracker = nullptr;
};

}  // namespace TestSupport
