/*
 * Animates an object's scale over time. Tween creates its ScaleTween on first use, and Update
 * steps it while isScale is set.
 */
#include "game/ui/Tween.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

void ScaleTween::Begin(Platform::Vector3 end, float time) {
  startScale = transform ? transform->localScale() : Platform::Vector3::One();
  endScale = end;
  timer = time;
  timerT = 0;
  isScale = true;
}

void ScaleTween::Step(float deltaTime) {
  if (!transform) {
    isScale = false;
    return;
  }
  // The exact end scale is written one step after progress reaches 1: 0.5 seconds in steps of 0.25
  // blend twice and finish on the third. A time of 0 reaches the end on the first step.
  if (timerT < 1) {
    timerT += timer > 0 ? deltaTime / timer : 1;
    float k = std::clamp(timerT, 0.0f, 1.0f);
    transform->SetLocalScale(startScale + (endScale - startScale) * k);
  } else {
    transform->SetLocalScale(endScale);
    timerT = 0;
    isScale = false;
  }
}

ScaleTween& Tween::Made() {
  if (!_scaleTween) _scaleTween = std::make_unique<ScaleTween>(transform());
  return *_scaleTween;
}

void Tween::DoScale(float time) {
  ScaleTween& s = Made();
  s.Begin(s.initialScale, time);
}

void Tween::DoScale(Platform::Vector3 endScale, float time) { Made().Begin(endScale, time); }

void Tween::Update() {
  if (_scaleTween && _scaleTween->isScale) _scaleTween->Step(Platform::Time::deltaTime());
}
