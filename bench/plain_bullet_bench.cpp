// A race step of the game against a plain Bullet program doing the same physics work.
//
// One race of main level 21 (the hint player) is recorded: the static boxes and trigger boxes
// of the course at the start, each racer's body at every physics step, and every ray and
// sphere cast the racers make. The plain program builds those boxes and one kinematic capsule
// per racer in a Bullet world of its own, set up as Bullet's own demos are (default broadphase,
// dispatcher and solver; the boxes static bodies, so they rest and keep their bounds; capsules
// pair only with the trigger layers, as nothing else answers them), and at each step moves the
// capsules along their recorded paths, makes the recorded casts with Bullet's closest-hit ray
// and sphere sweep tests, steps the world once and collects the touching trigger pairs.
//
// Each iteration times a whole race of the game (game logic and physics, from the play button
// to the finish) and the replay of the recording, so both come from one run. Counters:
// game_us_per_step, bullet_us_per_step and ratio = game / bullet (0.7 or less is the aim).
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "LevelRun.h"
#include "app/race/RaceMeasure.h"
#include "game/racers/SuperHeroController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace {

using Platform::PhysicsWorld;
using Platform::Quaternion;
using Platform::Vector3;

constexpr int kLevel = 21;
constexpr float kStep = 0.02f;           // the engine's fixed step
constexpr float kLongestCast = 1000.0f;  // an endless cast, as far as the course reaches

struct Box {
  Vector3 position;
  Quaternion rotation;
  Vector3 half;
  int layer;
  bool trigger;
};

struct Recording {
  std::vector<Box> boxes;
  int racerLayer = 0;
  float capsuleRadius = 0, capsuleHeight = 0;
  Vector3 capsuleCenter;
  std::vector<std::vector<Vector3>> paths;  // [step][racer]: the body's position
  std::vector<std::size_t> firstCast;       // [step]: index of its first cast
  std::vector<Platform::CastRecord> casts;
  std::string problem;
};

// Notes each racer's body at every physics step.
class StepRecorder final : public Platform::Behaviour {
 public:
  void FixedUpdate() override {
    recording->firstCast.push_back(recording->casts.size());
    auto& step = recording->paths.emplace_back();
    for (Platform::Rigidbody* body : bodies) step.push_back(body->position());
  }
  Recording* recording = nullptr;
  std::vector<Platform::Rigidbody*> bodies;
};

void NoteCourse(Platform::Engine& engine, Recording& out) {
  for (Platform::BoxCollider* box : engine.FindObjectsOfType<Platform::BoxCollider>()) {
    if (!box->isActiveAndEnabled() || box->attachedRigidbody()) continue;
    const Platform::Transform& t = box->transform();
    Platform::ColliderShape shape = box->Shape(t.lossyScale());
    out.boxes.push_back({t.position() + t.rotation() * shape.center, t.rotation(), shape.halfExtents,
                         box->gameObject().layer(), box->isTrigger()});
  }
}

Recording Record(benchmark::State& state) {
  Recording rec;
  Bench::LevelRun run = Bench::OpenLevel(state, kLevel);
  if (!run.session) {
    rec.problem = "no session";
    return rec;
  }
  Race::RaceOptions options;
  options.throughToNextLevel = false;
  options.onStart = [&] {
    Platform::Engine& engine = Platform::Engine::Current();
    NoteCourse(engine, rec);
    auto* recorder = engine.CreateObject("StepRecorder")->AddComponent<StepRecorder>();
    recorder->recording = &rec;
    for (auto* racer : engine.FindObjectsOfType<TX::Structure::SuperHeroController>()) {
      recorder->bodies.push_back(racer->GetComponent<Platform::Rigidbody>());
      if (auto* capsule = racer->GetComponent<Platform::CapsuleCollider>()) {
        rec.capsuleRadius = capsule->radius();
        rec.capsuleHeight = capsule->height();
        rec.capsuleCenter = capsule->center();
        rec.racerLayer = racer->gameObject().layer();
      }
    }
    PhysicsWorld::Of(engine).SetCastWatcher([&rec](const Platform::CastRecord& c) { rec.casts.push_back(c); });
  };
  Race::RaceResult result = run.runner->Race(*run.player, options);
  PhysicsWorld::Of(Platform::Engine::Current()).SetCastWatcher({});
  if (!result.problem.empty()) rec.problem = result.problem;
  else if (rec.paths.empty() || rec.capsuleRadius <= 0) rec.problem = "no racer steps recorded";
  return rec;
}

