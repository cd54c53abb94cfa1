// A scene played in the window. Each frame: window events, one engine frame (its fixed physics
// steps inside), sound, then the 3D picture and the UI on top.
//
// Input: a left click (press and release on the same control), a key or a gamepad button
// (Controls.h) and a scripted press all go through the one hit test of platform/ui/UiHitTest.h:
// what something covers cannot be pressed. A click on a text field starts typing into it (SDL
// text input, so an input method works too); Enter, Esc or a click elsewhere ends it.
//
// Pauses: the application pauses (Engine::SetApplicationPaused, what ads react to) while the
// window is minimised or hidden; losing the focus only stops frames and sound until it comes
// back; the Pause command sets the game's time scale to 0 under a paused overlay. Closing the
// window, the Quit command, SIGINT and SIGTERM end the game through Engine::Quit.
//
// Two ways to run:
//   - in real time (RunInteractive): frames from the wall clock, 60 a second (vsync, or a
//     sleep when the display gives none);
//   - for screenshots (RunScreenshot): frames of exactly 1/60 s as the headless driver runs
//     them, so each picture is the same on every run; a PNG after each shot's frame count,
//     and done after the last.
// Presses given as "UI path @ seconds" (or a key's name and a time) happen at the first frame
// at or after that time.
//
// A replay (SetReplay) runs frames of exactly 1/60 s too, its own presses before each, at a
// speed from 0.25 to 4 times (Slower, Faster) in real time, or not at all while its pause holds;
// the window takes no press of its own then. The mouse turns a free camera about the followed
// racer (drag; the wheel goes nearer or farther) and CameraBack returns to the race camera.
//
// Diagnostics toggles the overlay of Diagnostics.h, Colliders the drawing of colliders and
// casts.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontend/AudioOutput.h"
#include "frontend/Controls.h"
#include "frontend/DeviceFeedback.h"
#include "frontend/Diagnostics.h"
#include "frontend/SceneRenderer.h"
#include "frontend/UiRenderer.h"
#include "frontend/Window.h"
#include "platform/core/Engine.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Selectable.h"

namespace Frontend {

struct TimedPress {
  std::string path;  // a UiQuery path to a button, or with `key` the name of a bound key
  double seconds = 0;
  bool key = false;
};
// "PATH@SECONDS"; nothing when malformed.
std::optional<TimedPress> ParseTimedPress(const std::string& text);

class Player {
 public:
  // Null with `error` set when the window cannot open.
  static std::unique_ptr<Player> Open(Platform::Engine& engine, const WindowOptions& options, std::string& error);
  ~Player();

  void SetControls(std::vector<Control> controls) { controls_ = std::move(controls); }
  // Root screen-space canvases are scaled so that a layout of this size fits the window
  // (the whole of it shows, centred); none is scaled when it is not set.
  void FitUi(Vector2 referenceSize) { uiReference_ = referenceSize; }
  // The racer the camera follows (the scene is drawn to keep it in sight, and marks it).
  void SetFocus(std::function<const Platform::Transform*()> focus) { scene_->SetFocus(std::move(focus)); }
  void SetSceneCues(std::function<void(SceneCues&)> cues) { scene_->SetCues(std::move(cues)); }
  // A scheduled press that is refused or finds nothing counts as a missed press.
  void SchedulePress(TimedPress press) { presses_.push_back(std::move(press)); }
  // Lines the diagnostics overlay shows of the game (each racer's segment).
  void SetGameLines(std::function<std::vector<std::string>()> lines) { diagnostics_.SetGameLines(std::move(lines)); }

  // Plays a replay instead of the wall clock's frames: `beforeStep` runs before each frame
  // and says whether the replay goes on; `afterStep` runs after it.
  struct ReplaySteps {
    std::function<bool()> beforeStep;
    std::function<void()> afterStep;
  };
  void SetReplay(ReplaySteps steps) { replay_ = std::move(steps); }
  bool replayOver() const { return replayOver_; }

