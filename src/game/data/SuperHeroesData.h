// Hero stats: the per-form records with the speed table that drives every racer, the hero
// data asset that holds all fourteen forms, and the upgrade speed factor.
//
// Speed tables hold exactly one entry per PlatformType in enum order (entry i has type i), so
// readers index them by the numeric type and never search. The content loader checks that
// invariant (Validate); the authoring operations establish it.
//
// Upgrade levels are not part of the asset: they live in the saved hero level list and are
// read afresh on every look-up (AddOns::Prefs).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/data/Enums.h"
#include "platform/content/ContentError.h"

namespace Platform {
class FieldReader;
}  // namespace Platform

// One entry of a speed table. A speed of 0 means the form cannot move on that kind of
// segment and must not be chosen for it.
struct PlatformBasedSpeed {
  PlatformType platformType = PlatformType::SmallRoad;
  float speed = 0;  // world units per second

  void Reflect(Platform::FieldReader& f);
  static constexpr double kMaxSpeed = 1000;
  bool operator==(const PlatformBasedSpeed&) const = default;
};

// The stats of one form. Only mass, the speed table and upwardSpeed are consulted at run
// time; the other fields are authored for the editor's sake.
struct SuperHeroStats {
  int mass = 0;
  float frontRaycastDistance = 0;
  std::vector<PlatformBasedSpeed> platformBasedSpeeds;
  float targetSpeed = 0;
  float upwardSpeed = 0;  // vertical speed of the flying forms
  float maxtargetHeight = 0;
  float minTargetHeight = 0;
  float initialHeight = 0;
  float sphereCastRadius = 0;
  float rayhitDistance = 0;
  float gliderSpeedBoost = 0;
  bool isColliding = false;

  void Reflect(Platform::FieldReader& f);
  // The table speed on `type`; 0 when the table does not reach it (the all-zero record).
  float PlatformSpeed(PlatformType type) const;
  bool operator==(const SuperHeroStats&) const = default;
};

// Each upgrade beyond the first adds this fraction of the table speed.
inline constexpr float kUpgradeSpeedStep = 0.02f;
// The player's speed for table speed `speed` at stored upgrade level `upgradeLevel`: 0 stays
// 0, levels 0 and 1 give the table speed, level L gives speed * (1 + (L - 1) * 0.02), so a
// stored -1 (Boy, Superman) gives 0.96 of it. Computer racers use the table speed unchanged.
float UpgradedSpeed(float speed, int upgradeLevel);

struct SuperHeroStruct {
  SuperHeroType superHeroType = SuperHeroType::Boy;
  std::vector<SuperHeroStats> superHeroStats;  // only the first entry is used

  void Reflect(Platform::FieldReader& f);

  // The form's stored upgrade level (-1 locked, 0 unlocked, 1 to 10 upgrades).
  int currentUpgradeLevel() const;
  // A copy of the first stats entry; for a locked form other than Boy and Superman, the
  // all-zero record (no speed table) after the log line "SuperHero is Not Available".
  SuperHeroStats GetCurrentSuperHeroStat() const;
  // The same look-up, for computer racers.
  SuperHeroStats GetCurrentSuperHeroStatForAI() const;

  // Authoring: rebuilds the first speed table with one entry per PlatformType in enum order,
  // keeping the first existing entry of each type and adding speed 0 for the others.
  void PopulateMissingEnumValues();
  // Authoring: appends one speed-0 entry per PlatformType to the first speed table.
  void InitializeEnumValues();
};

class SuperHeroesData {
 public:
  bool unlockAllSuperHeroes = false;  // authored; nothing reads it
  std::vector<SuperHeroStruct> superHeroes;  // entry i describes SuperHeroType i

  void Reflect(Platform::FieldReader& f);
  // The invariants the game relies on: 14 forms in enum order, each with a stats entry whose
  // speed table has one entry per PlatformType in order, every speed finite and not negative.
  std::vector<Platform::ContentError> Validate(std::string_view asset) const;

  SuperHeroStats GetCurrentSuperHeroStats(SuperHeroType type) const;
  SuperHeroStats GetCurrentSuperHeroStatsForAI(SuperHeroType type) const;
  // Boy and Superman always; another form once its stored level is 0 or more.
  bool IsSuperHeroUnlocked(SuperHeroType type) const;
  // The entry of `type`, or null when the data has none.
  const SuperHeroStruct* Find(SuperHeroType type) const;

  // Hooks kept for the unlock and upgrade flows; levels are read afresh, so they do nothing.
  void ReadSuperHeroStat() {}
  void UpgradeSuperHero(SuperHeroType /*type*/) {}
};