btVector3 Bt(Vector3 v) { return {v.x, v.y, v.z}; }
btQuaternion Bt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
int LayerBit(int layer) { return static_cast<int>(1u << layer); }

// Bullet's closest-hit callbacks, with the triggers left out when the cast ignores them.
template <class Base>
struct TriggerFilter final : Base {
  using Base::Base;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!Base::needsCollision(proxy)) return false;
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return hitTriggers || !(object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
  }
  bool hitTriggers = true;
};

class PlainWorld {
 public:
  explicit PlainWorld(const Recording& rec) : rec_(rec) {
    world_.setGravity(btVector3(0, -9.81f, 0));
    int triggerLayers = 0;
    world_.setForceUpdateAllAabbs(false);  // resting boxes keep their bounds
    for (const Box& b : rec.boxes) {
      auto& shape = shapes_.emplace_back(std::make_unique<btBoxShape>(Bt(b.half)));
      btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape.get());
      info.m_startWorldTransform = btTransform(Bt(b.rotation), Bt(b.position));
      auto& object = objects_.emplace_back(std::make_unique<btRigidBody>(info));  // static: it goes to sleep
      if (b.trigger) {
        object->setCollisionFlags(object->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        triggerLayers |= LayerBit(b.layer);
      }
      world_.addRigidBody(object.get(), LayerBit(b.layer), -1);
    }
    capsule_ = std::make_unique<btCapsuleShape>(rec.capsuleRadius, rec.capsuleHeight - 2 * rec.capsuleRadius);
    for (std::size_t i = 0; i < rec.paths.front().size(); ++i) {
      btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, capsule_.get());
      auto& body = racers_.emplace_back(std::make_unique<btRigidBody>(info));
      body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      body->setActivationState(DISABLE_DEACTIVATION);
      body->setWorldTransform(Pose(0, i));
      world_.addRigidBody(body.get(), LayerBit(rec.racerLayer), triggerLayers);
    }
  }
  ~PlainWorld() {
    for (auto& r : racers_) world_.removeRigidBody(r.get());
    for (auto& o : objects_) world_.removeRigidBody(o.get());
  }

  // One recorded step; returns the number of touching trigger pairs.
  int Step(std::size_t step) {
    for (std::size_t i = 0; i < racers_.size(); ++i) racers_[i]->setWorldTransform(Pose(step, i));
    std::size_t end = step + 1 < rec_.firstCast.size() ? rec_.firstCast[step + 1] : rec_.casts.size();
    for (std::size_t c = rec_.firstCast[step]; c < end; ++c) Cast(rec_.casts[c]);
    world_.stepSimulation(kStep, 0, kStep);
    int touching = 0;
    for (int m = 0; m < dispatcher_.getNumManifolds(); ++m) {
      const btPersistentManifold* manifold = dispatcher_.getManifoldByIndexInternal(m);
      for (int p = 0; p < manifold->getNumContacts(); ++p)
        if (manifold->getContactPoint(p).getDistance() <= 0) {
          ++touching;
          break;
        }
    }
    return touching;
  }
  int hits = 0;

 private:
  btTransform Pose(std::size_t step, std::size_t racer) const {
    return btTransform(btQuaternion::getIdentity(), Bt(rec_.paths[step][racer] + rec_.capsuleCenter));
  }

  void Cast(const Platform::CastRecord& c) {
    btVector3 from = Bt(c.origin), dir = Bt(c.direction.Normalized());
    btVector3 to = from + dir * std::min(c.maxDistance, kLongestCast);
    if (c.radius <= 0) {
      TriggerFilter<btCollisionWorld::ClosestRayResultCallback> cb(from, to);
      Filter(cb, c);
      world_.rayTest(from, to, cb);
      hits += cb.hasHit();
    } else {
      btSphereShape sphere(c.radius);
      TriggerFilter<btCollisionWorld::ClosestConvexResultCallback> cb(from, to);
      Filter(cb, c);
      world_.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                             btTransform(btQuaternion::getIdentity(), to), cb);
      hits += cb.hasHit();
    }
  }
  template <class Callback>
  static void Filter(Callback& cb, const Platform::CastRecord& c) {
    cb.m_collisionFilterGroup = -1;
    cb.m_collisionFilterMask = static_cast<int>(c.layerMask);
    cb.hitTriggers = c.hitTriggers;
  }

  const Recording& rec_;
  btDefaultCollisionConfiguration configuration_;
  btCollisionDispatcher dispatcher_{&configuration_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &configuration_};
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::vector<std::unique_ptr<btRigidBody>> objects_;
  std::unique_ptr<btCapsuleShape> capsule_;
  std::vector<std::unique_ptr<btRigidBody>> racers_;
};

