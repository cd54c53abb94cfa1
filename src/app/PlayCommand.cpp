// `capeline play [--width W --height H] [--fullscreen] [--prefs PATH | --fresh] [--seed S]
//                [--experiment P=V ...] [--remote-config FILE]
//                [--screenshot FILE --frames N [--press PATH@SECONDS ...] [--key KEY@SECONDS ...]]`
//
// Opens the window on the game scene of one game session and plays it in real time until the
// window closes. With --screenshot it runs N frames of 1/60 s instead, pressing the buttons at
// the given UI paths and the given keys (as the keyboard does) at the given times, saves the
// last frame as a PNG and exits. Exit code 1 when there is no display, the session does not
// open, the PNG cannot be written, a press finds no button or a key presses none, or the
// player's progress could not be saved (shown in the window as a toast when it happens).
#include "app/PlayCommand.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "game/ui/GameUiBuilder.h"
#include "sim/AdOverlay.h"
#include "sim/OfflineAds.h"

#ifdef CAPELINE_FRONTEND
#include "frontend/Player.h"
#endif

namespace {

struct PlayOptions {
  SessionOptions session;
  int width = 540;  // a phone's shape: the screens are laid out for one
  int height = 960;
  bool fullscreen = false;
  std::string screenshot;
  int frames = 60;
  std::vector<std::string> presses;
  std::vector<std::string> keys;
};

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "capeline play: %s\n", message.c_str());
  throw CLI::RuntimeError(1);
}

#ifdef CAPELINE_FRONTEND
// 1 to 5 the hero buttons, S the Superman button, Esc the settings, Enter the main button of
// what is in front (an ad's close first), N the panel's "no thanks".
void BindKeys(Frontend::Player& player) {
  for (int i = 0; i < 5; ++i) {
    std::string index = "[" + std::to_string(i) + "]";
    player.BindKey(std::to_string(i + 1), {"ui/testingGameplayPanel/button" + index, "ui/gameplayPanel/button" + index});
  }
  player.BindKey("S", {"ui/supermanButton/button"});
  player.BindKey("Escape", {"ui/settingsPanel/frame/closeButton", "ui/mainPanel/settingsButton"});
  player.BindKey("Return", {Sim::AdOverlay::kCloseButtonPath, "ui/settingsPanel/frame/closeButton", "ui/progressionPanel/frame/okButton",
                            "ui/progressionPanel/frame/unlockButton", "ui/progressionPanel/frame/noThanksButton",
                            "ui/levelCompletePanel/frame/claimButton", "ui/levelFailPanel/frame/retryButton",
                            "ui/mainPanel/playButton"});
  player.BindKey("N", {"ui/progressionPanel/frame/noThanksButton", "ui/levelCompletePanel/frame/noThanksButton"});
}

void Play(const PlayOptions& options) {
  std::vector<Frontend::TimedPress> presses;
  for (const std::string& text : options.presses) {
    auto press = Frontend::ParseTimedPress(text);
    if (!press) Fail("--press wants PATH@SECONDS, got \"" + text + "\"");
    presses.push_back(*press);
  }
  for (const std::string& text : options.keys) {
    auto press = Frontend::ParseTimedPress(text);
    if (!press) Fail("--key wants KEY@SECONDS, got \"" + text + "\"");
    press->key = true;
    presses.push_back(*press);
  }
  std::string error;
  std::unique_ptr<GameSession> session = GameSession::Open(options.session, error);
  if (!session) Fail(error);

  Frontend::WindowOptions window;
  window.width = options.width;
  window.height = options.height;
  window.fullscreen = options.fullscreen;
  window.vsync = options.screenshot.empty();
  auto player = Frontend::Player::Open(session->engine(), window, error);
  if (!player) Fail(error);
  std::vector<Platform::ContentError> layoutErrors;
  Platform::Vector2 screen = UiLayout::Load(session->content(), layoutErrors).referenceResolution;
  player->FitUi(screen);
  session->engine().AddSystem(std::make_unique<Sim::AdOverlay>(session->ads(), screen));
  // A player closes full-screen ads by hand; a screenshot run lets them close themselves, as
  // headless runs do, so that it plays the same on every run.
  session->ads().SetClosedByPlayer(options.screenshot.empty());
  BindKeys(*player);
  session->LoadGameScene();
  for (auto& p : presses) player->SchedulePress(p);

  if (options.screenshot.empty()) {
    if (!player->RunInteractive()) Fail("some presses found no button");
    if (!session->saveFailure().empty()) Fail(session->saveFailure());
    return;
  }
  if (!player->RunScreenshot(options.screenshot, options.frames, error)) Fail(error);
  if (!session->saveFailure().empty()) Fail(session->saveFailure());
  std::printf("capeline play: saved %s after %d frames\n", options.screenshot.c_str(), options.frames);
}
#else
void Play(const PlayOptions&) { Fail("this build has no window (it was built without SDL2, OpenGL and Dear ImGui)"); }
#endif

}  // namespace

void AddPlayCommand(CLI::App& app) {
  auto options = std::make_shared<PlayOptions>();
  CLI::App* play = app.add_subcommand("play", "Play in a desktop window, or save a screenshot of it");
  AddSessionOptions(*play, options->session);
  play->add_option("--width", options->width, "Window width in pixels")->check(CLI::Range(64, 16384));
  play->add_option("--height", options->height, "Window height in pixels")->check(CLI::Range(64, 16384));
  play->add_flag("--fullscreen", options->fullscreen, "Fill the screen");
  auto* shot = play->add_option("--screenshot", options->screenshot, "Run --frames frames, save the last as this PNG, exit");
  play->add_option("--frames", options->frames, "Frames of 1/60 s before the screenshot")
      ->check(CLI::Range(1, 1000000))
      ->needs(shot);
  play->add_option("--press", options->presses, "PATH@SECONDS: press the button at this UI path at that time")
      ->needs(shot);
  play->add_option("--key", options->keys, "KEY@SECONDS: press this key (1-5, S, Escape, Return, N) at that time")
      ->needs(shot);
  play->callback([options] { Play(*options); });
}
