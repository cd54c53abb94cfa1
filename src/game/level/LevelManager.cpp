#include "game/level/LevelManager.h"

#include "game/presentation/SoundDirector.h"
#include "platform/services/Services.h"

void LevelManager::Awake() {
  auto& screen = Platform::Services::Get<Platform::Screen>();
  screen.SetSleepTimeout(true);
  screen.SetTargetFrameRate(screen.refreshRate());
  instance = this;
  currentLevelState = LevelState::ToBeStart;
}

void LevelManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void LevelManager::LevelFail() {
  currentLevelState = LevelState::Failed;
  onLevelFailed.Invoke();
  if (SoundDirector::Instance) SoundDirector::Instance->PlaySound(SoundType::FailSound);
}
