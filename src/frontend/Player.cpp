/*
 * Drives the engine, sound and drawing from one loop, on the wall clock or in fixed steps. Both
 * loops handle events, run due presses, advance the engine, sync audio, draw and present, in that
 * order, so input takes effect in the same frame's picture. Timed presses, keys and clicks all end
 * in Button::Press. Scheduled presses that find nothing collect in missedPresses_, which decides
 * the result of either run.
 */
#include "frontend/Player.h"

#include <SDL.h>
#include <GL/gl.h>
#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "frontend/PngWriter.h"
#include "frontend/UiScene.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiQuery.h"

namespace Frontend {

using namespace Platform;

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

double WallSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

std::optional<TimedPress> ParseTimedPress(const std::string& text) {
  std::size_t at = text.rfind('@');
  if (at == std::string::npos || at == 0 || at + 1 == text.size()) return std::nullopt;
  const char* begin = text.c_str() + at + 1;
  char* end = nullptr;
  double seconds = std::strtod(begin, &end);
  // Trailing text such as "2s" leaves end short of the terminator; strtod also accepts "inf" and
  // "nan", which are refused here.
  if (*end != '\0' || !std::isfinite(seconds) || seconds < 0) return std::nullopt;
  return TimedPress{text.substr(0, at), seconds};
}

std::unique_ptr<Player> Player::Open(Engine& engine, const WindowOptions& options, std::string& error) {
  std::unique_ptr<Window> window = Window::Open(options, error);
  if (!window) return nullptr;
  // The constructor leaves scene_ null. It is made here so that an exception from it becomes
  // `error`, and returning null destroys the partly built player and its window.
  std::unique_ptr<Player> player(new Player(engine, std::move(window)));
  try {
    player->scene_ = std::make_unique<SceneRenderer>();
  } catch (const std::exception& e) {
    error = e.what();
    return nullptr;
  }
  return player;
}

Player::Player(Engine& engine, std::unique_ptr<Window> window) : engine_(engine), window_(std::move(window)) {
  ui_ = std::make_unique<UiRenderer>(FindUiFont());
  audio_ = std::make_unique<AudioOutput>();
  feedback_ = std::make_unique<DeviceFeedback>();
}

Player::~Player() {
  // GL objects go while the context still exists.
  scene_.reset();
  // The other parts go by reverse member order, still ahead of window_, because window_ is
  // declared before them. Keep that order.
  audio_.reset();
}

void Player::Press(const std::string& path, const char* why) {
  auto* button = UiQuery::Find<Button>(path);
  if (!button) {
    Log::Warning("Frontend: " + std::string(why) + ": no button at \"" + path + "\"");
    missedPresses_.push_back("no button at \"" + path + "\"");
    return;
  }
  button->Press();
}

void Player::RunDuePresses(double now) {
  // In the order given, each once.
  for (auto it = presses_.begin(); it != presses_.end();) {
    // The tolerance lets a frame time that lands a rounding error below the requested time still
    // count. At 60 frames a second, 0.5 runs on frame 30 and 0.51 on frame 31, counting from 0.
    if (it->seconds <= now + 1e-9) {
      if (!it->key) {
        Press(it->path, "--press");
      } else if (!PressKey(it->path)) {
        Log::Warning("Frontend: --key: \"" + it->path + "\" pressed no button");
        missedPresses_.push_back("key \"" + it->path + "\" pressed no button");
      }
      it = presses_.erase(it);
    } else {
      ++it;
    }
  }
}

// Tries the bound paths in order and stops at the first button it can press, so one key can serve
// several screens. False means the key is unbound or no button qualified.
bool Player::PressKey(const std::string& keyName) {
  auto it = keys_.find(keyName);
  if (it == keys_.end()) return false;
  for (const std::string& path : it->second) {
    auto* button = UiQuery::Find<Button>(path);
    if (!button || !button->IsInteractable()) continue;
    Vector3 scale = button->transform().lossyScale();
    if (scale.x * scale.y == 0) continue;  // a panel closed to scale 0
    button->Press();
    return true;
  }
  return false;
}

void Player::FitCanvases() {
  if (uiReference_.x <= 0 || uiReference_.y <= 0) return;
  // The smaller ratio keeps the whole layout inside: a 1600x720 window with an 800x600 reference
  // gives min(2, 1.2) = 1.2, so the layout covers 960x720.
  float scale = std::min(static_cast<float>(window_->width()) / uiReference_.x,
                         static_cast<float>(window_->height()) / uiReference_.y);
  for (auto& root : engine_.roots())
    if (auto* canvas = root->GetComponent<Canvas>(); canvas && canvas->renderMode() == RenderMode::ScreenSpaceOverlay)
      canvas->SetScaleFactor(scale);
}

bool Player::HandleEvents() {
  SDL_Event e;
  while (window_->Poll(e)) {
    switch (e.type) {
      case SDL_QUIT:
        quit_ = true;
        break;
      case SDL_WINDOWEVENT:
        // Only a real-time run pauses: a screenshot run is frames of fixed length.
        if (!realtime_) break;
        // Checking paused_ makes repeated focus events change the audio and engine state once.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && !paused_) {
          paused_ = true;
          audio_->Hold(true);
          engine_.SetApplicationPaused(true);
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && paused_) {
          paused_ = false;
          audio_->Hold(false);
          engine_.SetApplicationPaused(false);
        }
        break;
      case SDL_MOUSEMOTION:
        if (!realtime_) break;  // a screenshot shows no pointer where the mouse happens to be
        pointer_ = {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (!realtime_ || e.button.button != SDL_BUTTON_LEFT) break;
        // Window coordinates to drawable pixels (they differ on high-density screens).
        int ww = 1, wh = 1;
        SDL_GetWindowSize(SDL_GetWindowFromID(e.button.windowID), &ww, &wh);
        // With an 800-wide window and 1600 drawable pixels, a click at x = 100 becomes 200, the
        // space CollectUi and ButtonAt work in.
        pointer_ = {static_cast<float>(e.button.x) * static_cast<float>(window_->width()) / static_cast<float>(ww),
                    static_cast<float>(e.button.y) * static_cast<float>(window_->height()) / static_cast<float>(wh)};
        Button* hit = ButtonAt(CollectUi(engine_, window_->height()), pointer_);
        if (e.type == SDL_MOUSEBUTTONDOWN) {
          pointerDown_ = true;
          pointerDownOn_ = hit;
        } else {
          // A click is a press and a release on the same button.
          if (hit && pointerDownOn_.Get() == hit) hit->Press();
          pointerDown_ = false;
          pointerDownOn_ = nullptr;
        }
        break;
      }
      case SDL_KEYDOWN:
        if (e.key.repeat) break;
        PressKey(SDL_GetKeyName(e.key.keysym.sym));
        break;
      default:
        break;
    }
  }
  return !quit_ && !engine_.quitRequested();
}

