/*
 * Plays an engine's scene in a window: input is turned into button presses or window commands, the
 * engine is stepped, sound is brought up to date, and the picture is drawn with the UI and
 * overlays on top. Keys, gamepad buttons and scripted key names are looked up in the bound
 * controls and end in Run, which decides what pause, help and replay let through; mouse clicks,
 * scripted paths and focus go through the same hit test. RunInteractive and RunScreenshot repeat
 * the same order: HandleEvents, then presses or replay steps, then the engine frame, Draw and
 * Present. Pausing, a paused replay and a frozen window are separate flags, and sound is held
 * while one of them is set.
 */
#include "frontend/Player.h"

#include <GL/gl.h>
#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <thread>

#include "frontend/PngWriter.h"
#include "frontend/UiScene.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiQuery.h"

namespace Frontend {

using namespace Platform;

namespace {

// Length of a replay or screenshot frame, and the frame time aimed at by sleeping when there is no
// vsync.
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr float kDegrees = 57.29578f;  // per radian

// Counts from an arbitrary start on a clock that never goes back, so only differences between two
// readings mean anything.
double WallSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// "Ctrl+Q", "Alt+Return", or the key's own name.
std::string KeyChord(const SDL_Keysym& key) {
  std::string name = SDL_GetKeyName(key.sym);
  // Ctrl wins when both modifiers are held, and Shift leaves no trace in the name. RunKey compares
  // the result with the bound names exactly.
  if (key.mod & KMOD_CTRL) return "Ctrl+" + name;
  if (key.mod & KMOD_ALT) return "Alt+" + name;
  return name;
}

// The last character of UTF-8 text, removed.
void EraseLastCharacter(std::string& text) {
  if (text.empty()) return;
  // Continuation bytes have the top bits 10, so this steps back to the character's first byte. For
  // the bytes 61 C3 A9 it starts at A9, stops at C3 and erases from there, leaving 61.
  std::size_t at = text.size() - 1;
  while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
  text.erase(at);
}

// The buttons and fields a tap could reach now, each once, in drawing order.
std::vector<Selectable*> ReachableControls(const std::vector<UiElement>& elements) {
  std::vector<Selectable*> out;
  for (const UiElement& e : elements) {
    if (!e.graphic) continue;
    auto* control = e.graphic->GetComponentInParent<Selectable>();
    // A control can own several graphics; the search of the result keeps it from being listed
    // again for each of them.
    if (!control || !control->IsInteractable() || std::find(out.begin(), out.end(), control) != out.end()) continue;
    if (UiHitTest::Reaches(elements, *control)) out.push_back(control);
  }
  return out;
}

// Nothing when the control has no RectTransform or no quad on the screen; callers skip such a
// control.
std::optional<Vector2> CentreOf(const Selectable& control) {
  auto* rect = control.GetComponent<RectTransform>();
  std::optional<ScreenQuad> quad = rect ? UiHitTest::QuadOf(*rect) : std::nullopt;
  return quad ? std::optional<Vector2>(UiHitTest::Centre(*quad)) : std::nullopt;
}

}  // namespace

std::optional<TimedPress> ParseTimedPress(const std::string& text) {
  std::size_t at = text.rfind('@');
  if (at == std::string::npos || at == 0 || at + 1 == text.size()) return std::nullopt;
  const char* begin = text.c_str() + at + 1;
  char* end = nullptr;
  double seconds = std::strtod(begin, &end);
  // The number must use up the rest of the text, so "2.5s" is refused. strtod also accepts "inf"
  // and "nan", which is why finiteness is checked separately.
  if (*end != '\0' || !std::isfinite(seconds) || seconds < 0) return std::nullopt;
  return TimedPress{text.substr(0, at), seconds};
}

std::unique_ptr<Player> Player::Open(Engine& engine, const WindowOptions& options, std::string& error) {
  std::unique_ptr<Window> window = Window::Open(options, error);
  if (!window) return nullptr;
  std::unique_ptr<Player> player(new Player(engine, std::move(window)));
  try {
    // Made after the window because it needs the GL context. If it throws, the half-built player
    // is destroyed on return, so the destructor must cope with a null scene_.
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
  // Gamepads plugged in before the start arrive as device-added events too.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    Log::Warning(std::string("Frontend: no gamepad support: ") + SDL_GetError());
}

Player::~Player() {
  if (collidersShown_) ShowColliders(false);  // the engine outlives the window
  for (void* pad : gamepads_) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad));
  // Starting the subsystem may have failed in the constructor, so it is quit only if it runs. The
  // pads are closed first, while it is still up.
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  // GL objects go while the context still exists.
  scene_.reset();
  audio_.reset();
}

