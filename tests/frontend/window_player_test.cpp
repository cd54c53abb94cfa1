// The real-time loop with a real window: clicks, keys and focus changes arrive as SDL events,
// pushed by a probe from inside the running loop (and, while the game is paused and runs no
// frames, by an SDL timer). Runs under Xvfb through the ctest entry "frontend_window", which
// sets CAPELINE_XVFB; skipped elsewhere so it never opens windows on a desktop.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <functional>
#include <map>

#include "frontend/DemoScene.h"
#include "frontend/Player.h"
#include "game/GameComponents.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Time.h"
#include "platform/render/Screen.h"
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

Vector2 CentreOf(const char* path, int windowHeight) {
  Rect r = UiQuery::Find<RectTransform>(path)->WorldRect();
  return {r.center().x, static_cast<float>(windowHeight) - r.center().y};
}

struct WindowPlayerTest : ::testing::Test {
  void SetUp() override {
    if (!std::getenv("CAPELINE_XVFB")) GTEST_SKIP() << "runs under Xvfb as the ctest entry frontend_window";
    RegisterGameComponents();  // the shipped content names the game's components
    ASSERT_TRUE(content.Load(CAPELINE_CONTENT_DIR).empty());
    Frontend::WindowOptions options;
    options.width = 640;
    options.height = 360;
    std::string error;
    player = Frontend::Player::Open(engine, options, error);
    ASSERT_TRUE(player) << error;
    Screen::SetSize(options.width, options.height);  // as capeline play does before building
    for (const auto& key : Frontend::Demo::Build(content)) player->BindKey(key.key, key.path);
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

  ContentLibrary content;
  Engine engine;
  std::unique_ptr<Frontend::Player> player;
  Script* script = nullptr;
  std::map<std::string, std::shared_ptr<int>> clicks;
};

TEST_F(WindowPlayerTest, ClicksAndKeysPressButtonsAsAPlayerWould) {
  const std::string hero0 = std::string(Frontend::Demo::kHeroButtons) + "/HeroButton[0]";
  Count(Frontend::Demo::kPlayButton);
  Count(Frontend::Demo::kShopButton);
  Count(hero0.c_str());
  // Where the buttons are once the canvas has fitted the window.
  auto play = [] { return CentreOf(Frontend::Demo::kPlayButton, 360); };
  auto shop = [] { return CentreOf(Frontend::Demo::kShopButton, 360); };
  script->steps[3] = [&] { Click(play(), play()); };
  script->steps[6] = [&] { Click(play(), shop()); };  // released elsewhere: no click
  script->steps[9] = [&] { Click(shop(), shop()); };  // locked
  script->steps[12] = [&] { Key(SDLK_1); };
  script->steps[15] = [] { Push(SDL_Event{SDL_QUIT}); };
  EXPECT_TRUE(player->RunInteractive());
  EXPECT_EQ(Clicks(Frontend::Demo::kPlayButton), 1);
  EXPECT_EQ(Clicks(Frontend::Demo::kShopButton), 0);
  EXPECT_EQ(Clicks(hero0.c_str()), 1);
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
