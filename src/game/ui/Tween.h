// A light scale animation that drives itself: CustomTween is the shared part (the animated
// transform, the duration and the progress), ScaleTween blends the scale linearly from a
// start to an end, and the Tween component steps its ScaleTween every frame.
#pragma once

#include <memory>
#include <string_view>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"

class CustomTween {
 public:
  virtual ~CustomTween() = default;

  Platform::Ref<Platform::Transform> transform;  // the animated object
  float timer = 0;                               // duration in seconds
  float timerT = 0;                              // progress 0..1

 protected:
  explicit CustomTween(Platform::Transform& t) : transform(&t) {}
};

class ScaleTween final : public CustomTween {
 public:
  explicit ScaleTween(Platform::Transform& t) : CustomTween(t), initialScale(t.localScale()) {}

  Platform::Vector3 initialScale;  // the scale when this tween was made
  Platform::Vector3 startScale;
  Platform::Vector3 endScale;
  bool isScale = false;  // running
  bool Scale() const { return isScale; }
  bool Scaled() const { return isScale; }

  // From the current scale towards `end` in `time` seconds.
  void Begin(Platform::Vector3 end, float time);
  // One frame of `deltaTime` seconds.
  void Step(float deltaTime);
};

class Tween final : public Platform::Behaviour {
 public:
  std::unique_ptr<ScaleTween> _scaleTween;

  // Back to the scale the object had when it was first animated.
  void DoScale(float time);
  void DoScale(Platform::Vector3 endScale, float time);

  std::string_view TypeName() const override { return "Tween"; }
  void Update() override;

 private:
  ScaleTween& Made();
};
