// ABTester: assigns the player to the eleven experiments from the game-analytics service's
// remote configuration, once per experiment and device.
//
// It waits (1 s steps of game time) until the service has started, then listens for its
// "remote values updated" notification. Each notification writes a confirmation line to the
// engine log and read-out slot 0, runs the experiment pass (ExperimentPass.h) and, when the
// pass went through, announces OnABTestCompleted. The new gap goes straight into the running
// ads manager. One tester lives for the whole run (Instance); a second one removes itself.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/Behaviour.h"
#include "platform/services/ListenerList.h"

namespace KorvaneMonetization::EventsTracking {

class ABTester final : public Platform::Behaviour {
 public:
  static constexpr std::string_view UpdateConfirmation = "ByteBrew: OnRemoteConfigsUpdated received";

  static inline ABTester* Instance = nullptr;
  // Announced after every pass that went through the whole table.
  static inline Platform::ListenerList OnABTestCompleted;

  // Read-out slot 0 to 5 of the main UI: 0 tells whether the service has started.
  static std::string Readout(int slot);

  std::string_view TypeName() const override { return "ABTester"; }
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  Platform::Routine WaitForService();
  void RemoteConfigsUpdated();
  int _listener = 0;
};

// The main UI's own remote-configuration hook (UIManager.ByteBrewABTest calls this): on every
// update it reads "noInternelPanel" (default "false", "true" or "false" in any letter case)
// and "adGap" (default "30", an integer) and calls SceneHooks::checkNoInternetPanel(flag),
// then SceneHooks::interstitialAdGap(seconds). A bad flag stops it before either call, a bad
// integer after the first. Returns the listener's handle.
int RegisterByteBrewABTest();

}  // namespace KorvaneMonetization::EventsTracking
