// One frame of the tween system with 1,000 live tweens: transform scale and move tweens and
// value tweens, some inside sequences, all looping so that none ends during the run.
#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/tween/TweenSystem.h"
#include "platform/tween/Tweens.h"

using namespace Platform;

static void BM_TweenFrame1000(benchmark::State& state) {
  Engine engine;
  float sink = 0;
  for (int i = 0; i < 250; ++i) {
    Transform& t = GameObject::Create("Tweened")->transform();
    Tweens::DOScale(t, 1.2f, 0.5f + 0.001f * i).SetLoops(-1, LoopType::Yoyo);
    Tweens::DOLocalMoveX(t, 400, 3).SetEase(Ease::InOutQuad).SetLoops(-1, LoopType::Yoyo);
    Tweens::DOValue(0, 1, 1, [&sink](float v) { sink += v; }).SetTarget(&t).SetLoops(-1);
    Tweens::NewSequence()
        .Append(Tweens::DOLocalMoveY(t, 2, 0.4f).SetEase(Ease::OutBack))
        .SetLoops(-1, LoopType::Yoyo);
  }
  TweenSystem& system = TweenSystem::Of(engine);
  HeadlessDriver(engine).Step();  // the tweens start moving from the next frame
  for (auto _ : state) {
    system.AfterUpdate(1.0f / 60, 1.0f / 60);
    benchmark::DoNotOptimize(sink);
  }
  state.counters["tweens"] = static_cast<double>(system.activeCount());
}
BENCHMARK(BM_TweenFrame1000);
