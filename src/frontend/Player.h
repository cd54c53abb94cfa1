// A scene played in the window. Each frame: window events (clicks and keys press buttons
// through Button::Press, the same entry point tests use), one engine frame (its fixed physics
// steps inside), sound, then the 3D picture and the UI on top.
//
// Two ways to run:
//   - in real time (RunInteractive): frames from the wall clock, 60 a second (vsync, or a
//     sleep when the display gives none); losing the window's focus pauses the application
//     (Engine::SetApplicationPaused) and stops frames and sound until focus returns;
//   - for a screenshot (RunScreenshot): N frames of exactly 1/60 s as the headless driver
//     runs them, so the picture is the same on every run; then a PNG, and done.
// Presses given as "UI path @ seconds" (or a key's name and a time) happen at the first frame
// at or after that time.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontend/AudioOutput.h"
#include "frontend/DeviceFeedback.h"
#include "frontend/SceneRenderer.h"
#include "frontend/UiRenderer.h"
#include "frontend/Window.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"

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

  // A key (an SDL key name such as "1", "S", "Escape", "Return") presses the first button of
  // `buttonPaths` that shows on screen and takes input; nothing when none does.
  void BindKey(std::string keyName, std::vector<std::string> buttonPaths) {
    keys_[std::move(keyName)] = std::move(buttonPaths);
  }
  // Root screen-space canvases are scaled so that a layout of this size fits the window
  // (the whole of it shows, centred); none is scaled when it is not set.
  void FitUi(Vector2 referenceSize) { uiReference_ = referenceSize; }
  // A scheduled key that presses nothing counts as a missed press.
  void SchedulePress(TimedPress press) { presses_.push_back(std::move(press)); }

  // Until the window closes or the game quits. Returns false if a scheduled press missed.
  bool RunInteractive();
  // Returns false with `error` set when the PNG cannot be written or a scheduled press missed.
  bool RunScreenshot(const std::filesystem::path& file, int frames, std::string& error);

  // The parts of one frame, for benchmarks: events (false once the window is closed), an
  // engine frame of `seconds`, and drawing (which ends with the GPU finished).
  bool HandleEvents();
  void StepEngine(double seconds);
  void Draw(bool finish = false);
  void Present() { window_->Present(); }

 private:
  Player(Platform::Engine& engine, std::unique_ptr<Window> window);
  void Press(const std::string& path, const char* why);
  void RunDuePresses(double now);
  bool PressKey(const std::string& keyName);
  void FitCanvases();

  Platform::Engine& engine_;
  std::unique_ptr<Window> window_;
  std::unique_ptr<SceneRenderer> scene_;
  std::unique_ptr<UiRenderer> ui_;
  std::unique_ptr<AudioOutput> audio_;
  std::unique_ptr<DeviceFeedback> feedback_;
  std::map<std::string, std::vector<std::string>> keys_;
  Vector2 uiReference_;
  std::vector<TimedPress> presses_;
  std::vector<std::string> missedPresses_;  // what went wrong with each
  Platform::Ref<Platform::Button> pointerDownOn_;
  bool pointerDown_ = false;
  bool realtime_ = false;
  bool paused_ = false;
  bool quit_ = false;
  Vector2 pointer_{-1, -1};
};

}  // namespace Frontend
