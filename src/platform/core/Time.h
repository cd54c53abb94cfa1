// Game time as the engine measures it for the current frame.
//
// time() and deltaTime() are scaled by timeScale(); inside a physics step deltaTime() reads
// as the fixed step. Unscaled time ignores the scale; real time is the wall clock in the
// real-time driver and is simulated (frame length, whatever the scale) in the headless one.
#pragma once

namespace Platform::Time {

inline constexpr float kDefaultFixedDeltaTime = 0.02f;
inline constexpr float kMaximumDeltaTime = 1.0f / 3.0f;  // a long frame never runs more steps

float deltaTime();
float unscaledDeltaTime();
float fixedDeltaTime();
void SetFixedDeltaTime(float seconds);
float timeScale();
void SetTimeScale(float scale);
double time();
double unscaledTime();
double fixedTime();
double realtimeSinceStartup();
double timeSinceLevelLoad();
long frameCount();
bool inFixedTimeStep();

}  // namespace Platform::Time
