/*
 * Loads region tables from JSON and checks the lookup from a two-letter code to an English name,
 * first with the system's own table and then with small files written to a temporary directory. A
 * code or table that can't be used gives an empty name, and problems with a whole table arrive as
 * text through the warning sink.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/services/RegionNames.h"
#include "support/TempDir.h"

namespace {

using Platform::RegionNames;

struct Warnings {
  std::vector<std::string> lines;
  // The returned function keeps a pointer to this object, so the object must stay in place for as
  // long as the sink may be called.
  RegionNames::WarningSink sink() {
    return [this](std::string_view line) { lines.emplace_back(line); };
  }
};

TEST(RegionNames, NamesSystemRegionsInAnyLetterCase) {
  const RegionNames& regions = RegionNames::System();
  EXPECT_GT(regions.size(), 200u);
  struct Case {
    const char* code;
    const char* name;
  } const cases[] = {
      {"PT", "Portugal"}, {"pt", "Portugal"}, {"pT", "Portugal"}, {"US", "United States"},
      {"GB", "United Kingdom"}, {"jp", "Japan"}, {"XX", ""}, {"", ""}, {"P", ""}, {"PRT", ""},
      {"P1", ""}, {"P ", ""}, {"\xc3\xa9", ""},
  };
  // The codes with no name have the wrong length, a character that is no letter, or no entry. The
  // last one is a single accented letter stored as two bytes, so its length alone would pass.
  for (const Case& c : cases) EXPECT_EQ(regions.EnglishName(c.code), c.name) << "'" << c.code << "'";
}

TEST(RegionNames, BadTablesAnswerEmptyAfterOneWarning) {
  TestSupport::TempDir dir;
  struct Case {
    const char* name;
    const char* content;  // null: no file at all
  } const cases[] = {
      {"missing", nullptr},
      {"empty", ""},
      {"cut short", R"({"3166-1": [{"alpha_2": "PT", "name": "Portu)"},
      {"binary", "\x89PNG\r\n\x1a\n\x00\x01"},
      {"array at top", R"([{"alpha_2": "PT", "name": "Portugal"}])"},
      {"no list", R"({"3166-2": []})"},
      {"list is a number", R"({"3166-1": 5})"},
      {"entries of the wrong kind", R"({"3166-1": [5, "PT", {"alpha_2": 7, "name": "x"}, {"alpha_2": "PT"}]})"},
  };
  for (const Case& c : cases) {
    std::filesystem::path path = dir / (std::string(c.name) + ".json");
    // Streaming a char pointer stops at the first zero byte, so the binary case writes eight
    // bytes. The temporary stream closes at the end of this statement, before the table is read.
    if (c.content) std::ofstream(path) << c.content;
    Warnings warnings;
    RegionNames regions(path, warnings.sink());
    EXPECT_EQ(regions.size(), 0u) << c.name;
    EXPECT_EQ(regions.EnglishName("PT"), "") << c.name;
    // Counted after the lookup, so a lookup that warned again would fail here. ASSERT stops the
    // test before lines[0] is read from an empty list.
    ASSERT_EQ(warnings.lines.size(), 1u) << c.name;
    EXPECT_NE(warnings.lines[0].find(path.string()), std::string::npos) << warnings.lines[0];
  }
}

TEST(RegionNames, SkipsBadEntriesAndServesTheRest) {
  TestSupport::TempDir dir;
  // Two of four entries survive: the long code and the nameless CV are dropped, and the later
  // lower-case cv still gets its place, with name used rather than common_name.
  std::ofstream(dir / "table.json") << R"({"3166-1": [
    {"alpha_2": "PT", "name": "Portugal"},
    {"alpha_2": "PRT", "name": "Too long"},
    {"alpha_2": "CV"},
    {"alpha_2": "cv", "name": "Cabo Verde", "common_name": "Cape Verde"}
  ]})";
  Warnings warnings;
  RegionNames regions(dir / "table.json", warnings.sink());
  EXPECT_TRUE(warnings.lines.empty());
  EXPECT_EQ(regions.size(), 2u);
  EXPECT_EQ(regions.EnglishName("pt"), "Portugal");
  EXPECT_EQ(regions.EnglishName("CV"), "Cabo Verde");
}

}  // namespace
