/*
 * Lowers the sand after a trigger and undoes that if the player's next form cannot sink.
 * CallMovingDownward arms the motion and subscribes to the player's form changes, and Update does
 * the sinking. OnPlayerFormChanged ends the subscription and may put the sand back, lifting the
 * racers on it.
 */
#include "game/level/QuickSandMovementHandler.h"

#include "game/racers/SuperHeroController.h"
#include "platform/content/FieldReader.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"

void QuickSandMovementHandler::Reflect(Platform::FieldReader& f) {
  f("desiredYPos", desiredYPos)("downwardSpeed", downwardSpeed);
}

using TX::Structure::SuperHeroController;

// The height to return to is taken once here, before any sinking.
void QuickSandMovementHandler::Start() { _defaultYPos = transform().position().y; }

void QuickSandMovementHandler::CallMovingDownward() {
  // Further contacts are ignored while sinking, so there is one subscription at most.
  if (_isTriggered) return;
  if (auto* player = SuperHeroController::PlayerController)
    subscription_ = player->UpdateSuperHeroEvent.Add([this](SuperHeroType type) { OnPlayerFormChanged(type); });
  _isTriggered = true;
}

void QuickSandMovementHandler::Update() {
  if (!_isTriggered) return;
  Platform::Vector3 p = transform().position();
  // Tested before the step, so the last step may pass the target slightly: at 3 units per second
  // and 0.02 s, by less than 0.06.
  if (p.y <= desiredYPos) return;
  p.y -= downwardSpeed * Platform::Time::deltaTime();
  transform().SetPosition(p);
}

void QuickSandMovementHandler::OnPlayerFormChanged(SuperHeroType type) {
  Unsubscribe();
  bool cannotSink = type == SuperHeroType::Ironman || type == SuperHeroType::Superman ||
                    type == SuperHeroType::GreenLantern || type == SuperHeroType::Tornadoman;
  if (!cannotSink) return;
  _isTriggered = false;
  Platform::Vector3 p = transform().position();
  float rise = _defaultYPos - p.y;
  auto* sand = GetComponent<Platform::Collider>();
  // The bounds must be read before the sand moves, because the lift looks for racers around the
  // sunken top.
  Platform::Bounds sunk = sand ? sand->bounds() : Platform::Bounds{};
  p.y = _defaultYPos;
  transform().SetPosition(p);
  if (sand && rise > 0) LiftRacersStandingOnSand(sunk, rise);
}

// The sand jumps back up at once; racers that sank with it come up with it instead of being
// left underneath it with nothing to stand on.
void QuickSandMovementHandler::LiftRacersStandingOnSand(const Platform::Bounds& b, float rise) {
  float sunkTop = b.max().y;
  for (auto* racer : gameObject().engine().FindObjectsOfType<SuperHeroController>()) {
    Platform::Vector3 r = racer->transform().position();
    bool over = r.x >= b.min().x && r.x <= b.max().x && r.z >= b.min().z && r.z <= b.max().z;
    // With the sunken top at -4 and a rise of 3, racers from -6 up to just under -1 are set to -1;
    // those already at -1 or higher stay put.
    if (!over || r.y < sunkTop - kStandingReach || r.y >= sunkTop + rise) continue;
    r.y = sunkTop + rise;
    racer->transform().SetPosition(r);
    if (racer->rb) {
      Platform::Vector3 v = racer->rb->velocity();
      // Only falling speed is removed; sideways and upward motion carry on.
      if (v.y < 0) v.y = 0;
      racer->rb->SetVelocity(v);
    }
  }
}

void QuickSandMovementHandler::Unsubscribe() {
  if (subscription_ && SuperHeroController::PlayerController)
    SuperHeroController::PlayerController->UpdateSuperHeroEvent.Remove(subscription_);
  subscription_ = 0;
}

void QuickSandMovementHandler::OnDestroy() { Unsubscribe(); }
