/*
 * Connects the remote configuration to the experiments and to the main UI. After Start, a
 * coroutine polls until the service is up and then subscribes; each update builds a set of
 * callbacks, passes them to RunExperimentPass and announces completion if it returns true.
 * AudioAdsManager listens for that announcement to refresh its own switch. RegisterByteBrewABTest
 * is a separate listener that shares only the parsing and lookup helpers.
 */
#include "game/monetization/events/ABTester.h"

#include <algorithm>
#include <cctype>

#include "game/monetization/ads/AdsManager.h"
#include "game/monetization/ads/SceneHooks.h"
#include "game/monetization/events/ExperimentPass.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/PersistentInstance.h"
#include "platform/core/Transform.h"
#include "platform/services/Analytics.h"

namespace KorvaneMonetization::EventsTracking {

namespace {

using AdsManagement::AdsManager;
using AdsManagement::SceneHooks;

Platform::GameAnalytics& Service() { return Platform::Services::Get<Platform::GameAnalytics>(); }

std::string RemoteValue(std::string_view key, std::string_view defaultValue) {
  return Service().GetRemoteConfigForKey(key, defaultValue);
}

// "true" or "false" in any letter case.
std::optional<bool> ParseRemoteFlag(std::string_view text) {
  auto same = [text](std::string_view word) {
    // Comparing sizes first keeps std::equal from reading past word. Only text is lowered, so word
    // must be lower case: "TRUE" matches "true", while "yes" yields nullopt.
    return text.size() == word.size() && std::equal(text.begin(), text.end(), word.begin(), [](char a, char b) {
             // std::tolower is undefined for negative values, which a plain char can hold, hence
             // the cast.
             return std::tolower(static_cast<unsigned char>(a)) == b;
           });
  };
  if (same("true")) return true;
  if (same("false")) return false;
  return std::nullopt;
}

}  // namespace

std::string ABTester::Readout(int slot) {
  if (slot == 0) return std::string("ByteBrew Initialized: ") + (Service().IsInitialized() ? "True" : "False");
  return ExperimentReadout(slot);
}

void ABTester::Awake() {
  if (!Platform::KeepFirstInstance(Instance, *this)) return;
}

void ABTester::Start() {
  if (Instance == this) StartCoroutine("WaitForService", WaitForService());
}

Platform::Routine ABTester::WaitForService() {
  while (!Service().IsInitialized()) co_await Platform::WaitForSeconds(1);
  // The handle stays 0 until the service is up, so OnDestroy has nothing to remove if the tester
  // goes while still waiting.
  _listener = Service().AddRemoteConfigsUpdatedListener([this] { RemoteConfigsUpdated(); });
}

void ABTester::RemoteConfigsUpdated() {
  Platform::Log::Info(UpdateConfirmation);
  SceneHooks& hooks = SceneHooks::Current();
  hooks.setAbTestText(0, std::string(UpdateConfirmation));
  ExperimentActions actions;
  actions.remoteValue = RemoteValue;
  actions.setLiveGap = [](int seconds) {
    // Without an ads manager there is no running gap to change, and the pass simply carries on.
    if (!AdsManager::Instance) return;
    AdsManager::Instance->SetAdsGapTime(seconds);
    AdsManager::Instance->ResetAdTimer();
  };
  // Capturing hooks by reference is sound because Current returns a function-local static that
  // outlives this call.
  actions.refreshReadout = [&hooks](int slot) { hooks.updateValues(slot); };
  if (RunExperimentPass(actions)) OnABTestCompleted.Notify();
}

void ABTester::OnDestroy() {
  // A duplicate stops here, so it cannot clear the Instance of the tester that stays.
  if (Instance != this) return;
  if (_listener) Service().RemoveRemoteConfigsUpdatedListener(_listener);
  Instance = nullptr;
}

int RegisterByteBrewABTest() {
  return Service().AddRemoteConfigsUpdatedListener([] {
    // Both defaults parse, so with neither key set remotely the UI is still called, with false and
    // then 30. The lambda captures nothing and so depends on no object's lifetime.
    std::optional<bool> flag = ParseRemoteFlag(RemoteValue("noInternelPanel", "false"));
    if (!flag) return;
    SceneHooks& hooks = SceneHooks::Current();
    hooks.checkNoInternetPanel(*flag);
    std::optional<int> seconds = ParseRemoteInteger(RemoteValue("adGap", "30"));
    if (seconds) hooks.interstitialAdGap(*seconds);
  });
}

}  // namespace KorvaneMonetization::EventsTracking
