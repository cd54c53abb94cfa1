// Reads a component's (or a data asset's) authored fields from JSON.
//
// Components list their fields once in Reflect:
//
//   void Reflect(FieldReader& f) override {
//     f("speed", speed)("target", target)("onDetection", onDetection);
//   }
//
// A key that is absent keeps the field's default. A key with the wrong kind of value is
// an error naming the asset, the key path and what was expected; the loader then refuses
// the whole asset, so nothing runs on half-read data. Supported field types: bool, the
// integer and floating types, std::string, enums (number, or name where the enum provides
// ParseEnum), Vector2/Vector3/Quaternion (Euler degrees)/Color as arrays, std::vector and
// std::array of these, Ref<T> (a path of child names relative to the instantiated prefab's
// root, or "/a/b" from the scene root), const Prefab* (an asset name), and any struct with a
// `void Reflect(FieldReader&)` member.
//
// Every real number must lie within ±kMaxMagnitude (far beyond any distance, time, speed or
// amount the game authors, and small enough that a few of them multiplied stay finite as
// floats). A field whose use needs a tighter range (a size, a count, a position) is read with
// Within, which takes the range its use fits.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/content/ContentError.h"
#include "platform/content/JsonNode.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace Platform {

class Prefab;
class ContentLibrary;

template <class T>
concept Reflectable = requires(T& t, FieldReader& f) { t.Reflect(f); };
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(std::string_view s, E& e) {
  { ParseEnum(s, e) } -> std::same_as<bool>;
};

class FieldReader {
 public:
  FieldReader(const Json& json, std::string asset, ContentLibrary* library,
              std::vector<ContentError>* errors, std::string keyPrefix = {});

  template <class T>
  FieldReader& operator()(std::string_view key, T& value) {
    if (JsonNode j = node_.Find(key)) Read(j, value, Join(key));
    return *this;
  }
  // As operator(), but an absent key is an error too.
  template <class T>
  FieldReader& Required(std::string_view key, T& value) {
    if (!node_.Find(key)) {
      Fail(Join(key), "a value (required)");
      return *this;
    }
    return (*this)(key, value);
  }

  // As operator(), but the value (each number of a vector or list) must lie from lo to hi; a
  // value outside is an error and the field keeps what it had.
  template <class T>
  FieldReader& Within(std::string_view key, T& value, double lo, double hi) {
    JsonNode j = node_.Find(key);
    if (!j) return *this;
    T read = value;
    std::size_t before = errors_->size();
    Read(j, read, Join(key));
    if (errors_->size() != before) return *this;
    if (!AllWithin(read, lo, hi)) {
      FailRange(Join(key), lo, hi, std::is_arithmetic_v<T>);
      return *this;
    }
    value = std::move(read);
    return *this;
  }

  static constexpr double kMaxMagnitude = 1e6;

  bool ok() const { return errors_->empty(); }
  // Records an error at `key`, a full key path (Join gives it for a field of this reader).
  void Fail(const std::string& key, std::string expected);
  // The full key path of `key` in this reader, for Fail from a custom Reflect.
  std::string KeyPath(std::string_view key) const { return Join(key); }
  // The reader's JSON value (include Json.h to use it).
  const Json& json() const { return node_.json(); }
  ContentLibrary* library() const { return library_; }
  const std::string& asset() const { return asset_; }

  // References are resolved once the whole object tree they belong to exists.
  using Resolver = std::function<bool(GameObject& root)>;
  void SetResolverSink(std::vector<Resolver>* sink) { resolvers_ = sink; }

 private:
  std::string Join(std::string_view key) const;
  void FailRange(const std::string& key, double lo, double hi, bool one);

  template <class T>
  static bool AllWithin(const T& v, double lo, double hi) {
    if constexpr (std::is_arithmetic_v<T>) return static_cast<double>(v) >= lo && static_cast<double>(v) <= hi;
    else if constexpr (std::is_same_v<T, Vector2>) return AllWithin(v.x, lo, hi) && AllWithin(v.y, lo, hi);
    else if constexpr (std::is_same_v<T, Vector3>)
      return AllWithin(v.x, lo, hi) && AllWithin(v.y, lo, hi) && AllWithin(v.z, lo, hi);
    else {
      for (const auto& item : v)
        if (!AllWithin(item, lo, hi)) return false;
      return true;
    }
  }
  FieldReader Nested(JsonNode j, const std::string& key) const;

