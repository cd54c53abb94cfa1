#include "platform/ui/Text.h"

#include <array>

#include "platform/content/FieldReader.h"
#include "platform/content/Json.h"

namespace Platform {

bool ParseEnum(std::string_view name, FontStyles& out) {
  if (name == "Normal") out = FontStyles::Normal;
  else if (name == "Bold") out = FontStyles::Bold;
  else if (name == "Italic") out = FontStyles::Italic;
  else if (name == "Strikethrough") out = FontStyles::Strikethrough;
  else return false;
  return true;
}

void Text::ReadFontStyle(FieldReader& f) {
  const Json& j = f.json();
  auto it = j.is_object() ? j.find("fontStyle") : j.end();
  // An absent field keeps the current style.
  if (it == j.end()) return;
  if (!it->is_array()) {
    f("fontStyle", fontStyle_);
    return;
  }
  // Starts from Normal, so an array replaces the earlier style: Bold and Italic give 1 | 2 = 3,
  // and an empty array gives Normal.
  FontStyles combined = FontStyles::Normal;
  for (std::size_t i = 0; i < it->size(); ++i) {
    FontStyles one;
    // The type is tested first so that only strings are converted.
    if ((*it)[i].is_string() && ParseEnum((*it)[i].get<std::string>(), one)) combined = combined | one;
    else f.Fail(f.KeyPath("fontStyle") + "[" + std::to_string(i) + "]", "a style name (Normal, Bold, Italic, Strikethrough)");
  }
  fontStyle_ = combined;
}

void Text::Reflect(FieldReader& f) {
  Graphic::Reflect(f);
  f("text", text_)("fontSize", fontSize_)("alignment", alignment_)("richText", richText_);
  ReadFontStyle(f);
}

}  // namespace Platform
