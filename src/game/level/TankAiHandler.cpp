/*
 * Swings a turret and fires pooled shells at a steady rate. Start fills the pool, and Update fires
 * when nextFireTime is reached and then turns the turret. Fire takes an inactive shell, launches
 * it and starts ResetBomb, which switches it off again; being inactive is what marks a shell as
 * free.
 */
#include "game/level/TankAiHandler.h"

#include "platform/content/FieldReader.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/TrailRenderer.h"

void TankAiHandler::Reflect(Platform::FieldReader& f) {
  f("turret", turret)("bomb", bomb)("projectileTemplate", projectileTemplate)("fireRate", fireRate)(
      "projectileSpeed", projectileSpeed)("turretRotation", turretRotation)("rotationSpeed", rotationSpeed)(
      "poolSize", poolSize)("bombResetDuration", bombResetDuration);
}

Platform::GameObject* TankAiHandler::NewProjectile() {
  if (!projectileTemplate) return nullptr;
  Platform::GameObject* shell = projectileTemplate->Instantiate(&transform());
  shell->SetActive(false);
  bombPool.emplace_back(shell);
  return shell;
}

void TankAiHandler::Start() {
  // The first shot comes one interval after the start, 2 s at 0.5 shots per second.
  nextFireTime = Platform::Time::time() + 1.0 / fireRate;
  for (int i = 0; i < poolSize; ++i) NewProjectile();
}

void TankAiHandler::Update() {
  double now = Platform::Time::time();
  if (now >= nextFireTime) {
    Fire();
    // Counted from now and not from the missed time, so a long frame delays shots without causing
    // a burst.
    nextFireTime = now + 1.0 / fireRate;
  }
  turretRotation += rotationSpeed * rotationDirection * Platform::Time::deltaTime();
  if (turretRotation >= kTurretLimit) {
    // Clamping keeps a long frame from leaving the turret outside its range before it turns back.
    turretRotation = kTurretLimit;
    rotationDirection = -1;
  } else if (turretRotation <= -kTurretLimit) {
    turretRotation = -kTurretLimit;
    rotationDirection = 1;
  }
  if (turret) turret->SetLocalEulerAngles({0, turretRotation, 0});
}

void TankAiHandler::Fire() {
  if (!bomb) return;
  Platform::GameObject* shell = nullptr;
  for (const auto& s : bombPool)
    if (s && !s->activeSelf()) {
      shell = s.Get();
      break;
    }
  if (!shell && !(shell = NewProjectile())) return;
  // Placed before it is switched on, so it does not appear where it last stopped.
  shell->transform().SetPositionAndRotation(bomb->position(), bomb->rotation());
  shell->SetActive(true);
  if (auto* body = shell->GetComponent<Platform::Rigidbody>()) body->SetVelocity(bomb->forward() * projectileSpeed);
  StartCoroutine(ResetBomb(shell));
}

Platform::Routine TankAiHandler::ResetBomb(Platform::Ref<Platform::GameObject> shell) {
  co_await Platform::WaitForSeconds(bombResetDuration);
  // The Ref is tested again because the shell may have been destroyed or switched off during the
  // wait.
  if (!shell || !shell->activeSelf()) co_return;
  // Cleared so the next shot does not draw a trail from the old position to the muzzle.
  if (auto* trail = shell->GetComponentInChildren<Platform::TrailRenderer>(true)) trail->Clear();
  shell->SetActive(false);
}
