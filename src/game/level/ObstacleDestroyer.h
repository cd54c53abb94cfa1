// A breakable obstacle (wrecks, barriers, boxes, HVAC units, drones). A smashing form that
// touches it calls DestroyObstacle: destroyingDelay seconds later the intact model goes, a
// broken copy flies apart in its place, the player's break plays the obstacle's sound and a
// short vibration, the box collider goes and onDestroyCall is raised. It breaks once.
#pragma once

#include <string_view>

#include "game/presentation/SoundDirector.h"
#include "platform/content/AuthoredEvent.h"
#include "platform/content/Prefab.h"
#include "platform/core/Behaviour.h"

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
