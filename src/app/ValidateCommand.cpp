// `capeline validate [--list main|short|faster1|faster2|faster3] [--level N] [--seed S]`
//
// For every level of every list (or the one named): every platform has a segment template;
// every segment has an offered form that moves on it; a `best` race and a `hint` race finish
// without failing; and where the level offers a form that beats Boy somewhere, a `boy` race is
// slower or does not finish. Each level is raced in a session of its own seeded with S, so a
// level's row is the same alone as among the others. Prints a Markdown table (level,
// segments, forms, best time, hint time and position, Boy's result) per list and exits 1 when
// any level fails a check.
#include "app/ValidateCommand.h"

#include <CLI/CLI.hpp>

#include <fmt/format.h>

#include <iostream>
#include <memory>

#include "app/CommandOptions.h"
#include "app/RaceCommand.h"
#include "app/race/LevelRaces.h"

namespace {

struct ValidateOptions {
  std::vector<std::string> lists;
  int level = 0;  // 0: every level
  std::uint64_t seed = 1;
};

[[noreturn]] void Fail(const std::string& message) {
  std::cerr << "capeline validate: " << message << "\n";
  throw CLI::RuntimeError(1);
}

// Validates one list; true when every level passes.
bool ValidateList(const std::string& name, const ValidateOptions& options) {
  std::string error;
  int levels = Race::LevelCount(name, error);
  if (levels == 0) Fail(error);
  if (options.level > levels) Fail(fmt::format("the {} list has levels 1 to {}", name, levels));

  std::cout << fmt::format("\n### {} list\n\n", name) << "| level | segments | forms | best | hint | Boy | problems |\n"
            << "|---:|---:|---|---:|---:|---:|---|\n";
  int passed = 0, checked = 0;
  for (int index = 1; index <= levels; ++index) {
    if (options.level > 0 && index != options.level) continue;
    Race::LevelRaceSetup setup;
    setup.list = name;
    setup.level = index;
    setup.seed = options.seed;
    Race::LevelRaces races;
    if (!Race::RaceLevel(setup, races, error)) Fail(error);
    std::string forms;
    for (SuperHeroType f : races.level.superHeroes) forms += (forms.empty() ? "" : ", ") + std::string(EnumName(f));
    std::string hint = Race::TimeText(races.hint);
    if (races.hint.outcome == Race::Outcome::Finished) hint += " " + Race::Ordinal(races.hint.position);
    std::cout << fmt::format("| {} | {} | {} | {} | {} | {} | {} |\n", index, races.level.platforms.size(), forms,
                             Race::TimeText(races.best), hint,
                             races.formsMatter ? Race::TimeText(races.boy) : "(no form matters)", races.problems)
              << std::flush;
    ++checked;
    if (races.problems.empty()) ++passed;
  }
  std::cout << fmt::format("\n{}: {} of {} levels pass\n", name, passed, checked);
  return passed == checked;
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
  validate->add_option("--seed", options->seed, "Seed of every level's session")
      ->check(Unsigned64())
      ->capture_default_str();
  validate->callback([options] { Run(*options); });
}
