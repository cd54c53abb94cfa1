#include "game/racers/WolverineController.h"

#include "game/data/PlatformDetection.h"
#include "game/level/DragEnemy.h"
#include "game/racers/FormContacts.h"
#include "game/racers/SuperHeroController.h"

namespace TX::Structure {

using namespace FormContacts;

bool WolverineController::Cuts(PlatformType type) {
  return type == PlatformType::Steel_Gates || type == PlatformType::Concrete_Wall || type == PlatformType::Wooden_Boxes;
}

void WolverineController::PlaySnapping(const PlatformData& current) {
  if (Cuts(current.platformType)) mainController->canSnap = false;
  else SuperHero::PlaySnapping(current);
}

void WolverineController::HandleTriggerEnter(Platform::Collider& other) {
  Platform::GameObject& object = other.gameObject();
  auto* marker = object.GetComponent<PlatformDetection>();
  if (IsTag(object, kHulkAttackAreaTag) && marker && Cuts(marker->platformType)) {
    if (animController) animController->SetTrigger(kBreakTrigger);
    object.SetActive(false);
    return;
  }
  SuperHero::HandleTriggerEnter(other);
}

void WolverineController::HandleCollisionEnter(const Platform::Collision& collision) {
  if (!collision.collider) return;
  Platform::GameObject& object = collision.collider->gameObject();
  if (IsTag(object, kDestroyablesTag)) {
    PlatformType on = mainController->currentPlatform.platformType;
    if (on == PlatformType::Concrete_Wall || on == PlatformType::Wooden_Boxes) BreakBarrier(object, IsPlayer());
  } else if (IsTag(object, kSteelGateTag)) {
    BreakGate(object, IsPlayer());
  } else {
    SuperHero::HandleCollisionEnter(collision);
  }
}

void WolverineController::EnemyDetected(float speedMultiplier, DragEnemy& enemy) {
  Fight(enemy, kAttackDelay / speedMultiplier, kReactionDelay / speedMultiplier, std::string(kReactionTrigger),
        kButtonsDelay);
}

}  // namespace TX::Structure
