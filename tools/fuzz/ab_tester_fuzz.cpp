// Fuzz target: arbitrary remote texts (empty, huge, binary, non-ASCII, numbers of any size)
// for the eleven experiments, through two passes over a fresh preference store. Besides the
// sanitizers' checks it holds the pass to its rules: it stops exactly at the first integer
// experiment whose text does not convert, with every experiment up to it marked conducted and
// none after; a converted integer is the text's number; a flag is on only for its listed
// texts; a second pass takes only what the first left.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "game/data/Prefs.h"
#include "game/monetization/events/ExperimentPass.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/PreferenceStore.h"

namespace {

using AddOns::Prefs;
using KorvaneMonetization::EventsTracking::ExperimentActions;
using KorvaneMonetization::EventsTracking::ParseRemoteInteger;
using KorvaneMonetization::EventsTracking::RunExperimentPass;

void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "ab_tester_fuzz: broken promise: %s\n", what);
  std::abort();
}

struct Key {
  const char* remote;
  const char* conducted;
  bool integer;
};
// The table's order.
const Key kKeys[] = {
    {"adsGap", "ABTest_Ads_Interval_conducted", true},
    {"adsIntroduction", "ABTest_Ads_Introduction_conducted", true},
    {"audioMob", "ABTest_AudioAds_conducted", false},
    {"shorterLevels", "ABTest_Short_Levels_conducted", false},
    {"fasterUnlocks", "ABTest_Faster_Progression_conducted", true},
    {"internetCheck", "ABTest_ShowNoInternetPanel_conducted", false},
    {"popupInterval", "ABTest_InterAds_AfterLevel_Count_conducted", true},
    {"conversionIndicator", "ABTest_ShowConversionIndicator_conducted", false},
    {"aiDifficulty", "ABTest_AI_Difficulty_conducted", false},
    {"reducedFailure", "ABTest_LevelFail_Forgiving_conducted", false},
    {"flashStarts", "ABTest_Start_With_Flash_conducted", false},
};

// A remote text: sometimes a number-like text, sometimes anything.
std::string ConsumeText(FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0: return std::to_string(in.ConsumeIntegral<long long>());
    case 1: return std::string(in.ConsumeIntegralInRange<std::size_t>(0, 3), ' ') + std::to_string(in.ConsumeIntegral<int>());
    case 2: return in.PickValueInArray({"ENABLED", "Enabled", "enabled", "check", "ON", "HARD", "Hard ", "Active", "flash"});
    default: return in.ConsumeRandomLengthString(1 << 16);
  }
}

// Decimal digits only, after blanks and one sign; `value` saturates far outside the 32-bit
// range, so that a long text of digits still reads as out of range.
bool LooksNumeric(const std::string& text, long long& value) {
  std::size_t start = text.find_first_not_of(" \t\n\r\v\f");
  std::size_t end = text.find_last_not_of(" \t\n\r\v\f");
  if (start == std::string::npos) return false;
  std::string core = text.substr(start, end - start + 1);
  bool negative = core[0] == '-';
  std::size_t first = (core[0] == '+' || core[0] == '-') ? 1 : 0;
  if (first == core.size()) return false;
  long long magnitude = 0;
  for (std::size_t i = first; i < core.size(); ++i) {
    if (core[i] < '0' || core[i] > '9') return false;
    magnitude = std::min(magnitude * 10 + (core[i] - '0'), 1LL << 40);
  }
  value = negative ? -magnitude : magnitude;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  Platform::MemoryPreferenceStore store;
  Platform::PreferenceStore::SetCurrent(&store);

  std::map<std::string, std::string> remote;
  for (const Key& key : kKeys)
    if (in.ConsumeBool()) remote[key.remote] = ConsumeText(in);
  std::string extra = in.ConsumeRemainingBytesAsString();

  std::vector<int> gaps;
  ExperimentActions actions;
  actions.remoteValue = [&](std::string_view key, std::string_view fallback) {
    auto it = remote.find(std::string(key));
    return it == remote.end() ? std::string(fallback) : it->second;
  };
  actions.setLiveGap = [&](int seconds) { gaps.push_back(seconds); };

  // Where the pass must stop: the first integer text that does not convert.
  int stop = -1;
  for (int i = 0; i < 11 && stop < 0; ++i) {
    const Key& key = kKeys[i];
    auto it = remote.find(key.remote);
    if (!key.integer || it == remote.end()) continue;
    std::optional<int> parsed = ParseRemoteInteger(it->second);
    long long expected = 0;
    bool numeric = LooksNumeric(it->second, expected);
    if (parsed) Require(numeric && expected == *parsed, "a converted integer is the text's number");
    if (numeric && expected >= INT32_MIN && expected <= INT32_MAX) Require(parsed.has_value(), "an in-range number converts");
    if (!parsed) stop = i;
  }

  bool whole = RunExperimentPass(actions);
  Require(whole == (stop < 0), "the pass ends early exactly when an integer does not convert");
  for (int i = 0; i < 11; ++i) {
    bool conducted = store.HasKey(kKeys[i].conducted);
    Require(conducted == (stop < 0 || i <= stop), "conducted up to the stop and not after");
  }
  if (stop != 0) Require(gaps.size() == 1, "the live gap is set once when adsGap converts");
  auto flag = [&](const char* key) {
    auto it = remote.find(key);
    return it == remote.end() ? std::string() : it->second;
  };
  if (stop < 0) {
    std::string ai = flag("aiDifficulty");
    Require(Prefs::ABTest_AI_Difficulty() == (ai == "HARD" || ai == "Hard" || ai == "hard"), "exact flag texts");
    std::string check = flag("internetCheck");
    Require(Prefs::ABTest_ShowNoInternetPanel() == (check == "check" || check == "Check"), "exact flag texts");
    Require(Prefs::AB_InterstitialAdGap() >= 25, "the stored gap is floored");
  }

  // A second pass with other texts takes only the experiments the first left.
  std::map<std::string, int> before;
  for (const Key& key : kKeys) before[key.conducted] = store.HasKey(key.conducted);
  int introductionBefore = Prefs::ABTest_Ads_Introduction();
  remote["adsIntroduction"] = extra;
  RunExperimentPass(actions);
  if (before["ABTest_Ads_Introduction_conducted"]) {
    Require(Prefs::ABTest_Ads_Introduction() == introductionBefore, "a conducted experiment is never taken again");
  }
  Platform::PreferenceStore::SetCurrent(nullptr);
  return 0;
}
