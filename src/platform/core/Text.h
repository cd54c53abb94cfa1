// Text helpers for authored, stored and typed text: UTF-8 decoding, white-space trimming,
// strict decimal integers and character counts, for the engine and the game alike.
//
// Level text, saved lists and player names arrive as UTF-8 bytes. The rules here match the
// ones the game's data was authored against: trimming removes Unicode white space at both
// ends, an integer is an optional sign and decimal digits, lengths count Unicode characters
// (code points), and edit distances work on UTF-16 code units. Malformed UTF-8 bytes decode
// as U+FFFD, one per byte, so no input can make these helpers fail.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace AddOns::Text {

// The text without the white space at both of its ends.
std::string_view Trim(std::string_view text);

// True when `text`, trimmed, is an optional "+" or "-" followed by at least one decimal digit.
bool IsInteger(std::string_view text);
// Parses `text` (trimmed) as a decimal 32-bit integer; false when it is not one or is out of range.
bool TryParseInt32(std::string_view text, int& out);

// UTF-16 code units of `text`.
std::u16string ToUtf16(std::string_view text);

// Byte offset of the first malformed UTF-8 sequence, or npos when `text` is well-formed.
std::size_t FindInvalidUtf8(std::string_view text);

// The first `maxCharacters` characters of `text`, never cutting inside a UTF-8 sequence.
std::string_view FirstCharacters(std::string_view text, std::size_t maxCharacters);

}  // namespace AddOns::Text

// Characters of UTF-8 text as a player sees them in a name field: counted per code point,
// cut only between characters, and malformed bytes (which text from outside may hold)
// replaced so that what is stored and sent on is always valid UTF-8.
namespace Platform::Utf8 {

// Characters in the text; each malformed byte counts as one.
std::size_t Length(std::string_view text);
// The first `maxCharacters` characters.
std::string Truncate(std::string_view text, std::size_t maxCharacters);
// The text with every malformed byte replaced by U+FFFD.
std::string Sanitize(std::string_view text);

}  // namespace Platform::Utf8
