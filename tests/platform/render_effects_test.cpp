/*
 * Runs particle systems, trails, a look-at constraint and a prefab written in JSON on a headless
 * engine, and checks their counts, positions and flags after a set number of frames or seconds.
 * The fixture registers the render components and owns the engine; the driver moves it on. Calls
 * such as Play, Pause and Clear are expected to show at once, while emission, ageing and aiming
 * need a step of the driver. Many expected numbers follow from the rates, lifetimes and distances
 * a test sets, so changing a setting means working out the counts again.
 */
#include <gtest/gtest.h>

#include "platform/content/ComponentRegistry.h"
#include "platform/content/Json.h"
#include "platform/content/Prefab.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/LookAtConstraint.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/TrailRenderer.h"

using namespace Platform;

namespace {

struct EffectsTest : ::testing::Test {
  EffectsTest() { RegisterRenderComponents(); }
  Engine engine;
  // Has to stay below engine: members are built in the order they are declared, and this one takes
  // the engine.
  HeadlessDriver driver{engine};

  // Switched off while it is set up, since a system that plays on awake would otherwise start
  // before its seed and rate are in place. Activating it at the end is what starts it, unless
  // playOnAwake is false. With these settings the count levels off at 30 * 0.5 = 15.
  ParticleSystem* MakeSparks(std::uint32_t seed, bool playOnAwake = true) {
    GameObject* g = GameObject::Create("Sparks");
    g->SetActive(false);  // settings first, as content does
    auto* p = g->AddComponent<ParticleSystem>();
    p->SetRandomSeed(seed);
    p->SetEmissionRate(30);
    p->SetStartLifetime(0.5f);
    p->SetGravityModifier(1);
    p->SetPlayOnAwake(playOnAwake);
    g->SetActive(true);
    return p;
  }
};

// Compares exactly, with no tolerance, and index by index: the same seed must give the same floats
// in the same order.
bool SameParticles(const ParticleSystem& a, const ParticleSystem& b) {
  if (a.particleCount() != b.particleCount()) return false;
  for (int i = 0; i < a.particleCount(); ++i) {
    auto& p = a.particles()[static_cast<std::size_t>(i)];
    auto& q = b.particles()[static_cast<std::size_t>(i)];
    if (!(p.position == q.position) || !(p.velocity == q.velocity) || p.age != q.age) return false;
  }
  return true;
}

TEST_F(EffectsTest, ParticlesAreDeterministicPerSeedAndReplayAfterARestart) {
  ParticleSystem* a = MakeSparks(7);
  ParticleSystem* b = MakeSparks(7);
  ParticleSystem* other = MakeSparks(8);
  driver.RunFrames(30);
  EXPECT_EQ(a->particleCount(), 15);  // 30 per second living 0.5 s
  EXPECT_TRUE(SameParticles(*a, *b));
  EXPECT_FALSE(SameParticles(*a, *other));

  // Effects never draw from the game's generator, so they cannot change a replayed race.
  Random::InitState(1);
  // The first number after seeding with 1 is noted, the generator is seeded again, and three
  // systems run for 10 frames. If they took even one number from it, the draw after that would be
  // a later one in the sequence.
  std::uint64_t firstDraw = Random::Generator()();
  Random::InitState(1);
  driver.RunFrames(10);
  EXPECT_EQ(Random::Generator()(), firstDraw);

  // A stopped system started again replays the same sequence as a new one.
  a->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
  a->Play();
  ParticleSystem* fresh = MakeSparks(7);
  driver.RunFrames(20);
  ASSERT_GT(fresh->particleCount(), 0);
  EXPECT_TRUE(SameParticles(*a, *fresh));
}

TEST_F(EffectsTest, ParticleLifecycleFollowsPlayStopPauseAndOneShotCycles) {
  ParticleSystem* p = MakeSparks(1);
  p->SetLoop(false);
  p->SetDuration(0.5f);
  driver.Step();
  EXPECT_TRUE(p->isPlaying() && p->isEmitting());

  struct Step {
    const char* what;
    std::function<void()> act;
    int frames;
    bool playing, emitting, stopped;
  };
  // Each row acts, runs its frames and then checks the flags, starting from the state the row
  // before left, so the order can't be changed. A system is neither playing nor stopped while it
  // is paused, or while its last particles live on after Stop; isStopped turns true once they are
  // gone.
  const Step steps[] = {
      {"cycle over, particles live on", [] {}, 36, true, false, false},
      {"last particle gone", [] {}, 40, false, false, true},
      {"play again", [&] { p->Play(); }, 6, true, true, false},
      {"pause holds everything", [&] { p->Pause(); }, 30, false, false, false},
      {"play resumes", [&] { p->Play(); }, 1, true, true, false},
      {"stop lets particles finish", [&] { p->Stop(); }, 1, false, false, false},
      {"they finish", [] {}, 40, false, false, true},
  };
  int pausedCount = -1;
  for (const Step& s : steps) {
    s.act();
    // Taken after the act and before the frames run, so the check below shows that 30 paused
    // frames neither add nor remove a particle.
    if (p->isPaused()) pausedCount = p->particleCount();
    driver.RunFrames(s.frames);
    EXPECT_EQ(p->isPlaying(), s.playing) << s.what;
    EXPECT_EQ(p->isEmitting(), s.emitting) << s.what;
    EXPECT_EQ(p->isStopped(), s.stopped) << s.what;
    if (p->isPaused()) {
      EXPECT_EQ(p->particleCount(), pausedCount) << s.what;
    }
  }
}

TEST_F(EffectsTest, BurstsRepeatEachCycleAndChildrenFollowTheParent) {
  ParticleSystem* parent = MakeSparks(3, false);
  parent->SetEmissionRate(0);
  parent->SetDuration(1);
  // Longer than the whole test, so no particle dies and the counts only add up: 5 from the burst
  // at 0, 7 with the two at 0.5 s, 12 when the next cycle begins.
  parent->SetStartLifetime(10);
  parent->SetBursts({{0, 5}, {0.5f, 2}});
  GameObject* childObject = GameObject::Create("Child", &parent->transform());
  auto* child = childObject->AddComponent<ParticleSystem>();
  child->SetPlayOnAwake(false);
  driver.Step();
  EXPECT_EQ(parent->particleCount(), 0);

  parent->Play();
  EXPECT_TRUE(child->isPlaying());
  driver.Step();
  EXPECT_EQ(parent->particleCount(), 5);
  driver.RunSeconds(0.5);
  EXPECT_EQ(parent->particleCount(), 7);
  driver.RunSeconds(0.5);
  EXPECT_EQ(parent->particleCount(), 12);  // the next cycle's burst at 0

  // The next second would bring bursts of 2 and 5, or 19 in all; the limit lets just one more
  // particle in.
  parent->SetMaxParticles(13);
  driver.RunSeconds(1);
  EXPECT_EQ(parent->particleCount(), 13);

  // False leaves the children out, whereas the Play above reached the child as well.
  parent->Stop(false);
  EXPECT_TRUE(child->isPlaying());
  parent->Clear();
  EXPECT_EQ(parent->particleCount(), 0);
}

TEST_F(EffectsTest, PlayOnAwakeStartsOnActivationAndDeactivationClears) {
  ParticleSystem* p = MakeSparks(2);
  driver.RunFrames(10);
  ASSERT_GT(p->particleCount(), 0);
  p->gameObject().SetActive(false);
  // No step is run between the switch and the check, so the particles must go at once. Switched on
  // again, the system starts over from time 0.
  EXPECT_EQ(p->particleCount(), 0);
  EXPECT_FALSE(p->isPlaying());
  p->gameObject().SetActive(true);
  EXPECT_TRUE(p->isPlaying());
  EXPECT_FLOAT_EQ(p->time(), 0);
}

TEST_F(EffectsTest, ParticlesLeaveInsideTheConeInTheirSimulationSpace) {
  ParticleSystem* p = MakeSparks(5);
  // Without gravity the particles keep the direction they were launched in, which the cone check
  // below depends on.
  p->SetGravityModifier(0);
  p->SetShapeAngle(30);
  // The turn of 90 degrees about Y points the emitter's +Z along the world's +X. Far from the
  // origin and turned, local and world values can't be mistaken for each other.
  p->gameObject().transform().SetPositionAndRotation({100, 0, 0}, Quaternion::Euler(0, 90, 0));
  driver.RunFrames(10);
  ASSERT_GT(p->particleCount(), 0);
  for (auto& q : p->particles()) {
    EXPECT_LT(Vector3::Distance(q.position, Vector3{}), 2.0f);  // local to the emitter
    // z divided by the speed is the cosine of the angle to the cone's axis. Within 30 degrees it
    // is at least about 0.866, less a little for rounding.
    EXPECT_GE(q.velocity.z / q.velocity.Magnitude(), std::cos(30 * Mathf::Deg2Rad) - 1e-4f);
  }
  // The particles so far hold local positions near the origin, which would fail the world-space
  // checks below.
  p->Clear();
  p->SetSimulationSpace(ParticleSystemSimulationSpace::World);
  driver.RunFrames(10);
  for (auto& q : p->particles()) {
    EXPECT_GT(q.position.x, 99.0f);
    EXPECT_GT(q.velocity.x, 0.0f);  // the emitter faces +X
  }
}

TEST_F(EffectsTest, TrailRecordsMovementAgesOutAndClearKeepsItsLength) {
  GameObject* g = GameObject::Create("Projectile");
  auto* trail = g->AddComponent<TrailRenderer>();
  trail->SetTime(0.5f);
  trail->SetMinVertexDistance(0.5f);
  driver.Step();
  EXPECT_EQ(trail->positionCount(), 1);
  for (int i = 1; i <= 10; ++i) {
    // Steps of 0.25 are exact in floating point, so every second one reaches the minimum distance
    // of 0.5 with no rounding trouble. Points at 0.5, 1, 1.5, 2 and 2.5 join the one at the start,
    // which makes 6.
    g->transform().SetPosition({0, 0, 0.25f * static_cast<float>(i)});
    driver.Step();
  }
  EXPECT_EQ(trail->positionCount(), 6);  // a point every other frame
  EXPECT_FLOAT_EQ(trail->points().back().position.z, 2.5f);

  driver.RunSeconds(0.6);  // standing still: old points fall away, the head stays
  ASSERT_EQ(trail->positionCount(), 1);
  EXPECT_FLOAT_EQ(trail->points()[0].position.z, 2.5f);
  // While it isn't emitting, the move to 10 adds no point and even the last one ages out. Once it
  // emits again, three frames of standing still record a single point.
  trail->SetEmitting(false);
  g->transform().SetPosition({0, 0, 10});
  driver.RunSeconds(0.6);
  EXPECT_EQ(trail->positionCount(), 0);
  trail->SetEmitting(true);
  driver.RunFrames(3);
  ASSERT_EQ(trail->positionCount(), 1);

  // Switched off, a trail neither records nor ages; back on, it goes on from where it is.
  g->SetActive(false);
  // Moved while switched off, so that the z of 20 checked below tells a newly recorded point from
  // the old one at 10.
  g->transform().SetPosition({0, 0, 20});
  driver.RunSeconds(0.6);
  EXPECT_EQ(trail->positionCount(), 1);
  g->SetActive(true);
  driver.Step();
  EXPECT_EQ(trail->positionCount(), 1) << "the old point aged out, the new one recorded";
  EXPECT_FLOAT_EQ(trail->points()[0].position.z, 20);
  trail->Clear();
  EXPECT_EQ(trail->positionCount(), 0);
  EXPECT_FLOAT_EQ(trail->time(), 0.5f);
}

TEST_F(EffectsTest, LookAtAimsAfterLateUpdateAndBlendsByWeight) {
  struct Mover : Behaviour {
    Transform* target = nullptr;
    // Runs each frame and takes the camera from straight ahead of the label to its right, which is
    // a turn of 90 degrees.
    void LateUpdate() override { target->SetPosition({10, 0, 0}); }
  };
  GameObject* cameraObject = GameObject::Create("Camera");
  cameraObject->transform().SetPosition({0, 0, 10});
  GameObject* label = GameObject::Create("Label");
  auto* look = label->AddComponent<LookAtConstraint>();
  look->AddSource({&cameraObject->transform(), 1});
  cameraObject->AddComponent<Mover>()->target = &cameraObject->transform();

  driver.Step();
  EXPECT_NEAR(Quaternion::Angle(label->transform().rotation(), Quaternion::Identity()), 0, 1e-3f);  // not active yet

  look->SetConstraintActive(true);
  driver.Step();
  EXPECT_NEAR(Vector3::Distance(label->transform().forward(), Vector3::Right()), 0, 1e-4f);  // sees the late move

  // Half the weight gives half the turn from rest: 45 of the 90 degrees.
  look->SetWeight(0.5f);
  driver.Step();
  EXPECT_NEAR(Quaternion::Angle(label->transform().rotation(), Quaternion::Identity()), 45, 0.01f);

  look->SetWeight(1);
  // A rest turn of -90 degrees faces -X, opposite to the last aim, so going back to rest can't be
  // confused with staying put. The weight is full again so that no blend gets in the way.
  look->SetRotationAtRest({0, -90, 0});
  Platform::Destroy(cameraObject);
  driver.RunFrames(2);  // with its source gone it returns to rest
  EXPECT_NEAR(Vector3::Distance(label->transform().forward(), Vector3::Left()), 0, 1e-4f);
}

TEST_F(EffectsTest, AuthoredEffectsReadTheirFields) {
  Prefab p("Effect", Json::parse(R"({
    "components": [
      { "type": "ParticleSystem", "loop": false, "bursts": [ { "time": 0, "count": 12 } ], "emissionRate": 0,
        "simulationSpace": "World", "randomSeed": 9, "startColor": [1, 0.5, 0] },
      { "type": "LineRenderer", "positions": [[0, 0, 0], [0, 0, 5]], "useWorldSpace": false, "startWidth": 0.2, "endWidth": 0.1 },
      { "type": "LookAtConstraint", "constraintActive": true, "sources": [ { "sourceTransform": "Eye" } ] } ],
    "children": [ { "name": "Eye", "position": [0, 0, 3] } ] })"));
  GameObject* g = p.Instantiate();
  ASSERT_TRUE(g);
  driver.Step();
  auto* ps = g->GetComponent<ParticleSystem>();
  // The emission rate is 0, so all 12 come from the burst at time 0, in the first step.
  EXPECT_EQ(ps->particleCount(), 12);
  EXPECT_EQ(ps->simulationSpace(), ParticleSystemSimulationSpace::World);
  EXPECT_EQ(ps->particles()[0].color, (Color{1, 0.5f, 0}));
  auto* line = g->GetComponent<LineRenderer>();
  g->transform().SetPosition({1, 0, 0});
  // The line isn't in world space, so its second point (0, 0, 5) moves along with the object to
  // (1, 0, 5).
  EXPECT_EQ(line->GetWorldPosition(1), (Vector3{1, 0, 5}));
  // The line runs along z, so its extent in x comes from its width alone, and the wider end of 0.2
  // decides.
  EXPECT_NEAR(line->bounds().size().x, 0.2f, 1e-6f);
  // The JSON names the source only as "Eye"; it must have become the transform of this instance's
  // own child.
  EXPECT_EQ(g->GetComponent<LookAtConstraint>()->sources()[0].sourceTransform.Get(), g->transform().Find("Eye"));

  CaptureSink log;
  // The line has two positions, so index 2 is one past the end. That must log one error and must
  // not make the line longer.
  line->SetPosition(2, {});
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_EQ(line->positionCount(), 2);
}

}  // namespace
