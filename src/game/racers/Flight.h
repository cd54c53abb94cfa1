// The flight the flying forms share: what a physics step of flight looks for (an obstacle
// ahead, the ground below) and how a form keeps its height over that ground when nothing is
// ahead. Each form brings its own reaches and heights.
#pragma once

#include <initializer_list>

#include "platform/physics/Physics.h"

namespace TX::Structure {

class SuperHero;
class SuperHeroController;

// What one step of flight finds, against the front and ground layers together.
struct FlightSight {
  bool ahead = false;  // the sphere cast ahead hit something
  Platform::RaycastHit aheadHit;
  bool below = false;  // a ray down found the ground
  Platform::RaycastHit belowHit;

  // The sphere cast from the form's cast point along world forward, `aheadReach` units; the
  // ray straight down, `downReach` units, from the racer's down-ray point moved each of
  // `downAhead` forward in turn, the first that finds the ground.
  static FlightSight Look(const SuperHero& form, float aheadReach, std::initializer_list<float> downAhead,
                          float downReach);
  float AheadDistance() const { return ahead ? aheadHit.distance : -1; }
  float GroundDistance() const { return below ? belowHit.distance : -1; }
  int GroundLayer() const;  // -1 without ground
};

// Moves the racer by (0, v × upwardSpeed, f × currentSpeed) over one physics step.
void Fly(SuperHeroController& racer, float f, float v);

// Height over the ground with nothing ahead: rise where the ground is closer than `riseBelow`,
// hold from there up to `lowGroundHold` over low ground (up to `reach`, the ray's length,
// elsewhere), descend above that, and sink at `noGroundRate` with no ground in reach.
struct GroundFollowing {
  float riseBelow;
  bool holdAtRiseBelow;  // ground exactly `riseBelow` away holds; without it the form descends there
  float lowGroundHold;
  float reach;
  float noGroundRate;

  // The vertical factor (times upwardSpeed) for ground `g` below (negative: none) on
  // `groundLayer`, with `step` seconds per physics step.
  float Vertical(float g, int groundLayer, float step) const;
};

}  // namespace TX::Structure
