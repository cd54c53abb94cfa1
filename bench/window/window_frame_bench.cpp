// Frame time of the desktop window at 1280 x 720 on the demo course of 25 segments: one
// engine frame (logic and physics) plus drawing the scene and its UI, with the GPU finished
// before the clock stops. Needs a display: run it under `xvfb-run -a -s "-screen 0 1280x720x24"`.
// Counters: median_ms (the median frame), logic_ms and draw_ms (means), logic_share.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "frontend/DemoScene.h"
#include "frontend/Player.h"
#include "game/GameComponents.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"

namespace {

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void BM_WindowFrame(benchmark::State& state) {
  RegisterGameComponents();  // the shipped content names the game's components
  Platform::ContentLibrary content;
  if (!content.Load(Platform::ContentLibrary::DefaultRoot()).empty()) {
    state.SkipWithError("the content does not load");
    return;
  }
  Platform::Engine engine;
  std::string error;
  Frontend::WindowOptions options;
  options.vsync = false;  // measure the work, not the display's refresh
  auto player = Frontend::Player::Open(engine, options, error);
  if (!player) {
    state.SkipWithError(error.c_str());
    return;
  }
  Frontend::Demo::Build(content, static_cast<int>(state.range(0)));
  for (int i = 0; i < 30; ++i) {  // warm up: shaders, meshes, glyphs
    player->HandleEvents();
    player->StepEngine(1.0 / 60);
    player->Draw(true);
    player->Present();
  }
  std::vector<double> frames;
  double logic = 0, draw = 0;
  for (auto _ : state) {
    player->HandleEvents();
    double t0 = Now();
    player->StepEngine(1.0 / 60);
    double t1 = Now();
    player->Draw(true);
    double t2 = Now();
    player->Present();
    logic += t1 - t0;
    draw += t2 - t1;
    frames.push_back(t2 - t0);
    state.SetIterationTime(t2 - t0);
  }
  std::sort(frames.begin(), frames.end());
  double n = static_cast<double>(frames.size());
  state.counters["median_ms"] = frames.empty() ? 0 : frames[frames.size() / 2] * 1000;
  state.counters["logic_ms"] = logic / n * 1000;
  state.counters["draw_ms"] = draw / n * 1000;
  state.counters["logic_share"] = logic / (logic + draw);
}
BENCHMARK(BM_WindowFrame)->Arg(25)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace
