// Internal to the tween module: the state behind a Tween handle and the timeline logic
// shared by single tweens and sequences. Game code uses Tween.h and Tweens.h instead.
//
// A tween's play head `position` runs from 0 to TotalDuration() = delay + loops x one
// loop; Goto moves it and applies the values there, firing callbacks when asked. The
// values are a function of the play head alone, so a sequence can drive its children by
// moving their heads, forwards or (yoyo) backwards.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/animation/AnimationCurve.h"
#include "platform/core/Object.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace Platform::Detail {

class TweenCore {
 public:
  virtual ~TweenCore() = default;

  // Seconds of one loop (after the delay).
  virtual double Duration() const = 0;
  double TotalDuration() const;
  // Moves the play head to `to` (clamped to the tween) and applies the values there.
  virtual void Goto(double to, bool fire) = 0;
  // Puts every value it has touched back to where it started; the head goes to 0.
  virtual void Rewind() = 0;
  // True when the tween (or, for a sequence, any tween inside it) animates `object`.
  virtual bool Targets(const Object& object) const;
  bool TargetLost() const { return hasTarget && !target.Get(); }

  void Complete();
  void Kill(bool complete);
  void Restart(bool includeDelay, long frame);

  // Settings.
  float delay = 0;
  int loops = 1;  // -1: endless
  LoopType loopType = LoopType::Restart;
  bool unscaled = false;
  bool relative = false;
  Ease ease = kDefaultEase;
  std::optional<AnimationCurve> easeCurve;
  Ref<Object> target;
  bool hasTarget = false;
  std::function<void()> onStart, onUpdate, onComplete;

  // State.
  double position = 0;
  bool started = false;   // start values captured (the delay has passed once)
  bool complete = false;  // the head is at the end
  bool killed = false;
  bool playing = true;
  bool nested = false;    // driven by a sequence, not by the system
  long bornFrame = 0;     // the frame it was made or restarted in; it moves from the next one

 protected:
  struct Phase {
    long cycle;
    double head;  // seconds into the cycle's content, 0..Duration()
    bool forward;
  };
  Phase PhaseAt(double at) const;
  // Frame times are sums of floats: a head within a microsecond of the end lands on it.
  double Snap(double to) const;
  float Eased(float progress) const;
  void Fire(const std::function<void()>& callback);
  void SetComplete(bool done, bool fire);
};

// A single tween over one value: Begin captures the start, Apply writes an eased value.
class Tweener : public TweenCore {
 public:
  double Duration() const override { return duration; }
  void Goto(double to, bool fire) override;
  void Rewind() override;

  float duration = 0;

 protected:
  virtual void Begin() = 0;
  virtual void Apply(float eased, long cycle) = 0;
};

class SequenceCore final : public TweenCore {
 public:
  double Duration() const override { return duration_; }
  void Goto(double to, bool fire) override;
  void Rewind() override;
  bool Targets(const Object& object) const override;

  void Insert(double at, std::shared_ptr<TweenCore> tween);
  void Join(std::shared_ptr<TweenCore> tween) { Insert(lastStart_, std::move(tween)); }
  void AppendInterval(double seconds) { duration_ += seconds; }
  void PrependInterval(double seconds);
  void AppendCallback(std::function<void()> callback);
  double end() const { return duration_; }

 private:
  struct Entry {  // a tween or a callback, at a time on the timeline
    double at;
    std::shared_ptr<TweenCore> tween;
    std::function<void()> callback;
  };
  void Place(Entry entry);
  // Moves the children from local time `from` to `to` within one cycle. Callbacks fire
  // going forwards, at times in (from, to], or at `from` too when a cycle begins there.
  void Move(double from, double to, bool fire, bool cycleBegins);
  void RewindChildren();

  std::vector<Entry> entries_;  // by time, then in the order they were added
  double duration_ = 0;
  double lastStart_ = 0;        // where the last Append or Insert began (for Join)
  bool cycleStartPending_ = true;
  bool interrupted_ = false;    // restarted by one of its own callbacks: stop this move
};

}  // namespace Platform::Detail