bool Player::PressPath(const std::string& path) {
  auto* button = UiQuery::Find<Button>(path);
  // Refuses a button that is locked or covered, as a real click would be. The result then is
  // whatever the button's own Press reports.
  if (!button || !button->IsInteractable() || !UiHitTest::Reaches(engine_, *button)) return false;
  return button->Press();
}

bool Player::PressFirstReachable(const std::vector<std::string>& paths) {
  for (const std::string& path : paths)
    if (PressPath(path)) return true;
  return false;
}

void Player::RunDuePresses(double now) {
  // In the order given, each once.
  for (auto it = presses_.begin(); it != presses_.end();) {
    // The small tolerance absorbs rounding in the frame times: a press at 0.5 s is due at frame
    // index 30 even if 30 times 1/60 comes out a hair low.
    if (it->seconds > now + 1e-9) {
      ++it;
      continue;
    }
    std::string missed;
    if (!it->key) {
      // This lookup only chooses the message; PressPath finds the button again and does the
      // pressing.
      if (!UiQuery::Find<Button>(it->path)) missed = "no button at \"" + it->path + "\"";
      else if (!PressPath(it->path)) missed = "the button at \"" + it->path + "\" could not be pressed (covered, hidden or locked)";
    } else if (!RunKey(it->path)) {
      missed = "key \"" + it->path + "\" pressed no button";
    }
    if (!missed.empty()) {
      Log::Warning("Frontend: " + missed);
      missedPresses_.push_back(missed);
    }
    // Erased whether it worked or missed, so a press is not tried again on a later frame.
    it = presses_.erase(it);
  }
}

// A matching control that does nothing does not end the search, so one key can serve several
// controls and the first that acts wins.
bool Player::RunKey(const std::string& name) {
  for (const Control& c : controls_)
    if (std::find(c.keys.begin(), c.keys.end(), name) != c.keys.end() && Run(c)) return true;
  return false;
}

bool Player::RunPad(const std::string& name) {
  for (const Control& c : controls_)
    if (std::find(c.pads.begin(), c.pads.end(), name) != c.pads.end() && Run(c)) return true;
  return false;
}

