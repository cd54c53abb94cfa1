// `capeline validate [--list main|short|faster1|faster2|faster3] [--level N]`
//
// For every level of every list (or the one named): every platform has a segment template;
// every segment has an offered form that moves on it; a `best` race and a `hint` race finish
// without failing; and where the level offers a form that beats Boy somewhere, a `boy` race is
// slower or does not finish. Prints a Markdown table (level, segments, forms, best time, hint
// time and position, Boy's result) per list and exits 1 when any level fails a check.
#include "app/ValidateCommand.h"

#include <CLI/CLI.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <iostream>
#include <memory>

#include "app/GameSession.h"
#include "app/RaceCommand.h"
#include "app/race/RaceReport.h"
#include "app/race/RaceRunner.h"
#include "game/data/GameManager.h"

namespace {

struct ValidateOptions {
  std::vector<std::string> lists;
  int level = 0;  // 0: every level
};

constexpr double kRaceLimit = 300;
// Boy is "slower" once he has taken this much longer than the best race; no need to wait more.
constexpr double kBoyAllowance = 2.0;

[[noreturn]] void Fail(const std::string& message) {
  std::cerr << "capeline validate: " << message << "\n";
  throw CLI::RuntimeError(1);
}

float Speed(SuperHeroType form, PlatformType kind) {
  return GameManager::Instance ? GameManager::Instance->superHeroesData.GetCurrentSuperHeroStats(form).PlatformSpeed(kind)
                               : 0;
}

// The static checks of one level: what is wrong with it, or "".
std::string CheckLevel(const Level& level, const std::vector<std::string>& templates) {
  std::string problems;
  for (PlatformType p : level.platforms) {
    std::string name(EnumName(p));
    if (std::find(templates.begin(), templates.end(), name) == templates.end()) problems += " no template for " + name + ";";
    bool moves = std::any_of(level.superHeroes.begin(), level.superHeroes.end(),
                             [&](SuperHeroType f) { return Speed(f, p) > 0; });
    if (!moves) problems += " no offered form moves on " + name + ";";
  }
  return problems;
}

// A form other than Boy is faster than Boy on some segment of the level.
bool FormsMatter(const Level& level) {
  for (PlatformType p : level.platforms)
    for (SuperHeroType f : level.superHeroes)
      if (f != SuperHeroType::Boy && Speed(f, p) > Speed(SuperHeroType::Boy, p)) return true;
  return false;
}

std::string Time(const Race::RaceResult& r) {
  return r.outcome == Race::Outcome::Finished ? fmt::format("{:.1f} s", r.raceTime) : std::string(OutcomeName(r.outcome));
}

// Validates one list; true when every level passes.
bool ValidateList(const std::string& name, const ValidateOptions& options) {
  SessionOptions session;
  session.fresh = true;
  session.seed = 1;
  std::string error;
  ListExperiments(name, session.experiments, error);  // checked by Run
  auto game = GameSession::Open(session, error);
  if (!game) Fail(error);
  Race::LevelList list = Race::ReadLevelList(*game);
  if (list.levels.size() < 2) Fail("the " + name + " list has no levels");
  if (options.level >= static_cast<int>(list.levels.size()))
    Fail(fmt::format("the {} list has levels 1 to {}", name, list.levels.size() - 1));

  std::cout << fmt::format("\n### {} list\n\n", name)
            << "| level | segments | forms | best | hint | Boy | problems |\n"
            << "|---:|---:|---|---:|---:|---:|---|\n";
  Race::RaceRunner runner(*game);
  bool allPass = true;
  int passed = 0, checked = 0;
  for (int index = 1; index < static_cast<int>(list.levels.size()); ++index) {
    if (options.level > 0 && index != options.level) continue;
    const Level& level = list.levels[static_cast<std::size_t>(index)].level;
    auto race = [&](const std::string& player, double limit) {
      // Each race on a fresh install at this level, so that one race's progress (the
      // tutorial's end, unlocks, cash) does not change the next.
      game->ResetStore();
      Race::StoreProgress(index);
      runner.LoadAgain();
      std::string policyError;
      auto policy = Race::MakePolicy(player, 0.35, 1, policyError);
      Race::RaceOptions raceOptions;
      raceOptions.limitSeconds = limit;
      raceOptions.throughToNextLevel = false;
      return runner.Race(*policy, raceOptions);
    };
    // The static checks read the hero data of the loaded scene.
    Race::RaceResult best = race("best", kRaceLimit);
    std::string problems = CheckLevel(level, list.templates);
    Race::RaceResult hint = race("hint", kRaceLimit);
    bool matters = FormsMatter(level);
    Race::RaceResult boy = race("boy", best.outcome == Race::Outcome::Finished
                                           ? best.raceTime * kBoyAllowance + 5 : kRaceLimit);
    for (const Race::RaceResult* r : {&best, &hint, &boy})
      if (!r->problem.empty()) problems += " " + r->problem + ";";
    if (best.outcome != Race::Outcome::Finished) problems += " the best player does not finish;";
    if (hint.outcome != Race::Outcome::Finished) problems += " the hint player does not finish;";
    if (best.level != index) problems += fmt::format(" level {} was built instead;", best.level);
    bool boySlower = boy.outcome != Race::Outcome::Finished || boy.raceTime > best.raceTime;
    if (matters && best.outcome == Race::Outcome::Finished && !boySlower) problems += " Boy keeps up;";
    std::string forms;
    for (SuperHeroType f : level.superHeroes) forms += (forms.empty() ? "" : ", ") + std::string(EnumName(f));
    std::string hintText = Time(hint);
    if (hint.outcome == Race::Outcome::Finished) hintText += " " + Race::Ordinal(hint.position);
    std::cout << fmt::format("| {} | {} | {} | {} | {} | {} | {} |\n", index, level.platforms.size(), forms, Time(best),
                             hintText, matters ? Time(boy) : "(no form matters)", problems.empty() ? "" : problems.substr(1))
              << std::flush;
    ++checked;
    if (problems.empty()) ++passed;
    else allPass = false;
  }
  std::cout << fmt::format("\n{}: {} of {} levels pass\n", name, passed, checked);
  return allPass;
}

void Run(const ValidateOptions& options) {
  std::vector<std::string> lists = options.lists;
  if (lists.empty()) lists = {"main", "short", "faster1", "faster2", "faster3"};
  bool allPass = true;
  for (const std::string& list : lists) {
    std::vector<std::string> ignored;
    std::string error;
    if (!ListExperiments(list, ignored, error)) Fail(error);
    allPass = ValidateList(list, options) && allPass;
  }
  if (!allPass) Fail("some levels do not pass");
}

}  // namespace

void AddValidateCommand(CLI::App& app) {
  auto options = std::make_shared<ValidateOptions>();
  CLI::App* validate = app.add_subcommand("validate", "Check and race every level of every list; exit 1 if one fails");
  validate->add_option("--list", options->lists, "Only this list (main, short, faster1, faster2, faster3); repeatable");
  validate->add_option("--level", options->level, "Only this level of each list")->check(CLI::PositiveNumber);
  validate->callback([options] { Run(*options); });
}
