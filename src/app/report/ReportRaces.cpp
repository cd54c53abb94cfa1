/*
 * Runs races and condenses them into the records the report draws. RaceReportLevel passes a frame
 * callback to Race::RaceLevel, so that three RaceFollowers fill the row while the races run, and
 * Take adds the results afterwards. RaceProgression keeps one fresh session open for its races,
 * notes the session clock before each of them, and at the end uses those times to assign the
 * recorded ad calls to the races. Both clear their output first and return false with an error
 * text when they cannot run; a progression that stops early still returns true, with its problem
 * text set.
 */
#include "app/report/ReportRaces.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "app/GameSession.h"
#include "app/RaceCommand.h"
#include "app/RecordedCalls.h"
#include "app/race/LevelRaces.h"
#include "app/race/RaceRunner.h"
#include "game/data/GameManager.h"
#include "game/data/Prefs.h"
#include "game/level/LevelManager.h"
#include "game/monetization/ads/AdsManager.h"
#include "game/racers/SuperHeroController.h"
#include "game/ui/UIManager.h"
#include "sim/OfflineAnalytics.h"

namespace Report {

namespace {

using TX::Structure::SuperHeroController;

constexpr double kSampleStep = 0.25;
constexpr int kAttemptsPerLevel = 3;  // a level the hint player fails this often in a row ends the progression

// Follows one race frame by frame: the racers' distances at every sample step and the
// player's stretches of one segment kind and form.
class RaceFollower {
 public:
  // Holds references into the caller's row, which must outlive the follower. A null tracksOf
  // records the stretches only.
  RaceFollower(PolicyRace& race, LevelRow* tracksOf) : race_(race), row_(tracksOf) {}

  void Frame(double time, const std::vector<SuperHeroController*>& racers) {
    if (racers.empty() || !racers.front()) return;
    const SuperHeroController& player = *racers.front();
    PlatformType segment = player.currentPlatform.platformType;
    SuperHeroType form = player._currentSuperHeroType;
    auto& stretches = race_.stretches;
    // A new stretch begins where the last one ended, not at this frame's time, so the stretches
    // cover the race without gaps. With a last end of 1.48 and a change seen at 1.50, the new
    // stretch is 1.48 to 1.50.
    if (stretches.empty() || stretches.back().segment != segment || stretches.back().form != form)
      stretches.push_back({segment, form, stretches.empty() ? 0.0 : stretches.back().end, time});
    stretches.back().end = time;

    // The next sample time moves by a fixed step, so late frames do not add up to a drift. Frames
    // 0.02 s apart, starting at 0, are sampled at 0, 0.26, 0.50 and 0.76. The small tolerance
    // accepts a frame whose time fell just short through rounding.
    if (!row_ || time + 1e-9 < nextSample_) return;
    nextSample_ += kSampleStep;
    LevelManager* level = LevelManager::instance;
    if (!level || !level->_startPoint || !level->_finishPoint) return;
    Platform::Vector3 start = level->_startPoint->position();
    Platform::Vector3 course = level->_finishPoint->position() - start;
    float length = std::sqrt(course.x * course.x + course.y * course.y + course.z * course.z);
    if (length <= 0) return;
    row_->courseLength = length;
    // Grows only, so a racer's index keeps its track even if a later frame lists fewer racers.
    row_->tracks.resize(std::max(row_->tracks.size(), racers.size()));
    for (std::size_t i = 0; i < racers.size(); ++i) {
      Platform::Vector3 p = racers[i]->transform().position() - start;
      // Projects the racer's offset from the start onto the line from start to finish, so that
      // sideways movement does not count. For a course of (0, 0, 200) and an offset of (3, 1, 50)
      // this is 50 * 200 / 200 = 50.
      float along = (p.x * course.x + p.y * course.y + p.z * course.z) / length;
      RacerTrack& track = row_->tracks[i];
      if (track.name.empty()) track.name = i == 0 ? "player" : racers[i]->gameObject().name();
      // A value that is not finite becomes 0 instead of being dropped, which keeps one entry per
      // sample.
      track.distance.push_back(std::isfinite(along) ? along : 0.0f);
    }
  }

