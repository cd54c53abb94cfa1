// The level builder, reached through LevelMakerManager::instance. What the racers take from
// it: whether computer racers take part and the level's offered forms in HUD button order.
#pragma once

#include <string_view>
#include <vector>

#include "game/data/Enums.h"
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

  std::string_view TypeName() const override { return "LevelMakerManager"; }
  void Reflect(Platform::FieldReader& f) override;
  // Registers the builder and lets computer racers take part.
  void Awake() override;
  void OnDestroy() override;
};
