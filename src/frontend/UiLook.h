// How the window shows the game's UI where the scene data says nothing: the game names its
// sprites ("SpidermanButton", "Star", "ToggleOn") and ships no pictures, its buttons carry no
// captions, its panel frames no background and its labels keep the default text size and
// upper-left alignment. Here each sprite gets a colour and a mark (a short text drawn on it),
// a button without a sprite gets a colour and a caption from its object name, a few objects
// without a graphic get a backdrop (panel frames, the splash and loading screens) and the
// named labels a size and alignment. Names only: no game header is needed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/ui/Text.h"

namespace Frontend {

struct Look {
  Platform::Color color = Platform::Color::White();
  std::string mark;      // drawn centred on the shape; empty for none
  bool round = false;    // a disc (or ellipse) instead of a rectangle
  bool outline = false;  // only the edge is drawn
  bool title = false;    // the mark is a title at the top rather than centred
  bool star = false;     // a five-pointed star inside the rectangle
};

// A hero form's own colour ("Flash", "GreenLantern"): its buttons, portraits and suit. Nothing
// for a name that is not a form.
std::optional<Platform::Color> FormColor(std::string_view form);

// Unknown ids (and the empty id) are plain white, so the image's own colour shows.
Look SpriteLook(std::string_view sprite);

// A button's target image that has no sprite: its colour by the button's name and its caption
// ("noThanksButton" → "NO THANKS"); a button named only "button" takes its parent's name.
Look ButtonLook(std::string_view name, std::string_view parentName);

// "noThanksButton" → "NO THANKS", "levelCompletePanel" → "LEVEL COMPLETE".
std::string CaptionOf(std::string_view name);

// A backdrop for an object that has no graphic of its own, or nothing.
std::optional<Look> BackdropLook(std::string_view name, std::string_view parentName);

// How a label of the game's screens is set: size in reference units (as Text::fontSize),
// alignment in its rectangle, and bold.
struct TextLook {
  float size = 36;
  Platform::TextAnchor alignment = Platform::TextAnchor::UpperLeft;
  bool bold = false;
};

// The look of a label by its object name ("winbarText", "cashText"), or nothing for a label
// the window draws as its Text says.
std::optional<TextLook> LabelLook(std::string_view name);

}  // namespace Frontend
