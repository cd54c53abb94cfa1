/*
 * Runs particle effects from start to stop. OnEnable registers the system with the RenderSystem,
 * whose end-of-frame pass calls Simulate. Each step ages and moves the live particles, then emits
 * steady and burst particles, and finally stops a system that has finished emitting and has none
 * left. Random numbers come from rng_, which Play reseeds on a fresh start, so the order of
 * NextUnit calls in Emit is part of the result.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/content/FieldReader.h"
#include "platform/core/Engine.h"
#include "platform/render/RenderSystem.h"

namespace Platform {

namespace {
constexpr float kGravity = 9.81f;
}

template <class F>
void ParticleSystem::ForEach(bool withChildren, F&& f) {
  f(*this);
  if (!withChildren) return;
  for (ParticleSystem* child : GetComponentsInChildren<ParticleSystem>(true))
    if (child != this) f(*child);
}

void ParticleSystem::Play(bool withChildren) {
  ForEach(withChildren, [](ParticleSystem& p) {
    // Resuming keeps the cycle time, the carry and the generator; only a start from Stopped resets
    // them.
    if (p.state_ == State::Paused) {
      p.state_ = State::Playing;
      return;
    }
    if (p.state_ == State::Playing) return;
    p.state_ = State::Playing;
    p.emitting_ = true;
    p.time_ = 0;
    p.rateCarry_ = 0;
    p.rng_ = p.randomSeed_;
  });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
  ForEach(withChildren, [behavior](ParticleSystem& p) {
    p.state_ = State::Stopped;
    p.emitting_ = false;
    // Particles left alive here still age and move, because Simulate returns early only for
    // Paused.
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) p.particles_.clear();
  });
}

void ParticleSystem::Pause(bool withChildren) {
  ForEach(withChildren, [](ParticleSystem& p) {
    if (p.state_ == State::Playing) p.state_ = State::Paused;
  });
}

void ParticleSystem::Clear(bool withChildren) {
  ForEach(withChildren, [](ParticleSystem& p) { p.particles_.clear(); });
}

float ParticleSystem::NextUnit() {
  // splitmix64: tiny, and the same numbers on every standard library.
  std::uint64_t z = (rng_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  // The top 24 bits fit a float exactly, so the largest result is 16777215/16777216 and can't
  // round up to 1.
  return static_cast<float>(z >> 40) * (1.0f / 16777216.0f);
}

void ParticleSystem::Emit(int count) {
  // With 990 of 1000 particles alive, a request for 25 yields 10. If the limit was lowered below
  // the live count, the result is negative and the loop doesn't run.
  count = std::min(count, maxParticles_ - particleCount());
  for (int i = 0; i < count; ++i) {
    float around = NextUnit() * 2.0f * Mathf::PI;
    // Area grows with the square of the radius: a draw of 0.25 gives 0.5, so a quarter of the
    // particles land in the inner half, which has a quarter of the area.
    float reach = std::sqrt(NextUnit());  // uniform over the disc
    // Particles near the rim leave at the full cone angle, those at the centre straight out.
    float tilt = shapeAngle_ * Mathf::Deg2Rad * reach;
    Vector3 offset{std::cos(around) * reach * shapeRadius_, std::sin(around) * reach * shapeRadius_, 0};
    Vector3 direction{std::cos(around) * std::sin(tilt), std::sin(around) * std::sin(tilt), std::cos(tilt)};
    Particle p;
    if (space_ == ParticleSystemSimulationSpace::World) {
      p.position = transform().TransformPoint(offset);
      direction = transform().TransformDirection(direction);
    } else {
      p.position = offset;
    }
    p.velocity = direction * startSpeed_;
    p.color = startColor_;
    p.size = startSize_;
    p.lifetime = startLifetime_;
    particles_.push_back(p);
  }
}

void ParticleSystem::EmitBursts(float from, float to) {
  for (auto& b : bursts_)
    if (b.time >= from && b.time < to) Emit(b.count);
}

void ParticleSystem::Simulate(float dt) {
  if (state_ == State::Paused || dt <= 0) return;
  if (!particles_.empty()) {  // most systems sit idle most of the race
    Vector3 gravity = Vector3::Down() * (kGravity * gravityModifier_);
    // Local particles are stored in the object's axes, so world down must be turned into them.
    if (space_ == ParticleSystemSimulationSpace::Local) gravity = transform().InverseTransformDirection(gravity);
    for (auto& p : particles_) {
      p.age += dt;
      p.velocity += gravity * dt;
      p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  }

  if (state_ == State::Playing && emitting_) {
    // The fraction carries over: at 10 per second and 0.016 s steps, the seventh step reaches
    // 1.12, emits one and keeps 0.12.
    rateCarry_ += emissionRate_ * dt;
    int steady = static_cast<int>(std::floor(rateCarry_));
    rateCarry_ -= static_cast<float>(steady);
    Emit(steady);
    float t = time_ + dt;
    EmitBursts(time_, std::min(t, duration_));
    // With a 5 s looping cycle, time 4.9 and dt 0.3, bursts in [4.9, 5) fire above, then t wraps
    // to 0.2 and those in [0, 0.2) fire here. A zero duration must leave the loop, since
    // subtracting it would never end.
    while (t >= duration_) {
      if (!loop_ || duration_ <= 0) {
        emitting_ = false;
        t = std::min(t, duration_);
        break;
      }
      t -= duration_;
      EmitBursts(0, std::min(t, duration_));
    }
    time_ = t;
  }
  if (state_ == State::Playing && !emitting_ && particles_.empty()) state_ = State::Stopped;
}

namespace {
// What one effect may ask for: each frame walks every particle, and a looping cycle is walked
// once per cycle that a frame spans.
constexpr double kMaxParticles = 10000;
constexpr double kMaxSeconds = 3600;
constexpr double kMinCycle = 0.01;
constexpr double kMaxReach = 10000;
}  // namespace

void ParticleSystem::Burst::Reflect(FieldReader& f) {
  f.Within("time", time, 0, kMaxSeconds).Within("count", count, 0, kMaxParticles);
}

void ParticleSystem::Reflect(FieldReader& f) {
  f.Within("duration", duration_, 0, kMaxSeconds)("loop", loop_)("playOnAwake", playOnAwake_)
      .Within("emissionRate", emissionRate_, 0, kMaxParticles)("bursts", bursts_)
      .Within("startLifetime", startLifetime_, 0, kMaxSeconds)
      .Within("startSpeed", startSpeed_, -kMaxReach, kMaxReach)
      .Within("startSize", startSize_, 0, kMaxReach)("startColor", startColor_)(
          "gravityModifier", gravityModifier_)
      .Within("maxParticles", maxParticles_, 0, kMaxParticles)
      .Within("shapeAngle", shapeAngle_, 0, 180)
      .Within("shapeRadius", shapeRadius_, 0, kMaxReach)("simulationSpace", space_)("randomSeed", randomSeed_);
  // The range above admits tiny cycles; at 0.0001 s, a 0.1 s step would go round the loop in
  // Simulate about a thousand times.
  if (duration_ > 0 && duration_ < kMinCycle)
    f.Fail(f.KeyPath("duration"), "0 (no cycle) or a cycle of at least 0.01 s");
}

void ParticleSystem::OnEnable() {
  RenderSystem::Of(Engine::Current()).Track(*this);
  if (playOnAwake_) Play(false);
}

// Ending in Stopped makes the next Play a fresh start instead of a resume.
void ParticleSystem::OnDisable() { Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear); }

}  // namespace Platform
