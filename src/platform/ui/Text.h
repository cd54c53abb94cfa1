// A label: text drawn in a colour at a font size, placed in its rectangle by alignment,
// with style flags (bold, italic, strikethrough) that combine. With richText on, a
// front-end honours inline tags such as <b> and <color=#ff0000>.
// Authored fields: those of Graphic, "text", "fontSize", "alignment", "fontStyle" (a style
// name, an array of names, or the number of the combined flags), "richText".
#pragma once

#include <string>
#include <string_view>

#include "platform/core/EnumTraits.h"
#include "platform/ui/Graphic.h"

namespace Platform {

// clang-format off
#define CAPELINE_TEXT_ANCHORS(X, T)                                                  \
  X(T, UpperLeft, 0) X(T, UpperCenter, 1) X(T, UpperRight, 2) X(T, MiddleLeft, 3)    \
  X(T, MiddleCenter, 4) X(T, MiddleRight, 5) X(T, LowerLeft, 6) X(T, LowerCenter, 7) \
  X(T, LowerRight, 8)
// clang-format on
CAPELINE_ENUM(TextAnchor, CAPELINE_TEXT_ANCHORS)

enum class FontStyles : unsigned { Normal = 0, Bold = 1, Italic = 2, Strikethrough = 4 };
constexpr FontStyles operator|(FontStyles a, FontStyles b) {
  return static_cast<FontStyles>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr FontStyles operator&(FontStyles a, FontStyles b) {
  return static_cast<FontStyles>(static_cast<unsigned>(a) & static_cast<unsigned>(b));
}
bool ParseEnum(std::string_view name, FontStyles& out);

class Text final : public Graphic {
 public:
  std::string_view TypeName() const override { return "Text"; }

  const std::string& text() const { return text_; }
  void SetText(std::string t) { text_ = std::move(t); }
  float fontSize() const { return fontSize_; }
  void SetFontSize(float size) { fontSize_ = size; }
  TextAnchor alignment() const { return alignment_; }
  void SetAlignment(TextAnchor a) { alignment_ = a; }
  FontStyles fontStyle() const { return fontStyle_; }
  void SetFontStyle(FontStyles s) { fontStyle_ = s; }
  // True when every flag of `style` is set.
  bool HasStyle(FontStyles style) const { return (fontStyle_ & style) == style; }
  bool richText() const { return richText_; }
  void SetRichText(bool value) { richText_ = value; }

  void Reflect(FieldReader& fields) override;

 private:
  void ReadFontStyle(FieldReader& fields);

  std::string text_;
  float fontSize_ = 36;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  FontStyles fontStyle_ = FontStyles::Normal;
  bool richText_ = true;
};

}  // namespace Platform
