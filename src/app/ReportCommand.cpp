// `capeline report [--list L ...] [--levels N] [--flag F ...] [--races N] [--seed S]
//                  [--out DIR] [--processes P]`
//
// Races every level of the chosen lists (default: all five) with the best, hint and boy
// players as `capeline validate` does, plays a new player's progression through each list
// with the hint player, does the same again with each A/B flag on (default: every flag soak
// draws), and with --races N adds N soak races drawn from S. Writes DIR/report.html (default
// DIR: "report"), one page with its charts inline, and prints its path. The races run in up
// to P processes at once; the page is the same for any P. A progress bar goes to the
// terminal (a line per finished race set when stderr is not one). Exit code 1 for bad
// arguments, races that did not come back or a page that could not be written; levels that
// fail a check are shown on the page, not in the exit code.
#include "app/ReportCommand.h"

#include <CLI/CLI.hpp>

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>
#include <thread>

#include "app/CommandOptions.h"
#include "app/RaceCommand.h"
#include "app/SoakCommand.h"
#include "app/race/LevelRaces.h"
#include "app/report/RaceProcesses.h"
#include "app/report/ReportPage.h"
#include "app/report/ReportRaces.h"
#include "app/report/ReportWire.h"

namespace {

using namespace Report;

struct ReportOptions {
  std::vector<std::string> lists;
  std::vector<std::string> flags;  // empty: every flag; "none": none
  int levels = 0;
  int races = 0;
  std::uint64_t seed = 1;
  std::string out = "report";
  int processes = 0;  // 0: up to 4, as the machine has cores
};

[[noreturn]] void Fail(const std::string& message) {
  std::cerr << "capeline report: " << message << "\n";
  throw CLI::RuntimeError(1);
}

// A job whose result lands in `target`.
template <class T>
RaceJob Job(std::string label, std::function<T()> run, T& target) {
  return {std::move(label), [run] { return ToWire(run()); },
          [&target](const std::string& bytes) {
            return FromWire(bytes, target) ? std::string() : std::string("the race process's result is unreadable");
          }};
}

// Throws what went wrong, for the race process to report.
void Check(bool ok, const std::string& error) {
  if (!ok) throw std::runtime_error(error);
}

class ProgressBar {
 public:
  ProgressBar() : terminal_(isatty(STDERR_FILENO) == 1) {}
  void Show(int done, int total, const std::string& label) {
    if (!terminal_) {
      std::cerr << fmt::format("capeline report: {}/{} {}\n", done, total, label);
      return;
    }
    constexpr int kWidth = 30;
    int filled = total > 0 ? done * kWidth / total : kWidth;
    std::cerr << fmt::format("\r[{}{}] {}/{} {:<40.40}", std::string(static_cast<std::size_t>(filled), '#'),
                             std::string(static_cast<std::size_t>(kWidth - filled), '.'), done, total, label);
    if (done == total) std::cerr << "\n";
    std::cerr << std::flush;
  }

