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

namespace UiAccess {

// True when the button took the press: it exists, shows at a size above 0 (a closed panel or
// an item that has not popped in yet cannot be tapped) and takes input.
bool Press(std::string_view path);
// Types `text` into the field and leaves it; true when the field took it (same reach as Press).
bool Type(std::string_view path, std::string_view text);
// A label's text, or an input field's text.
std::optional<std::string> ReadText(std::string_view path);
std::optional<float> Fill(std::string_view path);
std::optional<std::string> Sprite(std::string_view path);
std::optional<Platform::Vector3> Scale(std::string_view path);
// Active in the hierarchy (whatever its scale).
bool Visible(std::string_view path);
// A button or field that would take input now.
bool Interactable(std::string_view path);

}  // namespace UiAccess
