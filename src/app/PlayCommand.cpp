// `capeline play [--width W --height H] [--fullscreen] [--prefs PATH | --fresh] [--seed S]
//                [--experiment P=V ...] [--remote-config FILE]
//                [--screenshot FILE --frames N ... [--press PATH@SECONDS ...] [--key KEY@SECONDS ...]]
//                [--trace FILE] [--controls-file FILE] [--dev]`
// `capeline play --replay FILE [--trace FILE] [--screenshot FILE --frames N ...] ...`
//
// Opens the window on the game scene of one game session and plays it in real time until the
// window closes or the game quits. With --screenshot it runs N frames of 1/60 s instead,
// pressing the buttons at the given UI paths and the given keys (as the keyboard does) at the
// given times, through the same hit test as a click, saves the last frame as a PNG and exits;
// several --screenshot FILE --frames N pairs save a PNG at each count of one run.
// With --replay it shows a replay of `capeline race --record` instead, frame for frame as the
// headless replay runs it (the same trace), at the speed and from the camera the viewer picks.
// --dev adds the developer's keys: levels of every list, any form on the player, colliders.
// Exit code 1 when there is no display, the session does not open, the PNG cannot be written,
// a press finds no button or is refused (something covers it), a key presses none, or the
// player's progress could not be saved (shown in the window as a toast when it happens).
#include "app/PlayCommand.h"

#include <CLI/CLI.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "app/RaceCommand.h"
#include "app/play/PlayRecorder.h"
#include "app/race/Replay.h"
#include "game/data/Prefs.h"
#include "game/level/LevelMakerManager.h"
#include "game/monetization/events/ExperimentPass.h"
#include "game/racers/SuperHeroController.h"
#include "game/ui/GameUiBuilder.h"
#include "platform/core/EnumTraits.h"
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
  std::vector<std::string> screenshots;
  std::vector<int> frames;
  std::vector<std::string> presses;
  std::vector<std::string> keys;
  std::string trace;
  std::string controlsFile;
  std::string replay;
  bool dev = false;
};

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "capeline play: %s\n", message.c_str());
  throw CLI::RuntimeError(1);
}

#ifdef CAPELINE_FRONTEND
using Frontend::Command;
using Frontend::Control;

std::string HeroButton(const char* hud, int i) { return std::string("ui/") + hud + "/button[" + std::to_string(i) + "]"; }

using TX::Structure::SuperHeroController;

const std::vector<std::string> kLists = {"main", "short", "faster1", "faster2", "faster3"};

// Builds level `level` of list `list` of the session's content (the last one when the list is
// shorter), as the menu shows it: the list's experiments are set, the progress stored and the
// game scene loaded again.
bool JumpTo(GameSession& session, const std::string& list, int level) {
  std::vector<std::string> experiments;
  std::string error;
  if (!ListExperiments(list, experiments, error)) return false;
  for (const std::string& e : experiments) {
    std::size_t equals = e.find('=');
    if (!KorvaneMonetization::EventsTracking::ConductExperiment(e.substr(0, equals), e.substr(equals + 1), error))
      return false;
  }
  int levels = static_cast<int>(Race::ReadLevelList(session).levels.size());
  if (levels < 2) return false;
  Race::StoreProgress(std::clamp(level, 1, levels - 1));
  session.LoadGameScene();
  return true;
}

int LevelShown() {
  return LevelMakerManager::instance ? LevelMakerManager::instance->currentLevelIndex : AddOns::Prefs::UserLev();
}

// The player's racer takes the form after the one it has, of all of them: a form the level
// does not offer gets its model first, as the level builds the offered ones (without unlocking
// it in the store).
bool NextForm() {
  SuperHeroController* racer = SuperHeroController::PlayerController;
  if (!racer || !LevelMakerManager::instance) return false;
  std::span<const SuperHeroType> forms = EnumTraits<SuperHeroType>::values;
  auto at = std::find(forms.begin(), forms.end(), racer->_currentSuperHeroType);
  SuperHeroType next = at == forms.end() || at + 1 == forms.end() ? forms.front() : *(at + 1);
  auto slot = static_cast<std::size_t>(next);
  if (slot >= racer->superHeroes.size() || !racer->superHeroes[slot])
    LevelMakerManager::instance->CreateForms(*racer, next, false);
  if (slot >= racer->superHeroes.size() || !racer->superHeroes[slot]) return false;
  racer->ChangeSuperHero(next);
  return true;
}

// What the diagnostics overlay says of the game: the level and each racer's segment and form.
std::vector<std::string> GameLines() {
  std::vector<std::string> lines{fmt::format("level {} of the {} list", LevelShown(), Race::ListInUse())};
  if (!SuperHeroController::PlayerController) return lines;
  std::vector<SuperHeroController*> racers;
  Race::Racers(racers);
  for (const SuperHeroController* r : racers)
    lines.push_back(fmt::format("{}: {} ({})", r->isPlayer ? "player" : r->gameObject().name(),
                                EnumName(r->currentPlatform.platformType), EnumName(r->_currentSuperHeroType)));
  return lines;
}

