// `capeline report`: the page it writes is strict XHTML with nothing fetched, every chart has
// data, its figures are those `capeline validate` prints for the same seed, and the page does
// not depend on how many race processes made it.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <future>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/report/ReportData.h"
#include "app/report/ReportWire.h"
#include "support/RunProgram.h"
#include "support/TempDir.h"

namespace {

using TestSupport::ProgramResult;

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A strict reading of the page as XHTML: one root, every element closed in order, attributes
// quoted and unique, only the five XML entities or character references, no script, no
// address outside the page, unique ids and every in-page link landing on one. Returns the
// faults found (empty when there are none) and fills `ids`.
std::vector<std::string> CheckXhtml(const std::string& page) {
  std::vector<std::string> faults;
  std::string text = page;
  const std::string doctype = "<!DOCTYPE html>";
  if (text.rfind(doctype, 0) != 0) faults.push_back("no <!DOCTYPE html> at the start");
  else text.erase(0, doctype.size());
  std::vector<std::string> open;
  std::set<std::string> ids;
  std::vector<std::string> links;
  int roots = 0;
  const std::regex name(R"([A-Za-z][A-Za-z0-9:-]*)");
  const std::regex attribute(R"re(\s+([A-Za-z][A-Za-z0-9:-]*)="([^"<]*)")re");
  auto checkText = [&](const std::string& t, std::size_t at) {
    for (std::size_t i = t.find('&'); i != std::string::npos; i = t.find('&', i + 1)) {
      static const std::regex entity(R"(&(amp|lt|gt|quot|apos|#[0-9]+|#x[0-9a-fA-F]+);)");
      std::smatch m;
      std::string rest = t.substr(i, 12);
      if (!std::regex_search(rest, m, entity) || m.position(0) != 0)
        faults.push_back("a bare & near byte " + std::to_string(at + i));
    }
  };
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t lt = text.find('<', at);
    std::string between = text.substr(at, lt == std::string::npos ? std::string::npos : lt - at);
    checkText(between, at);
    if (open.empty() && between.find_first_not_of(" \n\r\t") != std::string::npos)
      faults.push_back("text outside the root element near byte " + std::to_string(at));
    if (lt == std::string::npos) break;
    std::size_t gt = text.find('>', lt);
    if (gt == std::string::npos) {
      faults.push_back("a tag that never ends at byte " + std::to_string(lt));
      break;
    }
    std::string tag = text.substr(lt + 1, gt - lt - 1);
    at = gt + 1;
    if (tag.empty()) {
      faults.push_back("an empty tag at byte " + std::to_string(lt));
      continue;
    }
    if (tag[0] == '/') {
      std::string closing = tag.substr(1);
      if (open.empty() || open.back() != closing)
        faults.push_back("</" + closing + "> closes " + (open.empty() ? "nothing" : "<" + open.back() + ">"));
      else open.pop_back();
      continue;
    }
    bool selfClosing = tag.back() == '/';
    if (selfClosing) tag.pop_back();
    std::smatch m;
    if (!std::regex_search(tag, m, name) || m.position(0) != 0) {
      faults.push_back("a tag without a name: <" + tag + ">");
      continue;
    }
    std::string element = m.str(0);
    if (element == "script") faults.push_back("a script element");
    std::string rest = tag.substr(element.size());
    std::set<std::string> seen;
    std::string leftover;
    std::size_t consumed = 0;
    for (std::sregex_iterator it(rest.begin(), rest.end(), attribute), end; it != end; ++it) {
      if (static_cast<std::size_t>(it->position(0)) != consumed) break;
      consumed += static_cast<std::size_t>(it->length(0));
      std::string key = (*it)[1], value = (*it)[2];
      if (!seen.insert(key).second) faults.push_back("<" + element + "> has " + key + " twice");
      checkText(value, lt);
      if (key == "id" && !ids.insert(value).second) faults.push_back("the id " + value + " is used twice");
      if (key == "href" || key == "src") {
        if (value.rfind("#", 0) == 0) links.push_back(value.substr(1));
        else faults.push_back("<" + element + "> reaches outside the page: " + value);
      }
      if (key.rfind("on", 0) == 0) faults.push_back("an event handler attribute " + key);
    }
    if (rest.substr(consumed).find_first_not_of(" \n\t") != std::string::npos)
      faults.push_back("<" + element + "> has an attribute that is not NAME=\"VALUE\": " + rest.substr(consumed));
    if (open.empty()) ++roots;
    if (!selfClosing) open.push_back(element);
  }
  if (!open.empty()) faults.push_back("<" + open.back() + "> is never closed");
  if (roots != 1) faults.push_back(std::to_string(roots) + " root elements");
  for (const std::string& link : links)
    if (!ids.count(link)) faults.push_back("a link to #" + link + " which is nowhere on the page");
  if (page.find("url(") != std::string::npos || page.find("@import") != std::string::npos)
    faults.push_back("a style fetching something");
  return faults;
}

// Each <svg class="chart">...</svg> of the page.
std::vector<std::string> Charts(const std::string& page) {
  std::vector<std::string> charts;
  for (std::size_t i = page.find("<svg"); i != std::string::npos; i = page.find("<svg", i + 1)) {
    std::size_t end = page.find("</svg>", i);
    if (end == std::string::npos) break;
    charts.push_back(page.substr(i, end - i));
  }
  return charts;
}

std::string Between(const std::string& text, const std::string& from, const std::string& to) {
  std::size_t a = text.find(from);
  if (a == std::string::npos) return "";
  std::size_t b = text.find(to, a + from.size());
  return text.substr(a, b == std::string::npos ? std::string::npos : b - a);
}

// The text of the table cell of class `column` in the row of `level`, tags removed.
std::string Cell(const std::string& section, int level, const std::string& column) {
  std::string row = Between(section, "<tr data-level=\"" + std::to_string(level) + "\"", "</tr>");
  std::string cell = Between(row, "class=\"num " + column + "\">", "</td>");
  if (cell.empty()) cell = Between(row, "class=\"" + column + "\">", "</td>");
  cell = cell.substr(std::min(cell.size(), cell.find('>') + 1));
  return std::regex_replace(cell, std::regex("<[^>]*>"), "");
}

class ReportCommandTest : public testing::Test {
 protected:
  ProgramResult Capeline(const std::vector<std::string>& args) const {
    return TestSupport::RunProgram(CAPELINE_BINARY, args,
                                   {{"HOME", (dir_ / "home").string()}, {"XDG_DATA_HOME", (dir_ / "data").string()}});
  }
  TestSupport::TempDir dir_;
};

TEST(ReportPageChecker, SeesTheFaultsItIsThereFor) {
  for (const char* broken :
       {"<!DOCTYPE html>\n<html><body><p>a</body></html>", "<!DOCTYPE html>\n<html><a href=\"#x\">x</a></html>",
        "<!DOCTYPE html>\n<html><p>fish & chips</p></html>", "<!DOCTYPE html>\n<html><p class=a>b</p></html>",
        "<!DOCTYPE html>\n<html><script>1</script></html>",
        "<!DOCTYPE html>\n<html><img src=\"http://x/y.png\"/></html>",
        "<!DOCTYPE html>\n<html><p id=\"a\"></p><p id=\"a\"></p></html>", "<!DOCTYPE html>\n<html></html><html></html>",
        "<html></html>"})
    EXPECT_FALSE(CheckXhtml(broken).empty()) << broken;
  EXPECT_TRUE(CheckXhtml("<!DOCTYPE html>\n<html><p id=\"a\">x &amp; y &gt; z</p><a href=\"#a\">a</a></html>").empty());
}

// One test, so that one process races it all: the report with an experiment and a soak race
// in three race processes, the same report without the experiment in one, and validate for
// the same level and seed, side by side.
TEST_F(ReportCommandTest, ThePageIsStrictXhtmlWithDataInEveryChartAndValidatesFigures) {
  auto report = std::async(std::launch::async, [&] {
    return Capeline({"report", "--list", "main", "--levels", "1", "--flag", "ABTest_AI_Difficulty", "--races", "1",
                     "--seed", "1", "--processes", "3", "--out", (dir_ / "three").string()});
  });
  auto alone = std::async(std::launch::async, [&] {
    return Capeline({"report", "--list", "main", "--levels", "1", "--flag", "none", "--seed", "1", "--processes", "1",
                     "--out", (dir_ / "one").string()});
  });
  ProgramResult validate = Capeline({"validate", "--list", "main", "--level", "1", "--seed", "1"});
  ProgramResult run = report.get();
  ProgramResult one = alone.get();
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(one.exitCode, 0) << one.err;
  ASSERT_EQ(validate.exitCode, 0) << validate.out << validate.err;
  EXPECT_NE(run.out.find("report.html"), std::string::npos) << run.out;
  std::string page = ReadAll(dir_ / "three" / "report.html");
  ASSERT_FALSE(page.empty());

  std::vector<std::string> faults = CheckXhtml(page);
  std::string all;
  for (const std::string& f : faults) all += f + "\n";
  EXPECT_TRUE(faults.empty()) << all;

  std::vector<std::string> charts = Charts(page);
  // The list: two race charts, three economy charts, one ads chart and two of its level;
  // four for each experiment column (the defaults and the flag); the soak chart.
  EXPECT_GE(charts.size(), 6u + 2 + 4 * 2 + 1);
  for (const std::string& chart : charts) {
    std::string title = Between(chart, "<title>", "</title>");
    EXPECT_NE(chart.find("class=\"datum\""), std::string::npos) << title << " has no data";
  }
  for (const char* section :
       {"id=\"list-main\"", "id=\"main-economy\"", "id=\"main-ads\"", "id=\"main-level-1\"", "id=\"experiments-main\"",
        "data-setting=\"defaults\"", "data-setting=\"ABTest_AI_Difficulty\"", "id=\"soak\""})
    EXPECT_NE(page.find(section), std::string::npos) << section;

  // The figures validate prints for level 1, in the table and on the time chart.
  std::string list = Between(page, "id=\"list-main\"", "id=\"main-economy\"");
  std::smatch m;
  ASSERT_TRUE(
      std::regex_search(validate.out, m, std::regex(R"(\| 1 \| (\d+) \| ([^|]*) \| ([^|]*) \| ([^|]*) \| ([^|]*) \|)")))
      << validate.out;
  auto trim = [](std::string s) { return std::regex_replace(s, std::regex("^ +| +$"), ""); };
  std::string best = trim(m[3]), hint = trim(m[4]), boy = trim(m[5]);
  EXPECT_EQ(Cell(list, 1, "best"), best);
  EXPECT_EQ(Cell(list, 1, "hint") + " " + Cell(list, 1, "position"), hint);
  EXPECT_EQ(Cell(list, 1, "boy"), boy);
  std::string chart = Between(list, "<title>Race time per level</title>", "</svg>");
  ASSERT_TRUE(std::regex_search(chart, m, std::regex(R"re(data-value="([0-9.]+)"[^>]*><title>level 1 hint: )re")))
      << chart.substr(0, 400);
  EXPECT_NEAR(std::stod(m[1]), std::stod(hint), 0.051) << hint;

  // One race process or three: the same list section, byte for byte.
  std::string onePage = ReadAll(dir_ / "one" / "report.html");
  std::string a = Between(page, "<section class=\"list\" id=\"list-main\"", "</section>");
  std::string b = Between(onePage, "<section class=\"list\" id=\"list-main\"", "</section>");
  ASSERT_FALSE(a.empty());
  EXPECT_TRUE(a == b) << "the main list's section differs between 3 processes and 1";
  EXPECT_EQ(onePage.find("id=\"experiments\""), std::string::npos) << "--flag none leaves the experiments out";
  // Not on a terminal: a plain line per finished race set.
  EXPECT_NE(one.err.find("capeline report: 2/2 "), std::string::npos) << one.err;
}

TEST_F(ReportCommandTest, BadArgumentsAreRefusedBeforeAnyRace) {
  constexpr int kRefusedValue = 105;  // CLI11's exit code for a value its check refused
  struct Case {
    std::vector<std::string> args;
    const char* says;
    int exitCode = 1;
  };
  std::string file = (dir_ / "a-file").string();
  std::ofstream(file) << "x";
  const Case cases[] = {
      {{"--list", "nowhere"}, "--list is main, short, faster1, faster2 or faster3"},
      {{"--flag", "ABTest_Bogus"}, "--flag is none or one of ABTest_AI_Difficulty"},
      {{"--out", file}, "cannot write "},
      {{"--levels", "0"}, "--levels", kRefusedValue},
      {{"--seed", "-1"}, "--seed: Value -1 is not a whole number", kRefusedValue},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{"report"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    if (c.args.front() != "--out") args.insert(args.end(), {"--out", (dir_ / "page").string()});
    ProgramResult r = Capeline(args);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.says << "\n" << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.says << "\n" << r.err;
    EXPECT_EQ(r.err.find("capeline report: 1/"), std::string::npos) << "a race ran for " << c.says;
    if (c.args.front() != "--out") {
      EXPECT_FALSE(std::filesystem::exists(dir_ / "page")) << c.says;
    }
  }
}

// A race process's result read back: whole records, and nothing from bytes cut short.
TEST(ReportWire, RecordsComeBackWholeOrNotAtAll) {
  Report::LevelRow row;
  row.level = 7;
  row.forms = {SuperHeroType::Boy, SuperHeroType::Hulk};
  row.hint = {"hint", "finished", "31.2 s", 31.25, 2, {{PlatformType::LongRoad, SuperHeroType::Flash, 0, 3.5}}};
  row.problems = "Boy keeps up";
  row.tracks = {{"player", {0, 1.5f, 3}}, {"ComputerRacer0", {0, 2}}};
  std::string bytes = Report::ToWire(row);
  Report::LevelRow back;
  ASSERT_TRUE(Report::FromWire(bytes, back));
  EXPECT_EQ(Report::ToWire(back), bytes);
  EXPECT_EQ(back.hint.stretches.at(0).form, SuperHeroType::Flash);
  EXPECT_EQ(back.tracks.at(1).name, "ComputerRacer0");
  for (std::size_t cut : {std::size_t{0}, std::size_t{3}, bytes.size() / 2, bytes.size() - 1}) {
    Report::LevelRow partial;
    EXPECT_FALSE(Report::FromWire(bytes.substr(0, cut), partial)) << cut;
  }
  EXPECT_FALSE(Report::FromWire(bytes + "x", back)) << "bytes left over";
}

}  // namespace
