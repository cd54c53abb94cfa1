// `capeline play [--width W --height H] [--fullscreen] [--seed S]
//                [--screenshot FILE --frames N [--press PATH@SECONDS ...]]`
//
// Opens the window on the scene and plays it in real time until the window closes. With
// --screenshot it runs N frames of 1/60 s instead, pressing the buttons at the given UI paths
// at the given times, saves the last frame as a PNG and exits. Exit code 1 when there is no
// display, the content does not load, the PNG cannot be written or a press finds no button.
#include "app/PlayCommand.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/GameComponents.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/render/Screen.h"

#ifdef CAPELINE_FRONTEND
#include "frontend/DemoScene.h"
#include "frontend/Player.h"
#endif

namespace {

struct PlayOptions {
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  std::optional<std::uint64_t> seed;
  std::string screenshot;
  int frames = 60;
  std::vector<std::string> presses;
};

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "capeline play: %s\n", message.c_str());
  throw CLI::RuntimeError(1);
}

#ifdef CAPELINE_FRONTEND
void Play(const PlayOptions& options) {
  std::vector<Frontend::TimedPress> presses;
  for (const std::string& text : options.presses) {
    auto press = Frontend::ParseTimedPress(text);
    if (!press) Fail("--press wants PATH@SECONDS, got \"" + text + "\"");
    presses.push_back(*press);
  }
  if (options.seed) Platform::Random::InitState(*options.seed);
  else Platform::Random::InitFromClock();

  RegisterGameComponents();  // the shipped content names the game's components
  Platform::ContentLibrary content;
  auto errors = content.Load(Platform::ContentLibrary::DefaultRoot());
  if (!errors.empty()) {
    for (const auto& e : errors) std::fprintf(stderr, "capeline play: %s\n", e.Message().c_str());
    Fail("the content does not load");
  }

  Platform::Engine engine;
  std::string error;
  Frontend::WindowOptions window;
  window.width = options.width;
  window.height = options.height;
  window.fullscreen = options.fullscreen;
  window.vsync = options.screenshot.empty();
  auto player = Frontend::Player::Open(engine, window, error);
  if (!player) Fail(error);
  Platform::Screen::SetSize(options.width, options.height);
  for (const auto& key : Frontend::Demo::Build(content)) player->BindKey(key.key, key.path);
  for (auto& p : presses) player->SchedulePress(p);

  if (options.screenshot.empty()) {
    if (!player->RunInteractive()) Fail("some presses found no button");
    return;
  }
  if (!player->RunScreenshot(options.screenshot, options.frames, error)) Fail(error);
  std::printf("capeline play: saved %s after %d frames\n", options.screenshot.c_str(), options.frames);
}
#else
void Play(const PlayOptions&) { Fail("this build has no window (it was built without SDL2, OpenGL and Dear ImGui)"); }
#endif

}  // namespace

void AddPlayCommand(CLI::App& app) {
  auto options = std::make_shared<PlayOptions>();
  CLI::App* play = app.add_subcommand("play", "Play in a desktop window, or save a screenshot of it");
  play->add_option("--width", options->width, "Window width in pixels")->check(CLI::Range(64, 16384));
  play->add_option("--height", options->height, "Window height in pixels")->check(CLI::Range(64, 16384));
  play->add_flag("--fullscreen", options->fullscreen, "Fill the screen");
  play->add_option("--seed", options->seed, "Seed of the game's random generator (default: the clock)");
  auto* shot = play->add_option("--screenshot", options->screenshot, "Run --frames frames, save the last as this PNG, exit");
  play->add_option("--frames", options->frames, "Frames of 1/60 s before the screenshot")
      ->check(CLI::Range(1, 1000000))
      ->needs(shot);
  play->add_option("--press", options->presses, "PATH@SECONDS: press the button at this UI path at that time")
      ->needs(shot);
  play->callback([options] { Play(*options); });
}
