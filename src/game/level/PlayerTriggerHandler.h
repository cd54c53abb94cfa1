// Passes its object's trigger contacts on to an ITriggerAble component of the other object:
// TriggerEnter and TriggerExit as they happen, TriggerStay every physics step in between.
#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

class ITriggerAble {
 public:
  virtual ~ITriggerAble() = default;
  virtual void TriggerEnter(Platform::GameObject& from) = 0;
  virtual void TriggerStay(Platform::GameObject& from) = 0;
  virtual void TriggerExit(Platform::GameObject& from) = 0;
};

class PlayerTriggerHandler : public Platform::Behaviour {
 public:
  std::string_view TypeName() const override { return "PlayerTriggerHandler"; }
  void OnTriggerEnter(Platform::Collider& other) override;
  void OnTriggerExit(Platform::Collider& other) override;
  void FixedUpdate() override;

 private:
  static ITriggerAble* Receiver(Platform::GameObject& object);
  std::vector<Platform::Ref<Platform::GameObject>> inside_;
};
