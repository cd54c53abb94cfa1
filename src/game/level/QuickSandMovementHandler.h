// Quicksand: once a racer touches it, it sinks towards desiredYPos. The player's next form
// change decides: a form that cannot sink (Ironman, Superman, GreenLantern, Tornadoman) puts
// it back and re-arms it; any other form leaves it sinking for good.
#pragma once

#include <string_view>

#include "game/data/Enums.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Bounds.h"

class QuickSandMovementHandler : public Platform::Behaviour {
 public:
  float desiredYPos = -10.5f;
  float downwardSpeed = 3;  // units per second
  float _defaultYPos = 0;
  bool _isTriggered = false;

  void CallMovingDownward();

  std::string_view TypeName() const override { return "QuickSandMovementHandler"; }
  void Reflect(Platform::FieldReader& f) override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OnPlayerFormChanged(SuperHeroType type);
  void Unsubscribe();
  void LiftRacersStandingOnSand(const Platform::Bounds& sunk, float rise);
  static constexpr float kStandingReach = 2;  // how far below the sand's top a sinking racer may be
  int subscription_ = 0;
};