 private:
  bool terminal_;
};

void Run(const ReportOptions& options) {
  ReportData data;
  ReportSettings& settings = data.settings;
  settings.lists = options.lists;
  if (settings.lists.empty()) settings.lists = {"main", "short", "faster1", "faster2", "faster3"};
  std::span<const char* const> known = ExperimentFlags();
  if (options.flags.empty()) settings.flags.assign(known.begin(), known.end());
  for (const std::string& flag : options.flags) {
    if (flag == "none") continue;
    if (std::find(known.begin(), known.end(), flag) == known.end()) {
      std::string names;
      for (const char* k : known) names += std::string(names.empty() ? "" : ", ") + k;
      Fail("--flag is none or one of " + names + ", not \"" + flag + "\"");
    }
    if (std::find(settings.flags.begin(), settings.flags.end(), flag) == settings.flags.end())
      settings.flags.push_back(flag);
  }
  settings.levels = options.levels;
  settings.seed = options.seed;
  settings.soakRaces = options.races;

  for (const std::string& list : settings.lists) {
    std::vector<std::string> ignored;
    std::string error;
    if (!ListExperiments(list, ignored, error)) Fail(error);
  }
  // The page's place is tried before the races, which take a while.
  std::error_code ec;
  std::filesystem::create_directories(options.out, ec);
  std::filesystem::path page = std::filesystem::path(options.out) / "report.html";
  std::ofstream out(page, std::ios::binary | std::ios::trunc);
  if (!out) Fail("cannot write " + page.string());

  std::vector<int> levelCounts;
  for (const std::string& list : settings.lists) {
    std::string error;
    int count = Race::LevelCount(list, error);
    if (count == 0) Fail(error);
    levelCounts.push_back(options.levels > 0 ? std::min(options.levels, count) : count);
  }

  // Every list under the defaults and under each flag; the records stay put while the jobs fill them.
  std::vector<std::string> variants{""};
  variants.insert(variants.end(), settings.flags.begin(), settings.flags.end());
  for (std::size_t v = 0; v < variants.size(); ++v)
    for (std::size_t i = 0; i < settings.lists.size(); ++i) {
      ListReport l;
      l.list = settings.lists[i];
      l.flag = variants[v];
      l.levels.resize(static_cast<std::size_t>(levelCounts[i]));
      data.lists.push_back(std::move(l));
    }
  data.soak.resize(static_cast<std::size_t>(options.races));

  std::vector<RaceJob> jobs;
  std::uint64_t seed = options.seed;
  for (std::size_t index = 0; index < data.lists.size(); ++index) {
    ListReport& l = data.lists[index];
    std::string variant = l.flag.empty() ? "" : " with " + l.flag;
    int count = static_cast<int>(l.levels.size());
    jobs.push_back(Job<Progression>(
        fmt::format("{} progression{}", l.list, variant),
        [list = l.list, flag = l.flag, count, seed] {
          Progression p;
          std::string error;
          Check(RaceProgression(list, flag, count, seed, p, error), error);
          return p;
        },
        l.progression));
    for (int level = 1; level <= count; ++level)
      jobs.push_back(Job<LevelRow>(
          fmt::format("{} level {}{}", l.list, level, variant),
          [list = l.list, flag = l.flag, level, seed] {
            LevelRow row;
            std::string error;
            Check(RaceReportLevel(list, flag, level, seed, row, error), error);
            return row;
          },
          l.levels[static_cast<std::size_t>(level - 1)]));
  }
  std::mt19937_64 random(options.seed);
  for (int i = 0; i < options.races; ++i) {
    SoakDraw draw = DrawSoakRace(random);
    jobs.push_back(Job<SoakRow>(
        fmt::format("soak race {}", i + 1),
        [draw] {
          SoakOutcome outcome = RunSoakRace(draw);
          return SoakRow{outcome.description, outcome.problem, std::string(Race::OutcomeName(outcome.result.outcome)),
                         outcome.result.raceTime};
        },
        data.soak[static_cast<std::size_t>(i)]));
  }

  int processes = options.processes > 0 ? options.processes
                                        : static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
  ProgressBar bar;
  data.failures = RunInProcesses(
      jobs, processes, [&bar](int done, int total, const std::string& label) { bar.Show(done, total, label); });

  out << WritePage(data);
  out.close();
  if (!out) Fail("cannot write " + page.string());
  std::cout << page.string() << "\n";
  for (const std::string& f : data.failures) std::cerr << "capeline report: " << f << "\n";
  if (!data.failures.empty())
    Fail(fmt::format("{} of {} race sets did not come back", data.failures.size(), jobs.size()));
}

}  // namespace

void AddReportCommand(CLI::App& app) {
  auto options = std::make_shared<ReportOptions>();
  CLI::App* report = app.add_subcommand("report", "Race the level lists and write a balance and economy report page");
  report->add_option("--list", options->lists, "Only this list (main, short, faster1, faster2, faster3); repeatable");
  report->add_option("--levels", options->levels, "Only the first N levels of each list")->check(CLI::PositiveNumber);
  report->add_option("--flag", options->flags,
                     "Only this A/B flag's experiment (\"none\": no experiments); repeatable");
  report->add_option("--races", options->races, "Add this many soak races")->check(CLI::Range(0, 100000));
  report->add_option("--seed", options->seed, "Seed of every race set and of the soak draws")
      ->check(Unsigned64())
      ->capture_default_str();
  report->add_option("--out", options->out, "Folder of report.html")->capture_default_str();
  report->add_option("--processes", options->processes, "Race processes at once (default: up to 4)")
      ->check(CLI::Range(1, 64));
  report->callback([options] { Run(*options); });
}
