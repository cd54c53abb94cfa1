#include "game/level/LevelMakerManager.h"

#include "game/racers/EnemyAIManager.h"

void LevelMakerManager::Reflect(Platform::FieldReader& f) {
  f("availableSuperHeroes", availableSuperHeroes)("aIManager", aIManager);
}

void LevelMakerManager::Awake() {
  instance = this;
  useAI = true;
  if (aIManager) aIManager->gameObject().SetActive(true);
}

void LevelMakerManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}
