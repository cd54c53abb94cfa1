/*
 * Moves a play head through a delay and a number of loops and turns its place into eased values
 * and callbacks, for single tweens and sequences alike. Goto snaps the head, deals with the delay,
 * starts on the first arrival past it, applies the values and settles completion last. A sequence
 * hands its own head on to its children as their local times. Callbacks may kill or restart the
 * tween that fires them, so state is set before a callback and tested again after it.
 */
#include "platform/tween/TweenCore.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Log.h"

namespace Platform::Detail {

namespace {
constexpr double kSnap = 1e-6;  // frame times are sums of floats: land on an end this close
constexpr double kEndless = std::numeric_limits<double>::infinity();
}  // namespace

// --- common timeline -------------------------------------------------------------------

double TweenCore::TotalDuration() const {
  double d = Duration();
  // A loop without length leaves just the delay, even with loops at -1, so such a tween ends
  // instead of running for ever.
  if (d <= 0) return delay;
  if (loops < 0) return kEndless;
  return delay + d * loops;
}

bool TweenCore::Targets(const Object& object) const { return hasTarget && target.Get() == &object; }

double TweenCore::Snap(double to) const {
  double total = TotalDuration();
  return to > total - kSnap ? total : to;
}

TweenCore::Phase TweenCore::PhaseAt(double at) const {
  double u = std::max(0.0, at - delay), d = Duration();
  if (d <= 0) return {0, 0, true};
  if (!std::isfinite(d)) return {0, u, true};
  long cycle;
  double t;
  // With a duration of 2 and 3 loops, 6 seconds would divide into cycle 3, but the last one is 2;
  // the head stays at that cycle's end. Earlier, 3.5 seconds is cycle 1 at 1.5, which a yoyo plays
  // backwards with its head at 0.5.
  if (loops > 0 && u >= d * loops) {
    cycle = loops - 1;
    t = d;
  } else {
    cycle = static_cast<long>(std::floor(u / d));
    t = std::clamp(u - static_cast<double>(cycle) * d, 0.0, d);
  }
  bool forward = !(loopType == LoopType::Yoyo && cycle % 2 == 1);
  return {cycle, forward ? t : d - t, forward};
}

float TweenCore::Eased(float progress) const {
  if (!easeCurve || easeCurve->length() == 0) return EaseValue(ease, progress);
  const auto& keys = easeCurve->keys();
  float first = keys.front().time, last = keys.back().time;
  return easeCurve->Evaluate(progress >= 1 ? last : first + (last - first) * progress);
}

void TweenCore::Fire(const std::function<void()>& callback) {
  if (!callback) return;
  auto call = callback;  // the callback may replace itself through its handle
  call();
}

void TweenCore::SetComplete(bool done, bool fire) {
  if (!done) {
    complete = false;
    return;
  }
  if (complete) return;
  complete = true;
  if (fire) Fire(onComplete);
}

void TweenCore::Complete() {
  if (killed) return;
  // With no delay, a duration of 2 and the head at 5, the cycle is 2, so loops becomes 3 and the
  // end 6.
  if (loops < 0) loops = static_cast<int>(PhaseAt(position).cycle) + 1;  // this loop is the last
  double end = TotalDuration();
  if (!std::isfinite(end)) {
    Log::Warning("Tween: an endless sequence cannot be completed");
    return;
  }
  Goto(end, true);
  // onComplete may have restarted the tween, which clears the flag and keeps it alive.
  if (complete) killed = true;
}

void TweenCore::Kill(bool complete) {
  if (complete) Complete();
  killed = true;
}

void TweenCore::Restart(bool includeDelay, long frame) {
  if (killed) return;
  Rewind();
  position = includeDelay ? 0.0 : delay;
  playing = true;
  bornFrame = frame;
}

// --- single tweens ---------------------------------------------------------------------

void Tweener::Goto(double to, bool fire) {
  if (killed) return;
  if (TargetLost()) {
    killed = true;
    return;
  }
  to = Snap(to);
  double prev = position;
  position = std::max(to, 0.0);
  if (to < delay) {  // in the delay, or moved back into it by a yoyo sequence
    if (started && prev > delay) Apply(Eased(0), 0);
    complete = false;
    return;
  }
  bool first = !started;
  if (first) {
    started = true;
    Begin();
    if (fire) Fire(onStart);
    if (killed) return;
  }
  // A child past its end is snapped to the same position each time, so its setter and onUpdate do
  // not run again. The first arrival is exempt: with no delay, a head still at 0 has to start.
  if (!first && position == prev) return;
  Phase p = PhaseAt(position);
  Apply(Eased(duration > 0 ? static_cast<float>(p.head / duration) : 1.0f), p.cycle);
  if (fire) Fire(onUpdate);
  if (killed) return;
  SetComplete(position >= TotalDuration(), fire);
}

void Tweener::Rewind() {
  if (started && !TargetLost()) Apply(Eased(0), 0);
  position = 0;
  complete = false;
}

// --- sequences -------------------------------------------------------------------------

bool SequenceCore::Targets(const Object& object) const {
  if (TweenCore::Targets(object)) return true;
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.tween && e.tween->Targets(object); });
}