bool Player::Run(const Control& control) {
  // While paused or reading the help only the window's own commands work; a replay takes
  // nothing that would change the game it shows.
  bool movesFocus = control.command >= Command::FocusUp && control.command <= Command::FocusRight;
  // Pause is let through whatever ChangesTheGame says of it, since it is also what lifts the
  // pause. Moving the focus is held back because its controls lie under the overlay.
  bool windowCommand = (control.command == Command::Pause || !ChangesTheGame(control)) && !movesFocus;
  if ((paused_ || helpShown_) && !windowCommand) return false;
  if (replay_.beforeStep && ChangesTheGame(control) && control.command != Command::Pause) return false;
  switch (control.command) {
    case Command::Press:
      return PressFirstReachable(control.paths);
    case Command::Activate:
      // Tested again here because the control may have been covered or locked since it got the
      // focus. If so, the command falls back on its own paths.
      if (Selectable* focused = focus_.Get(); focused && focused->IsInteractable() && UiHitTest::Reaches(engine_, *focused)) {
        Click(*focused);
        return true;
      }
      return PressFirstReachable(control.paths);
    case Command::Pause:
      // With the help open, the first Pause only puts the help away and leaves the pause state as
      // it was.
      if (helpShown_) {
        helpShown_ = false;
      } else if (replay_.beforeStep) {
        // A replay is paused by not running its frames, so the game's time scale, part of what is
        // being replayed, stays untouched.
        replayPaused_ = !replayPaused_;
        audio_->Hold(paused_ || replayPaused_ || frozen());
      } else {
        SetPaused(!paused_);
      }
      return true;
    case Command::Fullscreen:
      window_->ToggleFullscreen();
      return true;
    case Command::Help:
      helpShown_ = !helpShown_;
      return true;
    case Command::Quit:
      quit_ = true;
      return true;
    case Command::FocusUp: MoveFocus({0, -1}); return true;
    case Command::FocusDown: MoveFocus({0, 1}); return true;
    case Command::FocusLeft: MoveFocus({-1, 0}); return true;
    case Command::FocusRight: MoveFocus({1, 0}); return true;
    case Command::Diagnostics: diagnosticsShown_ = !diagnosticsShown_; return true;
    case Command::Colliders: ShowColliders(!collidersShown_); return true;
    case Command::Slower:
    case Command::Faster:
      if (!replay_.beforeStep) return false;
      // The step stays within -2 to 2, which is 0.25 to 4 times. At either end the command still
      // counts as done, so the key goes to no other control.
      speedStep_ = std::clamp(speedStep_ + (control.command == Command::Faster ? 1 : -1), -2, 2);
      return true;
    case Command::CameraBack:
      // With no free camera the command reports nothing done, which leaves the key to the next
      // control bound to it.
      if (!freeCamera_) return false;
      freeCamera_.reset();
      return true;
    case Command::Run: return control.action && control.action();
  }
  return false;
}

void Player::SetPaused(bool paused) {
  // Pausing twice would otherwise save the scale of 0 as the one to restore, and the game would
  // stay stopped.
  if (paused == paused_) return;
  paused_ = paused;
  if (paused) {
    timeScaleBeforePause_ = Time::timeScale();
    Time::SetTimeScale(0);
  } else if (Time::timeScale() == 0) {
    Time::SetTimeScale(timeScaleBeforePause_);  // unless the game changed it meanwhile
  }
  audio_->Hold(paused_ || replayPaused_ || frozen());
}

void Player::MoveFocus(Vector2 direction) {
  std::vector<Selectable*> candidates = ReachableControls(CollectUi(engine_));
  if (candidates.empty()) {
    focus_ = nullptr;
    return;
  }
  std::optional<Vector2> from = focus_ ? CentreOf(*focus_) : std::nullopt;
  // A focused control that has since been covered, locked or removed is no starting point, so the
  // focus begins afresh near the middle.
  bool focusShown = from && std::find(candidates.begin(), candidates.end(), focus_.Get()) != candidates.end();
  if (!focusShown) {
    // Nothing focused yet: start from the control nearest the middle of the window.
    Vector2 middle{static_cast<float>(window_->width()) / 2, static_cast<float>(window_->height()) / 2};
    Selectable* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (Selectable* c : candidates)
      if (std::optional<Vector2> at = CentreOf(*c); at && (*at - middle).Magnitude() < bestDistance) {
        bestDistance = (*at - middle).Magnitude();
        best = c;
      }
    focus_ = best;
    return;
  }
  // The nearest control that way, side offsets counting double.
  Selectable* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (Selectable* c : candidates) {
    std::optional<Vector2> at = CentreOf(*c);
    if (c == focus_.Get() || !at) continue;
    Vector2 d = *at - *from;
    float along = d.x * direction.x + d.y * direction.y;
    // Leaves out controls behind or level with the focused one, with a margin of one unit against
    // rounding.
    if (along <= 1) continue;
    float aside = std::fabs(d.x * direction.y - d.y * direction.x);
    // Moving right, a control 100 away straight ahead scores 100, while one 60 along and 30 aside
    // scores 60 + 2 * 30 = 120, so the first is chosen.
    float score = along + 2 * aside;
    if (score < bestScore) {
      bestScore = score;
      best = c;
    }
  }
  // With nothing that way the focus stays where it is; it does not wrap round.
  if (best) focus_ = best;
}

