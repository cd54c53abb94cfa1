/*
 * Turns crossings of the line into the player's result through flags kept in the level run. Start
 * clears them, so racers home in an earlier run are not counted.
 */
#include "game/level/FinishPointHandler.h"

#include <algorithm>

#include "game/level/LevelManager.h"
#include "game/racers/SuperHeroController.h"

using TX::Structure::SuperHeroController;

void FinishPointHandler::Start() {
  if (LevelManager* level = LevelManager::instance)
    std::fill(level->_checkAiFinish.begin(), level->_checkAiFinish.end(), false);
}

void FinishPointHandler::OnTriggerEnter(Platform::Collider& other) {
  auto* racer = other.gameObject().GetComponentInParent<SuperHeroController>();
  LevelManager* level = LevelManager::instance;
  if (!racer || !level) return;
  if (!racer->isPlayer) {
    // A repeated crossing sets the same flag again and so cannot count twice; an index beyond the
    // list is ignored.
    auto index = static_cast<std::size_t>(racer->transform().GetSiblingIndex());
    if (index < level->_checkAiFinish.size()) level->_checkAiFinish[index] = true;
    return;
  }
  if (_isCompleted) return;
  _isCompleted = true;
  // Two computer racers home gives 2; a player who is first gives 0.
  auto home = std::count(level->_checkAiFinish.begin(), level->_checkAiFinish.end(), true);
  level->LevelComplete(static_cast<int>(home));
}

void FinishTrigger::OnTriggerEnter(Platform::Collider& other) {
  if (auto* racer = other.gameObject().GetComponentInParent<SuperHeroController>()) racer->isInitialized = false;
}