// Every key and gamepad button of the window, in the order the help lists them; the
// developer's keys (`session` acts on them) only with `dev`.
std::vector<Control> PlayControls(bool dev, GameSession* session) {
  const std::vector<std::string> mainButton = {Sim::AdOverlay::kCloseButtonPath,
                                               "ui/settingsPanel/frame/closeButton",
                                               "ui/progressionPanel/frame/okButton",
                                               "ui/progressionPanel/frame/unlockButton",
                                               "ui/progressionPanel/frame/noThanksButton",
                                               "ui/levelCompletePanel/frame/claimButton",
                                               "ui/levelFailPanel/frame/retryButton",
                                               "ui/shopPanel/closeButton",
                                               "ui/mainPanel/playButton"};
  const std::vector<std::string> noThanks = {
      Sim::AdOverlay::kCloseButtonPath, "ui/progressionPanel/frame/noThanksButton",
      "ui/levelCompletePanel/frame/noThanksButton", "ui/settingsPanel/frame/closeButton", "ui/shopPanel/closeButton"};
  const char* pads[] = {"a", "b", "x", "y", "rightshoulder"};
  std::vector<Control> controls;
  for (int i = 0; i < 5; ++i)
    controls.push_back({"hero button " + std::to_string(i + 1),
                        {std::to_string(i + 1)},
                        {pads[i]},
                        Command::Press,
                        {HeroButton("testingGameplayPanel", i), HeroButton("gameplayPanel", i)},
                        true});
  controls.push_back({"Superman", {"S"}, {"leftshoulder"}, Command::Press, {"ui/supermanButton/button"}, true});
  // Outside a race the pad's A and B lead on through the screens.
  controls.push_back(
      {"the main button in front, or the focused one", {"Return"}, {"a"}, Command::Activate, mainButton});
  controls.push_back({"\"no thanks\", or close", {"N"}, {"b"}, Command::Press, noThanks});
  controls.push_back({"settings (and close them)",
                      {"Escape"},
                      {"back"},
                      Command::Press,
                      {"ui/settingsPanel/frame/closeButton", "ui/mainPanel/settingsButton"}});
  controls.push_back({"focus frame up", {"Up"}, {"dpup"}, Command::FocusUp, {}});
  controls.push_back({"focus frame down", {"Down"}, {"dpdown"}, Command::FocusDown, {}});
  controls.push_back({"focus frame left", {"Left"}, {"dpleft"}, Command::FocusLeft, {}});
  controls.push_back({"focus frame right", {"Right"}, {"dpright"}, Command::FocusRight, {}});
  controls.push_back({"pause and resume (a replay too)", {"P"}, {"start"}, Command::Pause, {}});
  controls.push_back({"fullscreen", {"F11", "Alt+Return"}, {}, Command::Fullscreen, {}});
  controls.push_back({"this help", {"F1"}, {"guide"}, Command::Help, {}});
  controls.push_back({"quit (as closing the window)", {"Ctrl+Q"}, {}, Command::Quit, {}});
  controls.push_back({"diagnostics: frame time, physics, memory, segments", {"F3"}, {}, Command::Diagnostics, {}});
  controls.push_back({"replay: slower (down to 0.25x)", {"["}, {}, Command::Slower, {}});
  controls.push_back({"replay: faster (up to 4x)", {"]"}, {}, Command::Faster, {}});
  controls.push_back(
      {"replay: the race camera again (drag and wheel move a free one)", {"C"}, {}, Command::CameraBack, {}});
  if (!dev) return controls;
  auto jump = [session](int lists, int levels) {
    return [session, lists, levels] {
      if (!session) return false;
      auto at = std::find(kLists.begin(), kLists.end(), Race::ListInUse());
      std::size_t list = at == kLists.end() ? 0 : static_cast<std::size_t>(at - kLists.begin());
      list = (list + static_cast<std::size_t>(lists)) % kLists.size();
      return JumpTo(*session, kLists[list], LevelShown() + levels);
    };
  };
  controls.push_back({"--dev: draw colliders, triggers and casts", {"F4"}, {}, Command::Colliders, {}});
  controls.push_back({"--dev: the previous level", {"F5"}, {}, Command::Run, {}, false, jump(0, -1)});
  controls.push_back({"--dev: the next level", {"F6"}, {}, Command::Run, {}, false, jump(0, 1)});
  controls.push_back(
      {"--dev: the next level list (main, short, faster1-3)", {"F7"}, {}, Command::Run, {}, false, jump(1, 0)});
  controls.push_back({"--dev: the player's next form (of all 14)", {"F8"}, {}, Command::Run, {}, false, NextForm});
  return controls;
}

