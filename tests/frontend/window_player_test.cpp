// The real-time loop with a real window: keys, gamepad buttons, window events and quitting
// arrive as SDL events, pushed by a probe from inside the running loop (and, while the game
// is paused and runs no frames, by an SDL timer). Clicks on the game's own screens are proved
// with real X input by tests/frontend/x_input_test.sh. Runs under Xvfb through the ctest
// entry "frontend_window", which sets CAPELINE_XVFB; skipped elsewhere so it never opens
// windows on a desktop.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <functional>
#include <map>

#include "frontend/Player.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Time.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiQuery.h"

namespace {

using namespace Platform;

// Runs the step planned for each frame, and notes the application's pauses and quit.
class Script final : public Behaviour {
 public:
  std::string_view TypeName() const override { return "Script"; }
  std::map<long, std::function<void()>> steps;
  std::vector<bool> pauses;
  long framesWhilePaused = 0;
  float firstDeltaAfterResume = -1;
  long updates = 0;
  int quits = 0;

  void Update() override {
    ++updates;
    if (!pauses.empty() && pauses.back()) ++framesWhilePaused;
    if (resumed_) {
      firstDeltaAfterResume = Time::unscaledDeltaTime();
      resumed_ = false;
    }
    if (auto it = steps.find(updates); it != steps.end()) it->second();
  }
  void OnApplicationPause(bool paused) override {
    pauses.push_back(paused);
    resumed_ = !paused;
  }
  void OnApplicationQuit() override { ++quits; }

 private:
  bool resumed_ = false;
};

void Push(SDL_Event e) { SDL_PushEvent(&e); }

void Key(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  e.key.keysym.mod = mod;
  Push(e);
}

// The test window's id, for events pushed from the timer's thread too.
Uint32 windowId = 0;

void Window(SDL_WindowEventID what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = windowId;
  e.window.event = static_cast<Uint8>(what);
  Push(e);
}

Uint32 GiveFocusBack(Uint32, void*) {
  Window(SDL_WINDOWEVENT_FOCUS_GAINED);
  return 0;
}

Uint32 Restore(Uint32, void*) {
  Window(SDL_WINDOWEVENT_RESTORED);
  return 0;
}

// A canvas laid out for a 720-pixel-high screen with three buttons: "Canvas/Play", "Canvas/Shop"
// (locked) and "Canvas/Hidden" (switched off).
void BuildButtons() {
  GameObject* root = GameObject::Create("Canvas");
  root->AddComponent<Canvas>();
  auto add = [root](const char* name, Vector2 at) {
    GameObject* g = GameObject::Create(name, &root->transform());
    auto* rect = g->AddComponent<RectTransform>();
    rect->SetSizeDelta({300, 120});
    rect->SetAnchoredPosition(at);
    auto* button = g->AddComponent<Button>();
    button->SetTargetGraphic(g->AddComponent<Image>());
    return button;
  };
  add("Play", {0, -200});
  add("Shop", {0, 100})->SetInteractable(false);
  add("Hidden", {0, 250})->gameObject().SetActive(false);
}

struct WindowPlayerTest : ::testing::Test {
  void SetUp() override {
    if (!std::getenv("CAPELINE_XVFB")) GTEST_SKIP() << "runs under Xvfb as the ctest entry frontend_window";
    Frontend::WindowOptions options;
    options.width = 640;
    options.height = 360;
    std::string error;
    player = Frontend::Player::Open(engine, options, error);
    ASSERT_TRUE(player) << error;
    windowId = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    player->FitUi({1280, 720});
    BuildButtons();
    // The first of the paths that a tap reaches and that takes input.
    using Frontend::Command;
    player->SetControls({{"first", {"1"}, {"a"}, Command::Press, {"Canvas/Hidden", "Canvas/Shop", "Canvas/Play"}},
                         {"second", {"2"}, {}, Command::Press, {"Canvas/Hidden", "Canvas/Shop"}},
                         {"pause", {"P"}, {"start"}, Command::Pause, {}},
                         {"quit", {"Ctrl+Q"}, {}, Command::Quit, {}}});
    script = GameObject::Create("Script")->AddComponent<Script>();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_TIMER), 0);
  }
  int Clicks(const char* path) {
    return *clicks[path];
  }
  void Count(const char* path) {
    auto counter = std::make_shared<int>(0);
    clicks[path] = counter;
    UiQuery::Find<Button>(path)->onClick().AddListener([counter] { ++*counter; });
  }

  Engine engine;
  std::unique_ptr<Frontend::Player> player;
  Script* script = nullptr;
  std::map<std::string, std::shared_ptr<int>> clicks;
};

