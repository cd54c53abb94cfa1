/*
 * Answers stat look-ups for hero forms by joining the authored asset with the saved upgrade
 * levels. Find picks an entry by position, the entry checks the stored level through Prefs, and
 * the caller gets a copy of its first stats record. The look-ups do not re-check positions, so
 * they depend on data that passes Validate. A look-up that fails logs a line and returns the
 * all-zero record, whose empty table makes PlatformSpeed give 0. Upgrades are not included in the
 * returned stats; UpgradedSpeed applies them as a separate step.
 */
#include "game/data/SuperHeroesData.h"

#include <cmath>

#include "game/data/Prefs.h"
#include "platform/content/FieldReader.h"
#include "platform/core/Log.h"

namespace {
constexpr std::string_view kNotAvailable = "SuperHero is Not Available";

// These forms ignore the stored level, which may be -1 for them. The stats look-up and
// IsSuperHeroUnlocked share this test so that they agree.
bool AlwaysAvailable(SuperHeroType type) { return type == SuperHeroType::Boy || type == SuperHeroType::Superman; }

SuperHeroStats MissingForm(SuperHeroType type) {
  Platform::Log::Error("SuperHeroesData: no entry for form " + std::to_string(static_cast<int>(type)));
  return {};
}

std::string Index(std::string_view field, std::size_t i) { return std::string(field) + "[" + std::to_string(i) + "]"; }
}  // namespace

void PlatformBasedSpeed::Reflect(Platform::FieldReader& f) {
  f("platformType", platformType).Within("speed", speed, 0, kMaxSpeed);
}

void SuperHeroStruct::Reflect(Platform::FieldReader& f) {
  f("superHeroType", superHeroType)("superHeroStats", superHeroStats);
}

void SuperHeroesData::Reflect(Platform::FieldReader& f) {
  f("unlockAllSuperHeroes", unlockAllSuperHeroes)("superHeroes", superHeroes);
}

void SuperHeroStats::Reflect(Platform::FieldReader& f) {
  f.Within("mass", mass, 1, 100000)("frontRaycastDistance", frontRaycastDistance)("platformBasedSpeeds", platformBasedSpeeds)
      .Within("targetSpeed", targetSpeed, 0, PlatformBasedSpeed::kMaxSpeed)
      .Within("upwardSpeed", upwardSpeed, 0, PlatformBasedSpeed::kMaxSpeed)("maxtargetHeight", maxtargetHeight)(
      "minTargetHeight", minTargetHeight)("initialHeight", initialHeight)("sphereCastRadius", sphereCastRadius)(
      "rayhitDistance", rayhitDistance)("gliderSpeedBoost", gliderSpeedBoost)("isColliding", isColliding);
}

float SuperHeroStats::PlatformSpeed(PlatformType type) const {
  auto index = static_cast<std::size_t>(type);
  // One comparison covers both ends, since a negative value cast to size_t becomes huge.
  return index < platformBasedSpeeds.size() ? platformBasedSpeeds[index].speed : 0.0f;
}

float UpgradedSpeed(float speed, int upgradeLevel) {
  // Level 0 needs its own exit, because the formula would give it 0.98 of the speed. For a speed
  // of 50, level 1 gives 50, level 6 gives 50 + 50 * 0.10 = 55, and -1 gives 48.
  if (speed == 0 || upgradeLevel == 0) return speed;
  return speed + speed * (static_cast<float>(upgradeLevel - 1) * kUpgradeSpeedStep);
}

int SuperHeroStruct::currentUpgradeLevel() const { return AddOns::Prefs::HeroLevel(superHeroType); }

SuperHeroStats SuperHeroStruct::GetCurrentSuperHeroStat() const {
  // Only a negative level locks a form; 0 passes. An unreadable saved entry reads as -1 and so
  // locks it too.
  if (!AlwaysAvailable(superHeroType) && currentUpgradeLevel() < 0) {
    Platform::Log::Info(kNotAvailable);
    return {};
  }
  // front() on an empty vector is undefined, so this check has to come first.
  if (superHeroStats.empty()) {
    Platform::Log::Error("SuperHeroesData: " + std::string(EnumName(superHeroType)) + " has no stats entry");
    return {};
  }
  return superHeroStats.front();
}

// The player's saved levels decide here too: a locked form yields the all-zero record for a
// computer racer as well.
SuperHeroStats SuperHeroStruct::GetCurrentSuperHeroStatForAI() const { return GetCurrentSuperHeroStat(); }

