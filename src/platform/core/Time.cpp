/*
 * Reads and adjusts the TimeState of whichever engine is current at the call, keeping nothing
 * itself. During a physics step, time() and deltaTime() switch to the fixed clock.
 */
#include "platform/core/Time.h"

#include "platform/core/Engine.h"

namespace Platform::Time {

namespace {
TimeState& T() { return Engine::Current().time(); }
}

float deltaTime() { return T().inFixedStep ? T().fixedDeltaTime : T().deltaTime; }
float unscaledDeltaTime() { return T().unscaledDeltaTime; }
float fixedDeltaTime() { return T().fixedDeltaTime; }
// The floor keeps the step above zero; NaN fails the comparison and also becomes 0.0001.
void SetFixedDeltaTime(float seconds) { T().fixedDeltaTime = seconds > 0.0001f ? seconds : 0.0001f; }
float timeScale() { return T().timeScale; }
// Zero pauses scaled time; negative scales become zero.
void SetTimeScale(float scale) { T().timeScale = scale < 0 ? 0 : scale; }
double time() { return T().inFixedStep ? T().fixedTime : T().time; }
double unscaledTime() { return T().unscaledTime; }
double fixedTime() { return T().fixedTime; }
double realtimeSinceStartup() { return T().realtime; }
double timeSinceLevelLoad() { return time() - T().sceneLoadTime; }
long frameCount() { return T().frameCount; }
bool inFixedTimeStep() { return T().inFixedStep; }

}  // namespace Platform::Time
