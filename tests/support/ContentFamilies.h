// The families of segment kinds as docs/content.md tables them (the best-forms and
// segment-categories tables), for the tests that check the shipped content against them.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/Enums.h"

namespace TestSupport {

// Turns two Markdown tables of docs/content.md into a list of families that tests can compare with
// the shipped content. ReadFamilies builds one entry per best-forms row, then fills in categories
// by matching names against segment-categories rows. Both passes go through ReadDocTable, which
// cuts out a marked table and splits it into untrimmed cells. Errors go into the shared problem
// string, which is written only on failure and keeps the latest message, so callers pass it in
// empty and check it before using the result.
struct Family {
  std::string name;
  std::vector<PlatformType> kinds;
  SuperHeroType best = SuperHeroType::Boy;
  // None doubles as "not filled in yet": ReadFamilies reports a family that still has it at the
  // end.
  BehaviorType category = BehaviorType::None;
};

// A table cell's text without its backticks and the spaces around it.
inline std::string Trim(std::string_view s) {
  std::string out;
  for (char c : s)
    if (c != '`') out += c;
  // Backticks are already gone here, so spaces inside them are trimmed too: " `Boy` " becomes "
  // Boy ", then first 1 and last 3 give "Boy".
  auto first = out.find_first_not_of(' ');
  auto last = out.find_last_not_of(' ');
  return first == std::string::npos ? "" : out.substr(first, last - first + 1);
}

inline std::vector<std::string> Split(std::string_view s, char by) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    std::size_t end = s.find(by, start);
    // For the last part end is npos; the huge count is clamped to the rest of the text. Empty
    // parts are kept.
    parts.emplace_back(s.substr(start, end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

// Rows of the table between "<!-- name:begin -->" and "<!-- name:end -->", header skipped.
inline std::vector<std::vector<std::string>> ReadDocTable(const std::string& doc, const std::string& name,
                                                          std::size_t columns, std::string& problem) {
  auto begin = doc.find("<!-- " + name + ":begin -->");
  auto end = doc.find("<!-- " + name + ":end -->");
  if (begin == std::string::npos || end == std::string::npos) {
    problem = "docs/content.md has no " + name + " table";
    return {};
  }
  std::vector<std::vector<std::string>> rows;
  bool header = true;
  for (const std::string& line : Split(doc.substr(begin, end - begin), '\n')) {
    if (line.empty() || line[0] != '|' || line.find("---") != std::string::npos) continue;
    std::vector<std::string> cells = Split(line, '|');
    // The outer bars add an empty cell at each end: "|a|b|" splits into 4 cells for 2 columns.
    if (cells.size() != columns + 2) {
      problem = "malformed row in " + name + ": " + line;
      return {};
    }
    if (header) {
      header = false;
      continue;
    }
    rows.emplace_back(cells.begin() + 1, cells.end() - 1);
  }
  return rows;
}

// Families with their kinds and best form (best-forms table) and their category
// (segment-categories table).
inline std::vector<Family> ReadFamilies(std::string& problem) {
  // An unreadable file leaves doc empty, which is then reported as a missing table.
  std::ifstream in(std::string(CAPELINE_TEST_DIR) + "/../docs/content.md");
  std::stringstream text;
  text << in.rdbuf();
  std::string doc = text.str();
  std::vector<Family> families;
  for (const auto& row : ReadDocTable(doc, "best-forms", 3, problem)) {
    Family f;
    f.name = Trim(row[0]);
    for (const std::string& kind : Split(row[1], ',')) {
      PlatformType t{};
      if (!ParseEnum(Trim(kind), t)) problem = "unknown kind \"" + Trim(kind) + "\" in " + f.name;
      f.kinds.push_back(t);
    }
    if (!ParseEnum(Trim(row[2]), f.best)) problem = "unknown form in " + f.name;
    families.push_back(f);
  }
  for (const auto& row : ReadDocTable(doc, "segment-categories", 2, problem)) {
    bool found = false;
    for (Family& f : families) {
      if (f.name != Trim(row[0])) continue;
      found = true;
      if (!ParseEnum(Trim(row[1]), f.category)) problem = "unknown category for " + f.name;
    }
    if (!found) problem = "segment-categories names an unknown family: " + Trim(row[0]);
  }
  for (const Family& f : families)
    if (f.category == BehaviorType::None) problem = "no category for " + f.name;
  return families;
}

}  // namespace TestSupport
