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
// A prefab reads its components' fields once: the reader then records what each key gave (a
// FieldTape), and the prefab's later instances replay that tape through the same Reflect, so
// they take the same values without reading JSON (json() still shows the authored value, for
// the few Reflects that look at it themselves). A kind of value FieldReader does not know is
// read with Custom, which records it too.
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
#include <memory>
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

// Whether a field's value can be kept as a copy and assigned whole: no object references in
// it and no record whose Reflect must run on the field itself.
template <class T>
struct PlainField : std::bool_constant<!Reflectable<T>> {};
template <class T>
struct PlainField<Ref<T>> : std::false_type {};
template <class T>
struct PlainField<std::vector<T>> : PlainField<T> {};
template <class T, std::size_t N>
struct PlainField<std::array<T, N>> : PlainField<T> {};

// One key's value as a reader recorded it (see FieldReader).
struct FieldEntry {
  enum class Kind : std::uint8_t { Value, Reference, NoReference, Record, List };
  std::string key;  // the key in its object; empty for an item of a list
  Kind kind = Kind::Value;
  const Json* node = nullptr;         // the authored value (kept alive by whoever keeps the tape)
  std::shared_ptr<const void> value;  // Value: the field's value, assigned whole
  void (*assign)(const void* value, void* field) = nullptr;
  std::string path;               // Reference: the object path
  std::string keyPath;            // Reference, Record: the full key path (for messages)
  std::vector<FieldEntry> items;  // Record: its fields; List: its items
};
using FieldTape = std::vector<FieldEntry>;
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
    if (replay_) {
      if (const FieldEntry* e = Take(key)) Apply(*e, value);
    } else if (JsonNode j = node_.Find(key)) {
      if (record_) Record(j, value, Join(key), NewEntry(key));
      else Read(j, value, Join(key));
    }
    return *this;
  }
  // As operator(), but an absent key is an error too.
  template <class T>
  FieldReader& Required(std::string_view key, T& value) {
    if (!replay_ && !node_.Find(key)) {
      Fail(Join(key), "a value (required)");
      return *this;
    }
    return (*this)(key, value);
  }

  // As operator(), but the value (each number of a vector or list) must lie from lo to hi; a
  // value outside is an error and the field keeps what it had.
  template <class T>
  FieldReader& Within(std::string_view key, T& value, double lo, double hi) {
    static_assert(PlainField<T>::value, "Within takes numbers and lists of numbers");
    if (replay_) return (*this)(key, value);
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
    if (record_) Keep(j, value, NewEntry(key));
    return *this;
  }

  // Reads `key` with `read(JsonNode value, const std::string& keyPath, T& out)`, for a kind of
  // value this reader does not know (an asset named by text); what it read is recorded as a
  // copy, so `read` runs only while JSON is read. An absent key keeps the field.
  template <class T, class ReadValue>
  FieldReader& Custom(std::string_view key, T& value, ReadValue&& read) {
    static_assert(PlainField<T>::value, "a custom field is assigned whole");
    if (replay_) {
      if (const FieldEntry* e = Take(key)) e->assign(e->value.get(), &value);
      return *this;
    }
    JsonNode j = node_.Find(key);
    if (!j) return *this;
    read(j, Join(key), value);
    if (record_) Keep(j, value, NewEntry(key));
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
  // Records every field read into `tape` (which must outlive the reader).
  void RecordInto(FieldTape* tape) { record_ = tape; }
  // Takes the fields from `tape` (recorded from this reader's JSON) instead of reading JSON.
  void ReplayFrom(const FieldTape* tape) { replay_ = tape; }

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

  FieldEntry& NewEntry(std::string_view key) {
    FieldEntry& e = record_->emplace_back();
    e.key = key;
    return e;
  }
  // The next recorded entry when it is `key`'s (an absent key left none).
  const FieldEntry* Take(std::string_view key) {
    if (next_ < replay_->size() && (*replay_)[next_].key == key) return &(*replay_)[next_++];
    return nullptr;
  }
  template <class T>
  static void AssignAs(const void* value, void* field) {
    *static_cast<T*>(field) = *static_cast<const T*>(value);
  }
  template <class T>
  static void Keep(JsonNode j, const T& value, FieldEntry& e) {
    e.node = &j.json();
    e.value = std::make_shared<const T>(value);
    e.assign = &AssignAs<T>;
  }

  // Reads as Read does and records the value into `e`.
  template <class T>
  void Record(JsonNode j, T& v, const std::string& key, FieldEntry& e) {
    e.node = &j.json();
    if constexpr (PlainField<T>::value) {
      Read(j, v, key);
      Keep(j, v, e);
    } else if constexpr (Reflectable<T>) {
      if (!j.IsObject()) return Fail(key, "an object");
      e.kind = FieldEntry::Kind::Record;
      e.keyPath = key;
      FieldReader nested = Nested(j, key);
      nested.record_ = &e.items;
      v.Reflect(nested);
    } else {
      RecordCompound(j, v, key, e);
    }
  }
  template <class T>
  void RecordCompound(JsonNode j, Ref<T>& v, const std::string& key, FieldEntry& e) {
    Read(j, v, key);
    if (j.IsString()) {
      e.kind = FieldEntry::Kind::Reference;
      e.path = j.String();
      e.keyPath = key;
    } else {
      e.kind = FieldEntry::Kind::NoReference;
    }
  }
  template <class T>
  void RecordCompound(JsonNode j, std::vector<T>& v, const std::string& key, FieldEntry& e) {
    if (!j.IsArray()) return Fail(key, "an array");
    e.kind = FieldEntry::Kind::List;
    v.clear();
    v.resize(j.Size());
    e.items.resize(j.Size());
    for (std::size_t i = 0; i < j.Size(); ++i) Record(j.At(i), v[i], key + "[" + std::to_string(i) + "]", e.items[i]);
  }
  template <class T, std::size_t N>
  void RecordCompound(JsonNode j, std::array<T, N>& v, const std::string& key, FieldEntry& e) {
    if (!j.IsArray() || j.Size() != N) return Fail(key, "an array of " + std::to_string(N));
    e.kind = FieldEntry::Kind::List;
    e.items.resize(N);
    for (std::size_t i = 0; i < N; ++i) Record(j.At(i), v[i], key + "[" + std::to_string(i) + "]", e.items[i]);
  }

  // Gives the field what `e` recorded.
  template <class T>
  void Apply(const FieldEntry& e, T& v) {
    if constexpr (PlainField<T>::value) {
      e.assign(e.value.get(), &v);
    } else if constexpr (Reflectable<T>) {
      FieldReader nested = Nested(*e.node, e.keyPath);
      nested.replay_ = &e.items;
      v.Reflect(nested);
    } else {
      ApplyCompound(e, v);
    }
  }
  template <class T>
  void ApplyCompound(const FieldEntry& e, Ref<T>& v) {
    if (e.kind == FieldEntry::Kind::NoReference) v = nullptr;
    else Link(v, e.path, e.keyPath);
  }
  template <class T>
  void ApplyCompound(const FieldEntry& e, std::vector<T>& v) {
    v.clear();
    v.resize(e.items.size());
    for (std::size_t i = 0; i < e.items.size(); ++i) Apply(e.items[i], v[i]);
  }
  template <class T, std::size_t N>
  void ApplyCompound(const FieldEntry& e, std::array<T, N>& v) {
    for (std::size_t i = 0; i < N && i < e.items.size(); ++i) Apply(e.items[i], v[i]);
  }

  // Resolves `v` to the object at `path` once the tree exists (an error at `key` if none).
  template <class T>
  void Link(Ref<T>& v, std::string path, std::string key) {
    Ref<T>* target = &v;
    std::vector<ContentError>* errors = errors_;
    std::string asset = asset_;
    resolvers_->push_back(
        [target, path = std::move(path), errors, asset = std::move(asset), key = std::move(key)](GameObject& root) {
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
      Link(v, j.String(), key);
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
  FieldTape* record_ = nullptr;        // recording: where each key read goes
  const FieldTape* replay_ = nullptr;  // replaying: the keys to take, in the order read
  std::size_t next_ = 0;
};

}  // namespace Platform
