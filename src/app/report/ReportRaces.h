// The races behind `capeline report`, each run on its own (a race process runs one): a
// level's check races with what the page draws of them, and the progression of a list.
#pragma once

#include <cstdint>
#include <string>

#include "app/report/ReportData.h"

namespace Report {

// The on-value of an A/B flag, as --experiment takes it ("ABTest_AI_Difficulty=true"); none
// for an empty flag.
std::vector<std::string> FlagExperiments(const std::string& flag);

// The check races of one level (Race::RaceLevel, the same as `capeline validate`), with the
// hint race's tracks and every race's stretches. False with `error` set when it cannot run.
bool RaceReportLevel(const std::string& list, const std::string& flag, int level, std::uint64_t seed, LevelRow& row,
                     std::string& error);

// A new player's progression through the first `levels` levels of a list with the hint
// player, through the game's own flow (claims, rewarded ads, interstitials, retries after a
// failure) on one store: what each race earned and which ads it showed. False with `error` set
// when the session cannot be opened.
bool RaceProgression(const std::string& list, const std::string& flag, int levels, std::uint64_t seed,
                     Progression& progression, std::string& error);

}  // namespace Report
