// Tween and Sequence handles: control an animation made by the Tweens functions.
//
// A handle names a running animation without owning it; once the animation has completed
// or been killed every call on the handle does nothing and IsActive() reads false, so a
// handle may be kept as long as wanted. Setters chain:
//
//   Tweens::DOScale(t, 1.1f, 0.1f).SetEase(Ease::OutBack).SetDelay(0.2f).OnComplete([] {...});
//
// Timing: a tween moves from the frame after the one it was made (or restarted) in, in
// the tween system's pass after Update; with SetUpdate(true) it runs on unscaled time (a
// time scale of 0 does not stop it), otherwise on game time. The delay passes first; the
// start value is read when the delay is over, so chained tweens start where the previous
// one ended. The last frame lands exactly on the end value.
//
// Callbacks: OnStart once when the delay is first over; OnUpdate after every step;
// OnComplete exactly once, when the last loop ends (or on Complete() / Kill(true)). A
// killed tween never completes. A tween with a target (SetTarget; the Transform shortcuts
// set it) stops silently, without callbacks, once its target is destroyed.
//
// Loops: SetLoops(n, type), n = -1 for endless. Restart jumps back to the start each loop,
// Yoyo runs back and forth (an even count ends on the start value), Incremental carries on
// from each loop's end.
//
// Sequences place tweens on a timeline (Append, Join, Insert, intervals, callbacks) and are
// controlled as one tween; SetEase and SetRelative mean nothing for a sequence itself. A
// tween put in a sequence belongs to it: its delay, loops, update mode and controls are
// the sequence's business (its ease and callbacks still apply), and it must not have
// started yet. A sequence's timeline is fixed once it starts. Callbacks inside a
// sequence fire when its play head passes them going forwards; the backward half of a
// yoyo sequence replays values only. Incremental loops of a sequence behave as Restart.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "platform/tween/Ease.h"

namespace Platform {

class AnimationCurve;
class Object;
class Sequence;

namespace Detail {
class TweenCore;
class SequenceCore;
}  // namespace Detail

enum class LoopType { Restart, Yoyo, Incremental };

class Tween {
 public:
  Tween() = default;  // an empty handle: never active
  explicit Tween(std::weak_ptr<Detail::TweenCore> core) : core_(std::move(core)) {}

  Tween& SetEase(Ease ease);
  // Eases along a curve: its keyed span is stretched over the tween (curve time from its
  // first key to its last maps to progress 0..1; its value is the eased progress).
  Tween& SetEase(const AnimationCurve& curve);
  Tween& SetDelay(float seconds);
  Tween& SetLoops(int count, LoopType type = LoopType::Restart);
  Tween& OnStart(std::function<void()> callback);
  Tween& OnUpdate(std::function<void()> callback);
  Tween& OnComplete(std::function<void()> callback);
  // true: real-time update, unaffected by the time scale.
  Tween& SetUpdate(bool unscaled);
  // The end value is an offset from the start value.
  Tween& SetRelative(bool relative = true);
  // The object animated: when it is destroyed the tween stops silently, and
  // Tweens::Kill(object) finds the tween.
  Tween& SetTarget(Object* target);

  // Stops the tween for good; with complete, first jumps to the end (OnComplete fires).
  void Kill(bool complete = false);
  void Pause();
  void Play();
  // Back to the start values and playing again (from before the delay unless told not to).
  void Restart(bool includeDelay = true);
  // Jumps to the end and completes (an endless tween ends its current loop).
  void Complete();

  bool IsActive() const;
  bool IsPlaying() const;
  // Seconds played after the delay, all loops counted.
  float Elapsed() const;
  explicit operator bool() const { return IsActive(); }

 protected:
  std::shared_ptr<Detail::TweenCore> Lock() const { return core_.lock(); }
  // The core when its settings may change (not inside a sequence), else null with a warning.
  std::shared_ptr<Detail::TweenCore> Own(std::string_view what) const;

 private:
  friend class Sequence;
  std::weak_ptr<Detail::TweenCore> core_;
};

class Sequence : public Tween {
 public:
  Sequence() = default;
  explicit Sequence(std::weak_ptr<Detail::SequenceCore> core);

  // Adds a tween after everything so far.
  Sequence& Append(const Tween& tween);
  // Adds a tween starting with the last appended or inserted one.
  Sequence& Join(const Tween& tween);
  // Adds a tween starting `seconds` into the sequence.
  Sequence& Insert(float seconds, const Tween& tween);
  Sequence& AppendInterval(float seconds);
  // Adds an empty span at the start, moving everything else later.
  Sequence& PrependInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> callback);

  // The settings of a tween, returning the sequence for chaining.
  Sequence& SetDelay(float seconds) { Tween::SetDelay(seconds); return *this; }
  Sequence& SetLoops(int count, LoopType type = LoopType::Restart) { Tween::SetLoops(count, type); return *this; }
  Sequence& OnStart(std::function<void()> c) { Tween::OnStart(std::move(c)); return *this; }
  Sequence& OnUpdate(std::function<void()> c) { Tween::OnUpdate(std::move(c)); return *this; }
  Sequence& OnComplete(std::function<void()> c) { Tween::OnComplete(std::move(c)); return *this; }
  Sequence& SetUpdate(bool unscaled) { Tween::SetUpdate(unscaled); return *this; }
  Sequence& SetTarget(Object* target) { Tween::SetTarget(target); return *this; }

 private:
  std::shared_ptr<Detail::SequenceCore> Timeline(std::string_view what) const;
  bool Adopt(const Tween& tween, std::shared_ptr<Detail::TweenCore>& child) const;
};

}  // namespace Platform
