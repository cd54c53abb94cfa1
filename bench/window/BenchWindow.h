// What both window benchmarks start from: a fresh session (seed 7) and a window of the
// benchmark's size (its two arguments) on it, the UI fitted to that window; and one frame as
// the window's loop makes it.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "frontend/Player.h"
#include "game/ui/GameUiBuilder.h"

struct BenchWindow {
  std::unique_ptr<GameSession> session;
  std::unique_ptr<Frontend::Player> player;

  // Empty (the benchmark skipped with the reason) when the session or the window cannot open.
  static BenchWindow Open(benchmark::State& state) {
    BenchWindow bench;
    SessionOptions options;
    options.fresh = true;
    options.seed = 7;
    std::string error;
    bench.session = GameSession::Open(options, error);
    if (!bench.session) {
      state.SkipWithError(error.c_str());
      return bench;
    }
    Frontend::WindowOptions window;
    window.vsync = false;  // measure the work, not the display's refresh
    window.width = static_cast<int>(state.range(0));
    window.height = static_cast<int>(state.range(1));
    bench.player = Frontend::Player::Open(bench.session->engine(), window, error);
    if (!bench.player) {
      state.SkipWithError(error.c_str());
      return bench;
    }
    std::vector<Platform::ContentError> errors;
    bench.player->FitUi(UiLayout::Load(bench.session->content(), errors).referenceResolution);
    return bench;
  }

  explicit operator bool() const { return player != nullptr; }

  void Frame() const {
    player->HandleEvents();
    player->StepEngine(1.0 / 60);
    player->Draw(true);
    player->Present();
  }
};

inline double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
