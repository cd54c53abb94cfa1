// The finish line's trigger. Computer racers that cross it are recorded in the level run's
// _checkAiFinish (by their place among their siblings); the player's first crossing completes
// the level with the number of computer racers already home as its position.
#pragma once

#include <string_view>

#include "platform/core/Behaviour.h"
#include "platform/physics/Collider.h"

class FinishPointHandler : public Platform::Behaviour {
 public:
  bool _isCompleted = false;

  std::string_view TypeName() const override { return "FinishPointHandler"; }
  void Start() override;
  void OnTriggerEnter(Platform::Collider& other) override;
};

// Past the finish: any racer that enters stops running.
class FinishTrigger : public Platform::Behaviour {
 public:
  std::string_view TypeName() const override { return "FinishTrigger"; }
  void OnTriggerEnter(Platform::Collider& other) override;
};
