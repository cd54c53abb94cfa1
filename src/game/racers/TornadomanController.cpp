/*
 * Adds the whirlwind's exceptions to the shared SuperHero behaviour: quicksand contacts are
 * dropped before the base class sees them, and the effect follows the kind of segment the racer is
 * on.
 */
#include "game/racers/TornadomanController.h"

#include "game/level/DragEnemy.h"
#include "platform/content/FieldReader.h"

namespace TX::Structure {

void TornadomanController::Reflect(Platform::FieldReader& f) {
  SuperHero::Reflect(f);
  f("tornadoParticle", tornadoParticle);
}

void TornadomanController::MoveSuperHero(const PlatformData& current) {
  SuperHero::MoveSuperHero(current);
  bool show = current.platformCategory != BehaviorType::LadderClimbing;
  // Comparing with the present state first means the object is switched only on a change, not on
  // every step.
  if (tornadoParticle && tornadoParticle->activeSelf() != show) tornadoParticle->SetActive(show);
}

void TornadomanController::HandleTriggerEnter(Platform::Collider& other) {
  if (!IsTag(other.gameObject(), kSandTag)) SuperHero::HandleTriggerEnter(other);
}

void TornadomanController::HandleCollisionEnter(const Platform::Collision& collision) {
  // A collision without a collider is dropped too, since its tag cannot be read.
  if (collision.collider && !IsTag(collision.collider->gameObject(), kSandTag))
    SuperHero::HandleCollisionEnter(collision);
}

void TornadomanController::EnemyDetected(float speedMultiplier, DragEnemy& enemy) {
  Fight(enemy, kAttackDelay / speedMultiplier, kReactionDelay / speedMultiplier, std::string(kReactionTrigger),
        kButtonsDelay);
}

}  // namespace TX::Structure