TEST_F(WindowPlayerTest, KeysAndGamepadButtonsPressTheFirstReachableButton) {
  Count("Canvas/Play");
  Count("Canvas/Shop");
  Count("Canvas/Hidden");
  SDL_Joystick* pad = nullptr;
  script->steps[3] = [] { Key(SDLK_1); };  // presses Play, the first that takes input
  script->steps[4] = [] { Key(SDLK_2); };  // nothing takes it
  script->steps[5] = [&] {
    // A gamepad plugged in while the game runs.
    int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    pad = SDL_JoystickOpen(index);
  };
  script->steps[8] = [&] { SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1); };
  script->steps[10] = [&] { SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 0); };
  script->steps[12] = [] {
    // Something over Play: a key no longer reaches it.
    GameObject* cover = GameObject::Create("Cover", &UiQuery::Find("Canvas")->transform());
    cover->AddComponent<RectTransform>()->SetSizeDelta({1280, 720});
    cover->AddComponent<Image>();
  };
  script->steps[14] = [] { Key(SDLK_1); };
  script->steps[16] = [] { Push(SDL_Event{SDL_QUIT}); };
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0);
  EXPECT_TRUE(player->RunInteractive());
  EXPECT_EQ(Clicks("Canvas/Play"), 2) << "key 1 and the pad's A, not key 1 once covered";
  EXPECT_EQ(Clicks("Canvas/Shop"), 0);
  EXPECT_EQ(Clicks("Canvas/Hidden"), 0);
  EXPECT_FLOAT_EQ(UiQuery::Find<Canvas>("Canvas")->scaleFactor(), 0.5f);
  if (pad) SDL_JoystickClose(pad);
}

TEST_F(WindowPlayerTest, LosingFocusStopsFramesWithoutPausingTheApplication) {
  script->steps[5] = [] {
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    SDL_AddTimer(300, GiveFocusBack, nullptr);
  };
  script->steps[12] = [] { Push(SDL_Event{SDL_QUIT}); };
  long before = 0;
  script->steps[4] = [&] { before = script->updates; };
  EXPECT_TRUE(player->RunInteractive());
  EXPECT_TRUE(script->pauses.empty()) << "no application pause: ads and the app-open ad do not react to focus";
  EXPECT_GE(script->updates, 12);
  EXPECT_GT(before, 0);
}

TEST_F(WindowPlayerTest, MinimisingPausesTheApplicationUntilRestored) {
  script->steps[5] = [] {
    Window(SDL_WINDOWEVENT_MINIMIZED);
    SDL_AddTimer(300, Restore, nullptr);
  };
  script->steps[12] = [] { Push(SDL_Event{SDL_QUIT}); };
  EXPECT_TRUE(player->RunInteractive());
  EXPECT_EQ(script->pauses, (std::vector<bool>{true, false}));
  EXPECT_EQ(script->framesWhilePaused, 0) << "no frames run in the background";
  ASSERT_GE(script->firstDeltaAfterResume, 0);
  EXPECT_LT(script->firstDeltaAfterResume, 0.25f) << "the paused time does not arrive as one long frame";
}

TEST_F(WindowPlayerTest, PauseStopsGameTimeAndGivesBackTheTimeScale) {
  float during = -1, after = -1;
  Time::SetTimeScale(0.5f);
  Count("Canvas/Play");
  script->steps[3] = [] { Key(SDLK_p); };
  script->steps[5] = [&] {
    during = Time::timeScale();
    Key(SDLK_1);  // the game takes no presses while paused
  };
  script->steps[7] = [] { Key(SDLK_p); };
  script->steps[9] = [&] {
    after = Time::timeScale();
    Key(SDLK_q, KMOD_LCTRL);  // quits
  };
  EXPECT_TRUE(player->RunInteractive());
  EXPECT_EQ(during, 0);
  EXPECT_EQ(after, 0.5f);
  EXPECT_EQ(Clicks("Canvas/Play"), 0);
  EXPECT_EQ(script->quits, 1) << "Ctrl+Q ends the game through its quit notification";
  Time::SetTimeScale(1);
}

TEST_F(WindowPlayerTest, ClosingTheWindowRunsTheQuitNotificationOnce) {
  script->steps[3] = [] { Push(SDL_Event{SDL_QUIT}); };
  EXPECT_TRUE(player->RunInteractive());
  EXPECT_EQ(script->quits, 1);
}

}  // namespace
