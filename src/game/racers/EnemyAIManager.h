// EnemyAIManager: the parent of the computer racers, reached through EnemyAIManager::instance.
// At creation it deals each racer a difficulty: the first two get one Perfect and one Modular
// in random order; any racer after them gets Dumb. Its four ranges are the racers' decision
// periods in seconds (the "i" pair while the AI-difficulty experiment is on). At first frame it
// switches the racers on.
#pragma once

#include <string_view>
#include <vector>

#include "game/data/ValueRanges.h"
#include "game/racers/AiTypes.h"
#include "platform/core/Behaviour.h"

namespace TX::Structure {

class SuperHeroController;

class EnemyAIManager : public Platform::Behaviour {
 public:
  static inline EnemyAIManager* instance = nullptr;

  MinMax competitiveValue, dumbValue, iCompetitiveValue, iDumbValue;
  // The computer racers, in the order of their HUD markers; every racer below the manager
  // when not authored.
  std::vector<Platform::Ref<SuperHeroController>> EnemyAiControllers;
  std::vector<Platform::Ref<SuperHeroController>> _competitiveAIs;

  void AssignAiDifficulty();
  // One difficulty per computer racer, drawn without repetition from the pool (Perfect,
  // Modular); once the pool is empty every further racer gets Dumb.
  std::vector<AiDifficultyType> GetUniqueDifficultyLevels() const;

  std::string_view TypeName() const override { return "EnemyAIManager"; }
  void Reflect(Platform::FieldReader& f) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
};

}  // namespace TX::Structure
