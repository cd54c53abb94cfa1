/*
 * Gathers the computer racers and deals their difficulties in Awake, then activates them in Start,
 * so each has its difficulty before this activation. Start also collects the competitive ones.
 */
#include "game/racers/EnemyAIManager.h"

#include "game/racers/SuperHeroController.h"
#include "platform/content/FieldReader.h"
#include "platform/core/Random.h"

namespace TX::Structure {

void EnemyAIManager::Reflect(Platform::FieldReader& f) {
  f("competitiveValue", competitiveValue)("dumbValue", dumbValue)("iCompetitiveValue", iCompetitiveValue)(
      "iDumbValue", iDumbValue)("EnemyAiControllers", EnemyAiControllers);
}

void EnemyAIManager::Awake() {
  instance = this;
  _competitiveAIs.clear();
  // An authored list takes precedence; the children are searched only when it is empty.
  if (EnemyAiControllers.empty())
    for (SuperHeroController* racer : GetComponentsInChildren<SuperHeroController>(true))
      EnemyAiControllers.emplace_back(racer);
  AssignAiDifficulty();
}

void EnemyAIManager::OnDestroy() {
  // Leaves instance alone if another manager has since taken it.
  if (instance == this) instance = nullptr;
}

void EnemyAIManager::AssignAiDifficulty() {
  std::vector<AiDifficultyType> levels = GetUniqueDifficultyLevels();
  // There is one level per list entry, so an empty entry uses up its level too.
  for (std::size_t i = 0; i < EnemyAiControllers.size(); ++i)
    if (EnemyAiControllers[i]) EnemyAiControllers[i]->aiDifficultyType = levels[i];
}

// Perfect and Modular are drawn without replacement, and later entries get Dumb: with three
// racers, the first two share Perfect and Modular in random order.
std::vector<AiDifficultyType> EnemyAIManager::GetUniqueDifficultyLevels() const {
  std::vector<AiDifficultyType> pool = {AiDifficultyType::Perfect, AiDifficultyType::Modular};
  std::vector<AiDifficultyType> levels;
  for (std::size_t i = 0; i < EnemyAiControllers.size(); ++i) {
    if (pool.empty()) {
      levels.push_back(AiDifficultyType::Dumb);
      continue;
    }
    auto pick = static_cast<std::size_t>(Platform::Random::Range(0, static_cast<int>(pool.size())));
    levels.push_back(pool[pick]);
    pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(pick));
  }
  return levels;
}

void EnemyAIManager::Start() {
  for (auto& racer : EnemyAiControllers) {
    if (!racer) continue;
    racer->gameObject().SetActive(true);
    if (racer->enemyAiType == EnemyAiType::Competitive) _competitiveAIs.push_back(racer);
  }
}

}  // namespace TX::Structure
