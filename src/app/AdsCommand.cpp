// `capeline ads [--seconds S] [--low-memory-at T]... [--country CODE] [--prefs PATH]`.
//
// Runs the ads manager, the experiments and the low-memory guard from the shipped ads
// settings for S seconds of headless time on the offline analytics, ad and web services,
// which record every call beside the preference store (read them with `capeline events`).
// Each --low-memory-at raises the platform's low-memory warning at that second, so that the
// guard's steps can be tried. Prints what was started and shed at the end.
#include "app/AdsCommand.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <iostream>
#include <memory>
#include <vector>

#include "app/CommandOptions.h"
#include "game/monetization/ads/AdNetworkAppLovin.h"
#include "game/monetization/ads/AdNetworkAdmob.h"
#include "game/monetization/ads/AdsManager.h"
#include "game/monetization/ads/MemoryAlert.h"
#include "game/monetization/events/ABTester.h"
#include "game/GameComponents.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "sim/OfflineAds.h"
#include "sim/OfflineAnalytics.h"
#include "sim/OfflineWeb.h"

namespace {

using KorvaneMonetization::AdsManagement::AdsManager;
using KorvaneMonetization::AdsManagement::AdsSetting;

struct AdsOptions {
  std::string path = Platform::SqlitePreferenceStore::DefaultPath().string();
  double seconds = 30;
  // Seconds of game time in the order typed; Run sorts its own copy. Left empty, no warning is
  // raised.
  std::vector<double> lowMemoryAt;
  std::string country = "PT";
};

// Throwing instead of calling exit unwinds Run, so the engine and the store are destroyed on the
// way out; the 1 becomes the exit code.
[[noreturn]] void Fail(const std::string& message) {
  std::cerr << "capeline ads: " << message << "\n";
  throw CLI::RuntimeError(1);
}

// Takes the options by value because it sorts the warning times in place.
void Run(AdsOptions options) {
  std::string error;
  auto store = Platform::SqlitePreferenceStore::Open(options.path, error);
  if (!store) Fail(error);
  Platform::PreferenceStore::SetCurrent(store.get());
  std::filesystem::path folder = std::filesystem::path(options.path).parent_path();
  // A bare file name such as "prefs.db" has an empty parent path, so its records go to the current
  // folder.
  if (folder.empty()) folder = ".";

  RegisterGameComponents();
  Platform::ContentLibrary content;
  std::vector<Platform::ContentError> errors = content.Load(Platform::ContentLibrary::DefaultRoot());
  AdsSetting settings;
  // The settings are looked up only in content that loaded without errors, and just the first
  // problem is reported.
  if (errors.empty()) AdsSetting::Load(content, AdsSetting::DefaultAssetName, settings, errors);
  if (!errors.empty()) Fail(content.Describe(errors.front()));

  {
    // This block ends the driver, the web service and the engine before the store is detached, so
    // anything they write while closing still reaches it and counts in the writeFailure test
    // below.
    Platform::Engine engine;
    auto& analytics = engine.AddSystem(std::make_unique<Sim::OfflineAnalytics>(folder));
    // The ad and web services borrow the analytics clock, so all records share one timeline. The
    // engine owns that clock and must outlive the web service, which is why it is declared first.
    engine.AddSystem(std::make_unique<Sim::OfflineAds>(folder, Sim::OfflineAdsSettings{}, &analytics.clock()));
    Sim::OfflineWeb web(folder, analytics.clock(), options.country);
    Platform::HttpClient::SetCurrent(&web);
    Platform::HeadlessDriver driver(engine);

    auto* manager = Platform::GameObject::Create("AdsManager")->AddComponent<AdsManager>(settings);
    Platform::GameObject::Create("ABTester")->AddComponent<KorvaneMonetization::EventsTracking::ABTester>();
    auto* guard = Platform::GameObject::Create("MemoryAlert")->AddComponent<MemoryAlert>();

    // Sorted times let the loop walk the list once with a single index.
    std::sort(options.lowMemoryAt.begin(), options.lowMemoryAt.end());
    std::size_t nextWarning = 0;
    double elapsed = 0;
    // Time is added after each step, so the last step may run slightly past the limit. With
    // --seconds 0 nothing steps and even a warning at 0 is not raised.
    while (elapsed < options.seconds) {
      driver.Step();
      elapsed += driver.frameLength();
      // An inner loop, because several warnings can fall due in one frame: times 5, 5 and 9 raise
      // two at the first frame that reaches 5.
      while (nextWarning < options.lowMemoryAt.size() && options.lowMemoryAt[nextWarning] <= elapsed) {
        Platform::Services::Get<Platform::MemoryInfo>().NotifyLowMemory();
        ++nextWarning;
      }
    }
    // Must be read here, while the engine still holds the components. The network pointers can be
    // null, which prints as not started.
    std::cout << "first network started: " << (manager->admob && manager->admob->isInitialized ? "yes" : "no") << "\n"
              << "second network started: "
              << (manager->applovin && manager->applovin->isInitialized ? "yes" : "no (or blocked)") << "\n"
              << "low-memory warnings: " << guard->count() << "\n";
    // Detached before the block ends, since the client is a local object and the pointer would
    // outlive it.
    Platform::HttpClient::SetCurrent(nullptr);
  }
  Platform::PreferenceStore::SetCurrent(nullptr);
  if (!store->writeFailure().empty()) Fail(store->writeFailure());
}

}  // namespace

void AddAdsCommand(CLI::App& app) {
  // Shared with the callback, which runs during parsing, after this function has returned.
  auto options = std::make_shared<AdsOptions>();
  CLI::App* ads = app.add_subcommand("ads", "Run the game's advertising headless on the offline services");
  ads->add_option("--seconds", options->seconds, "Seconds of game time to run")->check(FiniteRange(0.0, 3600.0))
      ->capture_default_str();
  ads->add_option("--low-memory-at", options->lowMemoryAt, "Raise the low-memory warning at this second (repeatable)")
      ->check(FiniteRange(0.0, 3600.0));
  ads->add_option("--country", options->country, "Country code the offline location service answers")
      ->capture_default_str();
  ads->add_option("--prefs", options->path, "Preference store file; the records go to its folder")
      ->capture_default_str();
  ads->callback([options] { Run(*options); });
}
