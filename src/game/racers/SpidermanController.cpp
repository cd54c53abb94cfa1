/*
 * Adds wall climbing and a two-line web attack to the shared hero form. Entering a climb wall on a
 * Crawling segment freezes the body and hands the climb to the controller; other contacts go to
 * the base class. In a fight, EnemyDetected stores the enemy's nodes, DelayHit and AnimEvents time
 * the attack through flags, and LateUpdate reads those flags to draw the lines.
 */
#include "game/racers/SpidermanController.h"

#include "game/level/DragEnemy.h"
#include "game/presentation/CameraFollower.h"
#include "game/racers/SuperHeroController.h"
#include "platform/content/FieldReader.h"

namespace TX::Structure {

void SpidermanController::Reflect(Platform::FieldReader& f) {
  SuperHero::Reflect(f);
  f("spidermanHoldingLeftCube", spidermanHoldingLeftCube)("spidermanHoldingRightCube", spidermanHoldingRightCube);
}

void SpidermanController::Initialize() {
  if (!mainController) return;
  leftLineRenderer = mainController->spidermanLeftLineRenderer;
  rightLineRenderer = mainController->spidermanRightLineRenderer;
}

// Arms the landing on ladder segments too, which the base version leaves out.
void SpidermanController::InitializeStats(BehaviorType /*category*/) {
  mainController->canLand = true;
  mainController->landingTimer = mainController->landingDuration;
}

bool SpidermanController::Climbed() const { return animController && animController->GetBool(kIsSpidermanClimbed); }

void SpidermanController::MakeDecisionOnPlateform(PlatformType type) {
  SuperHero::MakeDecisionOnPlateform(type);
  // FixedUpdate calls this after DetectBelow, so a climbed flag raised between steps is still seen
  // by PlayerIsInAir before it is cleared here.
  if (animController) animController->SetBool(kIsSpidermanClimbed, false);
}

void SpidermanController::PlayerIsInAir(BehaviorType category) {
  if (category != BehaviorType::Crawling) {
    SuperHero::PlayerIsInAir(category);
    return;
  }
  // On a Crawling segment the air state is ignored until the climb has been flagged as done; even
  // then the timer is held at 0, so no landing plays.
  if (!Climbed()) return;
  animController->SetBool(kIsGrounded, false);
  animController->SetBool(kCanRun, false);
  mainController->landingTimer = 0;
}

void SpidermanController::HandleTriggerEnter(Platform::Collider& other) {
  Platform::GameObject& object = other.gameObject();
  if (!IsTag(object, kWallClimbTag)) {
    SuperHero::HandleTriggerEnter(other);
    return;
  }
  SuperHeroController& c = *mainController;
  if (c.currentPlatform.platformCategory != BehaviorType::Crawling || Climbed()) return;
  auto* wall = object.GetComponent<CameraFollower>();
  if (!wall) return;
  if (animController) animController->SetBool(kIsSpidermanClimbed, false);
  if (c.rb) {
    c.rb->SetConstraints(Platform::RigidbodyConstraints::FreezeAll);
    c.rb->SetUseGravity(false);
  }
  // Cleared so that the climb starts whatever the flag held, unlike the base LadderMovement, which
  // skips PlayClimb while it is set.
  c.isClimb = false;
  if (animController) animController->SetTrigger(kClimbTrigger);
  c.PlayClimb(*wall, animController.Get());
}

void SpidermanController::HandleTriggerExit(Platform::Collider& other) { SuperHero::HandleTriggerExit(other); }

void SpidermanController::EnemyDetected(float speedMultiplier, DragEnemy& enemy) {
  isEnemyAlived = true;
  enemyTransform = enemy.enemy;
  leftLineCube = enemy.leftLineCube;
  rightLineCube = enemy.rightLineCube;
  // A higher multiplier shortens both delays: at 1.5 the attack comes after 0.5 s and the reaction
  // after about 0.85 s.
  StartCoroutine("DelayHit", DelayHit(kAttackDelay / speedMultiplier));
  enemy.GotHitByPlayer(kReactionDelay / speedMultiplier, std::string(kReactionTrigger), IsPlayer());
}

Platform::Routine SpidermanController::DelayHit(float delay) {
  co_await Platform::WaitForSeconds(delay);
  if (animController) animController->SetTrigger(kAttackTrigger);
  StartCoroutine("AnimEvents", AnimEvents());
  // This wait runs alongside AnimEvents and is not scaled by speed. At multiplier 1 the enemy is
  // released 2.25 s after detection.
  co_await Platform::WaitForSeconds(kHoldSeconds);
  enemyTransform = nullptr;
  isEnemyAlived = false;
  ReenableUserActivity();
}

Platform::Routine SpidermanController::AnimEvents() {
  // Counted from the attack, the lines may show from 0.021 s to 0.601 s, and the attack trigger is
  // reset at 0.966 s, before the enemy is released at 1.5 s.
  co_await Platform::WaitForSeconds(0.021);
  spidermanCanThrowRobe = true;
  co_await Platform::WaitForSeconds(0.58);
  spidermanCanThrowRobe = false;
  co_await Platform::WaitForSeconds(0.365);
  if (animController) animController->ResetTrigger(kAttackTrigger);
}

// The web lines follow the hands and the enemy after every frame while the enemy is held.
void SpidermanController::LateUpdate() {
  bool holding = enemyTransform && spidermanCanThrowRobe && isEnemyAlived;
  if (!holding) spidermanCanThrowRobe = false;
  auto line = [holding](Platform::LineRenderer* renderer, const Platform::Transform* hand,
                        const Platform::Transform* target) {
    if (!renderer) return;
    // Each line also needs its own two ends, so one can be hidden while the other is drawn.
    bool show = holding && hand && target;
    renderer->SetEnabled(show);
    if (!show) return;
    renderer->SetPosition(0, hand->position());
    renderer->SetPosition(1, target->position());
  };
  line(leftLineRenderer.Get(), spidermanHoldingLeftCube.Get(), leftLineCube.Get());
  line(rightLineRenderer.Get(), spidermanHoldingRightCube.Get(), rightLineCube.Get());
}

}  // namespace TX::Structure
