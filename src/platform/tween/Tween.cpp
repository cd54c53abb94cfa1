/*
 * Forwards calls on Tween and Sequence handles to the core they refer to. A handle does not keep
 * its core alive: it locks it for each call, and a call whose core is gone changes nothing. Delay,
 * loops, clock and playback go through Own, which refuses a tween nested in a sequence, while
 * ease, callbacks and target remain open to it. Sequence edits pass Timeline and, when they add a
 * tween, Adopt before they reach the core.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/tween/TweenCore.h"

namespace Platform {

namespace {
// Without a current engine the frame counts as 0, so Restart can be called outside a running game.
long CurrentFrame() { return Engine::HasCurrent() ? Engine::Current().time().frameCount : 0; }
float NonNegative(float seconds) { return seconds > 0 ? seconds : 0.0f; }  // NaN reads as 0 too
}  // namespace

// Null means either that the core is gone, which is silent, or that the tween is nested, which is
// logged under the name in `what`.
std::shared_ptr<Detail::TweenCore> Tween::Own(std::string_view what) const {
  auto core = core_.lock();
  if (core && core->nested) {
    Log::Warning("Tween: " + std::string(what) + " on a tween inside a sequence does nothing: use the sequence");
    return nullptr;
  }
  return core;
}

Tween& Tween::SetEase(Ease ease) {
  if (auto c = Lock()) {
    c->ease = ease;
    // A curve set earlier is dropped, so that the later SetEase call decides.
    c->easeCurve.reset();
  }
  return *this;
}

Tween& Tween::SetEase(const AnimationCurve& curve) {
  if (auto c = Lock()) c->easeCurve = curve;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  if (auto c = Own("SetDelay")) c->delay = NonNegative(seconds);
  return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
  if (auto c = Own("SetLoops")) {
    // Negative counts are all stored as -1, and 0 is raised to 1: -5 gives -1, 0 gives 1, 3 stays
    // 3.
    c->loops = count < 0 ? -1 : std::max(count, 1);
    c->loopType = type;
  }
  return *this;
}

Tween& Tween::OnStart(std::function<void()> callback) {
  if (auto c = Lock()) c->onStart = std::move(callback);
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
  if (auto c = Lock()) c->onUpdate = std::move(callback);
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  if (auto c = Lock()) c->onComplete = std::move(callback);
  return *this;
}

Tween& Tween::SetUpdate(bool unscaled) {
  if (auto c = Own("SetUpdate")) c->unscaled = unscaled;
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  if (auto c = Lock()) c->relative = relative;
  return *this;
}

Tween& Tween::SetTarget(Object* target) {
  if (auto c = Lock()) {
    c->target = target;
    // Follows the pointer passed in, so SetTarget(nullptr) takes an earlier target away.
    c->hasTarget = target != nullptr;
  }
  return *this;
}

void Tween::Kill(bool complete) {
  if (auto c = Own("Kill")) c->Kill(complete);
}

void Tween::Pause() {
  // Only the flag changes; the position stays, and Play continues from there.
  if (auto c = Own("Pause")) c->playing = false;
}

void Tween::Play() {
  if (auto c = Own("Play")) c->playing = true;
}

void Tween::Restart(bool includeDelay) {
  if (auto c = Own("Restart")) c->Restart(includeDelay, CurrentFrame());
}

void Tween::Complete() {
  if (auto c = Own("Complete")) c->Complete();
}

bool Tween::IsActive() const {
  auto c = Lock();
  return c && !c->killed;
}

bool Tween::IsPlaying() const {
  auto c = Lock();
  return c && !c->killed && c->playing && !c->complete;
}

float Tween::Elapsed() const {
  auto c = Lock();
  // The position includes the delay. With a delay of 0.5, position 0.3 gives 0 and position 0.8
  // gives 0.3.
  return c ? static_cast<float>(std::max(0.0, c->position - c->delay)) : 0.0f;
}

// --- sequences ---------------------------------------------------------------------------

Sequence::Sequence(std::weak_ptr<Detail::SequenceCore> core) : Tween(std::weak_ptr<Detail::TweenCore>(core)) {}

// Gives the core only while its timeline may still change. An ended sequence gives null without a
// warning; a started or nested one is logged. The downcast relies on the handle having been built
// from a SequenceCore.
std::shared_ptr<Detail::SequenceCore> Sequence::Timeline(std::string_view what) const {
  auto core = std::static_pointer_cast<Detail::SequenceCore>(Lock());
  if (!core || core->killed) return nullptr;
  if (core->started || core->nested) {
    Log::Warning("Tween: " + std::string(what) + " ignored: a sequence's timeline is fixed once it has started or been nested");
    return nullptr;
  }
  return core;
}

bool Sequence::Adopt(const Tween& tween, std::shared_ptr<Detail::TweenCore>& child) const {
  child = tween.core_.lock();
  const char* refusal = nullptr;
  // The first matching reason is the one logged. This test leads because the later ones read
  // through `child`, which may be null.
  if (!child || child->killed) refusal = "it has ended";
  else if (child == Lock()) refusal = "a sequence cannot hold itself";
  else if (child->nested) refusal = "it is in a sequence already";
  else if (child->started) refusal = "it has started already";
  if (refusal) {
    Log::Warning(std::string("Tween: cannot add a tween to a sequence: ") + refusal);
    return false;
  }
  // Set only after all checks, so a refused tween keeps its own controls. From here on Own turns
  // its playback calls away.
  child->nested = true;
  return true;
}

Sequence& Sequence::Append(const Tween& tween) {
  std::shared_ptr<Detail::TweenCore> child;
  // Timeline comes before Adopt on purpose: if the sequence is closed, the tween is not marked as
  // nested and can still run alone. Join and Insert keep the same order.
  if (auto seq = Timeline("Append"); seq && Adopt(tween, child)) seq->Insert(seq->end(), std::move(child));
  return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
  std::shared_ptr<Detail::TweenCore> child;
  if (auto seq = Timeline("Join"); seq && Adopt(tween, child)) seq->Join(std::move(child));
  return *this;
}

Sequence& Sequence::Insert(float seconds, const Tween& tween) {
  std::shared_ptr<Detail::TweenCore> child;
  // A negative or NaN time is placed at 0, the start of the timeline.
  if (auto seq = Timeline("Insert"); seq && Adopt(tween, child)) seq->Insert(NonNegative(seconds), std::move(child));
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (auto seq = Timeline("AppendInterval")) seq->AppendInterval(NonNegative(seconds));
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  // Bound by the same rule as the other edits: once the sequence has started, the interval is
  // dropped with a warning.
  if (auto seq = Timeline("PrependInterval")) seq->PrependInterval(NonNegative(seconds));
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  if (auto seq = Timeline("AppendCallback")) seq->AppendCallback(std::move(callback));
  return *this;
}

}  // namespace Platform
