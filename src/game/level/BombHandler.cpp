/*
 * Counts marker sightings, then runs one countdown that polls the player's distance every frame
 * and raises the two events around the explosion.
 */
#include "game/level/BombHandler.h"

#include "game/presentation/CameraController.h"
#include "game/racers/SuperHeroController.h"
#include "platform/content/FieldReader.h"

void VisualPoints::Reflect(Platform::FieldReader& f) { f("manager", manager); }

void BombHandler::Reflect(Platform::FieldReader& f) {
  f("animSpeed", animSpeed)("shakeTime", shakeTime)("shake", shake)("totalVisualPoints", totalVisualPoints)(
      "animator", animator)("OnDetection", OnDetection)("OnAnimEnded", OnAnimEnded);
}

void BombHandler::Start() { player = TX::Structure::SuperHeroController::PlayerController; }

void BombHandler::Visible() {
  ++pointsWeFound;
  if (pointsWeFound < totalVisualPoints || used) return;
  // Set before the countdown starts, so later sightings cannot start a second one.
  used = true;
  StartCoroutine("Countdown", Countdown());
}

Platform::Routine BombHandler::Countdown() {
  while (true) {
    co_await Platform::NextFrame();
    // The player may not exist yet when Start runs, so the lookup is repeated until it succeeds.
    if (!player) player = TX::Structure::SuperHeroController::PlayerController;
    if (!player) continue;
    // Negative once the player has passed, which also triggers. With the default 1.55 s, a speed
    // of 30 triggers at 46.5 units, before the 40-unit limit.
    float a = transform().position().z - player->transform().position().z;
    // A player standing still never arrives: only the distance sets the bomb off then.
    bool arriving = player->speed > 0 && a / player->speed <= AnimSpeed();
    if (a <= kTriggerDistance || arriving) break;
  }
  if (shake && CameraController::inst) CameraController::inst->PlayShake(shakeTime);
  if (animator) animator->SetTrigger(kDestroyTrigger);
  OnDetection.Invoke();
  co_await Platform::WaitForSeconds(AnimSpeed());
  OnAnimEnded.Invoke();
}
