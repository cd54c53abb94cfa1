/*
 * Maps level records to content fields and turns authored level text into platform lists. SetAll
 * hands levelsData to ParseLevelText, which resolves each line exactly or through GetClosestEnum,
 * and that search ranks names with LevenshteinDistance. Reflect only transfers fields: it neither
 * parses the text nor numbers the levels, so SetAll and AssignLevelNumber are separate steps.
 */
#include "game/data/LevelData.h"

#include <algorithm>
#include <numeric>

#include "platform/content/FieldReader.h"

void SuperHeroProgressionStat::Reflect(Platform::FieldReader& f) {
  f("superHeroType", superHeroType)("superHeroProgression", superHeroProgression);
}

void Level::Reflect(Platform::FieldReader& f) {
  f("levelNo", levelNo)("superHeroes", superHeroes)("platforms", platforms)("superHeroProgressionStat",
                                                                            superHeroProgressionStat);
}

void LevelData::Reflect(Platform::FieldReader& f) {
  f("level", level)("levelsData", levelsData)("checkForSpell", checkForSpell);
}

void LevelsData::Reflect(Platform::FieldReader& f) { f("levels", levels); }

void LevelData::SetAll() {
  ParsedLevelText parsed = ParseLevelText(levelsData);
  level.platforms = std::move(parsed.platforms);
  checkForSpell.clear();
  for (const LevelTextGuess& guess : parsed.guesses) checkForSpell += guess.text + "\n";
}

// "Train\nTran\n" gives three platforms: Train, Train again as a guess one edit away, and None for
// the empty last line, because None has the shortest name (4 edits).
ParsedLevelText LevelData::ParseLevelText(std::string_view text) {
  ParsedLevelText parsed;
  int line = 0;
  while (true) {
    ++line;
    std::size_t feed = text.find('\n');
    std::string_view piece = text.substr(0, feed);
    PlatformType type = PlatformType::None;
    if (EnumTraits<PlatformType>::ParseText(piece, type)) {
      parsed.platforms.push_back(type);
    } else {
      PlatformType guess = AddOns::Text::IsInteger(piece) ? PlatformType::None : GetClosestEnum<PlatformType>(piece);
      parsed.platforms.push_back(guess);
      parsed.guesses.push_back({line, std::string(piece), guess});
    }
    if (feed == std::string_view::npos) break;
    text.remove_prefix(feed + 1);
  }
  return parsed;
}

int LevelData::LevenshteinDistance(std::string_view s, std::string_view t) {
  return LevenshteinDistance(AddOns::Text::ToUtf16(s), AddOns::Text::ToUtf16(t));
}

int LevelData::LevenshteinDistance(std::u16string_view s, std::u16string_view t) {
  // Two rows of the (n+1) x (m+1) grid are enough: row i only reads row i - 1.
  std::vector<int> previous(t.size() + 1);
  std::vector<int> current(t.size() + 1);
  // Row 0: building the first j units of t from nothing takes j insertions.
  std::iota(previous.begin(), previous.end(), 0);
  for (std::size_t i = 1; i <= s.size(); ++i) {
    current[0] = static_cast<int>(i);
    for (std::size_t j = 1; j <= t.size(); ++j) {
      // Equal units cost nothing, so "Tran" to "Train" comes to 1, the one inserted "i".
      int substitution = previous[j - 1] + (s[i - 1] == t[j - 1] ? 0 : 1);
      current[j] = std::min({previous[j] + 1, current[j - 1] + 1, substitution});
    }
    std::swap(previous, current);
  }
  // The last swap left the finished row in previous. With an empty s the loop never runs and row 0
  // gives t's length.
  return previous[t.size()];
}

void LevelsData::AssignLevelNumber() {
  for (std::size_t i = 0; i < levels.size(); ++i) levels[i].levelNo = static_cast<int>(i) + 1;
}
