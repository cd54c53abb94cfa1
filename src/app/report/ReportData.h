// What `capeline report` gathers from its races, in plain records that the page is drawn from.
// Each record lists its fields once, in Visit, for the byte form in which a race process hands
// its result back (ReportWire.h).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game/data/Enums.h"

namespace Report {

// One racer along the course of one race, sampled at a fixed step of race time.
struct RacerTrack {
  std::string name;
  std::vector<float> distance;  // metres from the start line, one per sample
  template <class V>
  void Visit(V& v) {
    v(name)(distance);
  }
};

// A stretch of a race in which the player's racer kept one segment kind and one form.
struct Stretch {
  PlatformType segment = PlatformType::None;
  SuperHeroType form = SuperHeroType::Boy;
  double start = 0, end = 0;  // race time, seconds
  template <class V>
  void Visit(V& v) {
    v(segment)(form)(start)(end);
  }
};

// One race of a level by one player policy.
struct PolicyRace {
  std::string player;    // best, hint or boy
  std::string outcome;   // finished, failed, timed out, not started
  std::string timeText;  // as validate prints it: "27.8 s", or the outcome
  double time = 0;
  int position = 0;  // 1 = first, 0 when the player did not finish
  std::vector<Stretch> stretches;
  bool Finished() const { return outcome == "finished"; }
  template <class V>
  void Visit(V& v) {
    v(player)(outcome)(timeText)(time)(position)(stretches);
  }
};

struct LevelRow {
  int level = 0;
  int segments = 0;
  std::vector<SuperHeroType> forms;  // offered, in HUD order
  PolicyRace best, hint, boy;
  bool formsMatter = false, boySlower = false;
  std::string problems;
  double sampleStep = 0.25;        // of the tracks
  double courseLength = 0;         // metres, start line to finish line
  std::vector<RacerTrack> tracks;  // the hint race's racers, the player's first
  template <class V>
  void Visit(V& v) {
    v(level)(segments)(forms)(best)(hint)(boy)(formsMatter)(boySlower)(problems)(sampleStep)(courseLength)(tracks);
  }
};

// One race of the progression: the hint player from level 1 on, through the game's own flow.
struct ProgressStep {
  int level = 0;
  std::string outcome;
  double time = 0;
  int position = 0;
  int reward = 0;  // the level-complete panel's plain reward
  int coins = 0;   // cash the race brought in
  bool claimedWithAd = false;
  int cashAfter = 0;                                 // the balance after the race
  int interstitials = 0, rewarded = 0, appOpen = 0;  // full-screen ads shown, from the journals
  template <class V>
  void Visit(V& v) {
    v(level)(outcome)(time)(position)(reward)(coins)(claimedWithAd)(cashAfter)(interstitials)(rewarded)(appOpen);
  }
};

// The settings that pace the interstitials, as the session had them after the progression.
struct Pacing {
  int interstitialGap = 0;    // seconds between interstitials (the ads settings, at least the minimum)
  int experimentGap = 0;      // AB_InterstitialAdGap
  int introductionLevel = 0;  // ABTest_Ads_Introduction: the first level with interstitials
  int afterLevelCount = 0;    // AB_InterstitialAdAfterLevelCount
  bool autoplayInterstitial = false, showAppOpenOnLoad = false, blockInterstitials = false;
  template <class V>
  void Visit(V& v) {
    v(interstitialGap)(experimentGap)(
        introductionLevel)(afterLevelCount)(autoplayInterstitial)(showAppOpenOnLoad)(blockInterstitials);
  }
};

struct Progression {
  std::vector<ProgressStep> steps;
  Pacing pacing;
  std::vector<std::pair<SuperHeroType, int>> unlocks;  // each form and the first level that offers it
  std::vector<int> upgradeCosts;                       // from upgrade level 0 to 1, 1 to 2, ...
  std::vector<int> skinPrices;                         // every distinct skin price above 0, ascending
  int allSkinsPrice = 0;                               // every skin of every form
  std::string problem;                                 // why the progression stopped early, if it did
  template <class V>
  void Visit(V& v) {
    v(steps)(pacing)(unlocks)(upgradeCosts)(skinPrices)(allSkinsPrice)(problem);
  }
};

// The figures of one list under one experiment setting.
struct ListReport {
  std::string list;
  std::string flag;  // the A/B flag switched on, empty for the defaults
  std::vector<LevelRow> levels;
  Progression progression;
};

struct SoakRow {
  std::string description;
  std::string problem;
  std::string outcome;
  double time = 0;
  template <class V>
  void Visit(V& v) {
    v(description)(problem)(outcome)(time);
  }
};

struct ReportSettings {
  std::vector<std::string> lists;
  std::vector<std::string> flags;
  int levels = 0;  // 0: every level
  std::uint64_t seed = 1;
  int soakRaces = 0;
};

struct ReportData {
  ReportSettings settings;
  std::vector<ListReport> lists;  // per list: the defaults first, then one per flag
  std::vector<SoakRow> soak;
  std::vector<std::string> failures;  // jobs that did not come back
};

}  // namespace Report
