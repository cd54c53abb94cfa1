#include "game/racers/HulkController.h"

#include "game/level/DragEnemy.h"
#include "game/racers/FormContacts.h"
#include "game/racers/PlayerOnLaddersMove.h"
#include "game/racers/SuperHeroController.h"

namespace TX::Structure {

using namespace FormContacts;

void HulkController::InitializeStats(BehaviorType /*category*/) {
  mainController->canLand = true;
  mainController->landingTimer = mainController->landingDuration;
}

void HulkController::PlaySnapping(const PlatformData& current) {
  if (current.platformCategory == BehaviorType::HulkSmash) mainController->canSnap = false;
  else SuperHero::PlaySnapping(current);
}

void HulkController::MoveSuperHero(const PlatformData& current) {
  SuperHero::MoveSuperHero(current);
  SuperHeroController& c = *mainController;
  if (c.currentDownPlatform.platformCategory == BehaviorType::HulkSmash && c.downwardsDetection)
    c.downwardsDetection->gameObject().SetActive(false);
}

void HulkController::HandleTriggerEnter(Platform::Collider& other) {
  SuperHeroController& c = *mainController;
  Platform::GameObject& object = other.gameObject();
  if (IsTag(object, kLadderTag)) {
    // Hulk does not climb: it is put where the ladder's racers land.
    auto* ladder = object.GetComponent<PlayerOnLaddersMove>();
    if (ladder && ladder->playerPositionAfterFall) {
      Platform::Vector3 p = c.transform().position();
      p.z = ladder->playerPositionAfterFall->position().z;
      c.transform().SetPosition(p);
    }
    c.transform().SetRotation(Platform::Quaternion::Identity());
    if (c.rb) c.rb->SetUseGravity(true);
    c.canMoveForward = true;
    return;
  }
  if (DefuseBomb(object)) return;
  SuperHero::HandleTriggerEnter(other);
  if (IsTag(object, kHulkAttackAreaTag) && animController) animController->SetBool(kIsBreaking, true);
}

void HulkController::HandleTriggerExit(Platform::Collider& other) {
  SuperHero::HandleTriggerExit(other);
  Platform::GameObject& object = other.gameObject();
  if (!IsTag(object, kHulkAttackAreaTag)) return;
  if (animController) animController->SetBool(kIsBreaking, false);
  object.SetActive(false);
}

void HulkController::HandleCollisionEnter(const Platform::Collision& collision) {
  if (!collision.collider) return;
  Platform::GameObject& object = collision.collider->gameObject();
  if (IsTag(object, kDestroyablesTag)) {
    BreakBarrier(object, IsPlayer());
    if (animController) animController->SetTrigger(kSmashTrigger);
  } else if (IsTag(object, kSteelGateTag)) {
    BreakGate(object, IsPlayer());
    if (animController) animController->SetTrigger(kSmashTrigger);
  } else if (!DefuseBomb(object)) {
    SuperHero::HandleCollisionEnter(collision);
  }
}

void HulkController::EnemyDetected(float speedMultiplier, DragEnemy& enemy) {
  Fight(enemy, kAttackDelay / speedMultiplier, kReactionDelay / speedMultiplier, std::string(kReactionTrigger),
        kButtonsDelay);
}

}  // namespace TX::Structure
