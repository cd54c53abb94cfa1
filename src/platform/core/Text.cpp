/*
 * Decodes UTF-8 one sequence at a time and builds trimming, integer parsing, UTF-16 conversion,
 * counting, cutting and repair on that single step. The scanning loops advance by the length
 * DecodeAt returns, which is at least 1, so they end on malformed input too. DecodeAt reads its
 * lead byte unchecked, so callers must keep the position below the text size. No state is kept
 * between calls, and returned views point into the caller's text.
 */
#include "platform/core/Text.h"

#include <limits>

namespace AddOns::Text {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

struct Decoded {
  char32_t codePoint;
  std::size_t length;  // bytes taken
  bool valid;
};

// Decodes the sequence at `pos`; a malformed one yields U+FFFD for its first byte only.
Decoded DecodeAt(std::string_view text, std::size_t pos) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = byte(pos);
  if (lead < 0x80) return {lead, 1, true};
  std::size_t length;
  char32_t cp;
  char32_t minimum;
  // C0 and C1 could only begin overlong forms, and F5 and above would pass U+10FFFF, so both fall
  // through to the malformed case, as do stray continuation bytes (80 to BF).
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    cp = lead & 0x1F;
    minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    cp = lead & 0x0F;
    minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    cp = lead & 0x07;
    minimum = 0x10000;
  } else return {kReplacement, 1, false};
  if (pos + length > text.size()) return {kReplacement, 1, false};
  for (std::size_t i = 1; i < length; ++i) {
    unsigned char next = byte(pos + i);
    if ((next & 0xC0) != 0x80) return {kReplacement, 1, false};
    cp = (cp << 6) | (next & 0x3F);
  }
  // The minimum rejects overlong forms: E0 80 AF decodes to 0x2F, below 0x800. UTF-16 surrogates
  // are not characters, so ED A0 80 (0xD800) is refused as well.
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {kReplacement, 1, false};
  return {cp, length, true};
}

bool IsWhiteSpace(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string_view Trim(std::string_view text) {
  // The text size marks "nothing found yet". Text of white space alone leaves begin at the size
  // and end at 0, which gives the empty view. For " a b ", begin stops at 1 and end at 4.
  std::size_t begin = text.size();
  std::size_t end = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    Decoded d = DecodeAt(text, pos);
    if (!IsWhiteSpace(d.codePoint)) {
      if (begin == text.size()) begin = pos;
      end = pos + d.length;
    }
    pos += d.length;
  }
  return begin < end ? text.substr(begin, end - begin) : std::string_view{};
}

bool IsInteger(std::string_view text) {
  text = Trim(text);
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
  if (text.empty()) return false;
  for (char c : text)
    if (!IsDigit(c)) return false;
  return true;
}

bool TryParseInt32(std::string_view text, int& out) {
  if (!IsInteger(text)) return false;
  text = Trim(text);
  bool negative = text.front() == '-';
  if (text.front() == '+' || text.front() == '-') text.remove_prefix(1);
  // The magnitude may reach 2^31 for the minimum; checked after every digit.
  long long value = 0;
  // "-2147483648" just reaches its limit, while "2147483648" exceeds the positive one. Stopping at
  // the first excess keeps long digit strings from overflowing `value`, and `out` stays untouched
  // on failure.
  const long long limit =
      negative ? -static_cast<long long>(std::numeric_limits<int>::min()) : std::numeric_limits<int>::max();
  for (char c : text) {
    value = value * 10 + (c - '0');
    if (value > limit) return false;
  }
  out = static_cast<int>(negative ? -value : value);
  return true;
}

std::u16string ToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    Decoded d = DecodeAt(text, pos);
    if (d.codePoint >= 0x10000) {
      // U+1F600 leaves 0xF600: the high ten bits (0x3D) give D83D, the low ten (0x200) give DE00.
      char32_t v = d.codePoint - 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(d.codePoint));
    }
    pos += d.length;
  }
  return out;
}

std::size_t FindInvalidUtf8(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    Decoded d = DecodeAt(text, pos);
    // Tests the flag, not the code point, because a well-formed U+FFFD in the text is valid.
    if (!d.valid) return pos;
    pos += d.length;
  }
  return std::string_view::npos;
}

std::string_view FirstCharacters(std::string_view text, std::size_t maxCharacters) {
  std::size_t pos = 0;
  for (std::size_t count = 0; pos < text.size() && count < maxCharacters; ++count) pos += DecodeAt(text, pos).length;
  return text.substr(0, pos);
}

}  // namespace AddOns::Text

namespace Platform::Utf8 {

using AddOns::Text::DecodeAt;

std::size_t Length(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < text.size(); pos += DecodeAt(text, pos).length) ++count;
  return count;
}

std::string Truncate(std::string_view text, std::size_t maxCharacters) {
  return std::string(AddOns::Text::FirstCharacters(text, maxCharacters));
}

std::string Sanitize(std::string_view text) {
  static constexpr std::string_view kReplacementBytes = "\xEF\xBF\xBD";  // U+FFFD
  std::string out;
  // Only a first estimate: a malformed byte grows to three, though the character count stays the
  // same.
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    auto d = DecodeAt(text, pos);
    out.append(d.valid ? text.substr(pos, d.length) : kReplacementBytes);
    pos += d.length;
  }
  return out;
}

}  // namespace Platform::Utf8