void Play(const PlayOptions& options) {
  Race::Replay replay;
  std::string error;
  if (!options.replay.empty() && !Race::ReadReplay(options.replay, Race::ContentVersion(), replay, error)) Fail(error);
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
  std::vector<Frontend::Player::Shot> shots;
  if (!options.screenshots.empty()) {
    std::vector<int> frames = options.frames.empty() ? std::vector<int>{60} : options.frames;
    if (frames.size() != options.screenshots.size())
      Fail(fmt::format("{} --screenshot files want as many --frames counts, got {}", options.screenshots.size(),
                       frames.size()));
    for (std::size_t i = 0; i < frames.size(); ++i) {
      if (i > 0 && frames[i] <= frames[i - 1]) Fail("--frames counts go up, one per --screenshot");
      shots.push_back({frames[i], options.screenshots[i]});
    }
  }
  std::unique_ptr<GameSession> session =
      GameSession::Open(options.replay.empty() ? options.session : Race::ReplaySessionOptions(replay), error);
  if (!session) Fail(error);

  Frontend::WindowOptions window;
  window.width = options.width;
  window.height = options.height;
  window.fullscreen = options.fullscreen;
  window.vsync = options.screenshots.empty();
  auto player = Frontend::Player::Open(session->engine(), window, error);
  if (!player) Fail(error);
  player->FitUi(session->uiReference());
  // A player closes full-screen ads by hand; a screenshot run lets them close themselves, as
  // headless runs do, so that it plays the same on every run.
  // A replay plays as headless runs do.
  session->ads().SetClosedByPlayer(options.screenshots.empty() && options.replay.empty());
  player->SetControls(PlayControls(options.dev, session.get()));
  player->SetFocus(GameSession::FollowedRacer);
  player->SetGameLines(GameLines);
  // A replay writes the trace of its race, as `capeline race --replay` does.
  std::ofstream replayTrace;
  std::optional<Race::ReplayRun> run;
  if (!options.replay.empty()) {
    if (!options.trace.empty() && !(replayTrace = std::ofstream(options.trace, std::ios::binary | std::ios::trunc)))
      Fail("cannot write the trace file " + options.trace);
    run.emplace(replay, replayTrace.is_open() ? &replayTrace : nullptr);
    player->SetReplay({[&run, &replayTrace] {
                         replayTrace.flush();  // whoever watches the file sees each frame
                         return run->BeforeStep();
                       },
                       [&run] { run->AfterStep(); }});
  }
  std::string recordedTrace = options.replay.empty() ? options.trace : "";
  player->SetSceneCues(SceneCueSource(session->engine()));
  if (!recordedTrace.empty() || !options.controlsFile.empty()) {
    auto recorder = std::make_unique<PlayRecorder>();
    if (!recorder->Open(recordedTrace, options.controlsFile, error)) Fail(error);
    session->engine().AddSystem(std::move(recorder));
  }
  session->LoadGameScene();
  for (auto& p : presses) player->SchedulePress(p);

  if (options.screenshots.empty()) {
    if (!player->RunInteractive()) Fail("some presses found no button");
    if (run && !run->problem().empty()) Fail(run->problem());
    if (!session->saveFailure().empty()) Fail(session->saveFailure());
    return;
  }
  if (!player->RunScreenshot(shots, error)) Fail(error);
  if (run && !run->problem().empty()) Fail(run->problem());
  if (!session->saveFailure().empty()) Fail(session->saveFailure());
  for (const Frontend::Player::Shot& shot : shots)
    std::printf("capeline play: saved %s after %d frames\n", shot.file.c_str(), shot.frames);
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
  auto* shot =
      play->add_option("--screenshot", options->screenshots,
                       "Run --frames frames, save the last as this PNG, exit (again with --frames: a PNG at each)");
  play->add_option("--frames", options->frames, "Frames of 1/60 s before the screenshot at its place (default 60)")
      ->check(CLI::Range(1, 1000000))
      ->needs(shot);
  play->add_option("--press", options->presses, "PATH@SECONDS: press the button at this UI path at that time")
      ->needs(shot);
  play->add_option("--key", options->keys, "KEY@SECONDS: press this key (a key of the controls below, e.g. 1, S, Return) at that time")
      ->needs(shot);
#ifdef CAPELINE_FRONTEND
  std::string help = "\nIn the window (F1 shows this too):\n  mouse: click a button\n";
  for (const Control& c : PlayControls(true, nullptr)) help += "  " + Frontend::Describe(c) + ": " + c.what + "\n";
  play->footer(help);
#endif
  play->add_option("--trace", options->trace, "Write the race trace (as capeline race --trace) to this file");
  play->add_option("--controls-file", options->controlsFile,
                   "Write the buttons a click can reach, with their rectangles in window pixels, to this file");
  play->add_flag("--dev", options->dev, "Add the developer's keys: any level of any list, any form, colliders");
  CLI::Option* replay = play->add_option(
      "--replay", options->replay, "Show a replay written by capeline race --record (with --trace, its race trace)");
  for (const char* other : {"--press", "--key", "--prefs", "--fresh", "--seed", "--experiment", "--remote-config"})
    replay->excludes(play->get_option(other));
  play->callback([options] { Play(*options); });
}
