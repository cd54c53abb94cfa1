// The game's own window driven the way a person drives it: `capeline play` runs in real time
// under Xvfb and receives real X input (xdotool's XTest clicks, key presses and typing, and a
// WM_DELETE_WINDOW message as a window manager's close button sends). Where to click comes
// from the window's --controls-file (every control a click can reach, with its rectangle);
// what happened is read from the store, the services' journals and the race trace.
// Runs as part of the ctest entry "frontend_window" (which sets CAPELINE_XVFB).
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/RunProgram.h"
#include "support/TempDir.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

std::string Slurp(const std::filesystem::path& file) {
  std::ifstream in(file);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string LastLine(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string line, last;
  while (std::getline(in, line))
    if (!line.empty()) last = line;
  return last;
}

// Runs `command` through the shell, quietly; true on exit code 0.
bool Shell(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

struct Rect {
  double x = 0, y = 0, w = 0, h = 0;
};
bool Same(const Rect& a, const Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

// One `capeline play` window on a store of its own.
class GameWindow {
 public:
  GameWindow(const std::filesystem::path& store, const std::filesystem::path& dir, int width, int height)
      : GameWindow(dir, {"play", "--prefs", store.string(), "--seed", "3", "--width", std::to_string(width), "--height",
                         std::to_string(height), "--trace", (dir / "trace.jsonl").string(), "--controls-file",
                         (dir / "controls.jsonl").string()}) {}
  // `capeline` with these arguments, its output in the folder's play.log.
  GameWindow(const std::filesystem::path& dir, std::vector<std::string> args) : dir_(dir) {
    args.insert(args.begin(), CAPELINE_BINARY);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    std::string log = (dir / "play.log").string();
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    EXPECT_EQ(posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
  }
  ~GameWindow() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  std::filesystem::path controls() const { return dir_ / "controls.jsonl"; }

  // The control's rectangle once a click can reach it, within `seconds`.
  std::optional<Rect> WaitFor(const std::string& path, double seconds = 60) {
    auto until = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < until) {
      if (std::optional<Rect> r = Reachable(path)) return r;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ADD_FAILURE() << path << " never became reachable; last controls: " << LastLine(controls()) << "\n"
                  << Slurp(dir_ / "play.log");
    return std::nullopt;
  }
  std::optional<Rect> Reachable(const std::string& path) const {
    std::string line = LastLine(controls());
    if (line.empty()) return std::nullopt;
    auto json = nlohmann::json::parse(line, nullptr, false);
    if (json.is_discarded()) return std::nullopt;  // caught half-written
    // The file writes the shortest path: "button" for "button[0]".
    auto shortest = [](std::string p) {
      for (std::size_t at; (at = p.find("[0]")) != std::string::npos;) p.erase(at, 3);
      return p;
    };
    for (const auto& c : json["controls"])
      if (shortest(c["path"]) == shortest(path)) return Rect{c["x"], c["y"], c["w"], c["h"]};
    return std::nullopt;
  }

  // A real click (XTest, through the X server) at the centre of the control, once it has come
  // to rest: a panel still growing open moves its buttons from one frame to the next.
  bool Click(const std::string& path, double seconds = 60) {
    std::optional<Rect> r = WaitFor(path, seconds);
    if (!r) return false;
    auto until = Clock::now() + std::chrono::duration<double>(seconds);
    for (std::optional<Rect> before; !before || !Same(*before, *r);) {
      if (Clock::now() > until) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
      before = r;
      r = Reachable(path);
      if (!r) return false;  // gone meanwhile (the screen moved on)
    }
    int x = static_cast<int>(r->x + r->w / 2), y = static_cast<int>(r->y + r->h / 2);
    return Shell("xdotool mousemove --window " + std::to_string(Id()) + " " + std::to_string(x) + " " + std::to_string(y) +
                 " click 1");
  }
  bool Type(const std::string& text) { return Focus() && Shell("xdotool type --delay 40 '" + text + "'"); }
  // A drag with the left button from (x, y) by (dx, dy), then `wheel` clicks of the wheel
  // (up when positive).
  bool DragAndWheel(int x, int y, int dx, int dy, int wheel) {
    std::string command = "xdotool mousemove --window " + std::to_string(Id()) + " " + std::to_string(x) + " " +
                          std::to_string(y) + " mousedown 1";
    for (int i = 1; i <= 4; ++i)
      command += " sleep 0.05 mousemove_relative -- " + std::to_string(dx / 4) + " " + std::to_string(dy / 4);
    command += " mouseup 1";
    for (int i = 0; i < std::abs(wheel); ++i) command += wheel > 0 ? " click 4" : " click 5";
    return Focus() && Shell(command);
  }
  // The share of pixels in a rectangle of the window, as the X server shows it, that are dark
  // (each channel under 70 of 255).
  double DarkShare(int x, int y, int w, int h) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return -1;
    double share = -1;
    if (XImage* image =
            XGetImage(display, Id(), x, y, static_cast<unsigned>(w), static_cast<unsigned>(h), AllPlanes, ZPixmap)) {
      int dark = 0;
      for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
          unsigned long p = XGetPixel(image, i, j);
          if (((p >> 16) & 0xff) < 70 && ((p >> 8) & 0xff) < 70 && (p & 0xff) < 70) ++dark;
        }
      share = static_cast<double>(dark) / (w * h);
      XDestroyImage(image);
    }
    XCloseDisplay(display);
    return share;
  }
  bool Key(const std::string& keys) { return Focus() && Shell("xdotool key " + keys); }

  // What a window manager's close button sends.
  void CloseByWindowManager() {
    Display* display = XOpenDisplay(nullptr);
    ASSERT_TRUE(display);
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = Id();
    e.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, Id(), False, NoEventMask, &e);
    XFlush(display);
    XCloseDisplay(display);
  }
  void Signal(int signal) { kill(pid_, signal); }

  // The exit code once the game has ended by itself, within `seconds`; -1 if it did not.
  int WaitForExit(double seconds = 60) {
    auto until = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < until) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return -1;
  }

  // The player's form in the latest trace line ("" before the race).
  std::string PlayerForm() const {
    std::string line = LastLine(dir_ / "trace.jsonl");
    auto json = nlohmann::json::parse(line, nullptr, false);
    if (json.is_discarded() || !json.contains("racers")) return "";
    return json["racers"][0]["form"];
  }
  bool WaitForForm(const std::function<bool(const std::string&)>& wanted, double seconds = 10) {
    auto until = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < until) {
      if (wanted(PlayerForm())) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  bool WaitForEvent(const std::string& name, double seconds = 60) const {
    auto until = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < until) {
      if (Slurp(dir_ / "events-game-analytics.jsonl").find("\"name\":\"" + name + "\"") != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }

 private:
  unsigned long Id() {
    if (id_ == 0) {
      TestSupport::ProgramResult r = TestSupport::RunProgram("/usr/bin/xdotool", {"search", "--sync", "--pid", std::to_string(pid_)});
      id_ = std::strtoul(r.out.c_str(), nullptr, 10);
    }
    return id_;
  }
  bool Focus() { return Shell("xdotool windowfocus --sync " + std::to_string(Id())); }

  std::filesystem::path dir_;
  pid_t pid_ = -1;
  bool exited_ = false;
  unsigned long id_ = 0;
};

std::string Pref(const std::filesystem::path& store, const std::string& key) {
  TestSupport::ProgramResult r = TestSupport::RunProgram(CAPELINE_BINARY, {"prefs", "get", key, "--prefs", store.string()});
  std::string out = r.out;
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  return out;
}

void SetPref(const std::filesystem::path& store, const std::string& key, const std::string& value) {
  TestSupport::ProgramResult r = TestSupport::RunProgram(CAPELINE_BINARY, {"prefs", "set", key, value, "--prefs", store.string()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
}

// After the finish: through the progression panel by click, to the level-complete panel.
bool ReachLevelComplete(GameWindow& game) {
  auto until = Clock::now() + std::chrono::seconds(90);
  while (Clock::now() < until) {
    if (game.Reachable("ui/levelCompletePanel/frame/claimButton")) return true;
    // An interstitial may come first: the player closes it.
    for (const char* next : {"adOverlay/fullScreen/closeButton", "ui/progressionPanel/frame/okButton",
                             "ui/progressionPanel/frame/unlockButton", "ui/progressionPanel/frame/noThanksButton"})
      if (game.Reachable(next)) game.Click(next, 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  return game.WaitFor("ui/levelCompletePanel/frame/claimButton", 0).has_value();
}

// Level 1 by click: PLAY, then Spiderman, who climbs its building.
void RaceLevelOneAsSpiderman(GameWindow& game) {
  ASSERT_TRUE(game.Click("ui/mainPanel/playButton"));
  ASSERT_TRUE(game.Click("ui/gameplayPanel/button[1]", 15));
  EXPECT_TRUE(game.WaitForForm([](const std::string& f) { return f == "Spiderman"; })) << game.PlayerForm();
}

struct Size {
  int width, height;
};

// The phone's portrait shape the game opens in, and a landscape desktop window.
constexpr Size kPortrait{540, 960}, kLandscape{1280, 720};

struct XInputTest : ::testing::TestWithParam<Size> {
  void SetUp() override {
    if (!std::getenv("CAPELINE_XVFB")) GTEST_SKIP() << "runs under Xvfb as the ctest entry frontend_window";
    if (!Shell("command -v xdotool")) GTEST_SKIP() << "needs xdotool (scripts/install-deps.sh)";
  }
  TestSupport::TempDir dir;
  std::filesystem::path store = dir / "prefs.db";
  int width = GetParam().width, height = GetParam().height;
};

std::size_t Lines(const std::filesystem::path& file) {
  std::string text = Slurp(file);
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// Polls `done` until it holds or `seconds` pass; whether it held.
bool Eventually(const std::function<bool()>& done, double seconds) {
  auto until = Clock::now() + std::chrono::duration<double>(seconds);
  while (Clock::now() < until) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return done();
}

std::string SizeName(const ::testing::TestParamInfo<Size>& info) {
  return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

// The races take half a minute each: one size each.
struct XInputRaceTest : XInputTest {};
struct XInputClaimTest : XInputTest {};

// Level 10 (four forms, the wide HUD): PLAY by click starts the race and each hero button by
// click changes the form.
TEST_P(XInputRaceTest, ClickPlayAndEveryHeroButton) {
  SetPref(store, "Level", "10");
  SetPref(store, "CurrentLevelIndexPlaying", "10");
  SetPref(store, "PreviousLevelIndexCompleted", "9");
  GameWindow game(store, dir.path(), width, height);
  ASSERT_TRUE(game.Click("ui/mainPanel/playButton"));
  EXPECT_TRUE(game.WaitForEvent("levelStart", 10)) << "the click started the race";
  std::string form = "Boy";
  for (int button : {1, 2, 3, 0}) {
    SCOPED_TRACE(button);
    ASSERT_TRUE(game.Click("ui/testingGameplayPanel/button[" + std::to_string(button) + "]", 15));
    EXPECT_TRUE(game.WaitForForm([&](const std::string& f) { return !f.empty() && f != form; })) << game.PlayerForm();
    form = game.PlayerForm();
  }
  EXPECT_EQ(form, "Boy") << "button 0 holds the first form";
  ASSERT_TRUE(game.Key("ctrl+q"));
  EXPECT_EQ(game.WaitForExit(), 0);
}

// A fresh install: level 1 won by click (PLAY, then Spiderman), and closing the window on the
// level-complete panel, unclaimed, pays the quit reward.
TEST_P(XInputRaceTest, ClosingTheWindowOnAWonUnclaimedLevelPaysTheQuitReward) {
  {
    GameWindow game(store, dir.path(), width, height);
    RaceLevelOneAsSpiderman(game);
    ASSERT_TRUE(ReachLevelComplete(game));
    game.CloseByWindowManager();
    EXPECT_EQ(game.WaitForExit(), 0);
  }
  EXPECT_EQ(Pref(store, "Cash"), "150") << "the reward of a won level left unclaimed";
  EXPECT_EQ(Pref(store, "Level"), "2");
}

// The settings by click: a toggle is stored, and a typed 12-character name is stored cut to 9
// when the panel closes; then SIGTERM ends the game as closing the window does.
TEST_P(XInputTest, SettingsToggleAndTypedNameAreStored) {
  {
    GameWindow game(store, dir.path(), width, height);
    ASSERT_TRUE(game.Click("ui/mainPanel/settingsButton"));
    ASSERT_TRUE(game.Click("ui/settingsPanel/frame/soundToggle"));
    ASSERT_TRUE(game.Click("ui/settingsPanel/frame/nameField"));
    ASSERT_TRUE(game.Type("abcdefghijkl"));
    ASSERT_TRUE(game.Key("BackSpace"));
    ASSERT_TRUE(game.Type("m"));
    ASSERT_TRUE(game.Click("ui/settingsPanel/frame/closeButton"));
    EXPECT_TRUE(game.WaitFor("ui/mainPanel/playButton", 10));
    game.Signal(SIGTERM);
    EXPECT_EQ(game.WaitForExit(), 0);
  }
  EXPECT_EQ(Pref(store, "SoundToggle"), "0");
  EXPECT_EQ(Pref(store, "PlayerName"), "abcdefghi");
}

// Later in the game: the shop by click, a skin bought with the stored cash; Ctrl+Q quits.
TEST_P(XInputTest, TheShopOpensByClickAndSellsASkin) {
  SetPref(store, "Level", "4");
  SetPref(store, "CurrentLevelIndexPlaying", "4");
  SetPref(store, "PreviousLevelIndexCompleted", "3");
  SetPref(store, "Cash", "100000");
  {
    GameWindow game(store, dir.path(), width, height);
    ASSERT_TRUE(game.Click("ui/mainPanel/shopButton"));
    ASSERT_TRUE(game.Click("ui/shopPanel/skinButton[1]"));
    ASSERT_TRUE(game.Click("ui/shopPanel/purchaseButton"));
    EXPECT_TRUE(game.WaitFor("ui/shopPanel/closeButton", 5));
    ASSERT_TRUE(game.Key("ctrl+q"));
    EXPECT_EQ(game.WaitForExit(), 0);
  }
  EXPECT_LT(std::stoi(Pref(store, "Cash")), 100000) << "the skin was paid for";
}

// A won level claimed by click: the rewarded ad's close button by click once it has run, and
// the reward lands; the next level is built.
TEST_P(XInputClaimTest, ClaimOnLevelCompleteByClick) {
  {
    GameWindow game(store, dir.path(), width, height);
    RaceLevelOneAsSpiderman(game);
    ASSERT_TRUE(ReachLevelComplete(game));
    ASSERT_TRUE(game.Click("ui/levelCompletePanel/frame/claimButton"));
    ASSERT_TRUE(game.WaitFor("adOverlay/fullScreen/closeButton", 10));
    std::this_thread::sleep_for(std::chrono::seconds(6));  // the rewarded ad runs its time
    ASSERT_TRUE(game.Click("adOverlay/fullScreen/closeButton"));
    EXPECT_TRUE(game.WaitFor("ui/mainPanel/playButton", 30)) << "the next level's menu";
    ASSERT_TRUE(game.Key("ctrl+q"));
    EXPECT_EQ(game.WaitForExit(), 0);
  }
  EXPECT_GT(std::stoi(Pref(store, "Cash")), 200) << "the reward times the arrow's multiple";
  EXPECT_EQ(Pref(store, "Level"), "2");
}

// F3 by a real key press shows the diagnostics overlay in the top-left corner over the menu,
// and a second press takes it away.
struct XInputDiagnosticsTest : XInputTest {};
TEST_P(XInputDiagnosticsTest, F3ShowsTheDiagnosticsOverlayAndHidesItAgain) {
  GameWindow game(store, dir.path(), width, height);
  ASSERT_TRUE(game.WaitFor("ui/mainPanel/playButton"));
  // Inside the overlay's panel at any window size: its dark backdrop, its lines and graph.
  auto corner = [&] { return game.DarkShare(14, 14, 200, 90); };
  double before = corner();
  ASSERT_GE(before, 0) << "the window's pixels can be read";
  ASSERT_TRUE(game.Key("F3"));
  double shown = before;
  EXPECT_TRUE(Eventually([&] { return (shown = corner()) > before + 0.3; }, 10)) << before << " then " << shown;
  ASSERT_TRUE(game.Key("F3"));
  double hidden = shown;
  EXPECT_TRUE(Eventually([&] { return (hidden = corner()) < shown - 0.3; }, 10)) << shown << " then " << hidden;
  ASSERT_TRUE(game.Key("ctrl+q"));
  EXPECT_EQ(game.WaitForExit(), 0);
}

// A race recorded headless, shown in the window at four times the speed while the free camera
// is dragged and wheeled about: the window writes the trace of the headless run, byte for byte.
struct XInputReplayTest : XInputTest {};
TEST_P(XInputReplayTest, AReplayInTheWindowWritesTheTraceOfTheHeadlessRun) {
  const std::filesystem::path replay = dir / "replay.jsonl", headless = dir / "headless.jsonl",
                              shown = dir / "shown.jsonl";
  TestSupport::ProgramResult recorded =
      TestSupport::RunProgram(CAPELINE_BINARY,
                              {"race", "--fresh", "--seed", "7", "--level", "1", "--record", replay.string(), "--trace",
                               headless.string(), "--quiet"},
                              {{"ASAN_OPTIONS", "detect_leaks=0"}});
  ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
  std::size_t lines = Lines(headless);
  ASSERT_GT(lines, 600u);
  GameWindow game(dir.path(), {"play", "--replay", replay.string(), "--trace", shown.string(), "--width",
                               std::to_string(width), "--height", std::to_string(height)});
  ASSERT_TRUE(game.Key("bracketright bracketright"));
  EXPECT_TRUE(Eventually([&] { return Lines(shown) > 60; }, 60)) << Slurp(dir / "play.log");
  ASSERT_TRUE(game.DragAndWheel(width / 2, height / 2, 120, 60, 3));
  ASSERT_TRUE(game.DragAndWheel(width / 3, height / 2, -200, -30, -5));
  EXPECT_TRUE(Eventually([&] { return Lines(shown) >= lines; }, 120)) << Lines(shown) << " of " << lines << " lines";
  ASSERT_TRUE(game.Key("ctrl+q"));
  EXPECT_EQ(game.WaitForExit(), 0) << Slurp(dir / "play.log");
  EXPECT_TRUE(Slurp(shown) == Slurp(headless)) << "the window's replay went another way";
}

INSTANTIATE_TEST_SUITE_P(Portrait, XInputDiagnosticsTest, ::testing::Values(kPortrait), SizeName);
INSTANTIATE_TEST_SUITE_P(Landscape, XInputReplayTest, ::testing::Values(kLandscape), SizeName);
INSTANTIATE_TEST_SUITE_P(Sizes, XInputTest, ::testing::Values(kPortrait, kLandscape), SizeName);
INSTANTIATE_TEST_SUITE_P(Portrait, XInputRaceTest, ::testing::Values(kPortrait), SizeName);
INSTANTIATE_TEST_SUITE_P(Landscape, XInputClaimTest, ::testing::Values(kLandscape), SizeName);

}  // namespace
