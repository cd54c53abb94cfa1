// A bomb on the course. Its VisualPoints markers report when the race camera first sees them;
// once all totalVisualPoints have been seen, the bomb waits until the player is within 40
// units along z, or would reach it within AnimSpeed() seconds, and goes off: the camera
// shakes, the explosion animation plays ("destroyTrigger"), OnDetection is raised, and
// OnAnimEnded follows AnimSpeed() seconds later. A bomb goes off once.
#pragma once

#include <string_view>

#include "platform/animation/Animator.h"
#include "platform/content/AuthoredEvent.h"
#include "platform/core/Behaviour.h"

namespace TX::Structure {
class SuperHeroController;
}

class BombHandler : public Platform::Behaviour {
 public:
  static constexpr float kTriggerDistance = 40;
  static constexpr std::string_view kDestroyTrigger = "destroyTrigger";

  float animSpeed = 1.25f;
  float shakeTime = 1.25f;
  bool shake = true;
  int totalVisualPoints = 1;
  Platform::Ref<Platform::Animator> animator;
  Platform::AuthoredEvent OnDetection, OnAnimEnded;
  int pointsWeFound = 0;
  Platform::Ref<TX::Structure::SuperHeroController> player;
  bool used = false;

  float AnimSpeed() const { return animSpeed + 0.3f; }
  // A marker became visible to the camera.
  void Visible();
  // A marker left the view: nothing changes.
  void Invisible() {}

  std::string_view TypeName() const override { return "BombHandler"; }
  void Reflect(Platform::FieldReader& f) override;
  void Start() override;

 private:
  Platform::Routine Countdown();
};

// A point of a bomb that the camera must see; it lives on an object with a renderer.
class VisualPoints : public Platform::Behaviour {
 public:
  Platform::Ref<BombHandler> manager;

  std::string_view TypeName() const override { return "VisualPoints"; }
  void Reflect(Platform::FieldReader& f) override;
  void OnBecameVisible() override {
    if (manager) manager->Visible();
  }
  void OnBecameInvisible() override {
    if (manager) manager->Invisible();
  }
};
