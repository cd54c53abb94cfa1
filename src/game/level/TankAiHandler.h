// A tank that fires shells down the course: one shot every 1 / fireRate seconds from the
// muzzle (bomb) at projectileSpeed, while the turret swings between -8 and 8 degrees of yaw
// at rotationSpeed degrees a second. Shells come from a pool that grows by one whenever
// every shell is in flight; a shell is taken back bombResetDuration seconds after firing.
#pragma once

#include <string_view>
#include <vector>

#include "platform/content/Prefab.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Transform.h"

class TankAiHandler : public Platform::Behaviour {
 public:
  static constexpr float kTurretLimit = 8;  // degrees either side

  Platform::Ref<Platform::Transform> turret;
  Platform::Ref<Platform::Transform> bomb;  // the muzzle
  const Platform::Prefab* projectileTemplate = nullptr;
  float fireRate = 0.5f;  // shots per second
  double nextFireTime = 0;
  float projectileSpeed = 60;
  float turretRotation = 8;  // degrees of yaw now
  float rotationSpeed = 20;  // degrees per second
  float rotationDirection = 1;
  std::vector<Platform::Ref<Platform::GameObject>> bombPool;
  int poolSize = 10;
  float bombResetDuration = 3;

  std::string_view TypeName() const override { return "TankAiHandler"; }
  void Reflect(Platform::FieldReader& f) override;
  void Start() override;
  void Update() override;

 private:
  Platform::GameObject* NewProjectile();
  void Fire();
  Platform::Routine ResetBomb(Platform::Ref<Platform::GameObject> shell);
};
