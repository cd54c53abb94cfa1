// The window's first frames, sprite pictures rasterised on the way: the very first frame (the
// splash, drawn at the window's size) and the slowest frame around the main menu's appearance
// (every picture of the menu rasterised for the first time), at a phone's 540 x 960 and at
// 1920 x 1080. Each iteration opens a new window on a fresh session. Needs a display: run it
// under `xvfb-run -a -s "-screen 0 1920x1200x24"`.
// Counters: first_ms (the first frame), menu_ms (the slowest frame from 6.5 to 7.5 s).
#include <algorithm>

#include "BenchWindow.h"

namespace {

void BM_FirstFrames(benchmark::State& state) {
  double first = 0, menu = 0;
  for (auto _ : state) {
    BenchWindow bench = BenchWindow::Open(state);
    if (!bench) return;
    bench.session->LoadGameScene();
    auto frame = [&] {
      double t0 = Now();
      bench.Frame();
      return Now() - t0;
    };
    double firstFrame = frame();
    double slowest = 0;
    for (int i = 1; i < static_cast<int>(7.5 * 60); ++i) {
      double t = frame();
      if (i >= static_cast<int>(6.5 * 60)) slowest = std::max(slowest, t);
    }
    first += firstFrame;
    menu += slowest;
    state.SetIterationTime(firstFrame);
  }
  double n = static_cast<double>(state.iterations());
  state.counters["first_ms"] = first / n * 1000;
  state.counters["menu_ms"] = menu / n * 1000;
}
BENCHMARK(BM_FirstFrames)
    ->Args({540, 960})
    ->Args({1920, 1080})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
