#include "game/level/QuickSandMovementHandler.h"

#include "game/racers/SuperHeroController.h"
#include "platform/core/Time.h"

using TX::Structure::SuperHeroController;

void QuickSandMovementHandler::Start() { _defaultYPos = transform().position().y; }

void QuickSandMovementHandler::CallMovingDownward() {
  if (_isTriggered) return;
  if (auto* player = SuperHeroController::PlayerController)
    subscription_ = player->UpdateSuperHeroEvent.Add([this](SuperHeroType type) { OnPlayerFormChanged(type); });
  _isTriggered = true;
}

void QuickSandMovementHandler::Update() {
  if (!_isTriggered) return;
  Platform::Vector3 p = transform().position();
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
  p.y = _defaultYPos;
  transform().SetPosition(p);
}

void QuickSandMovementHandler::Unsubscribe() {
  if (subscription_ && SuperHeroController::PlayerController)
    SuperHeroController::PlayerController->UpdateSuperHeroEvent.Remove(subscription_);
  subscription_ = 0;
}

void QuickSandMovementHandler::OnDestroy() { Unsubscribe(); }