 private:
  PolicyRace& race_;
  LevelRow* row_;
  double nextSample_ = 0;
};

// Sets the result fields and leaves the stretches alone, since a follower has already filled them
// by now. The position is 0 for any race that was not finished.
void Take(const Race::RaceResult& result, const std::string& player, PolicyRace& race) {
  race.player = player;
  race.outcome = std::string(Race::OutcomeName(result.outcome));
  race.timeText = Race::TimeText(result);
  race.time = result.raceTime;
  race.position = result.outcome == Race::Outcome::Finished ? result.position : 0;
}

struct AdCounts {
  int interstitials = 0, rewarded = 0, appOpen = 0;
};

// Full-screen ads shown in [from, to): a show not answered by a failed show.
AdCounts CountAds(const std::vector<RecordedCall>& calls, double from, double to) {
  AdCounts counts;
  for (const RecordedCall& c : calls) {
    // The end is exclusive, so a call at the moment one race ends and the next starts is counted
    // once.
    if (c.time < from || c.time >= to) continue;
    // A failed show takes back a counted one: show, showFailed, show gives 1 - 1 + 1 = 1.
    int step = c.call == "show" ? 1 : c.call == "showFailed" ? -1 : 0;
    if (step == 0) continue;
    std::string format = c.format;
    std::transform(format.begin(), format.end(), format.begin(), [](unsigned char ch) { return std::tolower(ch); });
    if (format == "interstitial" || format == "inter") counts.interstitials += step;
    else if (format == "rewarded") counts.rewarded += step;
    else if (format == "appopen") counts.appOpen += step;
  }
  return counts;
}

}  // namespace

std::vector<std::string> FlagExperiments(const std::string& flag) {
  if (flag.empty()) return {};
  return {flag + "=true"};
}

bool RaceReportLevel(const std::string& list, const std::string& flag, int level, std::uint64_t seed, LevelRow& row,
                     std::string& error) {
  // Must come before the races, because the followers write into this row while they run.
  row = {};
  row.sampleStep = kSampleStep;
  Race::LevelRaceSetup setup;
  setup.list = list;
  setup.level = level;
  setup.seed = seed;
  setup.experiments = FlagExperiments(flag);
  // Only the hint race records distance tracks, so the course length in the row comes from it too.
  RaceFollower best(row.best, nullptr), hint(row.hint, &row), boy(row.boy, nullptr);
  // Captures the followers by reference, so they must live until RaceLevel returns. Any player
  // name other than "best" or "hint" goes to the boy's follower.
  setup.onFrame = [&](const std::string& player, double time, const std::vector<SuperHeroController*>& racers) {
    (player == "best" ? best : player == "hint" ? hint : boy).Frame(time, racers);
  };
  Race::LevelRaces races;
  if (!Race::RaceLevel(setup, races, error)) return false;
  row.level = level;
  row.segments = static_cast<int>(races.level.platforms.size());
  row.forms = races.level.superHeroes;
  Take(races.best, "best", row.best);
  Take(races.hint, "hint", row.hint);
  Take(races.boy, "boy", row.boy);
  row.formsMatter = races.formsMatter;
  row.boySlower = races.boySlower;
  row.problems = races.problems;
  return true;
}

bool RaceProgression(const std::string& list, const std::string& flag, int levels, std::uint64_t seed,
                     Progression& progression, std::string& error) {
  progression = {};
  SessionOptions options;
  options.fresh = true;
  options.seed = seed;
  if (!ListExperiments(list, options.experiments, error)) return false;
  for (const std::string& e : FlagExperiments(flag)) options.experiments.push_back(e);
  auto game = GameSession::Open(options, error);
  if (!game) return false;
  Race::LevelList levelList = Race::ReadLevelList(*game);
  // Entry 0 is not counted as a level: a list of 31 entries has levels 1 to 30.
  int count = static_cast<int>(levelList.levels.size()) - 1;
  if (count < 1) {
    error = "the " + list + " list has no levels";
    return false;
  }
  // Zero, a negative number or too large a number means the whole list.
  if (levels <= 0 || levels > count) levels = count;
  for (SuperHeroType form : EnumTraits<SuperHeroType>::values) {
    for (int i = 1; i <= count; ++i) {
      const auto& offered = levelList.levels[static_cast<std::size_t>(i)].level.superHeroes;
      // Only the first level that offers the form is recorded; a form that no level offers gets no
      // entry.
      if (std::find(offered.begin(), offered.end(), form) != offered.end()) {
        progression.unlocks.push_back({form, i});
        break;
      }
    }
  }
  for (int l = 0; l < 10; ++l) progression.upgradeCosts.push_back(UIManager::GetUpgradeCost(l));

  Race::RaceRunner runner(*game);
  std::string policyError;
  auto player = Race::MakePolicy("hint", 0.35, 1, policyError);
  std::vector<double> starts;
  int won = 0, failedInARow = 0;
  // Each race is of the level the game builds next (the same one after a failure, the first
  // level of a form unlocked at once with a rewarded ad, else the next one), until the player
  // has won `levels` races.
  while (won < levels) {
    // Read before the race, so that ads shown on the way into it count for it.
    starts.push_back(game->analytics().clock().now);
    int reward = 0;
    Race::RaceOptions raceOptions;
    raceOptions.onStart = [&reward] { reward = UIManager::Instance ? UIManager::Instance->levelCompleteReward : 0; };
    Race::RaceResult result = runner.Race(*player, raceOptions);
    ProgressStep step;
    step.level = result.level;
    step.outcome = std::string(Race::OutcomeName(result.outcome));
    step.time = result.raceTime;
    step.position = result.outcome == Race::Outcome::Finished ? result.position : 0;
    step.reward = reward;
    step.coins = result.coinsEarned;
    step.claimedWithAd = result.claimedWithAd;
    step.cashAfter = AddOns::Prefs::UserCash();
    // Stored before the checks below, so a race that ends the progression still appears as its
    // last step.
    progression.steps.push_back(step);
    if (!result.problem.empty()) {
      progression.problem = fmt::format("level {}: {}", result.level, result.problem);
      break;
    }
    // A win clears the failure count. Fail, fail, win, fail, fail goes on, while three failures
    // without a win between them stop the loop.
    if (result.outcome == Race::Outcome::Finished) {
      ++won;
      failedInARow = 0;
    } else if (++failedInARow == kAttemptsPerLevel) {
      progression.problem =
          fmt::format("level {}: the hint player failed it {} times in a row", result.level, kAttemptsPerLevel);
      break;
    }
  }
  // Closes the last race's interval. It lies past the current clock because CountAds leaves out
  // the end, and a call made at this very moment must still count.
  starts.push_back(game->analytics().clock().now + 1);

  if (GameManager::Instance) {
    std::set<int> prices;
    for (const SuperHeroShop& shop : GameManager::Instance->superHeroesShopData.superHeroesShops)
      for (const SuperHeroShopStats& skin : shop.superHeroShopStats)
        if (skin.price > 0) {
          // The set sorts the prices and drops duplicates, while the sum takes every priced skin.
          // Prices 500, 500 and 1000 give the list 500, 1000 and the sum 2000.
          prices.insert(skin.price);
          progression.allSkinsPrice += skin.price;
        }
    progression.skinPrices.assign(prices.begin(), prices.end());
  }
  Pacing& pacing = progression.pacing;
  if (auto* ads = KorvaneMonetization::AdsManagement::AdsManager::Instance; ads && ads->adsSettings) {
    pacing.interstitialGap = ads->AdsGapTime();
    pacing.autoplayInterstitial = ads->adsSettings->autoplayInterstitial;
    pacing.showAppOpenOnLoad = ads->adsSettings->showAppOpenOnLoad;
    pacing.blockInterstitials = ads->adsSettings->blockInterstitials;
  }
  pacing.experimentGap = AddOns::Prefs::AB_InterstitialAdGap();
  pacing.introductionLevel = AddOns::Prefs::ABTest_Ads_Introduction();
  pacing.afterLevelCount = AddOns::Prefs::AB_InterstitialAdAfterLevelCount();

  std::vector<RecordedCall> calls;
  ReadRecordedCalls(game->folder(), "capeline report", calls);
  // There is one more start than there are steps, so i + 1 is valid for the last step as well.
  for (std::size_t i = 0; i < progression.steps.size(); ++i) {
    AdCounts ads = CountAds(calls, starts[i], starts[i + 1]);
    progression.steps[i].interstitials = ads.interstitials;
    progression.steps[i].rewarded = ads.rewarded;
    progression.steps[i].appOpen = ads.appOpen;
  }
  return true;
}

}  // namespace Report