void Player::Click(Selectable& control) {
  if (auto* field = dynamic_cast<InputField*>(&control)) {
    BeginEditing(*field);
  } else if (auto* button = dynamic_cast<Button*>(&control)) {
    button->Press();
  }
}

void Player::BeginEditing(InputField& field) {
  if (editing_.Get() == &field || !field.IsInteractable()) return;
  // Finishes the field edited before, so that it gets its EndEdit before another takes over the
  // typing.
  EndEditing();
  editing_ = &field;
  if (std::optional<Vector2> at = CentreOf(field)) {
    SDL_Rect near{static_cast<int>(at->x), static_cast<int>(at->y), 1, 1};
    SDL_SetTextInputRect(&near);  // where an input method shows its candidates
  }
  SDL_StartTextInput();
}

void Player::EndEditing() {
  InputField* field = editing_.Get();
  // Cleared before EndEdit, so whatever that call sets off already finds no field being edited.
  // With no field, the call just stops text input.
  editing_ = nullptr;
  SDL_StopTextInput();
  if (field) field->EndEdit();
}

Vector2 Player::WindowToPixels(int x, int y) const {
  // Window coordinates to drawable pixels (they differ on high-density screens).
  int ww = 1, wh = 1;
  window_->Size(ww, wh);
  // A window 800 wide with 1600 drawable pixels turns x = 100 into 200. The lower bound of 1
  // avoids dividing by zero when the window reports no size.
  return {static_cast<float>(x) * static_cast<float>(window_->width()) / static_cast<float>(std::max(ww, 1)),
          static_cast<float>(y) * static_cast<float>(window_->height()) / static_cast<float>(std::max(wh, 1))};
}

void Player::OnMouseButton(const SDL_Event& e) {
  pointer_ = WindowToPixels(e.button.x, e.button.y);
  if (e.type == SDL_MOUSEBUTTONDOWN) {
    pointerDown_ = true;
    if (helpShown_) {
      helpShown_ = false;  // a click puts the help away
      pointerDownOn_ = nullptr;
      return;
    }
    // While paused no control is remembered, so the release that follows clicks nothing even if
    // the pause has ended by then.
    pointerDownOn_ = paused_ ? nullptr : UiHitTest::ControlAt(CollectUi(engine_), pointer_);
    if (editing_ && pointerDownOn_.Get() != editing_.Get()) EndEditing();  // a click elsewhere ends typing
    return;
  }
  pointerDown_ = false;
  Selectable* down = pointerDownOn_.Get();
  // Forgotten before the click is carried out, so the control is no longer drawn as pressed and a
  // later release cannot click it again.
  pointerDownOn_ = nullptr;
  if (!down || paused_) return;
  // A click is a press and a release on the same control.
  if (UiHitTest::ControlAt(CollectUi(engine_), pointer_) == down) Click(*down);
}

void Player::OnKey(const SDL_Event& e) {
  // Repeats pass only while typing, so that a held Backspace goes on erasing; the second check
  // below keeps them from running commands.
  if (e.key.repeat && !editing_) return;
  if (InputField* field = editing_.Get()) {
    SDL_Keycode key = e.key.keysym.sym;
    if (key == SDLK_BACKSPACE) {
      std::string text = field->text();
      EraseLastCharacter(text);
      field->SetTextFromUser(text);
      return;
    }
    // Tested ahead of the chords, so these keys end typing even with Ctrl or Alt held, and do not
    // reach the bound controls.
    if (key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_ESCAPE) {
      EndEditing();
      return;
    }
    // Other keys type text (SDL_TEXTINPUT) rather than pressing buttons; chords still work.
    if (!(e.key.keysym.mod & (KMOD_CTRL | KMOD_ALT)) && key != SDLK_F1 && key != SDLK_F11) return;
  }
  if (e.key.repeat) return;
  RunKey(KeyChord(e.key.keysym));
}

