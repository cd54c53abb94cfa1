// Cost of the headless frame loop itself: 500 behaviours with FixedUpdate and Update.
#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"

namespace {

struct Worker : Platform::Behaviour {
  float value = 0;
  void FixedUpdate() override { value += 0.5f; }
  void Update() override { value *= 0.999f; }
};

void BM_HeadlessFrame500Behaviours(benchmark::State& state) {
  Platform::Engine engine;
  Platform::HeadlessDriver driver(engine);
  for (int i = 0; i < 500; ++i) Platform::GameObject::Create("w")->AddComponent<Worker>();
  driver.Step();
  for (auto _ : state) driver.Step();
  state.SetLabel("one 1/60 s frame");
}
BENCHMARK(BM_HeadlessFrame500Behaviours);

}  // namespace