void SequenceCore::Place(Entry entry) {
  // upper_bound puts an entry behind those with the same time, which keeps the order of adding.
  auto after = std::upper_bound(entries_.begin(), entries_.end(), entry.at,
                                [](double at, const Entry& e) { return at < e.at; });
  entries_.insert(after, std::move(entry));
}

void SequenceCore::Insert(double at, std::shared_ptr<TweenCore> tween) {
  duration_ = std::max(duration_, at + tween->TotalDuration());
  lastStart_ = at;
  Place({at, std::move(tween), {}});
}

void SequenceCore::PrependInterval(double seconds) {
  for (auto& e : entries_) e.at += seconds;
  duration_ += seconds;
  lastStart_ += seconds;
}

void SequenceCore::AppendCallback(std::function<void()> callback) { Place({duration_, nullptr, std::move(callback)}); }

// Children get the time relative to their own start, so a negative one leaves them waiting. A
// callback at 1 fires on the move from 0.5 to 1, not on the next one from 1.
void SequenceCore::Move(double from, double to, bool fire, bool cycleBegins) {
  if (to >= from) {
    for (auto& e : entries_) {
      if (e.tween) {
        e.tween->Goto(to - e.at, fire);
      } else if (fire && e.at <= to && (e.at > from || (cycleBegins && e.at == from))) {
        Fire(e.callback);
      }
      // Going on after a restart would push the children forwards again from the start values just
      // restored.
      if (killed || interrupted_) return;
    }
  } else {
    for (auto e = entries_.rbegin(); e != entries_.rend(); ++e)
      if (e->tween) e->tween->Goto(to - e->at, false);
  }
}

void SequenceCore::RewindChildren() {
  // Latest first, so that where children share a value the earliest one's start wins.
  for (auto e = entries_.rbegin(); e != entries_.rend(); ++e)
    if (e->tween) e->tween->Rewind();
  cycleStartPending_ = true;
}

void SequenceCore::Rewind() {
  RewindChildren();
  position = 0;
  complete = false;
  interrupted_ = true;
}

void SequenceCore::Goto(double to, bool fire) {
  if (killed) return;
  if (TargetLost()) {
    killed = true;
    return;
  }
  interrupted_ = false;
  to = Snap(to);
  double prev = position;
  position = std::max(to, 0.0);
  if (to < delay) {
    if (started && prev > delay) RewindChildren();
    complete = false;
    return;
  }
  bool first = !started;
  if (first) {
    started = true;
    if (fire) Fire(onStart);
    if (killed) return;
  }
  if (!first && position == prev) return;

  Phase b = PhaseAt(position);
  bool begins = cycleStartPending_;
  // On the first start or after a rewind, the move begins at the edge of the current cycle instead
  // of at prev.
  Phase a = begins ? Phase{b.cycle, b.forward ? 0.0 : duration_, b.forward} : PhaseAt(prev);
  cycleStartPending_ = false;
  if (a.cycle == b.cycle) {
    Move(a.head, b.head, fire, begins);
  } else {
    // With a duration of 2, a step from 1.75 to 2.25 first finishes the old cycle at 2. Restart
    // then rewinds and plays 0 to 0.25, while Yoyo goes from 2 back to 1.75.
    Move(a.head, a.forward ? duration_ : 0.0, fire, false);
    if (killed || interrupted_) return;
    if (loopType == LoopType::Yoyo) {
      Move(b.forward ? 0.0 : duration_, b.head, fire, b.forward);
    } else {
      RewindChildren();
      // The Move below already begins the cycle; left set, the flag would make the next Goto fire
      // callbacks at 0 again.
      cycleStartPending_ = false;
      Move(0, b.head, fire, true);
    }
  }
  if (killed || interrupted_) return;
  if (fire) Fire(onUpdate);
  if (killed) return;
  SetComplete(position >= TotalDuration(), fire);
}

}  // namespace Platform::Detail
