/*
 * Turns the gathered report records into one HTML page, built by appending to a single string.
 * WritePage lays out the header, the links and the sections; ListSection and ExperimentsSection
 * draw on the plot builders and table writers above them. A plot builder only fills a Plot from a
 * ListReport, and DrawPlot turns it into markup, so the same builder serves both the wide charts
 * and the small ones of the experiments grid. The table writers append to the string they are
 * given and close the elements they open. Links within the page work because both ends build the
 * same id text, so an id and its links must change together.
 */
#include "app/report/ReportPage.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <numeric>

#include "app/race/RaceRunner.h"
#include "app/report/Svg.h"

namespace Report {

namespace {

// WritePage hands this to fmt as an argument, not as part of the format string, where its braces
// would be read as replacement fields. The class names are those the writers below put in their
// markup, so renaming one means changing both places.
constexpr const char* kStyle = R"(
body{font-family:sans-serif;color:#222;background:#f6f7f9;margin:0;line-height:1.4}
header{background:#1f3b57;color:#fff;padding:18px 28px}
header h1{margin:0 0 6px;font-size:24px}
header p{margin:2px 0;color:#d6e2ee;font-size:13px}
nav{padding:8px 28px;background:#fff;border-bottom:1px solid #dde1e6;font-size:13px}
nav a{margin-right:14px}
main{padding:8px 28px 40px}
section.list,section.block{background:#fff;border:1px solid #dde1e6;border-radius:6px;padding:10px 18px 16px;margin:18px 0}
h2{font-size:20px;margin:8px 0 4px;color:#1f3b57}
h3{font-size:16px;margin:16px 0 6px;color:#1f3b57}
h4{font-size:14px;margin:12px 0 4px}
.charts{display:flex;flex-wrap:wrap;gap:10px 18px}
.note{font-size:12px;color:#555;margin:4px 0}
table{border-collapse:collapse;font-size:12px;margin:6px 0}
th,td{border-bottom:1px solid #e5e8ec;padding:3px 8px;text-align:left;vertical-align:top}
th{background:#eef1f5}
td.num,th.num{text-align:right;font-variant-numeric:tabular-nums}
tr.problem td{background:#fdecea}
.used{font-weight:bold}
.unused{color:#888}
.slow{color:#b23b2e}
.level{border-top:1px solid #e5e8ec;padding-top:4px}
.grid{display:grid;grid-template-columns:repeat(auto-fill,minmax(330px,1fr));gap:8px}
.grid>div{border:1px solid #e5e8ec;border-radius:4px;padding:4px}
.grid h4{margin:2px 4px}
a{color:#1f6f8b}
details{margin:6px 0}
summary{cursor:pointer;font-weight:bold;color:#1f3b57}
)";

std::string FormName(SuperHeroType f) { return std::string(EnumName(f)); }

using Race::Ordinal;

// Names the variant in the experiments table and above its small charts; an empty flag is the run
// without any experiment switched on.
std::string VariantName(const ListReport& l) { return l.flag.empty() ? "defaults" : l.flag; }

// The forms the race held for a while (a form the racer passes through for a frame is not used).
std::vector<SuperHeroType> FormsUsed(const PolicyRace& race) {
  // The time is summed per form over the whole race, so two stretches of 0.3 s make 0.6 s and pass
  // the 0.5 s limit, while a single one of 0.3 s does not. The map also leaves the result in enum
  // order, not in order of use.
  std::map<SuperHeroType, double> seconds;
  for (const Stretch& s : race.stretches) seconds[s.form] += s.end - s.start;
  std::vector<SuperHeroType> used;
  for (const auto& [form, t] : seconds)
    if (t >= 0.5) used.push_back(form);
  return used;
}

// Adds up separate stretches on the same kind: 0 to 4 s and 9 to 11 s on one kind give 6 s. A kind
// the race did not touch has no entry, so callers must look before they read.
std::map<PlatformType, double> KindTimes(const PolicyRace& race) {
  std::map<PlatformType, double> times;
  for (const Stretch& s : race.stretches) times[s.segment] += s.end - s.start;
  return times;
}

// Race times of every level by the three players, Boy's missing finishes marked.
Plot TimePlot(const ListReport& l, int width, bool hintOnly) {
  Plot p;
  p.title = hintOnly ? "Hint race time per level" : "Race time per level";
  p.xLabel = "level";
  p.yLabel = "seconds";
  p.levelAxis = true;
  p.width = width;
  for (const char* player : {"hint", "best", "boy"}) {
    // The small experiment charts pass hintOnly and get one player's line instead of three.
    if (hintOnly && std::string(player) != "hint") continue;
    Series line{player, ColorOf(player), Series::Kind::Line, {}, {}, {}};
    Series misses{std::string(player) + " did not finish", ColorOf(player), Series::Kind::Misses, {}, {}, {}};
    for (const LevelRow& row : l.levels) {
      // The comparisons go through std::string because comparing two const char pointers would
      // compare addresses, not text.
      const PolicyRace& r = player == std::string("hint")   ? row.hint
                            : player == std::string("best") ? row.best
                                                            : row.boy;
      line.x.push_back(row.level);
      line.tips.push_back(fmt::format("level {} {}: {}", row.level, player, r.timeText));
      // An unfinished race still adds an entry, one without a value, so that x, y and tips keep
      // matching by index.
      line.y.push_back(r.Finished() ? std::optional<double>(r.time) : std::nullopt);
      // Boy's failure is marked only on levels where a form matters; for hint and best every
      // failure is marked.
      if (!r.Finished() && (player != std::string("boy") || row.formsMatter)) {
        misses.x.push_back(row.level);
        misses.y.push_back(std::nullopt);
        misses.tips.push_back(fmt::format("level {} {}: {}", row.level, player, r.outcome));
      }
    }
    p.series.push_back(line);
    if (!misses.x.empty()) p.series.push_back(misses);
  }
  return p;
}

// Plots where the hint player came in for each level. The axis runs from 0.5 to 4.5, half a place
// beyond first and fourth, so dots for those places do not sit on the edge.
Plot PositionPlot(const ListReport& l, int width) {
  Plot p;
  p.title = "Hint player's finishing position";
  p.xLabel = "level";
  p.levelAxis = true;
  p.yReversed = true;
  p.yMin = 0.5;
  p.yMax = 4.5;
  p.width = width;
  p.height = 200;
  Series dots{"position", ColorOf("hint"), Series::Kind::Dots, {}, {}, {}};
  for (const LevelRow& row : l.levels) {
    dots.x.push_back(row.level);
    // Position 0 stands for a race without a finish, not for a place, so it becomes a missing
    // value and the tooltip gives the outcome instead.
    dots.y.push_back(row.hint.position > 0 ? std::optional<double>(row.hint.position) : std::nullopt);
    dots.tips.push_back(
        fmt::format("level {}: {}", row.level, row.hint.position > 0 ? Ordinal(row.hint.position) : row.hint.outcome));
  }
  p.series.push_back(dots);
  return p;
}

// Label of a progression race on the x axis: its number; the tooltip names the level.
Plot CashPlot(const ListReport& l, int width) {
  Plot p;
  p.title = "Cash earned per race";
  p.xLabel = "race of the progression";
  p.yLabel = "cash";
  p.levelAxis = true;
  p.width = width;
  Series claim{"claim", ColorOf("claim"), Series::Kind::Bars, {}, {}, {}};
  Series extra{"ad multiplier", ColorOf("ad multiplier"), Series::Kind::Bars, {}, {}, {}};
  // Bars are numbered by race rather than by level, since a level that is retried takes several
  // races.
  int i = 0;
  for (const ProgressStep& s : l.progression.steps) {
    ++i;
    // Splits a race's cash into the plain claim and what came on top. With 300 coins and a reward
    // of 100 the claim is 100 and the extra 200; with 50 coins and no reward all 50 count as
    // claim. The min keeps the extra from going negative: 80 coins against a reward of 100 give 80
    // and 0.
    int base = std::min(s.coins, s.reward > 0 ? s.reward : s.coins);
    claim.x.push_back(i);
    claim.y.push_back(base);
    claim.tips.push_back(fmt::format("race {} (level {}, {}): claim {}", i, s.level, s.outcome, base));
    extra.x.push_back(i);
    extra.y.push_back(s.coins - base);
    extra.tips.push_back(fmt::format("race {} (level {}): {} more with a rewarded ad", i, s.level, s.coins - base));
  }
  // The series are copied into the plot here, so points added to claim or extra after this would
  // not be drawn.
  p.series = {claim, extra};
  // The costs run from the first upgrade step to the last, hence front and back; both need a
  // non-empty list.
  const auto& costs = l.progression.upgradeCosts;
  if (!costs.empty()) {
    p.guides.push_back({static_cast<double>(costs.front()), fmt::format("first upgrade {}", costs.front())});
    p.guides.push_back({static_cast<double>(costs.back()), fmt::format("last upgrade {}", costs.back())});
  }
  if (!l.progression.skinPrices.empty()) {
    // The front is the cheapest only because the prices are kept in ascending order.
    int cheapest = l.progression.skinPrices.front();
    p.guides.push_back({static_cast<double>(cheapest), fmt::format("cheapest skin {}", cheapest)});
  }
  return p;
}

Plot BalancePlot(const ListReport& l, int width) {
  Plot p;
  p.title = "Cash earned in all, against prices";
  p.xLabel = "race of the progression";
  p.yLabel = "cash";
  p.levelAxis = true;
  p.width = width;
  Series total{"earned in all", "#1f3b57", Series::Kind::Line, {}, {}, {}};
  // Sums what each race brought in and leaves spending out; the tooltip sets the sum beside the
  // balance actually held after that race.
  int sum = 0, i = 0;
  for (const ProgressStep& s : l.progression.steps) {
    sum += s.coins;
    total.x.push_back(++i);
    total.y.push_back(sum);
    total.tips.push_back(fmt::format("after race {} (level {}): {} earned, {} held", i, s.level, sum, s.cashAfter));
  }
  p.series.push_back(total);
  // What the shop sells in all: every upgrade of every form that can be upgraded, every skin.
  const auto& costs = l.progression.upgradeCosts;
  // Counts the unlocked forms that take upgrades. Boy and Superman are left out, as they are in
  // StarsPlot, and the two conditions must agree for the charts to speak of the same upgrades.
  int forms =
      static_cast<int>(std::count_if(l.progression.unlocks.begin(), l.progression.unlocks.end(), [](const auto& u) {
        return u.first != SuperHeroType::Boy && u.first != SuperHeroType::Superman;
      }));
  // Each form pays the full ladder of costs: 3 forms with costs of 100, 200 and 300 need 3 * 600 =
  // 1800.
  int upgrades = forms * std::accumulate(costs.begin(), costs.end(), 0);
  int skins = l.progression.allSkinsPrice;
  if (upgrades > 0) p.guides.push_back({static_cast<double>(upgrades), fmt::format("every upgrade {}", upgrades)});
  if (skins > 0) p.guides.push_back({static_cast<double>(skins), fmt::format("every skin {}", skins)});
  // With only one of the two sums above 0, this guide would lie on top of the one already drawn.
  if (upgrades > 0 && skins > 0)
    p.guides.push_back({static_cast<double>(upgrades + skins), fmt::format("the whole shop {}", upgrades + skins)});
  return p;
}

// The stars a player would hold who put all cash earned into the upgrade cards as they come
// (the least-upgraded unlocked form first; half a star per upgrade level), over time played.
Plot StarsPlot(const ListReport& l, int width) {
  Plot p;
  p.title = "Stars if all cash goes into upgrades";
  p.xLabel = "minutes played";
  p.yLabel = "stars";
  p.width = width;
  Series stars{"stars", ColorOf("Flash"), Series::Kind::Line, {}, {}, {}};
  // Upgrade level held by each form so far. It lives across the races, like cash and minutes, so
  // money left over from one race counts towards the next.
  std::map<SuperHeroType, int> upgrades;
  const auto& costs = l.progression.upgradeCosts;
  double cash = 0, minutes = 0;
  for (const ProgressStep& s : l.progression.steps) {
    // Runs before the race's cash is spent, so a form first offered at this level can be bought
    // for at once. emplace leaves a form that is already there alone; assigning 0 would wipe out
    // its upgrades.
    for (const auto& [form, level] : l.progression.unlocks)
      if (level <= s.level && form != SuperHeroType::Boy && form != SuperHeroType::Superman) upgrades.emplace(form, 0);
    cash += s.coins;
    minutes += s.time / 60;
    // Buys one upgrade at a time until no more can be had. With two forms at level 0, costs of 100
    // and 200 and 350 in cash, each form gets its first upgrade, leaving 150; the next costs 200,
    // so the loop ends at 2 levels, or 1.0 star.
    for (;;) {
      auto least = std::min_element(upgrades.begin(), upgrades.end(),
                                    [](const auto& a, const auto& b) { return a.second < b.second; });
      // The order of the tests matters: end() must be ruled out before least is read, and the cost
      // list's size before it is indexed. If the least-upgraded form is at the top, so are all the
      // others, which is why the loop can stop there.
      if (least == upgrades.end() || least->second >= static_cast<int>(costs.size()) ||
          cash < costs[static_cast<std::size_t>(least->second)])
        break;
      cash -= costs[static_cast<std::size_t>(least->second)];
      ++least->second;
    }
    int levels = 0;
    for (const auto& [form, level] : upgrades) levels += level;
    stars.x.push_back(minutes);
    // Division by 2.0 keeps the half stars: 3 levels are 1.5, where an integer division would give
    // 1.
    stars.y.push_back(levels / 2.0);
    stars.tips.push_back(fmt::format("{:.1f} min (level {}): {:.1f} stars", minutes, s.level, levels / 2.0));
  }
  p.series.push_back(stars);
  return p;
}

Plot AdsPlot(const ListReport& l, int width) {
  Plot p;
  p.title = "Full-screen ads per race";
  p.xLabel = "race of the progression";
  p.yLabel = "ads";
  p.levelAxis = true;
  p.width = width;
  Series inter{"interstitial", ColorOf("interstitial"), Series::Kind::Bars, {}, {}, {}};
  Series rewarded{"rewarded", ColorOf("rewarded"), Series::Kind::Bars, {}, {}, {}};
  Series appOpen{"app-open", ColorOf("app-open"), Series::Kind::Bars, {}, {}, {}};
  int i = 0;
  for (const ProgressStep& s : l.progression.steps) {
    ++i;
    // The pairs hold pointers, so the loop fills the three series above and not copies of them.
    // They are copied into the plot only after the last race.
    for (auto [series, count] :
         {std::pair{&inter, s.interstitials}, std::pair{&rewarded, s.rewarded}, std::pair{&appOpen, s.appOpen}}) {
      series->x.push_back(i);
      series->y.push_back(count);
      series->tips.push_back(fmt::format("race {} (level {}): {} {}", i, s.level, count, series->name));
    }
  }
  p.series = {inter, rewarded, appOpen};
  p.yMax = 3;
  return p;
}

// Writes a row per level, summing up what LevelDetail shows at length further down the page. The
// forms are listed in the order the level offers them, with those FormsUsed finds in the hint race
// in bold.
void LevelTable(std::string& out, const ListReport& l) {
  out +=
      "<table class=\"levels\"><thead><tr><th class=\"num\">level</th><th class=\"num\">segments</th>"
      "<th>forms offered (the hint's in bold)</th><th class=\"num\">best</th><th class=\"num\">hint</th>"
      "<th class=\"num\">position</th><th class=\"num\">Boy</th><th>Boy against best</th><th>problems</th>"
      "</tr></thead><tbody>";
  for (const LevelRow& row : l.levels) {
    std::vector<SuperHeroType> used = FormsUsed(row.hint);
    std::string forms;
    for (SuperHeroType f : row.forms) {
      bool isUsed = std::find(used.begin(), used.end(), f) != used.end();
      forms += fmt::format("{}<span class=\"{}\">{}</span>", forms.empty() ? "" : ", ", isUsed ? "used" : "unused",
                           FormName(f));
    }
    std::string boy = row.formsMatter ? row.boy.timeText : "(no form matters)";
    std::string verdict;
    // The tests go from the strongest reason down. Without a form that matters the cell stays
    // empty; a Boy who did not finish has no time to compare; the difference is printed only when
    // both finished and boySlower is set. Boy at 31.0 s against best at 27.8 s reads 3.2 s slower.
    if (!row.formsMatter) verdict = "";
    else if (!row.boy.Finished()) verdict = "<span class=\"slow\">does not finish</span>";
    else if (row.best.Finished() && row.boySlower)
      verdict = fmt::format("<span class=\"slow\">{:.1f} s slower</span>", row.boy.time - row.best.time);
    else verdict = "keeps up";
    // The arguments are numbered because the level is used twice, as the row's data attribute and
    // as the link text. The link leads to the block LevelDetail writes under the same LevelAnchor.
    // Boy's text and the problems go through Escape.
    out += fmt::format(
        "<tr data-level=\"{0}\"{1}><td class=\"num\"><a href=\"#{2}\">{0}</a></td><td class=\"num\">{3}</td>"
        "<td>{4}</td><td class=\"num best\">{5}</td><td class=\"num hint\">{6}</td><td class=\"num position\">{7}</td>"
        "<td class=\"num boy\">{8}</td><td>{9}</td><td class=\"problems\">{10}</td></tr>",
        row.level, row.problems.empty() ? "" : " class=\"problem\"", LevelAnchor(l.list, row.level), row.segments,
        forms, row.best.timeText, row.hint.timeText, row.hint.position > 0 ? Ordinal(row.hint.position) : "",
        Escape(boy), verdict, Escape(row.problems));
  }
  out += "</tbody></table>";
}

void UnlockTable(std::string& out, const ListReport& l) {
  out += "<table><thead><tr><th>form</th><th class=\"num\">first offered at level</th></tr></thead><tbody>";
  for (const auto& [form, level] : l.progression.unlocks)
    out += fmt::format("<tr><td>{}</td><td class=\"num\">{}</td></tr>", FormName(form), level);
  out += "</tbody></table>";
}

// Lays out the pacing settings read after the progression, so the ads chart beside it can be held
// against the rules that were in force.
void PacingTable(std::string& out, const Pacing& p) {
  auto yes = [](bool b) { return b ? "yes" : "no"; };
  out += "<table><tbody>";
  out += fmt::format(
      "<tr><td>gap between interstitials (ads settings, after start-up)</td><td class=\"num\">{} s</td></tr>",
      p.interstitialGap);
  out += fmt::format("<tr><td>gap experiment (AB_InterstitialAdGap)</td><td class=\"num\">{} s</td></tr>",
                     p.experimentGap);
  out +=
      fmt::format("<tr><td>first level with interstitials (ABTest_Ads_Introduction)</td><td class=\"num\">{}</td></tr>",
                  p.introductionLevel);
  out += fmt::format(
      "<tr><td>levels between interstitials (AB_InterstitialAdAfterLevelCount)</td><td class=\"num\">{}</td></tr>",
      p.afterLevelCount);
  out += fmt::format("<tr><td>interstitials play by themselves</td><td class=\"num\">{}</td></tr>",
                     yes(p.autoplayInterstitial));
  out += fmt::format("<tr><td>app-open ad at load</td><td class=\"num\">{}</td></tr>", yes(p.showAppOpenOnLoad));
  out += fmt::format("<tr><td>interstitials blocked</td><td class=\"num\">{}</td></tr>", yes(p.blockInterstitials));
  out += "</tbody></table>";
}

// Writes one level's block: the racers' tracks, the time per segment kind, and strips of segment
// and form over time. The outer div carries the id that the level table links to and is closed by
// the last line, so an early return would leave the page's elements unbalanced.
void LevelDetail(std::string& out, const ListReport& l, const LevelRow& row) {
  out += fmt::format("<div class=\"level\" id=\"{}\"><h4>{} level {}: {} segments, hint {} {}</h4>",
                     LevelAnchor(l.list, row.level), l.list, row.level, row.segments, row.hint.timeText,
                     row.hint.position > 0 ? Ordinal(row.hint.position) : "");
  out += "<div class=\"charts\">";
  Plot positions;
  positions.title = "The four racers along the course (hint race)";
  positions.xLabel = "seconds";
  positions.yLabel = "metres from the start";
  positions.width = 560;
  // The player's track comes first in the record and so takes the first colour. The modulo reuses
  // colours from the sixth track on rather than reading past the array.
  static constexpr const char* kRacerColors[] = {"#d62728", "#4e79a7", "#59a14f", "#b07aa1", "#f28e2b"};
  for (std::size_t r = 0; r < row.tracks.size(); ++r) {
    const RacerTrack& track = row.tracks[r];
    Series s{track.name, kRacerColors[r % std::size(kRacerColors)], Series::Kind::Line, {}, {}, {}};
    for (std::size_t i = 0; i < track.distance.size(); ++i) {
      // Samples carry no time of their own; it follows from the index. At a step of 0.25 s, sample
      // 8 lies at 2.0 s.
      double t = static_cast<double>(i) * row.sampleStep;
      s.x.push_back(t);
      s.y.push_back(track.distance[i]);
      s.tips.push_back(fmt::format("{} at {:.1f} s: {:.0f} m", track.name, t, track.distance[i]));
    }
    positions.series.push_back(s);
  }
  if (row.courseLength > 0) positions.guides.push_back({row.courseLength, "finish"});
  out += DrawPlot(positions);

  // Time per segment kind, the three players side by side.
  std::map<PlatformType, double> hint = KindTimes(row.hint), best = KindTimes(row.best), boy = KindTimes(row.boy);
  // The kinds to show come from the hint and best races, each once, with None left out. A kind
  // that only Boy's race touched gets no bars.
  std::vector<PlatformType> kinds;
  for (const auto* times : {&hint, &best})
    for (const auto& [kind, t] : *times)
      if (kind != PlatformType::None && std::find(kinds.begin(), kinds.end(), kind) == kinds.end())
        kinds.push_back(kind);
  // Kinds found only in the best race were appended after the hint's, so sorting restores enum
  // order. It must come before the names are taken, since a bar's x is an index into this vector.
  std::sort(kinds.begin(), kinds.end());
  Plot perKind;
  perKind.title = "Time per segment kind";
  perKind.yLabel = "seconds";
  perKind.width = 560;
  perKind.height = 280;
  perKind.barsSideBySide = true;
  for (PlatformType k : kinds) perKind.xNames.emplace_back(EnumName(k));
  // Boy's time on the kind he could not cross would dwarf the rest; he shows when he finished.
  std::vector<std::pair<const char*, const std::map<PlatformType, double>*>> players{{"hint", &hint}, {"best", &best}};
  if (row.boy.Finished()) players.emplace_back("boy", &boy);
  else perKind.title += " (Boy did not finish)";
  for (auto [name, times] : players) {
    Series s{name, ColorOf(name), Series::Kind::Bars, {}, {}, {}};
    for (std::size_t i = 0; i < kinds.size(); ++i) {
      // A player who did not touch a kind gets a bar of 0, so that every series has an entry for
      // each kind.
      double t = times->count(kinds[i]) ? times->at(kinds[i]) : 0;
      s.x.push_back(static_cast<double>(i));
      s.y.push_back(t);
      s.tips.push_back(fmt::format("{} on {}: {:.1f} s", name, EnumName(kinds[i]), t));
    }
    perKind.series.push_back(s);
  }
  out += DrawPlot(perKind);
  out += "</div>";

  // The segment under the player and the form it held, for each race.
  std::vector<std::pair<std::string, std::vector<Span>>> rows;
  // The floor of 1 second keeps the time axis from having no length when neither race has a time.
  double end = std::max({row.hint.time, row.best.time, 1.0});
  auto segments = [](const PolicyRace& r) {
    std::vector<Span> spans;
    for (const Stretch& s : r.stretches) {
      std::string name(EnumName(s.segment));
      // A stretch ends when either the segment or the form changes, so neighbours may share a
      // segment. One segment held as Boy from 0 to 4 s and as Superman from 4 to 6 s becomes a
      // single span of 0 to 6 s here, and two spans in the forms version below.
      if (!spans.empty() && spans.back().label == name) spans.back().end = s.end;
      else spans.push_back({s.start, s.end, name, SegmentColor(name)});
    }
    return spans;
  };
  auto forms = [](const PolicyRace& r) {
    std::vector<Span> spans;
    for (const Stretch& s : r.stretches) {
      std::string name = FormName(s.form);
      if (!spans.empty() && spans.back().label == name) spans.back().end = s.end;
      else spans.push_back({s.start, s.end, name, ColorOf(name)});
    }
    return spans;
  };
  rows.emplace_back("segment", segments(row.hint));
  rows.emplace_back("hint form", forms(row.hint));
  rows.emplace_back("best form", forms(row.best));
  rows.emplace_back("best seg.", segments(row.best));
  out += DrawStrips("The player's segment and form over time", rows, end, 1138);
  if (!row.problems.empty()) out += fmt::format("<p class=\"note slow\">{}</p>", Escape(row.problems));
  out += fmt::format("<p class=\"note\"><a href=\"#list-{}\">back to the {} list</a></p></div>", l.list, l.list);
}

// Writes the whole section of one list: summary, charts and table, economy, ads, then each level's
// block. The ids it sets are the targets of the links WritePage puts at the top.
void ListSection(std::string& out, const ListReport& l) {
  out += fmt::format("<section class=\"list\" id=\"list-{0}\"><h2>{0} list</h2>", l.list);
  int finished = 0, boyFails = 0, problems = 0;
  for (const LevelRow& row : l.levels) {
    // Each bool adds 0 or 1. Boy's failures count only where a form matters, as in the table and
    // the time chart.
    finished += row.hint.Finished();
    boyFails += row.formsMatter && !row.boy.Finished();
    problems += !row.problems.empty();
  }
  out += fmt::format(
      "<p class=\"note\">{} levels: the hint player finishes {}; Boy alone does not finish {} of the levels where a "
      "form matters; {} with a problem.</p>",
      l.levels.size(), finished, boyFails, problems);
  out += "<div class=\"charts\">" + DrawPlot(TimePlot(l, 560, false)) + DrawPlot(PositionPlot(l, 560)) + "</div>";
  LevelTable(out, l);

  out += fmt::format("<h3 id=\"{}-economy\">Economy along the progression</h3>", l.list);
  out +=
      "<p class=\"note\">A new player's races with the hint player from level 1, through the game's own panels: the "
      "claim, with a rewarded ad when the network grants one, and a retry after a failure.</p>";
  if (!l.progression.problem.empty())
    out += fmt::format("<p class=\"note slow\">The progression stopped: {}</p>", Escape(l.progression.problem));
  out += "<div class=\"charts\">" + DrawPlot(CashPlot(l, 560)) + DrawPlot(BalancePlot(l, 560)) +
         DrawPlot(StarsPlot(l, 560)) + "<div>";
  // The inner div makes the table a single item in the flex row beside the plots; the two closing
  // tags after it end that item and the row. The pacing table below is placed in the same way.
  UnlockTable(out, l);
  out += "</div></div>";

  out += fmt::format("<h3 id=\"{}-ads\">Ads along the progression</h3>", l.list);
  out +=
      "<p class=\"note\">Full-screen ads the simulated networks showed, from each race's menu to the next one's, "
      "read from the networks' journals; and the pacing that produced them.</p>";
  out += "<div class=\"charts\">" + DrawPlot(AdsPlot(l, 560)) + "<div>";
  PacingTable(out, l.progression.pacing);
  out += "</div></div>";

  out += fmt::format("<h3 id=\"{}-levels\">Each level</h3>", l.list);
  for (const LevelRow& row : l.levels) LevelDetail(out, l, row);
  out += "</section>";
}

// Sets the variants of each list side by side, first as rows of totals and then as small charts.
// The rows keep the order of data.lists, where the defaults come first.
void ExperimentsSection(std::string& out, const ReportData& data) {
  out +=
      "<section class=\"block\" id=\"experiments\"><h2>Experiments</h2>"
      "<p class=\"note\">The same races with each A/B flag on, beside the defaults.</p>";
  for (const std::string& list : data.settings.lists) {
    std::vector<const ListReport*> variants;
    // Pointers avoid copying whole reports and stay valid because data is not changed while the
    // section is written.
    for (const ListReport& l : data.lists)
      if (l.list == list) variants.push_back(&l);
    out += fmt::format("<h3 id=\"experiments-{0}\">{0} list</h3>", list);
    out +=
        "<table><thead><tr><th>setting</th><th class=\"num\">hint finishes</th><th class=\"num\">wins</th>"
        "<th class=\"num\">mean position</th><th class=\"num\">hint time in all</th><th class=\"num\">cash earned</th>"
        "<th class=\"num\">interstitials</th><th class=\"num\">rewarded</th><th class=\"num\">app-open</th>"
        "<th class=\"num\">levels with a problem</th></tr></thead><tbody>";
    for (const ListReport* l : variants) {
      int finished = 0, wins = 0, positions = 0, cash = 0, inter = 0, rewarded = 0, appOpen = 0, problems = 0;
      double time = 0;
      for (const LevelRow& row : l->levels) {
        finished += row.hint.Finished();
        wins += row.hint.position == 1;
        // A race without a finish adds 0, and the sum is divided by the number of finishes, so the
        // mean covers finished races only: positions 1, 3 and 0 give 4 / 2 = 2.00. With no finish
        // at all the cell is left empty.
        positions += row.hint.position;
        time += row.hint.time;
        problems += !row.problems.empty();
      }
      for (const ProgressStep& s : l->progression.steps) {
        cash += s.coins;
        inter += s.interstitials;
        rewarded += s.rewarded;
        appOpen += s.appOpen;
      }
      out += fmt::format(
          "<tr data-setting=\"{}\"><td>{}</td><td class=\"num\">{}</td><td class=\"num\">{}</td><td "
          "class=\"num\">{}</td>"
          "<td class=\"num\">{:.1f} s</td><td class=\"num\">{}</td><td class=\"num\">{}</td><td class=\"num\">{}</td>"
          "<td class=\"num\">{}</td><td class=\"num\">{}</td></tr>",
          Escape(VariantName(*l)), Escape(VariantName(*l)), finished, wins,
          finished > 0 ? fmt::format("{:.2f}", static_cast<double>(positions) / finished) : "", time, cash, inter,
          rewarded, appOpen, problems);
    }
    out += "</tbody></table><div class=\"grid\">";
    // The charts use the same builders as the list section at a width of 330, the least column
    // width the grid style allows.
    for (const ListReport* l : variants) {
      out += fmt::format("<div><h4>{}</h4>", Escape(VariantName(*l)));
      out += DrawPlot(TimePlot(*l, 330, true)) + DrawPlot(PositionPlot(*l, 330)) + DrawPlot(CashPlot(*l, 330)) +
             DrawPlot(AdsPlot(*l, 330));
      out += "</div>";
    }
    out += "</div>";
  }
  out += "</section>";
}

// Shows the soak races twice: as a bar chart of how many ended in each way, and as a table with a
// numbered row for each race.
void SoakSection(std::string& out, const ReportData& data) {
  out += "<section class=\"block\" id=\"soak\"><h2>Soak races</h2>";
  std::map<std::string, int> outcomes;
  // A race with a problem counts as a problem whatever its outcome, so each race falls into
  // exactly one bar. The map puts the bars in order of name.
  for (const SoakRow& r : data.soak) ++outcomes[r.problem.empty() ? r.outcome : "problem"];
  Plot p;
  p.title = "Soak races by result";
  p.yLabel = "races";
  p.width = 420;
  p.height = 220;
  Series bars{"", "#4e79a7", Series::Kind::Bars, {}, {}, {}};
  for (const auto& [name, count] : outcomes) {
    // The number of names so far is this bar's index, 0 for the first and 1 for the second, so it
    // must be read before the name is added.
    bars.x.push_back(static_cast<double>(p.xNames.size()));
    bars.y.push_back(count);
    bars.tips.push_back(fmt::format("{}: {}", name, count));
    p.xNames.push_back(name);
  }
  p.series.push_back(bars);
  out += DrawPlot(p);
  out += "<table><thead><tr><th class=\"num\">race</th><th>race and result</th><th>problem</th></tr></thead><tbody>";
  int i = 0;
  for (const SoakRow& r : data.soak)
    out += fmt::format("<tr{}><td class=\"num\">{}</td><td>{}</td><td>{}</td></tr>",
                       r.problem.empty() ? "" : " class=\"problem\"", ++i, Escape(r.description), Escape(r.problem));
  out += "</tbody></table></section>";
}

}  // namespace

// Gives the id shared by a level's table link and its detail block: list main and level 3 make
// main-level-3. The list name goes in unescaped, so it has to suit an id and a link as it is.
std::string LevelAnchor(const std::string& list, int level) { return fmt::format("{}-level-{}", list, level); }

// Builds the page from top to bottom and returns it; writing it to disk is left to the caller.
// Empty lists of flags, soak races or failures simply leave their parts out.
std::string WritePage(const ReportData& data) {
  const ReportSettings& s = data.settings;
  std::string lists;
  for (const std::string& l : s.lists) lists += (lists.empty() ? "" : ", ") + l;
  std::string flags;
  for (const std::string& f : s.flags) flags += (flags.empty() ? "" : ", ") + f;
  std::string out =
      "<!DOCTYPE html>\n<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"en\"><head>"
      "<meta charset=\"utf-8\"/><title>Capeline balance and economy report</title>";
  out += fmt::format("<style>{}</style></head><body>", kStyle);
  out += "<header><h1>Capeline balance and economy report</h1>";
  // A levels setting of 0 means no limit, so it reads as every level rather than as the first 0.
  out += fmt::format(
      "<p>Lists: {}. {}. Seed {}. Every level raced by the hint, best and boy players on a fresh "
      "install; a new player's progression with the hint player.</p>",
      Escape(lists), s.levels > 0 ? fmt::format("The first {} levels of each", s.levels) : "Every level", s.seed);
  out += fmt::format("<p>Experiments: {}.{}</p></header>", flags.empty() ? "none" : Escape(flags),
                     s.soakRaces > 0 ? fmt::format(" {} soak races.", s.soakRaces) : "");
  out += "<nav>";
  for (const std::string& l : s.lists)
    out +=
        fmt::format("<a href=\"#list-{0}\">{0}</a><a href=\"#{0}-economy\">economy</a><a href=\"#{0}-ads\">ads</a>", l);
  // These two links stand under the same conditions as the sections at the end; changing one
  // without the other would leave a link with no target.
  if (!s.flags.empty()) out += "<a href=\"#experiments\">experiments</a>";
  if (s.soakRaces > 0) out += "<a href=\"#soak\">soak</a>";
  out += "</nav><main>";
  if (!data.failures.empty()) {
    out += "<section class=\"block\"><h2>Races that did not come back</h2><ul>";
    for (const std::string& f : data.failures) out += "<li>" + Escape(f) + "</li>";
    out += "</ul></section>";
  }
  // Only the runs without a flag get a full section. A flag's run has the same list name, so a
  // section for it would repeat the ids and make the links ambiguous; its figures go into the
  // experiments section instead.
  for (const ListReport& l : data.lists)
    if (l.flag.empty()) ListSection(out, l);
  if (!s.flags.empty()) ExperimentsSection(out, data);
  if (s.soakRaces > 0) SoakSection(out, data);
  out += "</main></body></html>\n";
  return out;
}

}  // namespace Report
