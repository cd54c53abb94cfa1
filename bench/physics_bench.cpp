// Physics step cost in a race-like world: 300 static boxes (150 road segments and a trigger
// marker at the start of each, as the segment detection uses) and 4 racers (capsules with the
// lane constraints, moved every step), each casting a 15-unit sphere ahead and three 50-unit
// rays down per step, as the racers do. Also single casts on their own.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

using namespace Platform;

namespace {

constexpr int kSegments = 150;
constexpr float kSegmentLength = 10;
constexpr float kStep = 0.02f;
constexpr float kSpeed = 12;

struct RaceWorld {
  RaceWorld() {
    for (int i = 0; i < kSegments; ++i) {
      float z = static_cast<float>(i) * kSegmentLength;
      GameObject* road = engine.CreateObject("Road" + std::to_string(i));
      road->transform().SetPosition({0, -0.5f, z + kSegmentLength / 2});
      road->AddComponent<BoxCollider>()->SetSize({12, 1, kSegmentLength});
      GameObject* marker = engine.CreateObject("Marker" + std::to_string(i));
      marker->transform().SetPosition({0, 2, z});
      auto* box = marker->AddComponent<BoxCollider>();
      box->SetSize({12, 4, 0.5f});
      box->SetIsTrigger(true);
    }
    for (int i = 0; i < 4; ++i) {
      GameObject* g = engine.CreateObject("Racer" + std::to_string(i));
      g->transform().SetPosition(Start(i));
      auto* capsule = g->AddComponent<CapsuleCollider>();
      capsule->SetCenter({0, 1, 0});
      auto* body = g->AddComponent<Rigidbody>();
      body->SetMass(70);
      body->SetConstraints(RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotation);
      racers.push_back(body);
    }
    world.FixedStep(kStep);
  }
  static Vector3 Start(int i) { return {-4.5f + 3.0f * static_cast<float>(i), 0.05f, 5}; }

  // What each racer does in a physics step, then the step itself.
  void Step() {
    for (std::size_t i = 0; i < racers.size(); ++i) {
      Rigidbody* r = racers[i];
      Vector3 p = r->position();
      if (p.z > (kSegments - 2) * kSegmentLength) {
        r->transform().SetPosition(Start(static_cast<int>(i)));
        continue;
      }
      RaycastHit hit;
      benchmark::DoNotOptimize(Physics::SphereCast(p + Vector3{0, 1, 0.5f}, 0.5f, Vector3::Forward(), hit, 15));
      for (float ahead : {0.0f, 0.5f, 4.0f})
        benchmark::DoNotOptimize(Physics::Raycast(p + Vector3{0, 1, ahead}, Vector3::Down(), hit, 50));
      r->MovePosition(p + Vector3::Forward() * (kSpeed * kStep));
    }
    world.FixedStep(kStep);
  }

  Engine engine;
  PhysicsWorld& world = PhysicsWorld::Of(engine);
  std::vector<Rigidbody*> racers;
};

void BM_PhysicsStepWithRacerCasts(benchmark::State& state) {
  RaceWorld race;
  for (auto _ : state) race.Step();
  state.SetLabel("300 boxes, 4 racers, 4 casts each");
}
BENCHMARK(BM_PhysicsStepWithRacerCasts)->Unit(benchmark::kMicrosecond);

void BM_Raycast50Down(benchmark::State& state) {
  RaceWorld race;
  RaycastHit hit;
  for (auto _ : state) benchmark::DoNotOptimize(Physics::Raycast({1, 1, 503}, Vector3::Down(), hit, 50));
}
BENCHMARK(BM_Raycast50Down)->Unit(benchmark::kMicrosecond);

void BM_SphereCast15Ahead(benchmark::State& state) {
  RaceWorld race;
  RaycastHit hit;
  for (auto _ : state)
    benchmark::DoNotOptimize(Physics::SphereCast({1, 1, 50}, 0.5f, Vector3::Forward(), hit, 15));
}
BENCHMARK(BM_SphereCast15Ahead)->Unit(benchmark::kMicrosecond);

}  // namespace
