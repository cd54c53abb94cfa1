/*
 * Places the race camera by running one mode per LateUpdate, chosen from flags that gameplay code
 * sets on the public fields. Each mode turns the camera first and then steps back from the target
 * along the new forward vector, so the order of rotation and position matters. speedLerpValue
 * selects angles and distance between the slow and fast framing, and diffZ carries the eased depth
 * shift from frame to frame. The shake runs beside this as a coroutine that only writes yOffSet,
 * which the modes other than the ladder climb add to the height.
 */
#include "game/presentation/CameraController.h"

#include <algorithm>
#include <cmath>

#include "game/racers/SuperHeroController.h"
#include "platform/content/FieldReader.h"
#include "platform/core/Routine.h"
#include "platform/core/Time.h"

using Platform::Mathf::Clamp01;
using Platform::Mathf::Lerp;
using Platform::Quaternion;
using Platform::Vector3;

namespace {
constexpr std::string_view kShake = "Shake";
}

void CameraController::Reflect(Platform::FieldReader& f) {
  f("target", target)("startHorizontalAngle", startHorizontalAngle)("startVerticleAngle", startVerticleAngle)(
      "HorizontalMinAngle", HorizontalMinAngle)("MinSpeedAngle", MinSpeedAngle)(
      "HorizontalMaxAngle", HorizontalMaxAngle)("MaxSpeedAngle", MaxSpeedAngle)("rotationSpeed", rotationSpeed)(
      "minDistanceToTarget", minDistanceToTarget)("maxDistanceToTarget", maxDistanceToTarget)(
      "startDistance", startDistance)("posOffset", posOffset)("constantOffset", constantOffset)("zMinMax", zMinMax)(
      "constantChangeSpeed", constantChangeSpeed)("shakeIntensity", shakeIntensity);
}

void CameraController::Awake() {
  inst = this;
  isSetup = true;
}

void CameraController::OnDestroy() {
  // A newer camera may have taken over inst in its Awake already; the old one must not clear it
  // then.
  if (inst == this) {
    inst = nullptr;
    isSetup = false;
  }
}

// The share of the extra step is dt times speed over 45, capped at 1. With dt 0.02 and speed 45 it
// is 0.02, so the limit is 1.1 + 0.178 = 1.278; the cap keeps it at 10 or below.
float CameraController::HeightStepLimit(float dt, float verticalSpeed) {
  return kBaseHeightStep + kExtraHeightStep * std::min(dt * std::fabs(verticalSpeed) / kFullVerticalSpeed, 1.0f);
}

// Clamps with x as the upper and y as the lower bound: for x = 2 and y = -3, 5 becomes 2 and -7
// becomes -3.
void CameraController::SetDifferenceZ(float value) { diffZ = std::max(zMinMax.y, std::min(value, zMinMax.x)); }

Quaternion CameraController::RaceFraming(float s) const {
  return Pair(Lerp(HorizontalMinAngle, HorizontalMaxAngle, s), Lerp(MinSpeedAngle, MaxSpeedAngle, s));
}

// The opening shot, placed at the first frame; it stays until the race starts.
void CameraController::Start() {
  if (target) {
    float t = Clamp01(firstTimeLerp);
    transform().SetRotation(
        Pair(Lerp(startHorizontalAngle, HorizontalMinAngle, t), Lerp(startVerticleAngle, MinSpeedAngle, t)));
    Vector3 f = transform().forward();
    transform().SetPosition(target->position() - f * Lerp(startDistance, minDistanceToTarget, t) + constantOffset +
                            Vector3::Up() * yOffSet);
  }
  // This flag is static and outlives a camera, so a value left set earlier would keep the new one
  // still.
  stopMovement = false;
}

void CameraController::LateUpdate() {
  // The opening blend comes before the ladder flags. canYSmooth alone means climbing; together
  // with isConvertingToNormalFollow it means handing back.
  if (stopMovement || !target || !isSetup || !firstTouch) return;
  float dt = Platform::Time::deltaTime();
  if (isFirstTime) OpeningBlend(dt);
  else if (canYSmooth && !isConvertingToNormalFollow) LadderClimb(dt);
  else if (canYSmooth) HandBack(dt);
  else Follow(dt);
}

void CameraController::OpeningBlend(float dt) {
  firstTimeLerp = Clamp01(firstTimeLerp + kOpeningRate * dt);
  // Holding this at 0 makes the blend end on the angles and distance that Follow uses for s = 0,
  // so the switch does not jump.
  speedLerpValue = 0;
  transform().SetRotation(Pair(Lerp(startHorizontalAngle, HorizontalMinAngle, firstTimeLerp),
                               Lerp(startVerticleAngle, MinSpeedAngle, firstTimeLerp)));
  Vector3 f = transform().forward();
  float d = Lerp(startDistance, minDistanceToTarget, firstTimeLerp);
  transform().SetPosition(target->position() - f * d + Vector3::Lerp(posOffset, Vector3::Zero(), firstTimeLerp) +
                          Vector3::Up() * yOffSet);
  if (firstTimeLerp >= 1) isFirstTime = false;
}

