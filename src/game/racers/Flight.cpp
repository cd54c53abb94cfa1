/*
 * Gives the flying forms their shared step: Look casts for obstacles and ground, GroundFollowing
 * turns the ground distance into a vertical factor, and Fly applies the factors to the racer.
 * Missing hits travel as negative numbers.
 */
#include "game/racers/Flight.h"

#include <algorithm>
#include <cstdint>

#include "game/data/GameLayers.h"
#include "game/racers/SuperHero.h"
#include "game/racers/SuperHeroController.h"
#include "platform/core/Time.h"

namespace TX::Structure {

using Platform::Vector3;

FlightSight FlightSight::Look(const SuperHero& form, float aheadReach, std::initializer_list<float> downAhead,
                              float downReach) {
  const SuperHeroController& c = *form.mainController;
  std::uint32_t mask = c.frontLayerMask | c.groundLayerMask;
  FlightSight sight;
  Vector3 origin = form.sphereCastPoint ? form.sphereCastPoint->position() : form.transform().position();
  sight.ahead = Platform::Physics::SphereCast(origin, form.sphereCastRadius, Vector3::Forward(), sight.aheadHit,
                                              aheadReach, mask);
  Vector3 down = c.downRayCast ? c.downRayCast->position() : c.transform().position();
  // The order of the offsets is a priority: with 8, 4, 0 the ground farthest ahead wins, and
  // nearer rays are cast only when it is missing.
  for (float a : downAhead) {
    sight.below =
        Platform::Physics::Raycast(down + Vector3::Forward() * a, Vector3::Down(), sight.belowHit, downReach, mask);
    if (sight.below) break;
  }
  return sight;
}

int FlightSight::GroundLayer() const { return below ? belowHit.collider->gameObject().layer() : -1; }

void Fly(SuperHeroController& racer, float f, float v) {
  racer.MovePlayer({0, v * racer.currentSuperHeroStats.upwardSpeed, f * racer.currentSpeed},
                   Platform::Time::fixedDeltaTime());
}

// With riseBelow 5, lowGroundHold 6.5 and a 0.02 s step, ground at 3 gives 0.1, low ground at 6
// gives 0, and low ground at 8 gives -0.6.
float GroundFollowing::Vertical(float g, int groundLayer, float step) const {
  if (g < 0) return noGroundRate;
  float limit = groundLayer == GameLayers::LowGround ? lowGroundHold : reach;
  if (g < riseBelow) return 0.5f * std::min(1.0f, 10 * step);
  if ((holdAtRiseBelow || g > riseBelow) && g < limit) return 0;
  return -std::min(1.0f, 30 * step);
}

}  // namespace TX::Structure