void SuperHeroStruct::PopulateMissingEnumValues() {
  // Must precede taking the reference below, as growing the vector could leave it dangling.
  if (superHeroStats.empty()) superHeroStats.emplace_back();
  std::vector<PlatformBasedSpeed>& table = superHeroStats.front().platformBasedSpeeds;
  std::vector<PlatformBasedSpeed> rebuilt;
  rebuilt.reserve(EnumTraits<PlatformType>::values.size());
  for (PlatformType type : EnumTraits<PlatformType>::values) {
    PlatformBasedSpeed entry{type, 0.0f};
    // The first match wins. Speeds of 8 for type 2, 5 for type 0 and 9 for type 2 again become 5,
    // 0, 8 for types 0 to 2.
    for (const PlatformBasedSpeed& existing : table)
      if (existing.platformType == type) {
        entry = existing;
        break;
      }
    rebuilt.push_back(entry);
  }
  // Replaced only after the loop, which still reads the old entries. Running this again changes
  // nothing.
  table = std::move(rebuilt);
}

void SuperHeroStruct::InitializeEnumValues() {
  if (superHeroStats.empty()) superHeroStats.emplace_back();
  std::vector<PlatformBasedSpeed>& table = superHeroStats.front().platformBasedSpeeds;
  // Existing entries are kept, so the result has one entry per type only if the table started
  // empty.
  for (PlatformType type : EnumTraits<PlatformType>::values) table.push_back({type, 0.0f});
}

std::vector<Platform::ContentError> SuperHeroesData::Validate(std::string_view asset) const {
  std::vector<Platform::ContentError> errors;
  auto fail = [&](std::string key, std::string expected) {
    errors.push_back({std::string(asset), std::move(key), std::move(expected)});
  };
  // A wrong count does not end the check; the entries present are still examined, so one run
  // reports every problem found.
  if (superHeroes.size() != static_cast<std::size_t>(kSuperHeroCount))
    fail("superHeroes", "one entry per hero form (" + std::to_string(kSuperHeroCount) + "), not " +
                            std::to_string(superHeroes.size()));
  for (std::size_t i = 0; i < superHeroes.size(); ++i) {
    const SuperHeroStruct& hero = superHeroes[i];
    std::string key = Index("superHeroes", i);
    if (static_cast<std::size_t>(hero.superHeroType) != i) {
      fail(key + ".superHeroType", "form " + std::to_string(i) + " (entry i describes form i)");
    }
    if (hero.superHeroStats.empty()) {
      fail(key + ".superHeroStats", "at least one stats entry");
      // Without a stats entry there is no table to check, and front() below would be undefined.
      continue;
    }
    const auto& table = hero.superHeroStats.front().platformBasedSpeeds;
    std::string tableKey = key + ".superHeroStats[0].platformBasedSpeeds";
    if (table.size() != static_cast<std::size_t>(kPlatformTypeCount))
      fail(tableKey, "one entry per platform type (" + std::to_string(kPlatformTypeCount) + "), not " +
                         std::to_string(table.size()) + "; run `capeline author speeds`");
    for (std::size_t t = 0; t < table.size(); ++t) {
      if (static_cast<std::size_t>(table[t].platformType) != t) {
        fail(Index(tableKey, t) + ".platformType",
             "platform type " + std::to_string(t) + " (entries in enum order); run `capeline author speeds`");
      }
      // The finite test is needed because NaN < 0 is false, so NaN would pass the second test
      // alone.
      if (!std::isfinite(table[t].speed) || table[t].speed < 0)
        fail(Index(tableKey, t) + ".speed", "a speed of 0 or more");
    }
  }
  return errors;
}

const SuperHeroStruct* SuperHeroesData::Find(SuperHeroType type) const {
  auto index = static_cast<std::size_t>(type);
  // The pointer refers into superHeroes and is invalid once that vector reallocates.
  return index < superHeroes.size() ? &superHeroes[index] : nullptr;
}

SuperHeroStats SuperHeroesData::GetCurrentSuperHeroStats(SuperHeroType type) const {
  const SuperHeroStruct* hero = Find(type);
  return hero ? hero->GetCurrentSuperHeroStat() : MissingForm(type);
}

SuperHeroStats SuperHeroesData::GetCurrentSuperHeroStatsForAI(SuperHeroType type) const {
  const SuperHeroStruct* hero = Find(type);
  return hero ? hero->GetCurrentSuperHeroStatForAI() : MissingForm(type);
}

bool SuperHeroesData::IsSuperHeroUnlocked(SuperHeroType type) const {
  // Tested before Find, so these forms count as unlocked even when the asset has no entry for
  // them.
  if (AlwaysAvailable(type)) return true;
  const SuperHeroStruct* hero = Find(type);
  return hero && hero->currentUpgradeLevel() >= 0;
}