  // Until the window closes or the game quits; the game's quit notification runs last.
  // Returns false if a scheduled press missed.
  bool RunInteractive();
  // A PNG of the frame drawn after `frames` frames (the first, for fewer than one).
  struct Shot {
    int frames = 0;
    std::filesystem::path file;
  };
  // `shots` in the order of their frame counts. Returns false with `error` set when a PNG
  // cannot be written or a scheduled press missed.
  bool RunScreenshot(const std::vector<Shot>& shots, std::string& error);

  // The parts of one frame, for benchmarks and tests: events (false once the game is to end),
  // an engine frame of `seconds`, and drawing (which ends with the GPU finished).
  bool HandleEvents();
  void StepEngine(double seconds);
  void Draw(bool finish = false);
  void Present() { window_->Present(); }

 private:
  Player(Platform::Engine& engine, std::unique_ptr<Window> window);
  void RunDuePresses(double now);
  // False when it did nothing (a press that reached no button).
  bool Run(const Control& control);
  bool PressFirstReachable(const std::vector<std::string>& paths);
  bool PressPath(const std::string& path);
  // The controls bound to a key or a pad button, tried in the table's order until one acts.
  bool RunKey(const std::string& name);
  bool RunPad(const std::string& name);
  void OnKey(const SDL_Event& e);
  void OnMouseButton(const SDL_Event& e);
  void OnWindowEvent(const SDL_Event& e);
  void Click(Platform::Selectable& control);
  void BeginEditing(Platform::InputField& field);
  void EndEditing();
  void MoveFocus(Vector2 direction);
  void SetPaused(bool paused);
  // One engine frame, timed for the diagnostics.
  void TimedFrame(const std::function<void()>& frame);
  // The replay's frames that `wallSeconds` of real time make at its speed; one frame when
  // `wallSeconds` is negative (a screenshot run).
  void RunReplayFrames(double wallSeconds);
  bool ReplayStep();
  void ShowColliders(bool shown);
  void OnMouseMotion(const SDL_Event& e);
  void OnWheel(const SDL_Event& e);
  void StartFreeCamera();
  void PlaceFreeCamera();
  void DrawReplayState(float width, float height) const;
  bool frozen() const { return realtime_ && (unfocused_ || minimised_); }
  // The screen's size is the window's, and the screen canvases fit it.
  void FitCanvases();
  Vector2 WindowToPixels(int x, int y) const;

  Platform::Engine& engine_;
  std::unique_ptr<Window> window_;
  std::unique_ptr<SceneRenderer> scene_;
  std::unique_ptr<UiRenderer> ui_;
  std::unique_ptr<AudioOutput> audio_;
  std::unique_ptr<DeviceFeedback> feedback_;
  std::vector<Control> controls_;
  Vector2 uiReference_;
  std::vector<TimedPress> presses_;
  std::vector<std::string> missedPresses_;  // what went wrong with each
  Platform::Ref<Platform::Selectable> pointerDownOn_;
  Platform::Ref<Platform::Selectable> focus_;
  Platform::Ref<Platform::InputField> editing_;
  bool pointerDown_ = false;
  bool realtime_ = false;
  bool unfocused_ = false;
  bool minimised_ = false;
  bool paused_ = false;
  float timeScaleBeforePause_ = 1;
  bool helpShown_ = false;
  bool quit_ = false;
  Vector2 pointer_{-1, -1};
  Diagnostics diagnostics_;
  bool diagnosticsShown_ = false;
  bool collidersShown_ = false;
  std::vector<Platform::CastRecord> casts_;  // of the last engine frame, while colliders show
  double lastDrawn_ = -1;                    // wall seconds of the previous drawn frame
  double logicMs_ = 0, physicsMs_ = 0;       // of the engine frames since then
  ReplaySteps replay_;
  bool replayPaused_ = false;
  bool replayOver_ = false;
  int speedStep_ = 0;        // the speed is 2^speedStep_, from -2 to 2
  double replayCredit_ = 0;  // seconds of replay time owed to the next frames
  struct FreeCamera {
    Platform::Vector3 target;
    float yaw = 0, pitch = 0;  // degrees; a positive pitch looks down
    float distance = 10;
  };
  std::optional<FreeCamera> freeCamera_;
  bool dragging_ = false;
  std::vector<void*> gamepads_;  // SDL_GameController handles
};

}  // namespace Frontend