void Player::StepEngine(double seconds) {
  Screen::SetSize(window_->width(), window_->height());
  FitCanvases();
  engine_.Frame(seconds, seconds);
  audio_->Sync(engine_);
}

void Player::Draw(bool finish) {
  FitCanvases();  // objects made during the frame
  // Collected once after the engine frame, so glyph preparation and drawing use the same list.
  std::vector<UiElement> elements = CollectUi(engine_, window_->height());
  ui_->PrepareGlyphs(elements);
  window_->BeginFrame();
  scene_->Draw(engine_, window_->width(), window_->height());
  ui_->Draw(elements, pointer_, pointerDown_, pointerDownOn_.Get());
  feedback_->Draw(static_cast<float>(window_->width()), static_cast<float>(window_->height()));
  window_->EndFrame();
  if (finish) glFinish();
}

bool Player::RunInteractive() {
  realtime_ = true;
  std::optional<RealtimeDriver> driver;
  double playTime = 0;
  while (HandleEvents()) {
    if (paused_) {
      // Nothing runs while the window is in the background; time does not pile up.
      driver.reset();
      // With a null event SDL leaves the event queued, so HandleEvents still receives it. The 100
      // ms limit keeps the loop turning.
      SDL_WaitEventTimeout(nullptr, 100);
      continue;
    }
    double frameStart = WallSeconds();
    // Made anew after a pause, since the paused branch dropped the old driver.
    if (!driver) driver.emplace(engine_);
    RunDuePresses(playTime);
    Screen::SetSize(window_->width(), window_->height());
    FitCanvases();
    driver->Tick();
    audio_->Sync(engine_);
    Draw();
    Present();
    if (!window_->vsync()) {
      // Work and drawing that took 10 ms leave about 6.7 ms to sleep; a frame over budget does not
      // sleep.
      double left = kFrameSeconds - (WallSeconds() - frameStart);
      if (left > 0) std::this_thread::sleep_for(std::chrono::duration<double>(left));
    }
    // Adds the sleep but not paused time, so scheduled presses wait through a pause instead of all
    // falling due on return.
    playTime += WallSeconds() - frameStart;
  }
  return missedPresses_.empty();
}

bool Player::RunScreenshot(const std::filesystem::path& file, int frames, std::string& error) {
  for (int i = 0; i < frames; ++i) {
    HandleEvents();
    // Frame i starts at i/60 s, so 60 frames reach only 59/60 s; a press at 1.0 needs at least 61.
    RunDuePresses(i * kFrameSeconds);
    StepEngine(kFrameSeconds);
    Draw();
    // The last frame is read back before it is presented, since a swap leaves the back buffer's
    // contents undefined.
    if (i + 1 < frames) Present();
  }
  // With no frames to run, the scene is drawn as it stands, without an engine step.
  if (frames <= 0) Draw();
  std::vector<std::uint8_t> pixels = window_->ReadPixels();
  Present();
  if (!WritePng(file, window_->width(), window_->height(), pixels, error)) return false;
  // The picture is already written by now, so a missed press fails the run but leaves the PNG.
  // Only the first miss is reported.
  if (!missedPresses_.empty()) {
    error = missedPresses_.front();
    return false;
  }
  return true;
}

}  // namespace Frontend
