/*
 * Keeps one instance across loads; OnDestroy clears the pointer only for its holder, so a rejected
 * copy leaves it alone.
 */
#include "game/level/GameHelper.h"

#include "platform/core/Engine.h"

void GameHelper::Awake() {
  if (Instance && Instance != this) {
    Platform::Destroy(&gameObject());
    return;
  }
  Instance = this;
  transform().SetParent(nullptr);
  Platform::DontDestroyOnLoad(&gameObject());
}

void GameHelper::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}
