#include "game/racers/IronmanController.h"

#include <algorithm>

#include "game/data/GameLayers.h"
#include "game/level/DragEnemy.h"
#include "game/racers/SuperHeroController.h"
#include "platform/content/FieldReader.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"

namespace TX::Structure {

using Platform::Vector3;

bool CastDownAhead(Vector3 origin, std::initializer_list<float> ahead, float length, std::uint32_t mask,
                   Platform::RaycastHit& hit) {
  for (float a : ahead)
    if (Platform::Physics::Raycast(origin + Vector3::Forward() * a, Vector3::Down(), hit, length, mask)) return true;
  return false;
}

void IronmanController::Reflect(Platform::FieldReader& f) {
  SuperHero::Reflect(f);
  f("ironmanHandParticles", ironmanHandParticles);
}

void IronmanController::InitializeStats(BehaviorType /*category*/) {
  mainController->canLand = true;
  mainController->landingTimer = mainController->landingDuration;
}

void IronmanController::HandleTriggerEnter(Platform::Collider& other) {
  Platform::GameObject& object = other.gameObject();
  if (IsTag(object, kLadderTag) || IsTag(object, kWallClimbTag) || IsTag(object, kSandTag)) return;
  SuperHero::HandleTriggerEnter(other);
}

void IronmanController::ShowHandEffects(bool show) {
  for (auto& effect : ironmanHandParticles)
    if (effect) effect->SetActive(show);
}

std::pair<float, float> IronmanController::FlightFactors(float h, float g, int groundLayer, float step) {
  if (h >= 0) {
    float f = std::clamp((h - kSlowFrom) / kSlowSpan, 0.0f, 1.0f);
    return {f, 2 - 2 * f};
  }
  if (g < 0) return {1, kNoGroundRate};
  float limit = groundLayer == GameLayers::LowGround ? kLowGroundHold : kDownCast;
  if (g < kRiseBelow) return {1, 0.5f * std::min(1.0f, 10 * step)};
  if (g > kRiseBelow && g < limit) return {1, 0};
  return {1, -std::min(1.0f, 30 * step)};
}

void IronmanController::MoveSuperHero(const PlatformData& /*current*/) {
  SuperHeroController& c = *mainController;
  if (!isDisposed && c.rb) c.rb->SetUseGravity(false);
  std::uint32_t mask = c.frontLayerMask | c.groundLayerMask;
  Vector3 origin = sphereCastPoint ? sphereCastPoint->position() : transform().position();
  Platform::RaycastHit ahead;
  forwardcheck = Platform::Physics::SphereCast(origin, sphereCastRadius, Vector3::Forward(), ahead, kForwardCast, mask);
  Platform::RaycastHit below;
  Vector3 down = c.downRayCast ? c.downRayCast->position() : c.transform().position();
  downCheck = CastDownAhead(down, {kFarDownAhead, kNearDownAhead, 0}, kDownCast, mask, below);

  bool lookingUp = animController && animController->GetCurrentAnimatorStateInfo(0).IsName(kLookingUpState);
  if (forwardcheck) {
    if (animController && !lookingUp) animController->SetBool(kIsFlyingUpward, true);
    ShowHandEffects(true);
  } else {
    if (animController && lookingUp) animController->SetBool(kIsFlyingUpward, false);
    ShowHandEffects(false);
  }
  int groundLayer = downCheck ? below.collider->gameObject().layer() : -1;
  auto [f, v] = FlightFactors(forwardcheck ? ahead.distance : -1, downCheck ? below.distance : -1, groundLayer,
                              Platform::Time::fixedDeltaTime());
  c.MovePlayer({0, v * c.currentSuperHeroStats.upwardSpeed, f * c.currentSpeed}, Platform::Time::fixedDeltaTime());
}

void IronmanController::EnemyDetected(float speedMultiplier, DragEnemy& enemy) {
  Fight(enemy, kAttackDelay / speedMultiplier, kReactionDelay / speedMultiplier, std::string(kReactionTrigger),
        kButtonsDelay);
}

}  // namespace TX::Structure
