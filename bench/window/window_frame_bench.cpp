// Frame time of the desktop window at 1280 x 720 and at 1920 x 1080 in a race on the 25-segment
// level of the main list: one engine frame (game logic and physics) plus drawing the scene (with
// its shadows and effects) and its UI, with the GPU finished before the clock stops. Needs a
// display as large as the larger window: run it under `xvfb-run -a -s "-screen 0 1920x1080x24"`.
// Counters: median_ms (the median frame), logic_ms and draw_ms (means), logic_share.
#include <algorithm>
#include <vector>

#include "BenchWindow.h"
#include "app/play/SceneCueSource.h"
#include "game/data/Prefs.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiQuery.h"

namespace {

constexpr int kLevelOf25Segments = 21;  // index in the main list

void BM_WindowFrame(benchmark::State& state) {
  BenchWindow bench = BenchWindow::Open(state);
  if (!bench) return;
  Frontend::Player* player = bench.player.get();
  AddOns::Prefs::SetCurrentLevelIndexPlaying(kLevelOf25Segments);
  AddOns::Prefs::SetPreviousLevelIndexCompleted(kLevelOf25Segments - 1);
  player->SetFocus(GameSession::FollowedRacer);
  player->SetSceneCues(SceneCueSource(bench.session->engine()));
  bench.session->LoadGameScene();
  auto frame = [&] { bench.Frame(); };
  for (int i = 0; i < 8 * 60; ++i) frame();  // the splash, and warm-up: shaders, meshes, glyphs
  auto* play = Platform::UiQuery::Find<Platform::Button>("ui/mainPanel/playButton");
  if (!play) {
    state.SkipWithError("no play button");
    return;
  }
  play->Press();
  for (int i = 0; i < 2 * 60; ++i) frame();  // the shuffle; the race is on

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
BENCHMARK(BM_WindowFrame)
    ->Args({1280, 720})
    ->Args({1920, 1080})
    ->ArgNames({"width", "height"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(900);

}  // namespace
