/*
 * Flies the timed Superman form on each physics step from what its casts see ahead and below,
 * instead of running on the ground. Initialize fills the timer and points the racer's direction
 * up, and PlayerSelected counts the time down and hands the racer back through the HUD. Gravity
 * stays off between those points and returns with Dispose. The contact handlers drop what cannot
 * affect a flyer and pass the rest to SuperHero.
 */
#include "game/racers/SupermanController.h"

#include <algorithm>

#include "game/level/DragEnemy.h"
#include "game/racers/FormContacts.h"
#include "game/racers/SuperHeroController.h"
#include "game/ui/GameplayPanelHelper.h"
#include "game/ui/UIManager.h"
#include "platform/content/FieldReader.h"
#include "platform/core/Time.h"

namespace TX::Structure {

using Platform::Vector3;

void SupermanController::Reflect(Platform::FieldReader& f) {
  SuperHero::Reflect(f);
  f("supermanDuration", supermanDuration);
}

// Marks the landing as armed with its air time already full, rather than counting up to
// landingDuration.
void SupermanController::InitializeStats(BehaviorType /*category*/) {
  mainController->canLand = true;
  mainController->landingTimer = mainController->landingDuration;
}

// The timer, rig and disposed flag are reset before the controller check, so they are renewed even
// when no controller is set.
void SupermanController::Initialize() {
  supermanTimer = supermanDuration;
  if (heroRig) heroRig->transform().SetLocalRotation(Platform::Quaternion::Identity());
  isDisposed = false;
  if (!mainController) return;
  mainController->currentDir = Vector3::Up();
  if (mainController->supermanCastPoint) sphereCastPoint = mainController->supermanCastPoint;
}

// Gravity must come back here because the flight turned it off on the body, which belongs to the
// controller and is shared by the forms. The rig is straightened because CalculateSpeed tilts it.
void SupermanController::Dispose() {
  if (mainController && mainController->rb) mainController->rb->SetUseGravity(true);
  isDisposed = true;
  if (heroRig) heroRig->transform().SetLocalRotation(Platform::Quaternion::Identity());
}

void SupermanController::PlayerSelected() {
  supermanTimer -= Platform::Time::deltaTime();
  UIManager* ui = uIManager.Get();
  if (supermanTimer > 0) {
    // The bar shows the fraction left: 4 s of a 10 s duration fills it to 0.4.
    if (ui && ui->supermanFillImage) ui->supermanFillImage->SetFillAmount(supermanTimer / supermanDuration);
    return;
  }
  if (ui) {
    if (ui->supermanFillImage) ui->supermanFillImage->SetFillAmount(0);
    if (ui->supermanTimerParent) ui->supermanTimerParent->SetActive(false);
    if (GameplayPanelHelper* hud = ui->gameplayPanelHelper.Get())
      hud->UpdateSuperHero(hud->beforeSupermanSuperHeroIndex);
  }
}

bool SupermanController::Immune(Platform::GameObject& object) {
  if (!object.CompareTag(kHeroFailedTag)) return false;
  FormContacts::DefuseBomb(object);
  return true;
}

void SupermanController::HandleTriggerEnter(Platform::Collider& other) {
  Platform::GameObject& object = other.gameObject();
  // Immune comes last because it also acts on a bomb; the tags tested before it end the check
  // without that effect.
  if (IsTag(object, kLadderTag) || IsTag(object, kWallClimbTag) || IsTag(object, kSandTag) || Immune(object)) return;
  SuperHero::HandleTriggerEnter(other);
}

void SupermanController::HandleCollisionEnter(const Platform::Collision& collision) {
  if (!collision.collider) return;
  Platform::GameObject& object = collision.collider->gameObject();
  if (IsTag(object, kSandTag) || Immune(object)) return;
  SuperHero::HandleCollisionEnter(collision);
}

void SupermanController::CalculateSpeed(float distance) {
  SuperHeroController& c = *mainController;
  if (distance > kTurnMoveMin && heroRig && c.rb) {
    Vector3 move = c.rb->position() - c.lastPosition;
    // A move of almost no length has no direction to look along, so the rig then eases back to the
    // identity rotation.
    Platform::Quaternion towards = move.Magnitude() < 1e-5f ? Platform::Quaternion::Identity()
                                                            : Platform::Quaternion::LookRotation(move.Normalized());
    Platform::Transform& rig = heroRig->transform();
    // Each step covers a fraction of the remaining angle, 3 percent with a 0.02 s step, so the
    // turn is gradual.
    rig.SetRotation(Platform::Quaternion::Slerp(rig.rotation(), towards, kTurnRate * Platform::Time::fixedDeltaTime()));
  }
  SuperHero::CalculateSpeed(distance);
}

std::pair<float, float> SupermanController::FlightFactors(float h, bool obstacleStillAhead, float g, int groundLayer,
                                                          float step) {
  // Forward speed falls as the obstacle nears while the climb rate stays at 1.75: at 25 units or
  // more the factor is 1, at 16 it is (16 - 7) / 18 = 0.5, and at 7 or less it is 0, a climb with
  // no advance.
  if (h >= 0) return {std::clamp((h - kSlowFrom) / kSlowSpan, 0.0f, 1.0f), kClimbRate};
  if (obstacleStillAhead) return {1, 0};
  return {1, kGroundFollowing.Vertical(g, groundLayer, step)};
}

void SupermanController::MoveSuperHero(const PlatformData& /*current*/) {
  SuperHeroController& c = *mainController;
  // The check keeps a step that runs after Dispose from turning gravity off again.
  if (!isDisposed && c.rb) c.rb->SetUseGravity(false);
  FlightSight sight = FlightSight::Look(*this, kForwardCast, {kFarDownAhead, kNearDownAhead}, kDownCast);
  forwardcheck = sight.ahead;
  downCheck = sight.below;
  // The point is kept when the cast no longer hits, so the racer holds its height until its own Z
  // has passed the obstacle instead of sinking onto it.
  if (forwardcheck) lastPoint = sight.aheadHit.point.z;
  auto [f, v] = FlightFactors(sight.AheadDistance(), lastPoint > transform().position().z, sight.GroundDistance(),
                              sight.GroundLayer(), Platform::Time::fixedDeltaTime());
  Fly(c, f, v);
}

void SupermanController::EnemyDetected(float speedMultiplier, DragEnemy& enemy) {
  // A multiplier of 2 halves both delays, to 0.125 s and 0.275 s; it must not be zero. The -1
  // takes the place of the delay after which other forms get their buttons back.
  Fight(enemy, kAttackDelay / speedMultiplier, kReactionDelay / speedMultiplier, std::string(kReactionTrigger), -1);
}

}  // namespace TX::Structure
