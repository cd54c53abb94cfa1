// One physics step of a race: the player and three computer racers, made from the shipped
// prefabs, running a 25-segment fixture course (roads, tank roads, water, quicksand, a
// slope, henchmen and DeathAvoid zones). Each iteration is one 0.02 s frame, which runs
// exactly one physics step: every racer's speed easing and its form's step (the cast ahead,
// the ray down, the segment decision, the computer decision or the player's hint, the move),
// then the physics world's step with its contacts.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "../tests/support/RaceScene.h"

namespace {

using S = SuperHeroType;

constexpr int kSegments = 25;
constexpr double kStep = 0.02;

std::unique_ptr<Tests::RaceScene> MakeRace() {
  auto scene = std::make_unique<Tests::RaceScene>(std::vector<S>{S::Boy, S::Spiderman, S::Ironman, S::Flash}, true, 3);
  Tests::CourseFixture& c = scene->course;
  for (int i = 0; i < kSegments; ++i) {
    switch (i % 5) {
      case 0: c.Road(40); break;
      case 1: c.Barrier(PlatformType::TankRoad, BehaviorType::Running, 10, 30); break;
      case 2: c.Water(PlatformType::BrokenBridge, 25); break;
      case 3:
        c.Henchman(c.z + 10);
        c.Road(30, PlatformType::SlopeRoad);
        break;
      case 4:
        c.DeathAvoid(c.z, 10, PlatformType::QuickSand);
        c.Barrier(PlatformType::QuickSand, BehaviorType::Running, 10, 20);
        break;
    }
  }
  scene->Build();
  scene->StartRace();
  return scene;
}

float Leader(Tests::RaceScene& scene) {
  float z = scene.Z(*scene.player);
  for (auto* r : scene.rivals) z = std::max(z, scene.Z(*r));
  return z;
}

void BM_RaceStepFourRacers(benchmark::State& state) {
  std::unique_ptr<Tests::RaceScene> scene = MakeRace();
  float end = scene->course.z - 20;
  long steps = 0;
  for (auto _ : state) {
    scene->engine.Frame(kStep, kStep);
    ++steps;
    // Start again before the leader runs out of course (the computer racers lead).
    if ((steps % 50 == 0 && Leader(*scene) > end) || steps > 4000) {
      state.PauseTiming();
      scene.reset();
      scene = MakeRace();
      steps = 0;
      state.ResumeTiming();
    }
  }
  state.counters["racers"] = 4;
  state.counters["segments"] = kSegments;
}
BENCHMARK(BM_RaceStepFourRacers)->Unit(benchmark::kMicrosecond);

}  // namespace