void Player::OnWindowEvent(const SDL_Event& e) {
  // Only a real-time run pauses: a screenshot run is frames of fixed length.
  if (!realtime_ || e.window.windowID != window_->id()) return;  // not a window closed earlier
  bool wasFrozen = frozen();
  switch (e.window.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST: unfocused_ = true; break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: unfocused_ = false; break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
      // Minimising can bring both events, and the flag makes the engine hear of the change once.
      // The events that bring the window back are guarded the same way.
      if (!minimised_) {
        minimised_ = true;
        engine_.SetApplicationPaused(true);  // the application went to the background
      }
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_MAXIMIZED:
      if (minimised_) {
        minimised_ = false;
        engine_.SetApplicationPaused(false);
      }
      break;
    default:
      return;
  }
  // Losing the focus and being minimised overlap, so sound is touched only when their combined
  // effect changes.
  if (frozen() != wasFrozen) audio_->Hold(paused_ || replayPaused_ || frozen());
}

bool Player::HandleEvents() {
  SDL_Event e;
  while (window_->Poll(e)) {
    switch (e.type) {
      case SDL_QUIT:  // the window's close button, and SIGINT and SIGTERM
        quit_ = true;
        break;
      case SDL_WINDOWEVENT:
        OnWindowEvent(e);
        break;
      case SDL_MOUSEMOTION:
        if (!realtime_) break;  // a screenshot shows no pointer where the mouse happens to be
        pointer_ = WindowToPixels(e.motion.x, e.motion.y);
        if (dragging_) OnMouseMotion(e);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (!realtime_ || e.button.button != SDL_BUTTON_LEFT) break;
        if (!replay_.beforeStep) {
          OnMouseButton(e);
        } else if (e.type == SDL_MOUSEBUTTONDOWN && helpShown_) {
          helpShown_ = false;  // a click puts the help away
        } else {
          // A release ends the drag; motion in between goes to OnMouseMotion.
          dragging_ = e.type == SDL_MOUSEBUTTONDOWN;  // a replay's mouse turns the free camera
        }
        break;
      case SDL_MOUSEWHEEL:
        if (realtime_ && replay_.beforeStep) OnWheel(e);
        break;
      case SDL_KEYDOWN:
        OnKey(e);
        break;
      case SDL_TEXTINPUT:
        if (InputField* field = editing_.Get()) field->SetTextFromUser(field->text() + e.text.text);
        break;
      case SDL_CONTROLLERDEVICEADDED:
        // For this event "which" is a device index, as the open call wants; in the removal event
        // it is an instance id, hence the search through the open pads.
        if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) gamepads_.push_back(pad);
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        for (auto it = gamepads_.begin(); it != gamepads_.end(); ++it) {
          auto* pad = static_cast<SDL_GameController*>(*it);
          if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == e.cdevice.which) {
            SDL_GameControllerClose(pad);
            // Erasing invalidates the iterator, so the loop must be left right after it.
            gamepads_.erase(it);
            break;
          }
        }
        break;
      case SDL_CONTROLLERBUTTONDOWN:
        if (const char* name = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(e.cbutton.button)))
          RunPad(name);
        break;
      default:
        break;
    }
  }
  return !quit_ && !engine_.quitRequested();
}

void Player::FitCanvases() {
  Screen::SetSize(window_->width(), window_->height());
  FitScreenCanvases(engine_, uiReference_);
}

void Player::StepEngine(double seconds) {
  FitCanvases();
  TimedFrame([&] { engine_.Frame(seconds, seconds); });
  // Runs after the engine frame, so that sounds started or stopped in it are picked up without
  // waiting for the next.
  audio_->Sync(engine_);
}

