/*
 * Flies the racer with gravity off. Each MoveSuperHero call looks ahead and below, sets the upward
 * pose and hand effects by whether something is ahead, and turns the distances into forward and
 * vertical factors for Fly. Ladder, climbing-wall and sand triggers are dropped before the base
 * form sees them.
 */
#include "game/racers/IronmanController.h"

#include <algorithm>

#include "game/level/DragEnemy.h"
#include "game/racers/SuperHeroController.h"
#include "platform/content/FieldReader.h"
#include "platform/core/Time.h"

namespace TX::Structure {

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
    // Forward speed is traded for climb: at 13.5 units the factors are 0.5 and 1, and at 7 or less
    // the racer stops advancing and climbs at 2. The cast reaches 18, so any obstacle found
    // already slows it to about 0.85 or below.
    float f = std::clamp((h - kSlowFrom) / kSlowSpan, 0.0f, 1.0f);
    return {f, 2 - 2 * f};
  }
  return {1, kGroundFollowing.Vertical(g, groundLayer, step)};
}

void IronmanController::MoveSuperHero(const PlatformData& /*current*/) {
  SuperHeroController& c = *mainController;
  // After Dispose this form no longer touches gravity, leaving it to whichever form follows.
  if (!isDisposed && c.rb) c.rb->SetUseGravity(false);
  FlightSight sight = FlightSight::Look(*this, kForwardCast, {kFarDownAhead, kNearDownAhead, 0}, kDownCast);
  forwardcheck = sight.ahead;
  downCheck = sight.below;

  // The flag is written only until the animator reaches the matching state, so it is not set again
  // on every step.
  bool lookingUp = animController && animController->GetCurrentAnimatorStateInfo(0).IsName(kLookingUpState);
  if (forwardcheck) {
    if (animController && !lookingUp) animController->SetBool(kIsFlyingUpward, true);
    ShowHandEffects(true);
  } else {
    if (animController && lookingUp) animController->SetBool(kIsFlyingUpward, false);
    ShowHandEffects(false);
  }
  auto [f, v] = FlightFactors(sight.AheadDistance(), sight.GroundDistance(), sight.GroundLayer(),
                              Platform::Time::fixedDeltaTime());
  Fly(c, f, v);
}

void IronmanController::EnemyDetected(float speedMultiplier, DragEnemy& enemy) {
  Fight(enemy, kAttackDelay / speedMultiplier, kReactionDelay / speedMultiplier, std::string(kReactionTrigger),
        kButtonsDelay);
}

}  // namespace TX::Structure
