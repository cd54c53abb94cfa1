// Materials: how a renderer's surface looks. A main colour (its alpha is the opacity), a
// texture or sprite id, and named float and colour properties that effects drive by name
// ("_HSV_H", a trail's fade value...).
//
// Materials are shared assets (see MaterialLibrary): a renderer's sharedMaterial is the
// asset itself, while Renderer::material() gives the renderer its own copy on first use, so
// changing it changes that renderer only.
//
// Authored as content/materials/<name>.json:
//   { "color": [1, 1, 1, 1], "texture": "hero_skin", "floats": { "_HSV_H": 0 },
//     "colors": { "_EmissionColor": [0, 0, 0] } }
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/core/Math.h"

namespace Platform {

class FieldReader;
template <class T>
class AssetLibrary;

class Material {
 public:
  // The name of the main colour among the named colours.
  static constexpr std::string_view kMainColor = "_Color";

  explicit Material(std::string name = "Material") : name_(std::move(name)) {}

  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  Color color() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  const std::string& mainTexture() const { return mainTexture_; }
  void SetMainTexture(std::string id) { mainTexture_ = std::move(id); }

  // True when the material has a float or colour property of this name (the main colour
  // always exists). Setting a property gives the material that property.
  bool HasProperty(std::string_view property) const;
  // 0 when the material has no such float.
  float GetFloat(std::string_view property) const;
  void SetFloat(std::string_view property, float value);
  // White when the material has no such colour.
  Color GetColor(std::string_view property) const;
  void SetColor(std::string_view property, Color value);

  const std::map<std::string, float, std::less<>>& floats() const { return floats_; }
  const std::map<std::string, Color, std::less<>>& colors() const { return colors_; }

  void Reflect(FieldReader& fields);

 private:
  std::string name_;
  Color color_ = Color::White();
  std::string mainTexture_;
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, Color, std::less<>> colors_;
};

// The game's shared materials by name (content folder "materials").
AssetLibrary<Material>& MaterialLibrary();

}  // namespace Platform