void Player::TimedFrame(const std::function<void()>& frame) {
  // Emptied before each frame, so when a fast replay runs several frames for one picture, only the
  // last one's casts are drawn.
  casts_.clear();
  const auto* physics = engine_.GetSystem<PhysicsWorld>();
  double physicsBefore = physics ? physics->stepSeconds() : 0;
  double start = WallSeconds();
  frame();
  double ms = (WallSeconds() - start) * 1000;
  physics = engine_.GetSystem<PhysicsWorld>();  // a first scene may have added it
  double physicsMs = physics ? (physics->stepSeconds() - physicsBefore) * 1000 : 0;
  physicsMs_ += physicsMs;
  // If a frame takes 10 ms and the physics clock grew by 4 ms, 4 goes to physics and 6 to logic.
  // Both are sums, since several frames may run before Draw reads and clears them.
  logicMs_ += std::max(0.0, ms - physicsMs);
}

void Player::ShowColliders(bool shown) {
  collidersShown_ = shown;
  casts_.clear();
  if (shown)
    PhysicsWorld::Of(engine_).SetCastWatcher([this](const CastRecord& cast) {
      // Bounds the memory and drawing cost of a frame with very many casts; those past the limit
      // are not kept.
      if (casts_.size() < 4096) casts_.push_back(cast);
    });
  else if (auto* physics = engine_.GetSystem<PhysicsWorld>()) physics->SetCastWatcher({});
}

// Real time is turned into credit, and each step spends one frame of it. With pictures 1/60 s
// apart, speed step 1 adds two frames of credit and so runs two steps, while step -2 adds a
// quarter and runs one step every fourth picture.
void Player::RunReplayFrames(double wallSeconds) {
  if (replayOver_) return;
  if (wallSeconds < 0) {
    ReplayStep();
    return;
  }
  // Returns before any credit is added, so the time spent paused is not caught up afterwards.
  if (replayPaused_) return;
  // Time owed beyond a few frames is dropped: a slow picture slows the replay rather than
  // piling up frames.
  replayCredit_ = std::min(replayCredit_ + wallSeconds * std::ldexp(1.0, speedStep_), 16 * kFrameSeconds);
  while (replayCredit_ >= kFrameSeconds - 1e-9 && ReplayStep()) replayCredit_ -= kFrameSeconds;
}

bool Player::ReplayStep() {
  // A false result ends the replay for good, without an engine frame for this step.
  // RunReplayFrames then returns at once and Draw goes on showing the last state.
  if (!replay_.beforeStep()) {
    replayOver_ = true;
    return false;
  }
  StepEngine(kFrameSeconds);
  if (replay_.afterStep) replay_.afterStep();
  return true;
}

void Player::StartFreeCamera() {
  // Starts from the viewpoint drawn last, so the eye stays in place when the mouse takes over,
  // unless it is nearer than the smallest distance.
  const SceneRenderer::Viewpoint& seen = scene_->lastViewpoint();
  FreeCamera camera;
  const Transform* racer = scene_->focus();
  camera.target = racer ? racer->position() + Vector3{0, 1, 0} : seen.eye + seen.rotation * Vector3::Forward() * 10;
  Vector3 toTarget = camera.target - seen.eye;
  // The lower bound also keeps the division below away from zero when the eye sits on the target.
  camera.distance = std::max(toTarget.Magnitude(), 1.5f);
  Vector3 forward = toTarget * (1 / camera.distance);
  camera.yaw = std::atan2(forward.x, forward.z) * kDegrees;
  // The clamp keeps rounding from pushing asin out of its domain, which would give NaN. A
  // direction with y = -0.5 gives a pitch of 30, looking down.
  camera.pitch = std::asin(std::clamp(-forward.y, -1.0f, 1.0f)) * kDegrees;
  freeCamera_ = camera;
}

void Player::OnMouseMotion(const SDL_Event& e) {
  if (!freeCamera_) StartFreeCamera();
  freeCamera_->yaw += static_cast<float>(e.motion.xrel) * 0.3f;
  // A drag of 100 units turns the camera 30 degrees. The pitch stops short of straight up and
  // down, where the direction has no horizontal part left to take a heading from.
  freeCamera_->pitch = std::clamp(freeCamera_->pitch + static_cast<float>(e.motion.yrel) * 0.3f, -80.0f, 85.0f);
}

