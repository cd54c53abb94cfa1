// Characters of UTF-8 text as a player sees them in a name field: counted per code point,
// cut only between characters, and malformed bytes (which text from outside may hold)
// replaced so that what is stored and sent on is always valid UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Platform::Utf8 {

// Characters in the text; each malformed byte counts as one.
std::size_t Length(std::string_view text);
// The first `maxCharacters` characters.
std::string Truncate(std::string_view text, std::size_t maxCharacters);
// The text with every malformed byte replaced by U+FFFD.
std::string Sanitize(std::string_view text);

}  // namespace Platform::Utf8
