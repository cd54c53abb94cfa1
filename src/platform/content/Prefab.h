// Prefabs: templates of object trees that Instantiate copies into the scene.
//
// A prefab is either authored JSON:
//   { "name": "Coin", "tag": "Untagged", "layer": "Default", "active": true,
//     "position": [0,0,0], "rotation": [0,0,0], "scale": [1,1,1],
//     "components": [ { "type": "BoxCollider", "size": [1,1,1] } ],
//     "children": [ { "name": "Mesh", ... }, { "prefab": "OtherPrefab", "position": [0,1,0] } ] }
// or a C++ builder (for tests and generated content). Every instance is a fresh, independent
// tree: fields are read, references inside the tree resolved, and only then do the new
// objects wake (Awake, OnEnable) as the tree becomes active.
//
// An authored prefab reads its JSON into a template when it is first instantiated (a
// validation reads it the same way but keeps nothing): its objects and components in the order they are made, nested
// prefabs flattened in, each component's fields as read (FieldTape). Later instances are made from the template without
// reading JSON: the same objects in the same order, the same Reflect calls replaying the same values, the references
// resolved in the new tree. A template is read again when its content library changes (ContentLibrary::generation).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/content/ContentError.h"
#include "platform/content/JsonNode.h"
#include "platform/core/GameObject.h"

namespace Platform {

class ContentLibrary;

class Prefab {
 public:
  using Builder = std::function<void(GameObject& root)>;
  Prefab() = default;
  Prefab(std::string name, Json json, ContentLibrary* library = nullptr);
  Prefab(std::string name, Builder builder);

  const std::string& name() const { return name_; }
  // The authored JSON (a null value for a prefab built in code).
  const Json& json() const;

  // Checks the prefab by building it once off-scene: every component type known, every
  // field of the right kind, every reference found. Returns the errors (empty when sound).
  std::vector<ContentError> Validate() const;

  GameObject* Instantiate(Transform* parent = nullptr) const;
  GameObject* Instantiate(Vector3 position, Quaternion rotation, Transform* parent = nullptr) const;

  struct Template;  // what the JSON was read into (Prefab.cpp)

 private:
  struct Pose {
    Vector3 position;
    Quaternion rotation;
  };
  GameObject* Build(Transform* parent, std::vector<ContentError>& errors, bool activate, const Pose* pose) const;
  GameObject* BuildFromJson(Transform* parent, std::vector<ContentError>& errors, bool keep, bool& active) const;
  GameObject* BuildFromTemplate(const Template& plan, Transform* parent, std::vector<ContentError>& errors) const;
  std::uint64_t Generation() const;

  std::string name_;
  std::shared_ptr<const Json> json_;
  Builder builder_;
  ContentLibrary* library_ = nullptr;
  mutable std::shared_ptr<const Template> template_;  // null until read (or after a fault)
};

GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
GameObject* Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation, Transform* parent = nullptr);

}  // namespace Platform