void BM_RaceStepAgainstPlainBullet(benchmark::State& state) {
  static const Recording rec = Record(state);
  if (!rec.problem.empty()) {
    state.SkipWithError(rec.problem.c_str());
    return;
  }
  using Clock = std::chrono::steady_clock;
  double gameSeconds = 0, bulletSeconds = 0;
  long gameSteps = 0, bulletSteps = 0;
  for (auto _ : state) {
    Bench::LevelRun run = Bench::OpenLevel(state, kLevel);
    if (!run.session) return;
    Race::RaceMeasure race = Race::MeasureRace(*run.runner, *run.player);
    if (!race.result.problem.empty()) {
      state.SkipWithError(race.result.problem.c_str());
      return;
    }
    PlainWorld plain(rec);
    Clock::time_point start = Clock::now();
    int touching = 0;
    for (std::size_t step = 0; step < rec.paths.size(); ++step) touching += plain.Step(step);
    double replay = std::chrono::duration<double>(Clock::now() - start).count();
    benchmark::DoNotOptimize(touching + plain.hits);
    state.SetIterationTime(race.wallSeconds + replay);
    gameSeconds += race.wallSeconds;
    gameSteps += race.physicsSteps;
    bulletSeconds += replay;
    bulletSteps += static_cast<long>(rec.paths.size());
  }
  double game = gameSteps > 0 ? gameSeconds * 1e6 / static_cast<double>(gameSteps) : 0;
  double bullet = bulletSteps > 0 ? bulletSeconds * 1e6 / static_cast<double>(bulletSteps) : 0;
  state.counters["game_us_per_step"] = game;
  state.counters["bullet_us_per_step"] = bullet;
  state.counters["ratio"] = bullet > 0 ? game / bullet : 0;
  int statics = 0, triggers = 0;
  for (const Box& b : rec.boxes) (b.trigger ? triggers : statics)++;
  auto rays = std::count_if(rec.casts.begin(), rec.casts.end(), [](const auto& c) { return c.radius <= 0; });
  auto perStep = [&](std::size_t n) {
    return fmt::format("{:.2f}", static_cast<double>(n) / static_cast<double>(rec.paths.size()));
  };
  state.SetLabel(fmt::format("{} boxes, {} triggers, {} capsules; {} sphere casts and {} rays per step", statics,
                             triggers, rec.paths.front().size(),
                             perStep(rec.casts.size() - static_cast<std::size_t>(rays)),
                             perStep(static_cast<std::size_t>(rays))));
}
BENCHMARK(BM_RaceStepAgainstPlainBullet)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
