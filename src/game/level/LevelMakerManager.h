// The level builder, reached through LevelMakerManager::instance. What the racers take from
// it: whether computer racers take part and the level's offered forms in HUD button order;
// what the screens take: the level list, the level built and its rebuild.
#pragma once

#include <string_view>
#include <vector>

#include "game/data/Enums.h"
#include "game/data/LevelData.h"
#include "platform/content/FieldReader.h"
#include "platform/core/Behaviour.h"

namespace TX::Structure {
class EnemyAIManager;
}

class LevelMakerManager : public Platform::Behaviour {
 public:
  static inline LevelMakerManager* instance = nullptr;

  std::vector<SuperHeroType> availableSuperHeroes;  // the current level's forms
  bool useAI = false;                               // set when the builder starts
  Platform::Ref<TX::Structure::EnemyAIManager> aIManager;
  std::vector<LevelData> levelsData;  // the level list in use
  int currentLevelIndex = 0;          // index into levelsData of the level built

  // The level record of the level built; an empty record when the list does not reach it.
  Level GetCurrentLevel() const;
  // Chooses the level from the stored progress, stores its index and offers its forms
  // (unlocking them in the hero level list).
  void GenerateLevelSoBasedAtOnce();
  // Dresses the racers in their worn skins again (after the shop closed).
  void UpdateSuperHeroesSkin();

  std::string_view TypeName() const override { return "LevelMakerManager"; }
  void Reflect(Platform::FieldReader& f) override;
  // Registers the builder and lets computer racers take part.
  void Awake() override;
  void OnDestroy() override;
};
