// The shipped content: JSON assets and prefabs found under one folder, validated on load.
//
//   content/<name>.json          data assets (hero stats, shop, level lists, settings...)
//   content/prefabs/<name>.json  prefabs
//
// Load reads everything and validates every prefab; any error (unreadable file, bad JSON,
// unknown component, wrong field kind, missing reference) is reported with path, key and
// what was expected, and the library stays unusable: nothing runs on half-read data.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/content/FieldReader.h"
#include "platform/content/JsonNode.h"
#include "platform/content/Prefab.h"

namespace Platform {

class ContentLibrary {
 public:
  ContentLibrary();
  ~ContentLibrary();

  // The folder of the shipped content: $CAPELINE_CONTENT, else the installed one (from the
  // executable's bin/, ../share/capeline/content), else the source tree's.
  static std::filesystem::path DefaultRoot();

  // Loads and validates everything under root; returns the errors (empty on success).
  std::vector<ContentError> Load(const std::filesystem::path& root);

  const Json* Asset(std::string_view name) const;
  const Prefab* GetPrefab(std::string_view name) const;
  // Adds a prefab made in code (tests, generated content).
  const Prefab& AddPrefab(Prefab prefab);
  void AddAsset(std::string name, Json json);
  const std::filesystem::path& root() const { return root_; }
  // Changes whenever what a prefab's instance is made of may have changed (Load, AddPrefab,
  // AddAsset): a prefab read before then reads its JSON again.
  std::uint64_t generation() const { return generation_; }
  // The file the asset or prefab `name` was read from by the last Load (known even when that
  // Load failed); empty for one made in code or never read.
  std::filesystem::path FileOf(std::string_view name) const;
  // The error's message, naming the file its asset was read from where that is known.
  std::string Describe(const ContentError& error) const;

  // Reads one asset into a Reflectable record; false with errors filled when malformed.
  template <class T>
  bool Read(std::string_view assetName, T& out, std::vector<ContentError>& errors) const {
    const Json* j = Asset(assetName);
    if (!j) {
      errors.push_back({std::string(assetName), "", "an asset of this name"});
      return false;
    }
    std::size_t before = errors.size();
    FieldReader reader(*j, std::string(assetName), const_cast<ContentLibrary*>(this), &errors);
    out.Reflect(reader);
    return errors.size() == before;
  }

  // What `make` builds from an asset, built once and shared while the library's assets stay as
  // they are (Load and AddAsset start afresh). A null result (a faulty asset) is not kept, so
  // the next use builds it again and reports its faults again.
  template <class T, class Make>
  std::shared_ptr<const T> Derived(std::string_view assetName, Make&& make) const {
    std::string key = std::string(typeid(T).name()) + '/' + std::string(assetName);
    if (auto it = derived_.find(key); it != derived_.end()) return std::static_pointer_cast<const T>(it->second);
    std::shared_ptr<const T> made = make();
    if (made) derived_.emplace(std::move(key), made);
    return made;
  }

  // Reads and parses a JSON file; on failure fills `error` and returns null JSON.
  static Json ReadJsonFile(const std::filesystem::path& path, std::vector<ContentError>& errors);

 private:
  std::filesystem::path root_;
  std::map<std::string, Json, std::less<>> assets_;
  std::map<std::string, std::unique_ptr<Prefab>, std::less<>> prefabs_;
  std::map<std::string, std::filesystem::path, std::less<>> files_;  // by asset or prefab name
  mutable std::map<std::string, std::shared_ptr<const void>> derived_;  // by type and asset name
  std::uint64_t generation_ = 0;
};

}  // namespace Platform
