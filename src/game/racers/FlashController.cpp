/*
 * Shows the trail behind a fast runner and hands this form's timings to the shared Fight.
 * Initialize subscribes to both ways a level can end and caches what the trail test needs; Update
 * repeats that test until an end event latches levelFinished, and Dispose takes the subscriptions
 * back.
 */
#include "game/racers/FlashController.h"

#include "game/level/DragEnemy.h"
#include "game/level/LevelManager.h"
#include "game/racers/SuperHeroController.h"
#include "game/ui/UIManager.h"
#include "platform/content/FieldReader.h"

namespace TX::Structure {

void FlashController::Reflect(Platform::FieldReader& f) {
  SuperHero::Reflect(f);
  f("flashMeshTrail", flashMeshTrail);
}

void FlashController::Initialize() {
  if (LevelManager* level = LevelManager::instance) {
    completeSubscription_ = level->onLevelComplete.Add([this] { LevelFinished(); });
    failSubscription_ = level->onLevelFailed.Add([this] { LevelFinished(); });
  }
  enableFlashMeshTrail = UIManager::Instance && UIManager::Instance->canPlayFlashTrail;
  // Only a computer racer needs this, for the distance test in Update; with no player transform
  // that test fails and its trail stays off.
  if (mainController && !mainController->isPlayer && SuperHeroController::PlayerController)
    playerTransform = &SuperHeroController::PlayerController->transform();
}

void FlashController::Dispose() {
  if (LevelManager* level = LevelManager::instance) {
    level->onLevelComplete.Remove(completeSubscription_);
    level->onLevelFailed.Remove(failSubscription_);
  }
  completeSubscription_ = failSubscription_ = 0;
  enableFlashMeshTrail = false;
}

void FlashController::LevelFinished() {
  levelFinished = true;
  SetTrail(false);
}

void FlashController::SetTrail(bool on) {
  if (!flashMeshTrail) return;
  if (on) flashMeshTrail->ActivateTrail();
  else flashMeshTrail->DeactivateTrail();
}

// The trail is requested anew on every update, which is cheap because MeshTrail ignores a request
// for the state it is already in.
void FlashController::Update() {
  if (levelFinished || !mainController) return;
  const SuperHeroController& c = *mainController;
  bool near = c.isPlayer || (playerTransform && Platform::Vector3::Distance(c.transform().position(),
                                                                            playerTransform->position()) < kTrailReach);
  SetTrail(enableFlashMeshTrail && c.currentSpeed >= kTrailSpeed && near);
}

// The multiplier shortens the blow but not the button delay: at 2 the attack comes after 0.175 s
// and the reaction after 0.375 s. It must not be zero.
void FlashController::EnemyDetected(float speedMultiplier, DragEnemy& enemy) {
  Fight(enemy, kAttackDelay / speedMultiplier, kReactionDelay / speedMultiplier, std::string(kReactionTrigger),
        kButtonsDelay);
}

}  // namespace TX::Structure
