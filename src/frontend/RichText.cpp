/*
 * Splits tagged text into plain bytes and a parallel list of styles in a single pass. A recognised
 * tag changes the nesting state and the current style is worked out again from it; other bytes are
 * copied with the style in force. Text and styles grow together, so their lengths stay equal.
 */
#include "frontend/RichText.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace Frontend {

using Platform::Color;

namespace {

std::optional<Color> ParseColor(std::string_view v) {
  // Quotes are stripped as a pair; a lone quote character is left and fails as a colour.
  if (!v.empty() && v.front() == '"' && v.back() == '"' && v.size() >= 2) v = v.substr(1, v.size() - 2);
  static constexpr std::pair<std::string_view, Color> kNames[] = {
      {"red", {1, 0, 0}},     {"green", {0, 0.5f, 0}}, {"blue", {0, 0, 1}},      {"yellow", {1, 0.92f, 0.016f}},
      {"white", {1, 1, 1}},   {"black", {0, 0, 0}},    {"orange", {1, 0.65f, 0}},
  };
  for (const auto& [name, color] : kNames)
    if (v == name) return color;
  if (v.empty() || v.front() != '#' || (v.size() != 7 && v.size() != 9)) return std::nullopt;
  float parts[4] = {1, 1, 1, 1};
  // "#FF8000" fills three parts, 1, 128 / 255 and 0, and leaves alpha at 1; nine characters fill
  // the fourth part too.
  for (std::size_t k = 0; k * 2 + 1 < v.size(); ++k) {
    int value = 0;
    for (char c : v.substr(1 + k * 2, 2)) {
      if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
      value = value * 16 + (std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10);
    }
    parts[k] = static_cast<float>(value) / 255.0f;
  }
  return Color{parts[0], parts[1], parts[2], parts[3]};
}

}  // namespace

StyledText ParseRichText(std::string_view text, bool richText, const TextStyle& base) {
  StyledText out;
  if (!richText) {
    out.text = std::string(text);
    out.styles.assign(text.size(), base);
    return out;
  }
  TextStyle style = base;
  std::vector<Color> colors;  // the colours in force, innermost last
  // Depths rather than flags, so that closing an inner bold tag leaves an outer one in force.
  int bold = 0, italic = 0, strike = 0;
  auto refresh = [&] {
    style.color = colors.empty() ? base.color : colors.back();
    style.bold = base.bold || bold > 0;
    style.italic = base.italic || italic > 0;
    style.strikethrough = base.strikethrough || strike > 0;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '<') {
      std::size_t close = text.find('>', i);
      if (close != std::string_view::npos && close > i + 1) {
        std::string_view inner = text.substr(i + 1, close - i - 1);
        bool closing = inner.front() == '/';
        if (closing) inner.remove_prefix(1);
        std::size_t eq = inner.find('=');
        std::string_view name = inner.substr(0, eq);
        bool isTag = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
          return std::isalpha(static_cast<unsigned char>(c)) || c == '-';
        });
        // Spaces or a second "<" inside the brackets fail this test, so the first "<" is copied as
        // text and scanning resumes right after it.
        if (isTag) {
          auto step = [closing](int& depth) { depth = closing ? std::max(0, depth - 1) : depth + 1; };
          if (name == "b") step(bold);
          else if (name == "i") step(italic);
          else if (name == "s") step(strike);
          else if (name == "color") {
            if (closing) {
              if (!colors.empty()) colors.pop_back();
            } else {
              auto c = eq == std::string_view::npos ? std::nullopt : ParseColor(inner.substr(eq + 1));
              // An unreadable colour still takes a place on the stack, so its closing tag pops
              // that entry and not the colour around it.
              colors.push_back(c ? *c : style.color);
            }
          }
          refresh();
          // The loop's own increment then steps past the ">".
          i = close;
          continue;
        }
      }
    }
    out.text += text[i];
    out.styles.push_back(style);
  }
  return out;
}

}  // namespace Frontend
