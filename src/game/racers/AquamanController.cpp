/*
 * Switches the form between running and swimming, and times its trident blow. Swim shows the
 * dolphin and trident and lowers the rig; CancelSwim and Dispose both hide them and raise the rig
 * again. The dolphin's rise and the blow run as coroutines beside the movement code.
 */
#include "game/racers/AquamanController.h"

#include "game/level/DragEnemy.h"
#include "platform/content/FieldReader.h"
#include "platform/core/Time.h"

namespace TX::Structure {

namespace {
constexpr std::string_view kDolphinMoveRoutine = "DolphinMoveRoutine";
}

void AquamanController::Reflect(Platform::FieldReader& f) {
  SuperHero::Reflect(f);
  f("aquamanDolphin", aquamanDolphin)("aquamanTrident", aquamanTrident);
}

void AquamanController::ShowMount(bool dolphin, bool trident) {
  if (aquamanDolphin) aquamanDolphin->SetActive(dolphin);
  if (aquamanTrident) aquamanTrident->SetActive(trident);
}

// Changes just the height, keeping the rig's local x and z.
void AquamanController::SetRigY(float y) {
  if (!heroRig) return;
  Platform::Vector3 p = heroRig->transform().localPosition();
  p.y = y;
  heroRig->transform().SetLocalPosition(p);
}

void AquamanController::Initialize() { ShowMount(false, false); }

void AquamanController::Dispose() {
  ShowMount(false, false);
  SetRigY(kRaisedRigY);
}

void AquamanController::Swiming() {
  SuperHero::Swiming();
  SetRigY(kLoweredRigY);
}

void AquamanController::Swim() {
  SuperHero::Swim();
  if (aquamanDolphin) {
    aquamanDolphin->SetActive(true);
    // An earlier rise must stop before the position is reset, or it would go on moving the
    // dolphin. The reset must come before the new routine, which takes its starting height from
    // the current position.
    StopCoroutine(kDolphinMoveRoutine);
    aquamanDolphin->transform().SetLocalPosition({0, kDolphinStartY, 0});
    StartCoroutine(std::string(kDolphinMoveRoutine), DolphinMoveRoutine());
  }
  if (aquamanTrident) aquamanTrident->SetActive(true);
  if (animController) animController->SetTrigger(kSwimmingTrigger);
  SetRigY(kLoweredRigY);
}

void AquamanController::CancelSwim() {
  SuperHero::CancelSwim();
  ShowMount(false, false);
  SetRigY(kRaisedRigY);
}

// The dolphin rises from its start to its swimming height in 0.5 s; the routine ends at 1 s.
Platform::Routine AquamanController::DolphinMoveRoutine() {
  float startY = aquamanDolphin ? aquamanDolphin->transform().localPosition().y : 0;
  for (float t = 0; t < 1; t += Platform::Time::deltaTime()) {
    if (!aquamanDolphin) co_return;
    // Doubling t brings k to 1 at half a second: at t = 0.25 the dolphin is halfway up.
    float k = Platform::Mathf::Clamp01(2 * t);
    aquamanDolphin->transform().SetLocalPosition({0, startY + (kDolphinSwimY - startY) * k, 0});
    co_await Platform::NextFrame();
  }
}

void AquamanController::EnemyDetected(float speedMultiplier, DragEnemy& enemy) {
  // A multiplier of 2 brings the attack at 0.4 s and the enemy's reaction at 0.685 s.
  StartCoroutine("DelayHit", DelayHit(kAttackDelay / speedMultiplier));
  enemy.GotHitByPlayer(kReactionDelay / speedMultiplier, std::string(kReactionTrigger), IsPlayer());
}

// Only the first wait scales with the multiplier. With a delay of 0.8 s the trident appears at
// 0.96 s, the buttons return at 1.55 s and the trident goes at 1.9 s.
Platform::Routine AquamanController::DelayHit(float delay) {
  co_await Platform::WaitForSeconds(delay);
  if (animController) animController->SetTrigger(kAttackTrigger);
  co_await Platform::WaitForSeconds(0.16);
  if (aquamanTrident) aquamanTrident->SetActive(true);
  co_await Platform::WaitForSeconds(0.59);
  ReenableUserActivity();
  co_await Platform::WaitForSeconds(0.35);
  if (aquamanTrident) aquamanTrident->SetActive(false);
}

}  // namespace TX::Structure
