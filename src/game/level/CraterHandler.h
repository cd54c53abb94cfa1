// A crater whose collapse is staged: the first racer to enter its trigger starts the
// collapse animation ("destroyTrigger") and callAfterTrigger follows `delay` seconds later.
// Once. CraterAnimatorHelper sits on the animated model and passes the animation's
// "BombDropped" event on as bombDroppedEvent.
#pragma once

#include <string_view>

#include "platform/animation/Animator.h"
#include "platform/content/AuthoredEvent.h"
#include "platform/core/Behaviour.h"
#include "platform/physics/Collider.h"

class CraterHandler : public Platform::Behaviour {
 public:
  Platform::Ref<Platform::Animator> animator;
  bool _isDestroyAnimationCalled = false;
  float delay = 0.5f;
  Platform::AuthoredEvent callAfterTrigger;

  std::string_view TypeName() const override { return "CraterHandler"; }
  void Reflect(Platform::FieldReader& f) override;
  void OnTriggerEnter(Platform::Collider& other) override;

 private:
  Platform::Routine CallAfter();
};

class CraterAnimatorHelper : public Platform::Behaviour {
 public:
  Platform::AuthoredEvent bombDroppedEvent;

  void BombDropped() { bombDroppedEvent.Invoke(); }

  std::string_view TypeName() const override { return "CraterAnimatorHelper"; }
  void Reflect(Platform::FieldReader& f) override;
  void Awake() override { RegisterCall("BombDropped", [this] { BombDropped(); }); }
};
