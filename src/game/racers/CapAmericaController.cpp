#include "game/racers/CapAmericaController.h"

#include "game/level/DragEnemy.h"
#include "game/racers/FormContacts.h"
#include "game/racers/SuperHeroController.h"

namespace TX::Structure {

using namespace FormContacts;

void CapAmericaController::Block(bool on) {
  if (animController && animController->GetBool(kCanBlock) != on) animController->SetBool(kCanBlock, on);
}

void CapAmericaController::PlaySnapping(const PlatformData& current) {
  bool shielded = current.platformCategory == BehaviorType::HulkSmash && Shielded(current.platformType);
  if (shielded) mainController->canSnap = false;
  else SuperHero::PlaySnapping(current);
}

void CapAmericaController::HandleTriggerEnter(Platform::Collider& other) {
  Platform::GameObject& object = other.gameObject();
  if (IsTag(object, kDestroyablesTag) && Shielded(mainController->currentFrontPlatform.platformType)) {
    Block(true);
    return;
  }
  if (DefuseBomb(object)) return;
  SuperHero::HandleTriggerEnter(other);
}

void CapAmericaController::HandleTriggerExit(Platform::Collider& other) {
  Block(false);
  if (IsTag(other.gameObject(), kDestroyablesTag) && Shielded(mainController->currentPlatform.platformType)) return;
  SuperHero::HandleTriggerExit(other);
}

void CapAmericaController::HandleCollisionEnter(const Platform::Collision& collision) {
  if (!collision.collider) return;
  Platform::GameObject& object = collision.collider->gameObject();
  if (IsTag(object, kDestroyablesTag) && Shielded(mainController->currentPlatform.platformType)) {
    BreakBarrier(object, IsPlayer());
    if (animController) animController->SetTrigger(kAttackTrigger);
  } else if (!DefuseBomb(object)) {
    SuperHero::HandleCollisionEnter(collision);
  }
}

void CapAmericaController::EnemyDetected(float speedMultiplier, DragEnemy& enemy) {
  Fight(enemy, kAttackDelay / speedMultiplier, kReactionDelay / speedMultiplier, std::string(kReactionTrigger),
        kButtonsDelay);
}

}  // namespace TX::Structure
