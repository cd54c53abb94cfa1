// Reaching the UI by stable paths (UiQuery rules: "ui/gameplayPanel/button[2]"), for tests,
// the race runner and front-ends: press a button as a tap would, type into a text field and
// leave it, and read a text, an image's fill or sprite, a scale, or whether an object shows.
// A path that leads nowhere (or to an object without the component asked for) answers
// false or nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Math.h"

namespace Platform::UiAccess {

// True when the button took the press: it exists, takes input and a tap at its centre on
// screen reaches it (platform/ui/UiHitTest.h): a closed panel, an item that has not popped in
// yet, or a button under the splash, the loading screen, an ad or another panel is not pressed.
bool Press(std::string_view path);
// Types `text` into the field and leaves it; true when the field took it (same reach as Press).
bool Type(std::string_view path, std::string_view text);
// The button or field at the path would take a press now (what Press checks before pressing).
bool Reachable(std::string_view path);
// A label's text, or an input field's text.
std::optional<std::string> ReadText(std::string_view path);
std::optional<float> Fill(std::string_view path);
std::optional<std::string> Sprite(std::string_view path);
std::optional<Vector3> Scale(std::string_view path);
// Active in the hierarchy (whatever its scale).
bool Visible(std::string_view path);
// A button or field that would take input now.
bool Interactable(std::string_view path);

}  // namespace Platform::UiAccess
