// Making tweens: generic value tweens, Transform shortcuts, value animations and sequences,
// all in the current engine (see Tween.h for timing, loops and callbacks).
//
//   Tweens::DOScale(panel, 1.2f, 0.5f).SetDelay(0.1f);
//   Tweens::DOLocalMoveX(arrow, -400, 3).SetEase(Ease::InOutQuad).SetLoops(-1, LoopType::Yoyo);
//   Tweens::DOValue(600, 0, 2, [&](float v) { counter.SetText(...); }).SetTarget(&counter);
//   Tweens::NewSequence().Append(Tweens::DOScale(t, 1.2f, 0.5f)).Append(Tweens::DOScale(t, 1, 0.1f));
//
// Animating any other property (a UI image's alpha or fill, an anchored position) is one
// call to Tweens::To with a getter and setter, plus SetTarget on the object that owns the
// property. The target is what makes the lambdas safe: once it is destroyed the tween
// stops before calling them again, and Tweens::Kill(object) finds the tween:
//
//   Tween DOFade(Image& image, float alpha, float duration) {
//     return Tweens::To([&image] { return image.color().a; },
//                       [&image](float a) { Color c = image.color(); c.a = a; image.SetColor(c); },
//                       alpha, duration).SetTarget(&image);
//   }
#pragma once

#include <functional>

#include "platform/core/Math.h"
#include "platform/tween/Tween.h"

namespace Platform {

class Object;
class Transform;

namespace Tweens {

// From the getter's value when the delay is over to endValue in `duration` seconds.
Tween To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration);
Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 endValue, float duration);
Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue, float duration);
Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue, float duration);

// A value from `from` to `to`, handed to onValue every step (counters, custom effects).
Tween DOValue(float from, float to, float duration, std::function<void(float)> onValue);

// Transform shortcuts; each targets the transform.
Tween DOScale(Transform& transform, Vector3 endScale, float duration);
Tween DOScale(Transform& transform, float endScale, float duration);
Tween DOLocalMove(Transform& transform, Vector3 endPosition, float duration);
Tween DOMove(Transform& transform, Vector3 endPosition, float duration);
Tween DOLocalMoveX(Transform& transform, float x, float duration);
Tween DOLocalMoveY(Transform& transform, float y, float duration);
Tween DOLocalMoveZ(Transform& transform, float z, float duration);
Tween DOMoveX(Transform& transform, float x, float duration);
Tween DOMoveY(Transform& transform, float y, float duration);
Tween DOMoveZ(Transform& transform, float z, float duration);
// To Euler angles in degrees, each axis the short way round; relative rotations
// (SetRelative) turn by the full amount, so 360 is one whole turn.
Tween DORotate(Transform& transform, Vector3 endEuler, float duration);
Tween DOLocalRotate(Transform& transform, Vector3 endEuler, float duration);

// An empty sequence, ready for Append and the rest.
Sequence NewSequence();

// Kills every tween whose target is `target`, and every sequence holding one; with
// complete, each jumps to its end first. Returns how many were killed.
int Kill(Object& target, bool complete = false);

}  // namespace Tweens
}  // namespace Platform
