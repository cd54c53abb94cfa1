/*
 * Builds the tweens behind the public functions: a getter and a setter go into a value tweener,
 * and Start clamps its duration, ties it to its target if it has one and hands it to the current
 * engine's tween system. The tweener reads its start value when the delay is first over and from
 * then on computes each value from that start and the end, not from the last value written.
 * Sequences are registered with the same system but begin without any length.
 */
#include "platform/tween/Tweens.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/tween/TweenCore.h"
#include "platform/tween/TweenSystem.h"

namespace Platform::Tweens {

namespace {

// The arithmetic a value tween needs, for every animatable type.
template <class T> T Plus(T a, T b) { return a + b; }
template <class T> T Minus(T a, T b) { return a - b; }
template <class T> T Times(T a, float s) { return a * s; }
template <> Color Plus(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
template <> Color Minus(Color a, Color b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
template <> Color Times(Color a, float s) { return {a.r * s, a.g * s, a.b * s, a.a * s}; }

// Unclamped, so that Back and Elastic eases overshoot; exact at both ends.
template <class T> T Blend(T a, T b, float eased) { return eased == 1.0f ? b : Plus(a, Times(Minus(b, a), eased)); }

template <class T>
class ValueTweener : public Detail::Tweener {
 public:
  ValueTweener(std::function<T()> getter, std::function<void(T)> setter, T endValue)
      : endValue_(endValue), getter_(std::move(getter)), setter_(std::move(setter)) {}

 protected:
  // Called from Begin, so relative counts as it stands when the delay is over: a start of 3 and an
  // end value of 2 give 5 when relative, else 2.
  virtual T EndFrom(T start) const { return relative ? Plus(start, endValue_) : endValue_; }
  void Begin() override {
    start_ = getter_();
    end_ = EndFrom(start_);
  }
  void Apply(float eased, long cycle) override {
    T value = Blend(start_, end_, eased);
    // From 0 to 10, halfway through cycle 2, the value is 5 + 2 x 10 = 25. Rewind passes cycle 0
    // and so gets back to the first start.
    if (loopType == LoopType::Incremental && cycle > 0)
      value = Plus(value, Times(Minus(end_, start_), static_cast<float>(cycle)));
    setter_(value);
  }
  T endValue_;

 private:
  std::function<T()> getter_;
  std::function<void(T)> setter_;
  T start_{};
  T end_{};
};

// fmod keeps the sign and leaves less than a full turn, so one correction is enough: 350 becomes
// -10 and -270 becomes 90, while 180 and -180 stay.
float ShortestTurn(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

class EulerTweener final : public ValueTweener<Vector3> {
 public:
  using ValueTweener<Vector3>::ValueTweener;

 protected:
  // From 350 to 10 the difference is -340, which becomes 20, so the tween ends at 370 and the
  // setter gets angles beyond 360.
  Vector3 EndFrom(Vector3 start) const override {
    if (relative) return start + endValue_;
    Vector3 turn = endValue_ - start;
    return start + Vector3{ShortestTurn(turn.x), ShortestTurn(turn.y), ShortestTurn(turn.z)};
  }
};

template <class Core, class... Args>
Tween Start(float duration, Object* target, Args&&... args) {
  auto core = std::make_shared<Core>(std::forward<Args>(args)...);
  // Written so that NaN, like a negative duration, becomes 0.
  core->duration = duration > 0 ? duration : 0.0f;
  if (target) {
    core->target = target;
    core->hasTarget = true;
  }
  // The system keeps the owning pointer; the handle is weak, so without this the core would be
  // gone on return.
  TweenSystem::Of(Engine::Current()).Add(core);
  return Tween(core);
}

float& Axis(Vector3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

// Reads the whole position again on every step and changes one component, so tweens on X and Y of
// one transform can run together.
Tween MoveAxis(Transform& transform, int axis, float value, float duration, bool world) {
  Transform* t = &transform;
  return Start<ValueTweener<float>>(
      duration, t,
      [t, axis, world] {
        Vector3 p = world ? t->position() : t->localPosition();
        return Axis(p, axis);
      },
      [t, axis, world](float v) {
        Vector3 p = world ? t->position() : t->localPosition();
        Axis(p, axis) = v;
        if (world) t->SetPosition(p);
        else t->SetLocalPosition(p);
      },
      value);
}

}  // namespace

// No target is set here, so whatever the callables refer to must outlive the tween unless
// SetTarget ties it to an object.
Tween To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration) {
  return Start<ValueTweener<float>>(duration, nullptr, std::move(getter), std::move(setter), endValue);
}

Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 endValue, float duration) {
  return Start<ValueTweener<Vector2>>(duration, nullptr, std::move(getter), std::move(setter), endValue);
}

Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue, float duration) {
  return Start<ValueTweener<Vector3>>(duration, nullptr, std::move(getter), std::move(setter), endValue);
}

Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue, float duration) {
  return Start<ValueTweener<Color>>(duration, nullptr, std::move(getter), std::move(setter), endValue);
}

// The getter returns a constant, so the start is from whenever the delay ends; with a relative
// tween, to is added to it.
Tween DOValue(float from, float to, float duration, std::function<void(float)> onValue) {
  return To([from] { return from; }, std::move(onValue), to, duration);
}

// The lambdas hold the transform's address, which is also the target: Goto and Rewind test for a
// lost target before they get to them.
Tween DOScale(Transform& transform, Vector3 endScale, float duration) {
  Transform* t = &transform;
  return Start<ValueTweener<Vector3>>(
      duration, t, [t] { return t->localScale(); }, [t](Vector3 s) { t->SetLocalScale(s); }, endScale);
}

Tween DOScale(Transform& transform, float endScale, float duration) {
  return DOScale(transform, Vector3{endScale, endScale, endScale}, duration);
}

Tween DOLocalMove(Transform& transform, Vector3 endPosition, float duration) {
  Transform* t = &transform;
  return Start<ValueTweener<Vector3>>(
      duration, t, [t] { return t->localPosition(); }, [t](Vector3 p) { t->SetLocalPosition(p); }, endPosition);
}

Tween DOMove(Transform& transform, Vector3 endPosition, float duration) {
  Transform* t = &transform;
  return Start<ValueTweener<Vector3>>(
      duration, t, [t] { return t->position(); }, [t](Vector3 p) { t->SetPosition(p); }, endPosition);
}

Tween DOLocalMoveX(Transform& t, float x, float duration) { return MoveAxis(t, 0, x, duration, false); }
Tween DOLocalMoveY(Transform& t, float y, float duration) { return MoveAxis(t, 1, y, duration, false); }
Tween DOLocalMoveZ(Transform& t, float z, float duration) { return MoveAxis(t, 2, z, duration, false); }
Tween DOMoveX(Transform& t, float x, float duration) { return MoveAxis(t, 0, x, duration, true); }
Tween DOMoveY(Transform& t, float y, float duration) { return MoveAxis(t, 1, y, duration, true); }
Tween DOMoveZ(Transform& t, float z, float duration) { return MoveAxis(t, 2, z, duration, true); }

Tween DORotate(Transform& transform, Vector3 endEuler, float duration) {
  Transform* t = &transform;
  return Start<EulerTweener>(
      duration, t, [t] { return t->eulerAngles(); }, [t](Vector3 e) { t->SetEulerAngles(e); }, endEuler);
}

Tween DOLocalRotate(Transform& transform, Vector3 endEuler, float duration) {
  Transform* t = &transform;
  return Start<EulerTweener>(
      duration, t, [t] { return t->localEulerAngles(); }, [t](Vector3 e) { t->SetLocalEulerAngles(e); }, endEuler);
}

// An empty sequence has no length and, without a delay, completes on its first step, from the next
// frame on, so its tweens must be added before then.
Sequence NewSequence() {
  auto core = std::make_shared<Detail::SequenceCore>();
  TweenSystem::Of(Engine::Current()).Add(core);
  return Sequence(core);
}

int Kill(Object& target, bool complete) {
  if (!Engine::HasCurrent()) return 0;
  // GetSystem rather than Of, so that a kill does not create the system; with none there is
  // nothing to stop.
  auto* system = Engine::Current().GetSystem<TweenSystem>();
  return system ? system->Kill(target, complete) : 0;
}

}  // namespace Platform::Tweens
