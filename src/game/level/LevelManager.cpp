#include "game/level/LevelManager.h"

#include <algorithm>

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

void LevelManager::UpdateIconPosition(Platform::Vector3 position, Platform::RectTransform* icon, bool /*isPlayer*/) {
  if (!icon) return;
  float f = -1;
  if (playerStartingPoint && totalDistance > 0)
    f = Platform::Vector3::Distance(playerStartingPoint->position(), position) / totalDistance;
  Platform::Vector2 at = icon->anchoredPosition();
  at.x = f < 0 ? -220.0f : std::min(f, 1.0f) * 440.0f - 220.0f;
  icon->SetAnchoredPosition(at);
}
