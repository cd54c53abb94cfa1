#include "game/level/LevelMakerManager.h"

#include "game/data/Prefs.h"
#include "game/level/LevelManager.h"
#include "game/racers/EnemyAIManager.h"
#include "platform/core/Random.h"

void LevelMakerManager::Reflect(Platform::FieldReader& f) {
  f("availableSuperHeroes", availableSuperHeroes)("aIManager", aIManager)("levelsData", levelsData);
}

void LevelMakerManager::Awake() {
  instance = this;
  useAI = true;
  if (aIManager) aIManager->gameObject().SetActive(true);
}

void LevelMakerManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

Level LevelMakerManager::GetCurrentLevel() const {
  if (currentLevelIndex < 0 || currentLevelIndex >= static_cast<int>(levelsData.size())) return {};
  return levelsData[static_cast<std::size_t>(currentLevelIndex)].level;
}

void LevelMakerManager::GenerateLevelSoBasedAtOnce() {
  using AddOns::Prefs;
  currentLevelIndex = 0;
  LevelManager::currentPlayerLevel = Prefs::UserLev();
  int last = static_cast<int>(levelsData.size()) - 1;
  if (LevelManager::instance) {
    currentLevelIndex = Prefs::CurrentLevelIndexPlaying();
    if (currentLevelIndex == Prefs::PreviousLevelIndexCompleted()) ++currentLevelIndex;
    if (currentLevelIndex > last && last >= 1) {
      do currentLevelIndex = Platform::Random::Range(1, last + 1);
      while (currentLevelIndex == Prefs::PreviousLevelIndexCompleted() && last > 1);
    }
  }
  Prefs::SetCurrentLevelIndexPlaying(currentLevelIndex);
  LevelManager::currentStageId = currentLevelIndex;
  if (currentLevelIndex > last) return;
  availableSuperHeroes = GetCurrentLevel().superHeroes;
  for (SuperHeroType f : availableSuperHeroes)
    if (f != SuperHeroType::Boy && f != SuperHeroType::Superman && Prefs::HeroLevel(f) < 0) Prefs::SetHeroLevel(f, 0);
}

// The racers wear the skin stored as worn when their forms are made; nothing is dressed
// again here until the racers carry skins.
void LevelMakerManager::UpdateSuperHeroesSkin() {}
