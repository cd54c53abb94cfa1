// The window's controls: one table says what every key and gamepad button does, and the
// window's input, the help overlay (F1) and `capeline play --help` all read it.
//
// A control either presses a button (the first of its UI paths that a tap at its centre would
// reach and that takes input, through the same hit test as the mouse) or runs one of the
// window's own commands. Keys are SDL key names ("1", "Return", "F11"), with "Ctrl+" or
// "Alt+" in front for a chord; gamepad buttons are SDL game-controller button names ("a",
// "dpup", "start").
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Frontend {

enum class Command {
  Press,       // the first reachable of `paths`
  Activate,    // the focused button when there is one, else as Press
  Pause,       // pause or resume the game
  Fullscreen,  // toggle fullscreen
  Help,        // show or hide the help overlay
  Quit,        // end the game as closing the window does
  FocusUp,     // move the focus frame to the nearest button that way
  FocusDown,
  FocusLeft,
  FocusRight,
  Diagnostics,  // show or hide the diagnostics overlay
  Colliders,    // draw colliders, triggers and casts over the picture, or stop
  Slower,       // a replay: half the speed, down to a quarter
  Faster,       // a replay: double the speed, up to four times
  CameraBack,   // a replay: the race camera again after the free camera
  Run,          // `action`, which says whether it did anything
};

struct Control {
  std::string what;  // for the help: what it does
  std::vector<std::string> keys;
  std::vector<std::string> pads;
  Command command = Command::Press;
  std::vector<std::string> paths;
  bool markKey = false;  // the button it presses shows its first key in a corner
  std::function<bool()> action{};  // for Command::Run
};

// Whether the control changes the game (a press, the game's pause or an action of its own),
// rather than only the window's view of it; a replay takes none of them but its pause.
bool ChangesTheGame(const Control& control);

// "1, S / a, x": the keys, then the gamepad buttons, for the help.
std::string Describe(const Control& control);

}  // namespace Frontend
