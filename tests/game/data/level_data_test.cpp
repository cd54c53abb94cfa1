/*
 * Checks how a level's typed text becomes a list of platforms, and how level records are numbered
 * and read from JSON. SetAll goes line by line: after trimming, an exact name or a defined number
 * is taken as it is, while any other line gets a replacement and is reported in checkForSpell.
 * ParseLevelText returns the platforms with a record of each guess. GetClosestEnum finds the
 * nearest name, the lower value winning a tie, and LevenshteinDistance counts the edits between
 * two texts.
 */
#include <gtest/gtest.h>

#include "game/data/LevelData.h"
#include "platform/content/FieldReader.h"
#include "platform/content/Json.h"

namespace {

struct ParseCase {
  const char* what;
  std::string text;
  std::vector<PlatformType> platforms;
  // Each replaced line as it was typed, followed by a line break; empty when nothing was guessed.
  std::string checkForSpell;
};

TEST(LevelText, SetAllParsesEveryLineIntoOnePlatform) {
  using P = PlatformType;
  // Text ending in a line break has one more, empty line, which yields None and is reported as a
  // bare line break. A number must name a kind: 80 is the last, so 81 gives None and is reported.
  const ParseCase cases[] = {
      {"exact name", "SmallRoad", {P::SmallRoad}, ""},
      {"spaces around", "  SmallRoad\t ", {P::SmallRoad}, ""},
      {"carriage return is white space to the parse", "SmallRoad\r\nTrain\r", {P::SmallRoad, P::Train}, ""},
      {"lower case", "smallroad", {P::SmallRoad}, "smallroad\n"},
      {"inner space", "Small Road", {P::SmallRoad}, "Small Road\n"},
      {"trailing line break", "SmallRoad\nTrain\n", {P::SmallRoad, P::Train, P::None}, "\n"},
      {"empty text", "", {P::None}, "\n"},
      {"blank line", "SmallRoad\n\nLongRoad", {P::SmallRoad, P::None, P::LongRoad}, "\n"},
      {"a digit", "5", {P::TankRoad}, ""},
      {"a number with sign and spaces", " +34 ", {P::None}, ""},
      {"the last number", "80", {P::PoliceBarriersWire}, ""},
      {"a number naming no kind", "81", {P::None}, "81\n"},
      {"a negative number", "-1", {P::None}, "-1\n"},
      {"a number beyond 32 bits", "99999999999", {P::None}, "99999999999\n"},
      {"tie goes to the lower value", "Building_Set_X", {P::Building_Set_A}, "Building_Set_X\n"},
      {"typo kept untrimmed in the report", " Trian ", {P::Train}, " Trian \n"},
      {"flags-style list is not a value", "SmallRoad, Train", {P::SmallRoad}, "SmallRoad, Train\n"},
  };
  for (const ParseCase& c : cases) {
    LevelData data;
    data.levelsData = c.text;
    // Leftovers from an earlier run: SetAll must replace both fields, not add to them.
    data.checkForSpell = "stale\n";
    data.level.platforms = {P::Container};
    data.SetAll();
    EXPECT_EQ(data.level.platforms, c.platforms) << c.what;
    EXPECT_EQ(data.checkForSpell, c.checkForSpell) << c.what;
  }
}

TEST(LevelText, GuessesRecordLineNumberTextAndReplacement) {
  ParsedLevelText parsed = LevelData::ParseLevelText("SmallRoad\nQuikSand\n7\n500\nStairs");
  ASSERT_EQ(parsed.platforms.size(), 5u);
  EXPECT_EQ(parsed.platforms[2], PlatformType::BrokenBridge);
  ASSERT_EQ(parsed.guesses.size(), 2u);
  EXPECT_EQ(parsed.guesses[0].line, 2);
  EXPECT_EQ(parsed.guesses[0].text, "QuikSand");
  EXPECT_EQ(parsed.guesses[0].replacement, PlatformType::QuickSand);
  EXPECT_EQ(parsed.guesses[1].line, 4);
  EXPECT_EQ(parsed.guesses[1].replacement, PlatformType::None);
}

TEST(LevelText, LevenshteinDistanceCountsUtf16CodeUnits) {
  struct Case { std::string s, t; int distance; };
  // For example, flaw becomes lawn by dropping f and adding n, 2 edits. Counting UTF-8 bytes
  // instead would make the é row 2 and the first emoji row 4.
  const Case cases[] = {
      {"", "abc", 3},   {"abc", "", 3},       {"flaw", "lawn", 2},  {"kitten", "sitting", 3},
      {"same", "same", 0}, {"Case", "case", 1}, {"é", "e", 1},       // one code unit each
      {"😀", "", 2},    // outside the basic plane: a surrogate pair
      {"a😀b", "a😁b", 1},  // the pairs differ in their second unit only
      {"", "", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LevelData::LevenshteinDistance(c.s, c.t), c.distance) << c.s << " / " << c.t;
    EXPECT_EQ(LevelData::LevenshteinDistance(c.t, c.s), c.distance) << c.t << " / " << c.s;
  }
}

TEST(LevelText, ClosestEnumWorksForAnyGameEnum) {
  EXPECT_EQ(LevelData::GetClosestEnum<SuperHeroType>("spiderman"), SuperHeroType::Spiderman);
  EXPECT_EQ(LevelData::GetClosestEnum<SuperHeroType>("Hulk"), SuperHeroType::Hulk);
  // An empty text is as far from a name as the name is long: None and Edge are both 4 away, and
  // None has the lower value.
  EXPECT_EQ(LevelData::GetClosestEnum<BehaviorType>(""), BehaviorType::None);
  // "Acman" is 2 edits from Iceman (9) and from Antman (13): the lower value wins.
  EXPECT_EQ(LevelData::GetClosestEnum<SuperHeroType>("Acman"), SuperHeroType::Iceman);
  // "Tman" is 3 edits from Batman, Iceman and Antman.
  EXPECT_EQ(LevelData::GetClosestEnum<SuperHeroType>("Tman"), SuperHeroType::Batman);
  EXPECT_EQ(LevelData::GetClosestEnum<SuperHeroSkinType>("epic"), SuperHeroSkinType::Epic);
}

TEST(LevelsData, AssignLevelNumberCountsFromOne) {
  LevelsData list;
  list.levels.resize(4);
  // A stale number, to show that it is overwritten with 3.
  list.levels[2].levelNo = 99;
  list.AssignLevelNumber();
  for (std::size_t i = 0; i < list.levels.size(); ++i) EXPECT_EQ(list.levels[i].levelNo, static_cast<int>(i) + 1);
}

TEST(LevelsData, LevelRecordsReadFromContent) {
  // In the raw string the line break is still a two-character escape, which the JSON parser
  // resolves. One list may mix names and numbers: 12 is Building_Set_A.
  Platform::Json j = Platform::Json::parse(R"({
    "level": {"levelNo": 3, "superHeroes": ["Boy", "Spiderman"], "platforms": ["SmallRoad", 12],
              "superHeroProgressionStat": {"superHeroType": "Ironman", "superHeroProgression": [20, 55]}},
    "levelsData": "SmallRoad\nBuilding_Set_A"})");
  std::vector<Platform::ContentError> errors;
  Platform::FieldReader reader(j, "level3", nullptr, &errors);
  LevelData data;
  data.Reflect(reader);
  ASSERT_TRUE(errors.empty());
  EXPECT_EQ(data.level.superHeroes, (std::vector<SuperHeroType>{SuperHeroType::Boy, SuperHeroType::Spiderman}));
  EXPECT_EQ(data.level.platforms, (std::vector<PlatformType>{PlatformType::SmallRoad, PlatformType::Building_Set_A}));
  EXPECT_EQ(data.level.superHeroProgressionStat.superHeroType, SuperHeroType::Ironman);
  // y takes the second number of the pair [20, 55].
  EXPECT_FLOAT_EQ(data.level.superHeroProgressionStat.superHeroProgression.y, 55);
}

}  // namespace
