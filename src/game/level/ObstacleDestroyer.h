// A breakable obstacle (wrecks, barriers, boxes, HVAC units, drones). A smashing form that
// touches it calls DestroyObstacle: destroyingDelay seconds later the intact model goes, a
// broken copy flies apart in its place, the player's break plays the obstacle's sound and a
// short vibration, the box collider goes and onDestroyCall is raised. It breaks once.
#pragma once

#include <string_view>
#include <vector>

#include "game/presentation/SoundDirector.h"
#include "platform/content/AuthoredEvent.h"
#include "platform/content/FieldReader.h"
#include "platform/content/Prefab.h"
#include "platform/core/Behaviour.h"
#include "platform/physics/Rigidbody.h"

class ObstacleDestroyer : public Platform::Behaviour {
 public:
  static constexpr int kBreakHaptics = 35;

  Platform::Ref<Platform::GameObject> targetArt;      // the intact model
  const Platform::Prefab* fracturedArt = nullptr;     // the broken model
  SoundType soundType = SoundType::CarDestroy;
  bool isHit = false;
  float destroyingDelay = 0.3f;
  Platform::AuthoredEvent onDestroyCall;

  void DestroyObstacle(bool isPlayer);

  std::string_view TypeName() const override { return "ObstacleDestroyer"; }
  void Reflect(Platform::FieldReader& f) override;

 private:
  Platform::Routine Break(bool isPlayer);
};

// The broken model: at its first frame every piece is pushed forward and out from the model's
// centre; 1.5 s later the pieces stop colliding and 1 s after that they go.
class DestroyEffect : public Platform::Behaviour {
 public:
  static constexpr float kCollidersOffAfter = 1.5f;
  static constexpr float kPiecesGoneAfter = 1.0f;

  std::vector<Platform::Ref<Platform::Rigidbody>> fracturedArt;  // the pieces; every child body when not authored
  float forceDirectionMultiplier = 3;
  float forceAmountMultiplier = 100;

  std::string_view TypeName() const override { return "DestroyEffect"; }
  void Reflect(Platform::FieldReader& f) override;
  void Awake() override;
  void Start() override;

 private:
  Platform::Routine ClearPieces();
};
