/*
 * Holds a material's look as one main colour, a texture id and two maps of named properties, and
 * fills them from content. The main colour lives in its own field, so the accessors by name test
 * for kMainColor before they turn to the colour map. Reflect reads the plain fields first, then
 * both maps through ReadNamed.
 */
#include "platform/render/Material.h"

#include "platform/content/AssetLibrary.h"
#include "platform/content/FieldReader.h"
#include "platform/content/Json.h"

namespace Platform {

bool Material::HasProperty(std::string_view property) const {
  return property == kMainColor || floats_.contains(property) || colors_.contains(property);
}

float Material::GetFloat(std::string_view property) const {
  auto it = floats_.find(property);
  return it == floats_.end() ? 0.0f : it->second;
}

void Material::SetFloat(std::string_view property, float value) {
  auto it = floats_.find(property);
  // The key string is built only for a new name; the transparent std::less<> lets find compare the
  // view directly.
  if (it == floats_.end()) floats_.emplace(std::string(property), value);
  else it->second = value;
}

Color Material::GetColor(std::string_view property) const {
  if (property == kMainColor) return color_;
  auto it = colors_.find(property);
  return it == colors_.end() ? Color::White() : it->second;
}

void Material::SetColor(std::string_view property, Color value) {
  if (property == kMainColor) {
    color_ = value;
    return;
  }
  auto it = colors_.find(property);
  if (it == colors_.end()) colors_.emplace(std::string(property), value);
  else it->second = value;
}

namespace {
// Reads an object of named values ({"_HSV_H": 0.5, ...}) with the reader's own value rules.
template <class V>
void ReadNamed(FieldReader& fields, std::string_view key, std::map<std::string, V, std::less<>>& out) {
  const Json& j = fields.json();
  // A missing key leaves `out` as it was and reports nothing.
  auto it = j.is_object() ? j.find(key) : j.end();
  if (it == j.end()) return;
  if (!it->is_object()) return fields.Fail(fields.KeyPath(key), "an object of named properties");
  std::vector<ContentError> errors;
  FieldReader named(*it, fields.asset(), fields.library(), &errors, fields.KeyPath(key));
  for (auto& [name, value] : it->items()) {
    V v{};
    named(name, v);
    // Overwrites an entry of the same name; entries the JSON doesn't mention stay.
    out[name] = v;
  }
  // The nested reader collects into a local list, so its errors would be lost unless handed to the
  // outer reader here.
  for (auto& e : errors) fields.Fail(e.key, e.expected);
}
}  // namespace

void Material::Reflect(FieldReader& f) {
  f("color", color_)("texture", mainTexture_);
  ReadNamed(f, "floats", floats_);
  ReadNamed(f, "colors", colors_);
}

AssetLibrary<Material>& MaterialLibrary() {
  static AssetLibrary<Material> library("materials", "material");
  return library;
}

}  // namespace Platform
