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
    if (it != entries_.end() && it->second.source == *source) return it->second.asset;
    T asset{std::string(name)};
    std::size_t before = errors.size();
    FieldReader reader(*source, assetName, const_cast<ContentLibrary*>(content), &errors);
    asset.Reflect(reader);
    if (errors.size() != before) return nullptr;
    auto shared = std::make_shared<T>(std::move(asset));
    entries_[std::string(name)] = Entry{shared, *source};
    return shared;
  }

  // Reads a field holding one asset name (null clears it); an absent key keeps the value.
  void Read(FieldReader& fields, std::string_view key, std::shared_ptr<T>& out) {
    const Json* j = Field(fields, key);
    if (j) ReadOne(fields, *j, fields.KeyPath(key), out);
  }
  // Reads a field holding an array of asset names.
  void Read(FieldReader& fields, std::string_view key, std::vector<std::shared_ptr<T>>& out) {
    const Json* j = Field(fields, key);
    if (!j) return;
    if (!j->is_array()) return fields.Fail(fields.KeyPath(key), "an array of " + kind_ + " names");
    out.assign(j->size(), nullptr);
    for (std::size_t i = 0; i < j->size(); ++i)
      ReadOne(fields, (*j)[i], fields.KeyPath(key) + "[" + std::to_string(i) + "]", out[i]);
  }

  // Forgets every asset (objects still using one keep it alive).
  void Clear() { entries_.clear(); }

 private:
  struct Entry {
    std::shared_ptr<T> asset;
    Json source;  // the authored definition; null for assets made in code
  };

  static const Json* Field(FieldReader& fields, std::string_view key) {
    const Json& j = fields.json();
    if (!j.is_object()) return nullptr;
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
  }

  void ReadOne(FieldReader& fields, const Json& j, const std::string& path, std::shared_ptr<T>& out) {
    if (j.is_null()) { out = nullptr; return; }
    if (!j.is_string()) return fields.Fail(path, "a " + kind_ + " name");
    std::vector<ContentError> errors;
    out = Resolve(j.get<std::string>(), fields.library(), errors);
    for (auto& e : errors)
      fields.Fail(path, "a usable " + kind_ + " (" + (fields.library() ? fields.library()->Describe(e) : e.Message()) + ")");
  }

  std::string folder_;
  std::string kind_;
  std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace Platform