void Player::OnWheel(const SDL_Event& e) {
  if (!freeCamera_) StartFreeCamera();
  // Each notch scales the distance, so zooming feels alike near and far: from 10, one notch in
  // gives 8.5 and one out about 11.8.
  freeCamera_->distance =
      std::clamp(freeCamera_->distance * std::pow(0.85f, static_cast<float>(e.wheel.y)), 1.5f, 300.0f);
}

void Player::PlaceFreeCamera() {
  if (!freeCamera_) {
    scene_->SetViewpoint(std::nullopt);
    return;
  }
  // Taken anew for each picture so the camera moves along with the racer; with no racer the old
  // target stays.
  if (const Transform* racer = scene_->focus()) freeCamera_->target = racer->position() + Vector3{0, 1, 0};
  float yaw = freeCamera_->yaw / kDegrees, pitch = freeCamera_->pitch / kDegrees;
  // The reverse of the angles in StartFreeCamera. With yaw 0, pitch 30 and distance 10 it is (0,
  // -0.5, 0.87), which puts the eye 5 above the target and about 8.7 behind it.
  Vector3 forward{std::cos(pitch) * std::sin(yaw), -std::sin(pitch), std::cos(pitch) * std::cos(yaw)};
  scene_->SetViewpoint(SceneRenderer::Viewpoint{freeCamera_->target - forward * freeCamera_->distance,
                                                Quaternion::LookRotation(forward)});
}

void Player::DrawReplayState(float width, float height) const {
  char text[64];
  if (replayOver_) std::snprintf(text, sizeof text, "replay over");
  else if (replayPaused_) std::snprintf(text, sizeof text, "replay paused");
  else std::snprintf(text, sizeof text, "replay %gx", std::ldexp(1.0, speedStep_));
  ImDrawList& list = *ImGui::GetForegroundDrawList();
  // The text scales with the window but not below 12: a height of 720 gives 18, with the label
  // starting 72 from the top and 18 from the right edge.
  float unit = std::max(12.0f, height / 40);
  ImVec2 size = ImGui::GetFont()->CalcTextSizeA(unit, width, width, text);
  ImVec2 at(width - size.x - unit, unit * 4);
  list.AddRectFilled(ImVec2(at.x - unit * 0.4f, at.y - unit * 0.2f),
                     ImVec2(at.x + size.x + unit * 0.4f, at.y + size.y + unit * 0.2f), IM_COL32(20, 20, 30, 200),
                     unit * 0.3f);
  list.AddText(ImGui::GetFont(), unit, at, IM_COL32(255, 255, 255, 255), text);
}

void Player::Draw(bool finish) {
  double now = WallSeconds();
  // The first picture has none before it to measure from, so it adds no entry.
  if (lastDrawn_ >= 0) diagnostics_.Add({(now - lastDrawn_) * 1000, logicMs_, physicsMs_});
  lastDrawn_ = now;
  logicMs_ = physicsMs_ = 0;
  FitCanvases();  // objects made during the frame
  std::vector<UiElement> elements = CollectUi(engine_);
  UiState state;
  state.pointer = pointer_;
  state.pointerDown = pointerDown_;
  state.pressed = pointerDownOn_.Get();
  state.editing = editing_.Get();
  // The caret shows for the first 0.6 of each second.
  state.caretOn = std::fmod(WallSeconds(), 1.0) < 0.6;
  // The focus is kept but not shown while something covers its control, so the mark returns once
  // the cover is gone.
  if (Selectable* focused = focus_.Get(); focused && UiHitTest::Reaches(elements, *focused)) state.focused = focused;
  for (const Control& c : controls_) {
    if (!c.markKey || c.keys.empty()) continue;
    for (const std::string& path : c.paths)
      if (auto* button = UiQuery::Find<Button>(path); button && UiHitTest::Reaches(elements, *button)) {
        state.keyMarks.emplace_back(button, c.keys.front());
        // One mark for each control, on the first of its paths that can be reached, in the order
        // PressFirstReachable tries them.
        break;
      }
  }
  ui_->PrepareGlyphs(elements);
  window_->BeginFrame();
  float w = static_cast<float>(window_->width()), h = static_cast<float>(window_->height());
  // Must come before the scene is drawn, or the picture would use the viewpoint of the frame
  // before.
  PlaceFreeCamera();
  state.stagePictures = scene_->DrawStages(elements);
  scene_->Draw(engine_, window_->width(), window_->height());
  // Needs the view projection that the scene's Draw has just set, and comes before the UI so that
  // the UI stays on top.
  if (collidersShown_) Diagnostics::DrawColliders(engine_, scene_->lastViewProjection(), w, h, casts_);
  ui_->Draw(elements, state);
  feedback_->Draw(w, h);
  if (diagnosticsShown_) diagnostics_.Draw(w, h);
  if (replay_.beforeStep) DrawReplayState(w, h);
  if (paused_) ui_->DrawPaused(w, h);
  if (helpShown_) ui_->DrawHelp(controls_, w, h);
  window_->EndFrame();
  // Waits for the GPU, so that a caller timing this call measures the drawing itself and not just
  // the queuing of commands.
  if (finish) glFinish();
}

