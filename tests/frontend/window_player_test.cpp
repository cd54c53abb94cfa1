// The real-time loop with a real window: clicks, keys and focus changes arrive as SDL events,
// pushed by a probe from inside the running loop (and, while the game is paused and runs no
// frames, by an SDL timer). Runs under Xvfb through the ctest entry "frontend_window", which
// sets CAPELINE_XVFB; skipped elsewhere so it never opens windows on a desktop.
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

// Runs the step planned for each frame, and notes the application's pauses.
class Script final : public Behaviour {
 public:
  std::string_view TypeName() const override { return "Script"; }
  std::map<long, std::function<void()>> steps;
  std::vector<bool> pauses;
  long framesWhilePaused = 0;
  float firstDeltaAfterResume = -1;
  long updates = 0;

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

 private:
  bool resumed_ = false;
};

void Push(SDL_Event e) { SDL_PushEvent(&e); }

void Click(Vector2 down, Vector2 up) {
  Uint32 window = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
  for (auto [type, at] : {std::pair{SDL_MOUSEBUTTONDOWN, down}, std::pair{SDL_MOUSEBUTTONUP, up}}) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = window;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<int>(at.x);
    e.button.y = static_cast<int>(at.y);
    Push(e);
  }
}

void Key(SDL_Keycode key) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  Push(e);
}

void Window(SDL_WindowEventID what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
  e.window.event = static_cast<Uint8>(what);
  Push(e);
}

Uint32 GiveFocusBack(Uint32, void*) {
  Window(SDL_WINDOWEVENT_FOCUS_GAINED);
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

Vector2 CentreOf(const char* path, int windowHeight) {
  Rect r = UiQuery::Find<RectTransform>(path)->WorldRect();
  return {r.center().x, static_cast<float>(windowHeight) - r.center().y};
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
    player->FitUi({1280, 720});
    BuildButtons();
    // The first of the paths that shows and takes input.
    player->BindKey("1", {"Canvas/Hidden", "Canvas/Shop", "Canvas/Play"});
    player->BindKey("2", {"Canvas/Hidden", "Canvas/Shop"});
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

TEST_F(WindowPlayerTest, ClicksAndKeysPressButtonsAsAPlayerWould) {
  Count("Canvas/Play");
  Count("Canvas/Shop");
  Count("Canvas/Hidden");
  // Where the buttons are once the canvas has fitted the window (half the layout's size).
  auto play = [] { return CentreOf("Canvas/Play", 360); };
  auto shop = [] { return CentreOf("Canvas/Shop", 360); };
  script->steps[3] = [&] { Click(play(), play()); };
  script->steps[6] = [&] { Click(play(), shop()); };  // released elsewhere: no click
  script->steps[9] = [&] { Click(shop(), shop()); };  // locked
  script->steps[12] = [&] { Key(SDLK_1); };           // presses Play, the first that takes input
  script->steps[13] = [&] { Key(SDLK_2); };           // nothing takes it
  script->steps[15] = [] { Push(SDL_Event{SDL_QUIT}); };
  EXPECT_TRUE(player->RunInteractive());
  EXPECT_EQ(Clicks("Canvas/Play"), 2);
  EXPECT_EQ(Clicks("Canvas/Shop"), 0);
  EXPECT_EQ(Clicks("Canvas/Hidden"), 0);
  EXPECT_FLOAT_EQ(UiQuery::Find<Canvas>("Canvas")->scaleFactor(), 0.5f);
}

TEST_F(WindowPlayerTest, LosingFocusPausesUntilItComesBack) {
  script->steps[5] = [] {
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    SDL_AddTimer(300, GiveFocusBack, nullptr);
  };
  script->steps[12] = [] { Push(SDL_Event{SDL_QUIT}); };
  EXPECT_TRUE(player->RunInteractive());
  EXPECT_EQ(script->pauses, (std::vector<bool>{true, false}));
  EXPECT_EQ(script->framesWhilePaused, 0) << "no frames run in the background";
  ASSERT_GE(script->firstDeltaAfterResume, 0);
  EXPECT_LT(script->firstDeltaAfterResume, 0.25f) << "the paused time does not arrive as one long frame";
}

}  // namespace
