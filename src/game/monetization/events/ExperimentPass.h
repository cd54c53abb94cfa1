// The pass over the eleven remote-configuration experiments, apart from the component that
// waits for the service (ABTester), so that any remote text can be driven through it.
//
// In table order, each experiment whose "conducted" key is absent is marked conducted (before
// its remote value is read), its remote text is converted and stored in its preference, and
// its extra action runs. Flags are true only for their listed texts, compared exactly. An
// integer takes surrounding blanks, a sign and decimal digits within the 32-bit range; any
// other text (empty, letters, non-ASCII, too many digits) does not convert and stops the
// pass: that experiment stays conducted with its stored value unchanged, the later ones wait
// for the next pass.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace KorvaneMonetization::EventsTracking {

struct ExperimentActions {
  // The remote text under `key`, or `defaultValue` when the service has none.
  std::function<std::string(std::string_view key, std::string_view defaultValue)> remoteValue;
  // The new interstitial gap, set in the running ads manager and counted from now.
  std::function<void(int seconds)> setLiveGap = [](int) {};
  // Refreshes read-out slot `slot` of the main UI.
  std::function<void(int slot)> refreshReadout = [](int) {};
};

// True when the pass went through the whole table (OnABTestCompleted is then due).
bool RunExperimentPass(const ExperimentActions& actions);

// The integer a remote text stands for, if it is one.
std::optional<int> ParseRemoteInteger(std::string_view text);

// Sets an experiment's preference by its property name (for example "ABTest_AI_Difficulty" with
// "true", or "AB_InterstitialAdGap" with "40") and marks the experiment conducted, so that a
// later remote pass leaves it as set. False, with `error` saying why, for a name that no
// experiment sets or a value of the wrong kind; nothing is stored then.
bool ConductExperiment(std::string_view property, std::string_view value, std::string& error);

// The main UI's experiment read-out of slot 1 to 5 ("True"/"False", decimal integers); empty
// for any other slot.
std::string ExperimentReadout(int slot);

}  // namespace KorvaneMonetization::EventsTracking
