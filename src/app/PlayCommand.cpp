// `capeline play [--width W --height H] [--fullscreen] [--prefs PATH | --fresh] [--seed S]
//                [--experiment P=V ...] [--remote-config FILE]
//                [--screenshot FILE --frames N [--press PATH@SECONDS ...] [--key KEY@SECONDS ...]]
//                [--trace FILE] [--controls-file FILE]`
//
// Opens the window on the game scene of one game session and plays it in real time until the
// window closes or the game quits. With --screenshot it runs N frames of 1/60 s instead,
// pressing the buttons at the given UI paths and the given keys (as the keyboard does) at the
// given times, through the same hit test as a click, saves the last frame as a PNG and exits.
// Exit code 1 when there is no display, the session does not open, the PNG cannot be written,
// a press finds no button or is refused (something covers it), a key presses none, or the
// player's progress could not be saved (shown in the window as a toast when it happens).
#include "app/PlayCommand.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "app/play/PlayRecorder.h"
#include "game/ui/GameUiBuilder.h"
#include "sim/AdOverlay.h"
#include "sim/OfflineAds.h"

#ifdef CAPELINE_FRONTEND
#include "app/play/SceneCueSource.h"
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
  std::string trace;
  std::string controlsFile;
};

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "capeline play: %s\n", message.c_str());
  throw CLI::RuntimeError(1);
}

#ifdef CAPELINE_FRONTEND
using Frontend::Command;
using Frontend::Control;

std::string HeroButton(const char* hud, int i) { return std::string("ui/") + hud + "/button[" + std::to_string(i) + "]"; }

// Every key and gamepad button of the window, in the order the help lists them.
const std::vector<Control>& PlayControls() {
  static const std::vector<Control> kControls = [] {
    const std::vector<std::string> mainButton = {
        Sim::AdOverlay::kCloseButtonPath,         "ui/settingsPanel/frame/closeButton",
        "ui/progressionPanel/frame/okButton",     "ui/progressionPanel/frame/unlockButton",
        "ui/progressionPanel/frame/noThanksButton", "ui/levelCompletePanel/frame/claimButton",
        "ui/levelFailPanel/frame/retryButton",    "ui/shopPanel/closeButton",
        "ui/mainPanel/playButton"};
    const std::vector<std::string> noThanks = {
        Sim::AdOverlay::kCloseButtonPath, "ui/progressionPanel/frame/noThanksButton",
        "ui/levelCompletePanel/frame/noThanksButton", "ui/settingsPanel/frame/closeButton", "ui/shopPanel/closeButton"};
    const char* pads[] = {"a", "b", "x", "y", "rightshoulder"};
    std::vector<Control> controls;
    for (int i = 0; i < 5; ++i)
      controls.push_back({"hero button " + std::to_string(i + 1), {std::to_string(i + 1)}, {pads[i]}, Command::Press,
                          {HeroButton("testingGameplayPanel", i), HeroButton("gameplayPanel", i)}, true});
    controls.push_back({"Superman", {"S"}, {"leftshoulder"}, Command::Press, {"ui/supermanButton/button"}, true});
    // Outside a race the pad's A and B lead on through the screens.
    controls.push_back({"the main button in front, or the focused one", {"Return"}, {"a"},
                        Command::Activate, mainButton});
    controls.push_back({"\"no thanks\", or close", {"N"}, {"b"}, Command::Press, noThanks});
    controls.push_back({"settings (and close them)", {"Escape"}, {"back"}, Command::Press,
                        {"ui/settingsPanel/frame/closeButton", "ui/mainPanel/settingsButton"}});
    controls.push_back({"focus frame up", {"Up"}, {"dpup"}, Command::FocusUp, {}});
    controls.push_back({"focus frame down", {"Down"}, {"dpdown"}, Command::FocusDown, {}});
    controls.push_back({"focus frame left", {"Left"}, {"dpleft"}, Command::FocusLeft, {}});
    controls.push_back({"focus frame right", {"Right"}, {"dpright"}, Command::FocusRight, {}});
    controls.push_back({"pause and resume", {"P"}, {"start"}, Command::Pause, {}});
    controls.push_back({"fullscreen", {"F11", "Alt+Return"}, {}, Command::Fullscreen, {}});
    controls.push_back({"this help", {"F1"}, {"guide"}, Command::Help, {}});
    controls.push_back({"quit (as closing the window)", {"Ctrl+Q"}, {}, Command::Quit, {}});
    return controls;
  }();
  return kControls;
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
  player->FitUi(session->uiReference());
  // A player closes full-screen ads by hand; a screenshot run lets them close themselves, as
  // headless runs do, so that it plays the same on every run.
  session->ads().SetClosedByPlayer(options.screenshot.empty());
  player->SetControls(PlayControls());
  player->SetFocus(GameSession::FollowedRacer);
  player->SetSceneCues(SceneCueSource(session->engine()));
  if (!options.trace.empty() || !options.controlsFile.empty()) {
    auto recorder = std::make_unique<PlayRecorder>();
    if (!recorder->Open(options.trace, options.controlsFile, error)) Fail(error);
    session->engine().AddSystem(std::move(recorder));
  }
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
  play->add_option("--key", options->keys, "KEY@SECONDS: press this key (a key of the controls below, e.g. 1, S, Return) at that time")
      ->needs(shot);
#ifdef CAPELINE_FRONTEND
  std::string help = "\nIn the window (F1 shows this too):\n  mouse: click a button\n";
  for (const Control& c : PlayControls()) help += "  " + Frontend::Describe(c) + ": " + c.what + "\n";
  play->footer(help);
#endif
  play->add_option("--trace", options->trace, "Write the race trace (as capeline race --trace) to this file");
  play->add_option("--controls-file", options->controlsFile,
                   "Write the buttons a click can reach, with their rectangles in window pixels, to this file");
  play->callback([options] { Play(*options); });
}
