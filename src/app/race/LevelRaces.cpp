/*
 * Judges a level by racing it three times in one session and gathering what went wrong as text.
 * RaceLevel opens the session, picks the level from its list, and runs each race through one
 * lambda that resets the store first. The best race comes first, because loading its scene
 * provides the hero data for the static checks and its time sets how long Boy may run. The
 * verdicts are drawn once all three results are in.
 */
#include "app/race/LevelRaces.h"

#include <fmt/format.h>

#include <algorithm>

#include "app/GameSession.h"
#include "app/RaceCommand.h"
#include "game/data/GameManager.h"

namespace Race {

namespace {

constexpr double kRaceLimit = 300;
// Boy is "slower" once he has taken this much longer than the best race; no need to wait more.
constexpr double kBoyAllowance = 2.0;

// Without a GameManager every speed is 0, and each segment would then be reported as one no form
// moves on.
float Speed(SuperHeroType form, PlatformType kind) {
  return GameManager::Instance
             ? GameManager::Instance->superHeroesData.GetCurrentSuperHeroStats(form).PlatformSpeed(kind)
             : 0;
}

void CheckLevel(const Level& level, const std::vector<std::string>& templates, std::string& problems) {
  for (PlatformType p : level.platforms) {
    std::string name(EnumName(p));
    if (std::find(templates.begin(), templates.end(), name) == templates.end()) problems += "; no template for " + name;
    bool moves = std::any_of(level.superHeroes.begin(), level.superHeroes.end(),
                             [&](SuperHeroType f) { return Speed(f, p) > 0; });
    if (!moves) problems += "; no offered form moves on " + name;
  }
}

// A form that only equals Boy's speed does not count, since Boy could then keep up without
// changing.
bool FormsMatter(const Level& level) {
  for (PlatformType p : level.platforms)
    for (SuperHeroType f : level.superHeroes)
      if (f != SuperHeroType::Boy && Speed(f, p) > Speed(SuperHeroType::Boy, p)) return true;
  return false;
}

std::unique_ptr<GameSession> OpenSession(const std::string& list, std::uint64_t seed,
                                         const std::vector<std::string>& experiments, std::string& error) {
  SessionOptions session;
  session.fresh = true;
  session.seed = seed;
  if (!ListExperiments(list, session.experiments, error)) return nullptr;
  // The caller's experiments go after the list's own, keeping the list's settings first.
  session.experiments.insert(session.experiments.end(), experiments.begin(), experiments.end());
  return GameSession::Open(session, error);
}

}  // namespace

int LevelCount(const std::string& list, std::string& error) {
  auto game = OpenSession(list, 1, {}, error);
  if (!game) return 0;
  // Entry 0 is not a level, so 11 entries give 10. An empty list gives -1, which sets the error
  // and is returned as 0.
  int count = static_cast<int>(ReadLevelList(*game).levels.size()) - 1;
  if (count < 1) error = "the " + list + " list has no levels";
  return std::max(count, 0);
}

bool RaceLevel(const LevelRaceSetup& setup, LevelRaces& races, std::string& error) {
  auto game = OpenSession(setup.list, setup.seed, setup.experiments, error);
  if (!game) return false;
  LevelList list = ReadLevelList(*game);
  if (setup.level < 1 || setup.level >= static_cast<int>(list.levels.size())) {
    error = fmt::format("the {} list has levels 1 to {}, not {}", setup.list, list.levels.size() - 1, setup.level);
    return false;
  }
  // Clears results left from an earlier call. The failures above return before this, leaving the
  // caller's struct as it was.
  races = {};
  races.level = list.levels[static_cast<std::size_t>(setup.level)].level;
  RaceRunner runner(*game);
  auto race = [&](const std::string& player, double limit) {
    // Each race on a fresh install at this level, so that one race's progress (the
    // tutorial's end, unlocks, cash) does not change the next.
    game->ResetStore();
    // Must follow the reset, which would wipe the stored level, and come before the load that
    // starts from it.
    StoreProgress(setup.level);
    runner.LoadAgain();
    std::string policyError;
    // The reaction time matters only to the hint player and the seed to none of the three. Their
    // names are all known to MakePolicy, so the policy is never null.
    auto policy = MakePolicy(player, 0.35, 1, policyError);
    RaceOptions options;
    options.limitSeconds = limit;
    options.throughToNextLevel = false;
    if (setup.onFrame)
      options.onFrame = [&](double time, const std::vector<TX::Structure::SuperHeroController*>& racers) {
        setup.onFrame(player, time, racers);
      };
    return runner.Race(*policy, options);
  };
  races.best = race("best", kRaceLimit);
  // The static checks read the hero data of the loaded scene.
  CheckLevel(races.level, list.templates, races.problems);
  races.hint = race("hint", kRaceLimit);
  races.formsMatter = FormsMatter(races.level);
  // A best time of 30 s gives Boy 30 * 2 + 5 = 65 s; without a finished best race he gets the full
  // limit.
  races.boy =
      race("boy", races.best.outcome == Outcome::Finished ? races.best.raceTime * kBoyAllowance + 5 : kRaceLimit);

  std::string& problems = races.problems;
  for (const RaceResult* r : {&races.best, &races.hint, &races.boy})
    if (!r->problem.empty()) problems += "; " + r->problem;
  if (races.best.outcome != Outcome::Finished) problems += "; the best player does not finish";
  if (races.hint.outcome != Outcome::Finished) problems += "; the hint player does not finish";
  if (races.best.level != setup.level) problems += fmt::format("; level {} was built instead", races.best.level);
  // Running out of time counts as slower. The time comparison means something only when the best
  // race finished, which the next check requires.
  races.boySlower = races.boy.outcome != Outcome::Finished || races.boy.raceTime > races.best.raceTime;
  if (races.formsMatter && races.best.outcome == Outcome::Finished && !races.boySlower) problems += "; Boy keeps up";
  // Each problem was added with a leading "; ", so dropping two characters leaves a clean joined
  // list.
  if (!problems.empty()) problems.erase(0, 2);
  // A level that fails its checks still returns true; callers must read `problems` for the
  // verdict.
  return true;
}

std::string TimeText(const RaceResult& r) {
  return r.outcome == Outcome::Finished ? fmt::format("{:.1f} s", r.raceTime) : std::string(OutcomeName(r.outcome));
}

}  // namespace Race
