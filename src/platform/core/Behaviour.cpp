/*
 * Gives a behaviour its routine and timed-call functions by forwarding to the current Engine,
 * passing itself as owner. The engine holds the running routines and scheduled calls; the
 * behaviour keeps just the factories that start a routine by name. An Engine must therefore exist
 * before any of these is called.
 */
#include "platform/core/Behaviour.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace Platform {

Behaviour::~Behaviour() = default;

RoutineHandle Behaviour::StartCoroutine(Routine routine) { return StartCoroutine(std::string(), std::move(routine)); }

RoutineHandle Behaviour::StartCoroutine(std::string name, Routine routine) {
  return Engine::Current().StartRoutine(*this, std::move(name), std::move(routine));
}

RoutineHandle Behaviour::StartCoroutine(std::string_view name) {
  // The first factory with the name wins, so registering a name twice leaves the earlier one in
  // effect. The factory runs anew for each start, since starting consumes the Routine.
  for (auto& f : routineFactories_)
    if (f.name == name) return StartCoroutine(f.name, f.make());
  Log::Error(std::string(TypeName()) + ": no routine named \"" + std::string(name) + "\"");
  return {};
}

void Behaviour::RegisterRoutine(std::string name, std::function<Routine()> factory) {
  routineFactories_.push_back({std::move(name), std::move(factory)});
}

void Behaviour::StopCoroutine(RoutineHandle handle) { Engine::Current().StopRoutine(handle); }
void Behaviour::StopCoroutine(std::string_view name) { Engine::Current().StopRoutines(*this, name); }
void Behaviour::StopAllCoroutines() { Engine::Current().StopRoutines(*this); }
bool Behaviour::IsRunning(RoutineHandle handle) const { return Engine::Current().RoutineRunning(handle); }

void Behaviour::Invoke(std::string_view operation, float delay) {
  Engine::Current().ScheduleInvoke(*this, operation, delay, 0);
}
void Behaviour::InvokeRepeating(std::string_view operation, float delay, float repeatRate) {
  // A repeatRate of 0 or below gives a single call, because the engine repeats only rates above 0.
  Engine::Current().ScheduleInvoke(*this, operation, delay, repeatRate);
}
void Behaviour::CancelInvoke() { Engine::Current().CancelInvokes(*this); }
void Behaviour::CancelInvoke(std::string_view operation) { Engine::Current().CancelInvokes(*this, operation); }
bool Behaviour::IsInvoking(std::string_view operation) const { return Engine::Current().HasInvoke(*this, operation); }
bool Behaviour::IsInvoking() const { return Engine::Current().HasInvoke(*this); }

}  // namespace Platform
