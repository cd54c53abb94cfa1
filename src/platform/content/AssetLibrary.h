// Named assets shared by reference (materials, sound clips).
//
// An asset is either added in code or authored as content/<folder>/<name>.json. Content
// names it by text ("materials": ["Gold"]); the first reference reads the authored file and
// every later reference to the same name shares that one object, so changing a shared asset
// changes it everywhere it is used, as with an engine's project assets. A different content
// folder that defines the name differently gets its own object. The asset type T is
// constructed from its name, has name() and a Reflect(FieldReader&) for its authored fields.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/ContentLibrary.h"
#include "platform/content/FieldReader.h"

namespace Platform {

template <class T>
class AssetLibrary {
 public:
  // `folder` is where content keeps these assets; `kind` names them in error messages.
  AssetLibrary(std::string folder, std::string kind) : folder_(std::move(folder)), kind_(std::move(kind)) {}

  // Adds (or replaces) an asset made in code.
  std::shared_ptr<T> Add(T asset) {
    auto shared = std::make_shared<T>(std::move(asset));
    std::string name = shared->name();
    entries_[name] = Entry{shared, nullptr};
    return shared;
  }

  std::shared_ptr<T> Find(std::string_view name) const {
    auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : it->second.asset;
  }

  // The asset of this name: the authored one in `content` when it has one, else one added in
  // code. Null (with the reason in `errors`) when there is none or it is malformed.
  std::shared_ptr<T> Resolve(std::string_view name, const ContentLibrary* content, std::vector<ContentError>& errors) {
    std::string assetName = folder_ + "/" + std::string(name);
    const Json* source = content ? content->Asset(assetName) : nullptr;
    auto it = entries_.find(name);
    if (!source) {
      if (it != entries_.end()) return it->second.asset;
      errors.push_back({assetName, "", "a known " + kind_ + " of this name"});
      return nullptr;
    }
    if (it != entries_.end() && it->second.Source() == *source) return it->second.asset;
    T asset{std::string(name)};
    std::size_t before = errors.size();
    FieldReader reader(*source, assetName, const_cast<ContentLibrary*>(content), &errors);
    asset.Reflect(reader);
    if (errors.size() != before) return nullptr;
    auto shared = std::make_shared<T>(std::move(asset));
    entries_[std::string(name)] = Entry{shared, JsonNode(*source).Copy()};
    return shared;
  }

  // Reads a field holding one asset name (null clears it); an absent key keeps the value. A
  // prefab's later instances share what its first read resolved.
  void Read(FieldReader& fields, std::string_view key, std::shared_ptr<T>& out) {
    fields.Custom(key, out, [&](JsonNode j, const std::string& path, std::shared_ptr<T>& value) {
      ReadOne(fields, j, path, value);
    });
  }
  // Reads a field holding an array of asset names.
  void Read(FieldReader& fields, std::string_view key, std::vector<std::shared_ptr<T>>& out) {
    fields.Custom(key, out, [&](JsonNode j, const std::string& path, std::vector<std::shared_ptr<T>>& value) {
      if (!j.IsArray()) return fields.Fail(path, "an array of " + kind_ + " names");
      value.assign(j.Size(), nullptr);
      for (std::size_t i = 0; i < j.Size(); ++i)
        ReadOne(fields, j.At(i), path + "[" + std::to_string(i) + "]", value[i]);
    });
  }

  // Forgets every asset (objects still using one keep it alive).
  void Clear() { entries_.clear(); }

 private:
  struct Entry {
    std::shared_ptr<T> asset;
    std::shared_ptr<const Json> source;  // the authored definition; null for assets made in code
    JsonNode Source() const { return source ? JsonNode(*source) : JsonNode(); }
  };

  void ReadOne(FieldReader& fields, JsonNode j, const std::string& path, std::shared_ptr<T>& out) {
    if (j.IsNull()) {
      out = nullptr;
      return;
    }
    if (!j.IsString()) return fields.Fail(path, "a " + kind_ + " name");
    std::vector<ContentError> errors;
    out = Resolve(j.String(), fields.library(), errors);
    for (auto& e : errors)
      fields.Fail(path, "a usable " + kind_ + " (" + (fields.library() ? fields.library()->Describe(e) : e.Message()) + ")");
  }

  std::string folder_;
  std::string kind_;
  std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace Platform
