// Levels and their authored text.
//
// A level is authored as plain text, one platform name per line. SetAll turns the text into
// the level's platform list; authors type names by hand, so the parse is tolerant: a line
// that is not an exact name becomes the nearest name by edit distance and is listed in
// checkForSpell for the author to see. Every line, even an empty one, yields one platform.
//
// A line holding an integer is taken as that PlatformType number when the number is a
// defined value. An integer that names no PlatformType is never let through as a value
// outside the enum: it becomes PlatformType::None and is listed like a misspelling (its
// digits say nothing about which name was meant, so no nearest name is guessed).
//
// The running game never parses text: it reads the filled `level` record of each asset.
#pragma once

#include <climits>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/Enums.h"
#include "platform/core/Math.h"

namespace Platform {
class FieldReader;
}  // namespace Platform

struct SuperHeroProgressionStat {
  SuperHeroType superHeroType = SuperHeroType::Boy;  // the form whose unlock progress is shown
  // Progress in percent before (x) and after (y) this level; (0, 0) shows no progress panel.
  Platform::Vector2 superHeroProgression;

  void Reflect(Platform::FieldReader& f);
};

struct Level {
  int levelNo = 0;  // 1-based position in a LevelsData list
  std::vector<SuperHeroType> superHeroes;  // the forms offered
  std::vector<PlatformType> platforms;     // the course, start to finish
  SuperHeroProgressionStat superHeroProgressionStat;

  void Reflect(Platform::FieldReader& f);
};

// One line of level text that was not an exact name, and what it became.
struct LevelTextGuess {
  int line = 0;  // 1-based
  std::string text;  // the line as written
  PlatformType replacement = PlatformType::None;
};

struct ParsedLevelText {
  std::vector<PlatformType> platforms;  // one per line
  std::vector<LevelTextGuess> guesses;
};

class LevelData {
 public:
  Level level;
  std::string levelsData;     // the authored course: one platform name per line
  std::string checkForSpell;  // every guessed line of the last parse, each followed by "\n"

  void Reflect(Platform::FieldReader& f);

  // Authoring: parses levelsData into level.platforms and refills checkForSpell.
  void SetAll();

  // The parse behind SetAll: lines are split on "\n" alone (a carriage return stays in its
  // line; a final line feed leaves a last, empty line).
  static ParsedLevelText ParseLevelText(std::string_view text);

  // The defined value of T whose name is nearest to `value` by edit distance; ties go to
  // the lower value.
  template <GameEnum T>
  static T GetClosestEnum(std::string_view value) {
    std::u16string target = AddOns::Text::ToUtf16(value);
    T answer = EnumTraits<T>::values.front();
    int best = INT_MAX;
    for (std::size_t i = 0; i < EnumTraits<T>::values.size(); ++i) {
      int distance = LevenshteinDistance(AddOns::Text::ToUtf16(EnumTraits<T>::table.names[i]), target);
      if (distance < best) {
        best = distance;
        answer = EnumTraits<T>::values[i];
      }
    }
    return answer;
  }

  // Edit distance (insertions, deletions, substitutions) over UTF-16 code units, exact and
  // case-sensitive.
  static int LevenshteinDistance(std::string_view s, std::string_view t);
  static int LevenshteinDistance(std::u16string_view s, std::u16string_view t);
};

class LevelsData {
 public:
  std::vector<Level> levels;

  void Reflect(Platform::FieldReader& f);

  // Authoring: numbers every level by its position, from 1.
  void AssignLevelNumber();
};
