/*
 * Turns experiment texts into stored preferences, driven by one table that gives each experiment
 * its keys, default, accepted texts and setter. The remote pass and the setting by hand walk the
 * same table and share the integer parser. They also share the conducted marks, through which a
 * value set by hand is kept from a later pass. The read-out takes its values from Prefs, so it
 * shows what is stored, whichever path stored it.
 */
#include "game/monetization/events/ExperimentPass.h"

#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <limits>

#include "game/data/Prefs.h"
#include "platform/prefs/PreferenceStore.h"

namespace KorvaneMonetization::EventsTracking {

namespace {

using AddOns::Prefs;
using Keys = AddOns::Prefs::Keys;

// Each row sets exactly one of setInteger and setFlag. The code tests setInteger and, when it is
// null, calls setFlag without a check, so a new row needs one of the two.
struct Experiment {
  std::string_view property;  // the preference the experiment sets, by its property name
  std::string_view conductedKey;
  std::string_view remoteKey;
  // Goes through the same conversion as a remote text, so an integer row needs a default that
  // parses. The flag defaults match none of their row's onTexts and therefore come out false.
  std::string_view defaultValue;
  // For flags: the texts that turn it on. Empty: an integer.
  std::initializer_list<std::string_view> onTexts;
  void (*setInteger)(int);
  void (*setFlag)(bool);
  // The number has to agree with the case in ExperimentReadout that reads the same preference.
  int readoutSlot;  // 0: none
  bool liveGap;
};

constexpr std::initializer_list<std::string_view> kInteger = {};

// Row order matters, because an integer that does not convert ends the pass: a bad "popupInterval"
// text leaves the four rows below it for the next pass.
const Experiment kExperiments[] = {
    {"AB_InterstitialAdGap", Keys::ABTest_Ads_Interval_conducted, "adsGap", "20", kInteger, &Prefs::SetAB_InterstitialAdGap, nullptr, 0, true},
    {"ABTest_Ads_Introduction", Keys::ABTest_Ads_Introduction_conducted, "adsIntroduction", "1", kInteger, &Prefs::SetABTest_Ads_Introduction,
     nullptr, 0, false},
    {"ABTest_AudioAds", Keys::ABTest_AudioAds_conducted, "audioMob", "disabled", {"ENABLED", "Enabled", "enabled"}, nullptr,
     &Prefs::SetABTest_AudioAds, 0, false},
    {"ABTest_Short_Levels", Keys::ABTest_Short_Levels_conducted, "shorterLevels", "disabled", {"ENABLED", "Enabled", "enabled"}, nullptr,
     &Prefs::SetABTest_Short_Levels, 0, false},
    {"ABTest_Faster_Unlock_Progression", Keys::ABTest_Faster_Progression_conducted, "fasterUnlocks", "0", kInteger,
     &Prefs::SetABTest_Faster_Unlock_Progression, nullptr, 0, false},
    {"ABTest_ShowNoInternetPanel", Keys::ABTest_ShowNoInternetPanel_conducted, "internetCheck", "Don't Check", {"check", "Check"}, nullptr,
     &Prefs::SetABTest_ShowNoInternetPanel, 2, false},
    {"AB_InterstitialAdAfterLevelCount", Keys::ABTest_InterAds_AfterLevel_Count_conducted, "popupInterval", "1", kInteger,
     &Prefs::SetAB_InterstitialAdAfterLevelCount, nullptr, 3, false},
    {"ABTest_ShowConversionIndicator", Keys::ABTest_ShowConversionIndicator_conducted, "conversionIndicator", "OFF", {"on", "ON"}, nullptr,
     &Prefs::SetABTest_ShowConversionIndicator, 4, false},
    {"ABTest_AI_Difficulty", Keys::ABTest_AI_Difficulty_conducted, "aiDifficulty", "Easy", {"HARD", "Hard", "hard"}, nullptr,
     &Prefs::SetABTest_AI_Difficulty, 5, false},
    {"ABTest_LevelFail_Forgiving", Keys::ABTest_LevelFail_Forgiving_conducted, "reducedFailure", "Inactive", {"ACTIVE", "Active", "active"}, nullptr,
     &Prefs::SetABTest_LevelFail_Forgiving, 1, false},
    {"ABTest_Start_With_Flash", Keys::ABTest_Start_With_Flash_conducted, "flashStarts", "human", {"FLASH", "Flash", "flash"}, nullptr,
     &Prefs::SetABTest_Start_With_Flash, 0, false},
};

// A fixed ASCII set, independent of the locale. A non-breaking space is not trimmed, and the digit
// check then refuses the text.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::string TrueFalse(bool value) { return value ? "True" : "False"; }

}  // namespace

// Trims, takes off at most one sign, then insists on digits alone: " +40 " gives 40, while "4 0",
// "+-5" and "1.5" give nothing.
std::optional<int> ParseRemoteInteger(std::string_view text) {
  text = TrimBlanks(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // The empty test is needed because all_of is true for an empty range, as with a lone "-". The
  // digit test also stops a second minus sign, which from_chars would accept.
  if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  // Read as a 64-bit magnitude first, so that "-2147483648" fits and longer texts overflow.
  long long magnitude = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  long long value = negative ? -magnitude : magnitude;
  // Catches what fits 64 bits but not 32: "2147483648" is refused here, while "-2147483648" is
  // exactly the minimum and passes. Texts too long even for 64 bits have already failed in
  // from_chars.
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(value);
}

// Can be called again after a false result: rows that are already marked are skipped, so the pass
// goes on with the row after the one that stopped it.
bool RunExperimentPass(const ExperimentActions& actions) {
  Platform::PreferenceStore& store = Platform::PreferenceStore::Current();
  for (const Experiment& experiment : kExperiments) {
    if (store.HasKey(experiment.conductedKey)) continue;
    store.SetInt(experiment.conductedKey, 1);
    // Without a remoteValue function the default is used, so the pass also works with no service.
    // The other two actions are called unchecked and must not be set empty.
    std::string text = actions.remoteValue ? actions.remoteValue(experiment.remoteKey, experiment.defaultValue)
                                           : std::string(experiment.defaultValue);
    if (experiment.setInteger) {
      std::optional<int> value = ParseRemoteInteger(text);
      if (!value) return false;
      experiment.setInteger(*value);
      if (experiment.liveGap) actions.setLiveGap(*value);
    } else {
      // Text that is not listed, including another mix of case such as "eNABLED", turns the flag
      // off and does not stop the pass.
      bool on = std::find(experiment.onTexts.begin(), experiment.onTexts.end(), text) != experiment.onTexts.end();
      experiment.setFlag(on);
    }
    // Comes after the setter, since ExperimentReadout reads the stored preference and would
    // otherwise still give the old value.
    if (experiment.readoutSlot != 0) actions.refreshReadout(experiment.readoutSlot);
  }
  return true;
}

// Differs from the remote pass in three ways: it overwrites an experiment that is already
// conducted, flags take only "true" or "false" instead of their onTexts, and no live gap or
// read-out action runs.
bool ConductExperiment(std::string_view property, std::string_view value, std::string& error) {
  for (const Experiment& experiment : kExperiments) {
    if (experiment.property != property) continue;
    if (experiment.setInteger) {
      std::optional<int> number = ParseRemoteInteger(value);
      if (!number) {
        error = std::string(property) + " takes an integer, not \"" + std::string(value) + "\"";
        return false;
      }
      experiment.setInteger(*number);
    } else if (value == "true" || value == "false") {
      experiment.setFlag(value == "true");
    } else {
      error = std::string(property) + " takes true or false, not \"" + std::string(value) + "\"";
      return false;
    }
    // Reached only after a setter has run, so a refused value leaves the experiment open to the
    // remote pass.
    Platform::PreferenceStore::Current().SetInt(experiment.conductedKey, 1);
    return true;
  }
  error = "no experiment sets \"" + std::string(property) + "\"; the experiments are:";
  // Appended piece by piece: GCC 12 at -O2 takes `" " + std::string(...)` for an overlapping copy.
  for (const Experiment& experiment : kExperiments) error.append(" ").append(experiment.property);
  return false;
}

std::string ExperimentReadout(int slot) {
  switch (slot) {
    case 1: return "LevelFail_Forgiving Status:" + TrueFalse(Prefs::ABTest_LevelFail_Forgiving());
    case 2: return "No Internet Panel Status:" + TrueFalse(Prefs::ABTest_ShowNoInternetPanel());
    case 3: return "Inter Gap Value:" + std::to_string(Prefs::AB_InterstitialAdAfterLevelCount());
    case 4: return "Conversion Indicator status:" + TrueFalse(Prefs::ABTest_ShowConversionIndicator());
    case 5: return "AI Difficulty status:" + TrueFalse(Prefs::ABTest_AI_Difficulty());
    default: return {};
  }
}

}  // namespace KorvaneMonetization::EventsTracking
