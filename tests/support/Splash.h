// Ends the splash at once, as its bar filling up does: the main menu shows and the splash no
// longer covers it, so the menu's buttons can be pressed.
#pragma once

#include "game/ui/UIManager.h"

namespace Tests {

inline void EndSplash() {
  if (!UIManager::Instance) return;
  UIManager::Instance->SplashScreenEnded();
  if (Platform::GameObject* splash = UIManager::Instance->splashScreenManager.Get()) splash->SetActive(false);
}

}  // namespace Tests
