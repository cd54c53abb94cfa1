// Routines: C++20 coroutines that wait in game time, real time, frames or on a condition.
//
//   Routine Blink() {
//     co_await WaitForSeconds(0.75f);     // scaled game time; never advances at time scale 0
//     co_await WaitForSecondsRealtime(1); // wall (or simulated wall) time
//     co_await NextFrame();               // resumes on the next frame
//     auto isReady = [&] { return ready; };  // a named local: GCC 12 destroys a lambda
//     co_await WaitUntil(isReady);            // temporary in a co_await operand twice
//     co_await OtherRoutine();            // runs another routine to its end first
//   }
//
// A behaviour starts one with StartCoroutine; it runs at once up to its first wait and is
// then resumed by the engine after Update each frame. Stopping a routine (by handle, by name,
// or by deactivating or destroying its owner) destroys its frame, running local destructors.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace Platform {

// What a suspended routine is waiting for.
struct RoutineWait {
  enum class Kind { None, Seconds, RealSeconds, NextFrame, FixedStep, Until } kind = Kind::None;
  double until = 0;  // for Seconds (game time) and RealSeconds (real time)
  std::function<bool()> predicate;
  long frame = 0;           // frame in which the wait began: never resumed in that frame
  long fixedStep = 0;       // physics step count when a fixed-step wait began
};

struct RoutineState;

class Routine {
 public:
  struct promise_type {
    RoutineState* state = nullptr;           // shared by a routine and the ones it awaits
    std::coroutine_handle<> continuation;    // the routine awaiting this one, if any
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) { Reset(); handle_ = std::exchange(o.handle_, {}); }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  Handle Release() { return std::exchange(handle_, {}); }

  // Awaiting a routine runs it inside the awaiting one until it ends.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(Handle awaiting) noexcept;
  void await_resume() const noexcept {}

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// Run-time record of a started routine, owned by the engine's scheduler.
struct RoutineState {
  std::uint64_t id = 0;
  std::coroutine_handle<> current;  // innermost frame to resume
  Routine::Handle root;
  RoutineWait wait;
  bool finished = false;
};

namespace detail {
double CurrentGameTime();
double CurrentRealTime();
long CurrentFrame();
long CurrentFixedStep();

template <class Setup>
struct WaitAwaiter {
  Setup setup;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) {
    RoutineState* s = h.promise().state;
    s->current = h;
    s->wait = {};
    setup(s->wait);
    s->wait.frame = CurrentFrame();
    s->wait.fixedStep = CurrentFixedStep();
  }
  void await_resume() const noexcept {}
};
}  // namespace detail

inline auto WaitForSeconds(double seconds) {
  auto setup = [seconds](RoutineWait& w) {
    w.kind = RoutineWait::Kind::Seconds;
    w.until = detail::CurrentGameTime() + seconds;
  };
  return detail::WaitAwaiter<decltype(setup)>{setup};
}
inline auto WaitForSecondsRealtime(double seconds) {
  auto setup = [seconds](RoutineWait& w) {
    w.kind = RoutineWait::Kind::RealSeconds;
    w.until = detail::CurrentRealTime() + seconds;
  };
  return detail::WaitAwaiter<decltype(setup)>{setup};
}
inline auto NextFrame() {
  auto setup = [](RoutineWait& w) { w.kind = RoutineWait::Kind::NextFrame; };
  return detail::WaitAwaiter<decltype(setup)>{setup};
}
// Resumes right after the next physics step.
inline auto WaitForFixedUpdate() {
  auto setup = [](RoutineWait& w) { w.kind = RoutineWait::Kind::FixedStep; };
  return detail::WaitAwaiter<decltype(setup)>{setup};
}
inline auto WaitUntil(std::function<bool()> predicate) {
  auto setup = [p = std::move(predicate)](RoutineWait& w) {
    w.kind = RoutineWait::Kind::Until;
    w.predicate = p;
  };
  return detail::WaitAwaiter<decltype(setup)>{std::move(setup)};
}
inline auto WaitWhile(std::function<bool()> predicate) {
  return WaitUntil([p = std::move(predicate)] { return !p(); });
}

// Identifies a started routine so that it can be stopped; empty when it ended at once.
struct RoutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

}  // namespace Platform