  void Read(JsonNode j, bool& v, const std::string& key);
  void Read(JsonNode j, std::string& v, const std::string& key);
  void Read(JsonNode j, float& v, const std::string& key);
  void Read(JsonNode j, double& v, const std::string& key);
  void Read(JsonNode j, Vector2& v, const std::string& key);
  void Read(JsonNode j, Vector3& v, const std::string& key);
  void Read(JsonNode j, Quaternion& v, const std::string& key);
  void Read(JsonNode j, Color& v, const std::string& key);
  void Read(JsonNode j, const Prefab*& v, const std::string& key);
  void ReadInteger(JsonNode j, long long& v, long long lo, long long hi, const std::string& key);

  template <class T>
  requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) void Read(JsonNode j, T& v, const std::string& key) {
    long long x = v;
    ReadInteger(j, x, static_cast<long long>(std::numeric_limits<T>::min()),
                static_cast<long long>(std::numeric_limits<T>::max()), key);
    v = static_cast<T>(x);
  }
  template <class E>
    requires std::is_enum_v<E>
    void Read(JsonNode j, E& v, const std::string& key) {
      if (j.IsString()) {
        if constexpr (NamedEnum<E>) {
          if (ParseEnum(j.String(), v)) return;
          Fail(key, "a known name of this enumeration");
        } else {
          Fail(key, "a number");
        }
        return;
      }
      using U = std::underlying_type_t<E>;
      long long x = static_cast<long long>(v);
      ReadInteger(j, x, static_cast<long long>(std::numeric_limits<U>::min()),
                  static_cast<long long>(std::numeric_limits<U>::max()), key);
      if constexpr (requires(E e) {
                      { EnumName(e) } -> std::convertible_to<std::string_view>;
                    }) {
        // An enum that names its values takes only the numbers it defines.
        if (std::string_view(EnumName(static_cast<E>(x))).empty())
          return Fail(key, "a defined value of this enumeration");
      }
      v = static_cast<E>(x);
    }
    template <class T>
    void Read(JsonNode j, std::vector<T>& v, const std::string& key) {
      if (!j.IsArray()) return Fail(key, "an array");
      v.clear();
      v.resize(j.Size());
      for (std::size_t i = 0; i < j.Size(); ++i) Read(j.At(i), v[i], key + "[" + std::to_string(i) + "]");
    }
    template <class T, std::size_t N>
    void Read(JsonNode j, std::array<T, N>& v, const std::string& key) {
      if (!j.IsArray() || j.Size() != N) return Fail(key, "an array of " + std::to_string(N));
      for (std::size_t i = 0; i < N; ++i) Read(j.At(i), v[i], key + "[" + std::to_string(i) + "]");
    }
    template <class T>
    void Read(JsonNode j, Ref<T>& v, const std::string& key) {
      if (j.IsNull()) {
        v = nullptr;
        return;
      }
      if (!j.IsString()) return Fail(key, "an object path (text)");
      if (!resolvers_) return Fail(key, "no object references in this kind of asset");
      std::string path = j.String();
      Ref<T>* target = &v;
      std::vector<ContentError>* errors = errors_;
      std::string asset = asset_;
      resolvers_->push_back([target, path, errors, asset, key](GameObject& root) {
        GameObject* found = ResolvePath(root, path);
        T* value = nullptr;
        if (found) {
          if constexpr (std::is_same_v<T, GameObject>) value = found;
          else if constexpr (std::is_same_v<T, Transform>) value = &found->transform();
          else value = found->GetComponent<T>();
        }
        if (!value) {
          errors->push_back({asset, key, "an object at \"" + path + "\" with the referenced component"});
          return false;
        }
        *target = value;
        return true;
      });
    }
  template <class T>
    requires Reflectable<T>
    void Read(JsonNode j, T& v, const std::string& key) {
      if (!j.IsObject()) return Fail(key, "an object");
      FieldReader nested = Nested(j, key);
      v.Reflect(nested);
    }

 public:
  static GameObject* ResolvePath(GameObject& root, std::string_view path);

 private:
  JsonNode node_;
  std::string asset_;
  ContentLibrary* library_;
  std::vector<ContentError>* errors_;
  std::string prefix_;
  std::vector<Resolver>* resolvers_ = nullptr;
};

}  // namespace Platform
