/*
 * Passes control between nested routines and supplies the clocks their waits use. Awaiting a child
 * starts it at once, and its end resumes the awaiter directly; both share one RoutineState, which
 * is marked finished only when the outermost routine ends.
 */
#include "platform/core/Routine.h"

#include <exception>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace Platform {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
  promise_type& p = h.promise();
  if (p.continuation) return p.continuation;
  if (p.state) p.state->finished = true;
  return std::noop_coroutine();
}

// Returning from here lets the coroutine reach its final suspend, so an awaiting routine carries
// on as if the child had ended normally.
void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("routine ended by an exception: ") + e.what());
  } catch (...) {
    Log::Error("routine ended by an unknown exception");
  }
}

std::coroutine_handle<> Routine::await_suspend(Handle awaiting) noexcept {
  promise_type& child = handle_.promise();
  child.state = awaiting.promise().state;
  child.continuation = awaiting;
  // The scheduler's record must name the innermost frame.
  if (child.state) child.state->current = handle_;
  return handle_;
}

namespace detail {
double CurrentGameTime() { return Engine::Current().time().time; }
double CurrentRealTime() { return Engine::Current().time().realtime; }
long CurrentFrame() { return Engine::Current().time().frameCount; }
long CurrentFixedStep() { return Engine::Current().time().fixedStepCount; }
}  // namespace detail

}  // namespace Platform
