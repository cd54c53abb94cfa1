// How the window shows the game's UI where the scene data says nothing: the game names its
// sprites ("SpidermanButton", "Star", "ToggleOn"), its buttons carry no captions, its panel
// frames no background and its labels keep the default text size and upper-left alignment.
// Here each sprite gets a drawn picture (an SVG under content/sprites, see SpriteArt.h) and,
// for when that picture cannot be had, a colour and a mark (a short text drawn on a plain
// shape); a button without a sprite gets a picture, a colour and a caption from its object
// name, a few objects without a graphic get a backdrop (panel frames) and the named labels a
// size, an alignment and an icon. Names only: no game header is needed.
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
  // The picture drawn instead of the shape ("Star", "forms/Flash"); its currentColor is `color`.
  std::string art;
  Platform::Color artTint = Platform::Color::White();  // multiplies the picture: a silhouette is its picture darkened
  bool markOverArt = false;  // the mark shows over the picture too (a caption, a zone's multiple)
  bool markBelow = false;    // the mark sits along the bottom (a hero's name under its picture)
  bool ad = false;           // the button starts a rewarded ad: a video mark before its caption
  bool withinParent = false;  // shows only over its parent, a bar with round ends (a fill sliding in)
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
  std::string icon;  // a picture before the text (the coin before a cash balance)
  bool backed = false;  // on a dark pill: readable over whatever the 3D view shows behind it
};

// The look of a label by its object name ("winbarText", "cashText"), or nothing for a label
// the window draws as its Text says.
std::optional<TextLook> LabelLook(std::string_view name);

}  // namespace Frontend