bool Player::RunInteractive() {
  realtime_ = true;
  std::optional<RealtimeDriver> driver;
  double playTime = 0;
  double previous = WallSeconds();
  while (HandleEvents()) {
    if (frozen()) {
      // Nothing runs while the window is in the background; time does not pile up.
      driver.reset();
      // With a null event it only waits, up to 100 ms, and leaves what arrived in the queue for
      // HandleEvents.
      SDL_WaitEventTimeout(nullptr, 100);
      previous = WallSeconds();
      continue;
    }
    double frameStart = WallSeconds();
    if (replay_.beforeStep) {
      RunReplayFrames(frameStart - previous);
    } else {
      if (!driver) driver.emplace(engine_);
      RunDuePresses(playTime);
      FitCanvases();
      TimedFrame([&] { driver->Tick(); });
      audio_->Sync(engine_);
    }
    previous = frameStart;
    Draw();
    Present();
    if (!window_->vsync()) {
      // If the work took 5 ms, about 11.7 ms are left to sleep; a frame over its time does not
      // sleep at all.
      double left = kFrameSeconds - (WallSeconds() - frameStart);
      if (left > 0) std::this_thread::sleep_for(std::chrono::duration<double>(left));
    }
    // Frozen passes skip this line, so scheduled presses do not come due while the window is in
    // the background.
    playTime += WallSeconds() - frameStart;
  }
  // Typing is finished and the time scale restored first, so the game's quit rules see the entered
  // text and its own scale.
  EndEditing();
  SetPaused(false);
  engine_.Quit();  // the game's own on-quit rules, before the session closes the store
  return missedPresses_.empty();
}

bool Player::RunScreenshot(const std::vector<Shot>& shots, std::string& error) {
  auto save = [&](const Shot& shot) {
    // Read before Present, since the back buffer's contents are not guaranteed after a swap.
    std::vector<std::uint8_t> pixels = window_->ReadPixels();
    return WritePng(shot.file, window_->width(), window_->height(), pixels, error);
  };
  auto next = shots.begin();
  for (int i = 0; next != shots.end(); ++i) {
    HandleEvents();
    if (replay_.beforeStep) {
      RunReplayFrames(-1);
    } else {
      RunDuePresses(i * kFrameSeconds);
      StepEngine(kFrameSeconds);
    }
    Draw();
    // Index i has drawn i + 1 frames, so a shot at 3 is saved when i is 2, and one at 0 or 1 on
    // the first pass. Shots with the same count are saved from the same picture.
    for (; next != shots.end() && next->frames <= i + 1; ++next)
      if (!save(*next)) return false;
    Present();
  }
  // Checked after the last shot, so the pictures are written even when a press missed; only the
  // first miss is reported.
  if (!missedPresses_.empty()) {
    error = missedPresses_.front();
    return false;
  }
  return true;
}

}  // namespace Frontend
