// The level builder, reached through LevelMakerManager::instance.
//
// At creation it picks the level list the player's experiments ask for and builds the race:
// it chooses the level index from the saved progress, creates the level's hero forms on every
// racer (unlocking them for the player), dresses the racers in their skins, lays the level's
// segments end to end from the world origin under levelHelper, and puts the racers on the
// start line. The level-failed panel's replay calls GenerateLevelSoBasedAtOnce again: the new
// course is built at once while the old segments go at the end of the frame.
//
// Authored: the five level lists (arrays of LevelData asset names), the segment templates (one
// per platform kind, named like it), levelHelper, aIManager, the skin materials. A builder
// without levels builds nothing; one without a course parent only chooses the level and offers
// its forms, and logs that it lays no course (the racer and screen tests make such builders).
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "game/data/Enums.h"
#include "game/data/LevelData.h"
#include "platform/core/Behaviour.h"
#include "platform/render/Material.h"

namespace Platform {
class Prefab;
}
namespace TX::Structure {
class EnemyAIManager;
class SuperHeroController;
}  // namespace TX::Structure
class LevelHelper;
class LevelMakerHelper;
class UIManager;

class LevelMakerManager : public Platform::Behaviour {
 public:
  static inline LevelMakerManager* instance = nullptr;
  static constexpr float kUpdateLevelTextsDelay = 0.1f;
  static constexpr float kComputerRacerSpacing = 7;  // racer k starts 7 × (k + 1) ahead

  std::vector<LevelData> levelsData;  // the list in use
  std::vector<LevelData> smallerLevelDatas;
  std::vector<LevelData> fasterProgressionLevelDatas1, fasterProgressionLevelDatas2, fasterProgressionLevelDatas3;
  Platform::Ref<LevelHelper> levelHelper;
  std::vector<const Platform::Prefab*> segmentTemplates;
  int currentLevelIndex = 0;
  Platform::Vector3 spawnPosition;
  std::vector<SuperHeroType> availableSuperHeroes;  // the current level's forms
  bool useAI = false;                               // set when the builder starts
  Platform::Ref<TX::Structure::EnemyAIManager> aIManager;
  Platform::Ref<UIManager> uIManager;
  std::shared_ptr<Platform::Material> basicMaterial, variationMaterial;
  std::vector<std::shared_ptr<Platform::Material>> aIVariationMaterials;  // by computer racer sibling index
  bool useTestLevel = false;  // honoured only in development builds
  int testLevel = 0;

  // The whole build; see the header comment.
  void GenerateLevelSoBasedAtOnce();
  // The level record of the level built; an empty record when the list does not reach it.
  const Level& GetCurrentLevel() const;
  // The list the stored experiments select (before Awake takes it into levelsData).
  const std::vector<LevelData>& ListOfExperiments() const;
  // Re-dresses the racers (the shop calls it when it closes).
  void UpdateSuperHeroesSkin() { UpdateSkins(availableSuperHeroes); }
  void UpdateSkins(const std::vector<SuperHeroType>& forms);
  // Marks `type` unlocked (level 0) in "HERO_LEVEL" when it is still locked; Boy and Superman
  // are never changed.
  static void UnlockCharacters(SuperHeroType type);
  // Sets the material's "_HSV_H", "_HSV_S" and "_HSV_V", each only when it has that property.
  static void ChangeColor(Platform::Material* material, float h, float s, float v);
  static void TurnOffOtherSkins(const std::vector<Platform::Ref<Platform::GameObject>>& skins);
  void UpdateLevelTexts();
  // Gives `racer` the model of `form` in its slot (the level builds the offered forms so, the
  // developer's keys any other); `unlock` marks the form unlocked in the store too.
  void CreateForms(TX::Structure::SuperHeroController& racer, SuperHeroType form, bool unlock);

  std::string_view TypeName() const override { return "LevelMakerManager"; }
  void Reflect(Platform::FieldReader& f) override;
  // The start: list by experiment, computer racers on, the build.
  void Awake() override;
  void OnDestroy() override;

 private:
  int ChooseLevelIndex() const;
  void LayOutCourse(const Level& level);
  void ShowHint(LevelMakerHelper& helper) const;
  void PlaceRacers();
  void DressSkin(TX::Structure::SuperHeroController& racer, SuperHeroType form, int slot, Platform::Material* material);
  const Platform::Prefab* Template(PlatformType type) const;
};
