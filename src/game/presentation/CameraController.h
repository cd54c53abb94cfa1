// The race camera rig, reached through CameraController::inst. After every frame it frames the
// player's racer from behind, above and to one side:
//   waiting      until firstTouch (the race start) it stays where the opening shot put it;
//   opening      a ~0.71 s blend from the wide start framing to the slow race framing;
//   following    smoothed rotation, distance by speedLerpValue, the height limited per frame
//                while the racer is under gravity, an eased extra shift along z;
//   ladder       set by the player's ladder climb: the height rises over the climb's time,
//                then a one-second hand-back to normal following;
//   frozen       when target is cleared (the end of the player's race).
// PlayShake adds a short vertical shake (a bomb going off).
//
// Angles come in pairs (pitch about x, yaw about y): start (25, -20), slow (15, -32.5) and
// fast (25, -15) framing by default.
#pragma once

#include <string_view>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"

class CameraController : public Platform::Behaviour {
 public:
  static constexpr float kOpeningRate = 1.4f;       // opening blend progress per second
  static constexpr float kFollowFrameFactor = 0.016f;  // the following rotation's fixed step
  static constexpr float kBaseHeightStep = 1.1f;    // per-frame height limit under gravity...
  static constexpr float kExtraHeightStep = 8.9f;   // ...plus this much at full vertical speed
  static constexpr float kFullVerticalSpeed = 45;
  static constexpr float kFastFraming = 0.95f;      // speedLerpValue above which z eases to its lower bound
  static constexpr float kShakeRise = 0.33f, kShakeFall = 0.16f;

  static inline CameraController* inst = nullptr;
  static inline bool stopMovement = false;
  static inline bool isSetup = false;

  Platform::Ref<Platform::Transform> target;  // the player's racer; cleared at the end of a race
  bool firstTouch = false;
  bool isFirstTime = true;
  float startHorizontalAngle = 25, startVerticleAngle = -20;
  float HorizontalMinAngle = 15, MinSpeedAngle = -32.5f;
  float HorizontalMaxAngle = 25, MaxSpeedAngle = -15;
  float rotationSpeed = 5;
  float minDistanceToTarget = 15, maxDistanceToTarget = 15;
  float startDistance = 28;
  float firstTimeLerp = 0;
  float speedLerpValue = 0;
  Platform::Vector3 posOffset;
  Platform::Vector3 constantOffset;
  Platform::Vector2 zMinMax;  // x the upper bound of diffZ, y the lower
  float diffZ = 0;
  float constantChangeSpeed = 6;

  // Ladder mode, set by the player's ladder climb.
  bool canYSmooth = false;
  bool isConvertingToNormalFollow = false;
  float distanceY = 0;     // camera height to reach
  float initialPos = 0;    // camera height when the climb started
  float time = 0;          // climb duration in seconds
  float diffTimeLerp = 0;  // seconds since the climb started
  float ladderTimeLerp = 0;

  float shakeIntensity = 1;
  float yOffSet = 0;  // the shake's current displacement along the world's up

  // How far the camera's height may move in one frame of `dt` while the racer falls or rises
  // at `verticalSpeed`.
  static float HeightStepLimit(float dt, float verticalSpeed);

  float DifferenceZ() const { return diffZ; }
  void SetDifferenceZ(float value);
  // Starts a shake after `delay` seconds, replacing any shake in progress.
  void PlayShake(float delay);

  std::string_view TypeName() const override { return "CameraController"; }
  void Reflect(Platform::FieldReader& f) override;
  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  static Platform::Quaternion Pair(float pitch, float yaw) { return Platform::Quaternion::Euler(pitch, yaw, 0); }
  Platform::Quaternion RaceFraming(float s) const;
  float RaceDistance(float s) const { return Platform::Mathf::Lerp(minDistanceToTarget, maxDistanceToTarget, s); }
  void OpeningBlend(float dt);
  void LadderClimb(float dt);
  void HandBack(float dt);
  void Follow(float dt);
  Platform::Routine Shake(float delay);
};