void CameraController::LadderClimb(float dt) {
  diffTimeLerp += dt;
  // The speed framing drains by 1 per second, easing the view towards the slow framing during the
  // climb.
  speedLerpValue = std::max(speedLerpValue - dt, 0.0f);
  float s = Clamp01(speedLerpValue);
  transform().SetRotation(Quaternion::Slerp(transform().rotation(), RaceFraming(s), rotationSpeed * dt));
  float d = RaceDistance(s);
  SetDifferenceZ(Lerp(diffZ, zMinMax.x, Clamp01(dt * constantChangeSpeed)));
  Vector3 f = transform().forward();
  Vector3 t = target->position();
  // Height depends on elapsed climb time, not on the racer: from 4 to 10 over 2 s, it is 5.5 after
  // 0.5 s. A zero duration skips the division and gives the final height at once.
  float y = Lerp(initialPos, distanceY, time > 0 ? Clamp01(diffTimeLerp / time) : 1.0f);
  transform().SetPosition({t.x - f.x * d + constantOffset.x, y, t.z - f.z * d + constantOffset.z + diffZ});
}

void CameraController::HandBack(float dt) {
  ladderTimeLerp = Clamp01(ladderTimeLerp + dt);
  float s = Clamp01(speedLerpValue);
  transform().SetRotation(Quaternion::Slerp(transform().rotation(), RaceFraming(s), rotationSpeed * dt));
  float d = RaceDistance(s);
  Vector3 f = transform().forward();
  Vector3 t = target->position();
  // Starts from the camera's current height with a weight that grows each frame; at weight 1 it
  // equals the normal following height.
  float y = Platform::Mathf::LerpUnclamped(transform().position().y, t.y - f.y * d + constantOffset.y, ladderTimeLerp);
  transform().SetPosition(Vector3{t.x - f.x * d + constantOffset.x, y, t.z - f.z * d + constantOffset.z} +
                          Vector3::Up() * yOffSet);
  if (ladderTimeLerp >= 1) {
    isConvertingToNormalFollow = false;
    canYSmooth = false;
    ladderTimeLerp = 0;
    // The hand-back position leaves diffZ out, so Follow has to ease it from 0 again or the depth
    // would jump.
    diffZ = 0;
  }
}

void CameraController::Follow(float dt) {
  float s = Clamp01(speedLerpValue);
  // The step ignores dt: with rotationSpeed 5 it is 0.08, so 8% of the remaining turn is made per
  // frame.
  transform().SetRotation(Quaternion::Slerp(transform().rotation(), RaceFraming(s), rotationSpeed * kFollowFrameFactor));
  float d = RaceDistance(s);
  Vector3 f = transform().forward();
  Vector3 t = target->position();
  float y = t.y - f.y * d + constantOffset.y;
  auto* player = TX::Structure::SuperHeroController::PlayerController;
  if (player && player->rb && player->rb->useGravity()) {
    float limit = HeightStepLimit(dt, player->rb->velocity().y);
    float current = transform().position().y;
    // Moves at most limit towards the wanted height: from 10 to 20 with limit 1.2 gives 11.2.
    // Without gravity the height is taken directly.
    if (std::fabs(y - current) > limit) y = current + (y > current ? limit : -limit);
  }
  SetDifferenceZ(Lerp(diffZ, speedLerpValue > kFastFraming ? zMinMax.y : zMinMax.x, Clamp01(dt * constantChangeSpeed)));
  transform().SetPosition(Vector3{t.x - f.x * d + constantOffset.x, y, t.z - f.z * d + constantOffset.z + diffZ} +
                          Vector3::Up() * yOffSet);
}

void CameraController::PlayShake(float delay) {
  StopCoroutine(kShake);
  // A shake stopped midway leaves its last offset behind, which would otherwise shift the camera
  // throughout the new delay.
  yOffSet = 0;
  StartCoroutine(std::string(kShake), Shake(delay));
}

Platform::Routine CameraController::Shake(float delay) {
  co_await Platform::WaitForSeconds(delay);
  co_await Platform::NextFrame();
  const float I = shakeIntensity;
  // c takes 0, 0.33, 0.66 and 0.99, one value per frame, so the rise lasts four frames.
  for (float c = 0; c <= 1; c += kShakeRise) {
    yOffSet = I * c;
    co_await Platform::NextFrame();
  }
  co_await Platform::NextFrame();
  for (float c = 0; c <= 1; c += kShakeFall) {
    yOffSet = I - 2 * I * c;
    co_await Platform::NextFrame();
  }
  co_await Platform::NextFrame();
  for (float c = 0; c <= 1; c += kShakeRise) {
    yOffSet = I * c - I;
    co_await Platform::NextFrame();
  }
}
