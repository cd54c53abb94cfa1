// Rich text as a label shows it: the tags <b>, <i>, <s>, <color=...> (and their closing
// forms) set the style of the characters between them; <size=...> and other tags made of a
// name are left out; anything else that starts with "<" ("<3", "a < b") is plain text.
// Colours are "#RRGGBB", "#RRGGBBAA" or one of the names red, green, blue, yellow, white,
// black, orange; an unreadable colour keeps the one in force. An unmatched closing tag is
// dropped and changes nothing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace Frontend {

struct TextStyle {
  Platform::Color color;
  bool bold = false;
  bool italic = false;
  bool strikethrough = false;
  bool operator==(const TextStyle&) const = default;
};

struct StyledText {
  std::string text;               // without the tags
  std::vector<TextStyle> styles;  // one per byte of text
};

// With richText off the text is taken as it stands, all in `base`.
StyledText ParseRichText(std::string_view text, bool richText, const TextStyle& base);

}  // namespace Frontend
