// Particle effects as data: a list of particles (position, velocity, colour, size, age) that
// the render system advances each frame in game time, for a front-end to draw as point
// sprites. Emission is a steady rate plus timed bursts over a cycle of `duration` seconds
// that repeats when `loop` is set. Particles leave from a disc of `shapeRadius` into a cone
// of `shapeAngle` degrees around the object's forward axis.
//
// Each system draws from its own generator seeded with `randomSeed` when it starts playing,
// so an effect replays identically and never disturbs the game's random sequence.
//
// As in the engine: Play, Stop, Pause and Clear act on child systems too unless told not
// to; Stop lets live particles finish unless asked to clear them; a system with
// playOnAwake starts each time it becomes active, and stops and clears when it goes inactive.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EnumTraits.h"
#include "platform/core/Math.h"

namespace Platform {

// clang-format off
#define CAPELINE_SIMULATION_SPACES(X, T) \
  X(T, Local, 0) X(T, World, 1)
// clang-format on
CAPELINE_ENUM(ParticleSystemSimulationSpace, CAPELINE_SIMULATION_SPACES)
enum class ParticleSystemStopBehavior { StopEmitting, StopEmittingAndClear };

class ParticleSystem final : public Component {
 public:
  struct Particle {
    Vector3 position;  // in the simulation space
    Vector3 velocity;
    Color color;
    float size = 1;
    float age = 0;
    float lifetime = 1;
  };
  struct Burst {
    float time = 0;  // seconds into the cycle
    int count = 0;
    void Reflect(FieldReader& fields);
  };

  std::string_view TypeName() const override { return "ParticleSystem"; }

  void Play(bool withChildren = true);
  void Stop(bool withChildren = true, ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
  void Pause(bool withChildren = true);
  void Clear(bool withChildren = true);

  // Playing: started and not stopped (a finished one-shot cycle plays on until its last
  // particle dies). Emitting: new particles are being made.
  bool isPlaying() const { return state_ == State::Playing; }
  bool isPaused() const { return state_ == State::Paused; }
  bool isStopped() const { return state_ == State::Stopped && particles_.empty(); }
  bool isEmitting() const { return state_ == State::Playing && emitting_; }
  float time() const { return time_; }  // seconds into the current cycle
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }

  float duration() const { return duration_; }
  void SetDuration(float seconds) { duration_ = seconds; }
  bool loop() const { return loop_; }
  void SetLoop(bool value) { loop_ = value; }
  bool playOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool value) { playOnAwake_ = value; }
  float emissionRate() const { return emissionRate_; }  // particles per second
  void SetEmissionRate(float perSecond) { emissionRate_ = perSecond; }
  const std::vector<Burst>& bursts() const { return bursts_; }
  void SetBursts(std::vector<Burst> bursts) { bursts_ = std::move(bursts); }
  float startLifetime() const { return startLifetime_; }
  void SetStartLifetime(float seconds) { startLifetime_ = seconds; }
  float startSpeed() const { return startSpeed_; }
  void SetStartSpeed(float speed) { startSpeed_ = speed; }
  float startSize() const { return startSize_; }
  void SetStartSize(float size) { startSize_ = size; }
  Color startColor() const { return startColor_; }
  void SetStartColor(Color c) { startColor_ = c; }
  float gravityModifier() const { return gravityModifier_; }
  void SetGravityModifier(float g) { gravityModifier_ = g; }
  int maxParticles() const { return maxParticles_; }
  void SetMaxParticles(int n) { maxParticles_ = n; }
  float shapeAngle() const { return shapeAngle_; }
  void SetShapeAngle(float degrees) { shapeAngle_ = degrees; }
  float shapeRadius() const { return shapeRadius_; }
  void SetShapeRadius(float r) { shapeRadius_ = r; }
  ParticleSystemSimulationSpace simulationSpace() const { return space_; }
  void SetSimulationSpace(ParticleSystemSimulationSpace s) { space_ = s; }
  std::uint32_t randomSeed() const { return randomSeed_; }
  void SetRandomSeed(std::uint32_t seed) { randomSeed_ = seed; }

  // Advances the simulation by `dt` seconds (the render system calls it every frame).
  void Simulate(float dt);

  void Reflect(FieldReader& fields) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderSystem;
  enum class State { Stopped, Playing, Paused };
  template <class F> void ForEach(bool withChildren, F&& f);
  void Emit(int count);
  void EmitBursts(float from, float to);  // bursts with time in [from, to)
  float NextUnit();                       // in [0, 1)

  State state_ = State::Stopped;
  bool emitting_ = false;
  float time_ = 0;
  float rateCarry_ = 0;
  std::uint64_t rng_ = 0;
  std::vector<Particle> particles_;
  bool tracked_ = false;

  float duration_ = 5;
  bool loop_ = true;
  bool playOnAwake_ = true;
  float emissionRate_ = 10;
  std::vector<Burst> bursts_;
  float startLifetime_ = 5;
  float startSpeed_ = 5;
  float startSize_ = 1;
  Color startColor_ = Color::White();
  float gravityModifier_ = 0;
  int maxParticles_ = 1000;
  float shapeAngle_ = 25;
  float shapeRadius_ = 1;
  ParticleSystemSimulationSpace space_ = ParticleSystemSimulationSpace::Local;
  std::uint32_t randomSeed_ = 0;
};

}  // namespace Platform
