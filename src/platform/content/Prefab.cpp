#include "platform/content/Prefab.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/Json.h"
#include "platform/core/Engine.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"

namespace Platform {

namespace {
constexpr int kMaxNesting = 16;
// Far beyond any course or model the game builds, and small enough that a few levels of
// scaled children stay well inside what physics and rendering handle.
constexpr double kMaxPosition = 1e5;
constexpr double kMaxScale = 1e3;

struct BoundResolver {
  GameObject* root;
  FieldReader::Resolver resolve;
};
}  // namespace

Prefab::Prefab(std::string name, Json json, ContentLibrary* library)
    : name_(std::move(name)), json_(std::make_shared<const Json>(std::move(json))), library_(library) {}

Prefab::Prefab(std::string name, Builder builder) : name_(std::move(name)), builder_(std::move(builder)) {}

const Json& Prefab::json() const {
  static const Json none;
  return json_ ? *json_ : none;
}

// Builds one node of authored JSON into `object` (which is inactive while it is built).
// References are collected with the root of the prefab they were written in.
static bool BuildInto(const Json& node, GameObject& object, GameObject& prefabRoot, const std::string& asset,
                      const std::string& path, ContentLibrary* library, std::vector<ContentError>& errors,
                      std::vector<BoundResolver>& resolvers, int depth) {
  if (!node.is_object()) {
    errors.push_back({asset, path, "an object node"});
    return false;
  }
  if (depth > kMaxNesting) {
    errors.push_back({asset, path, "prefabs nested at most " + std::to_string(kMaxNesting) + " deep (is one inside itself?)"});
    return false;
  }
  if (auto it = node.find("prefab"); it != node.end()) {
    const Prefab* inner = it->is_string() && library ? library->GetPrefab(it->get<std::string>()) : nullptr;
    if (!inner || inner->json().is_null()) {
      errors.push_back({asset, path + ".prefab", "the name of a known authored prefab"});
      return false;
    }
    if (!BuildInto(inner->json(), object, object, inner->name(), "", library, errors, resolvers, depth + 1)) return false;
  }
  std::vector<FieldReader::Resolver> local;
  FieldReader node_fields(node, asset, library, &errors, path);
  std::string name = object.name(), tag = object.tag();
  node_fields("name", name)("tag", tag);
  object.SetName(name);
  object.SetTag(tag);
  if (auto it = node.find("layer"); it != node.end()) {
    int layer = -1;
    if (it->is_string()) layer = Layers::NameToLayer(it->get<std::string>());
    else if (it->is_number_unsigned() && it->get<unsigned long long>() < static_cast<unsigned long long>(Layers::kCount)) layer = it->get<int>();
    if (layer < 0 || layer >= Layers::kCount) errors.push_back({asset, path + ".layer", "a layer name or number 0-31"});
    else object.SetLayer(layer);
  }
  Transform& t = object.transform();
  Vector3 position = t.localPosition(), scale = t.localScale();
  Quaternion rotation = t.localRotation();
  node_fields.Within("position", position, -kMaxPosition, kMaxPosition)("rotation", rotation)
      .Within("scale", scale, -kMaxScale, kMaxScale);
  t.SetLocalPosition(position);
  t.SetLocalRotation(rotation);
  t.SetLocalScale(scale);
  if (&object != &prefabRoot || depth > 0) {
    bool active = object.activeSelf();
    node_fields("active", active);
    object.SetActive(active);
  }

  if (auto it = node.find("components"); it != node.end()) {
    if (!it->is_array()) {
      errors.push_back({asset, path + ".components", "an array"});
    } else {
      for (std::size_t i = 0; i < it->size(); ++i) {
        const Json& cj = (*it)[i];
        std::string key = path + (path.empty() ? "" : ".") + "components[" + std::to_string(i) + "]";
        auto type = cj.is_object() ? cj.find("type") : cj.end();
        if (!cj.is_object() || type == cj.end() || !type->is_string()) {
          errors.push_back({asset, key + ".type", "a component type name"});
          continue;
        }
        auto component = ComponentRegistry::Instance().Create(type->get<std::string>());
        if (!component) {
          errors.push_back({asset, key + ".type", "a known component type (\"" + type->get<std::string>() + "\" is not one)"});
          continue;
        }
        Component* c = object.AddComponent(std::move(component));
        FieldReader fields(cj, asset, library, &errors, key);
        fields.SetResolverSink(&local);
        c->Reflect(fields);
      }
    }
  }
  for (auto& r : local) resolvers.push_back({&prefabRoot, std::move(r)});

  if (auto it = node.find("children"); it != node.end()) {
    if (!it->is_array()) {
      errors.push_back({asset, path + ".children", "an array"});
    } else {
      for (std::size_t i = 0; i < it->size(); ++i) {
        const Json& child = (*it)[i];
        // A name that is not a text is reported when the child's own fields are read.
        auto named = child.is_object() ? child.find("name") : child.end();
        std::string childName = named != child.end() && named->is_string() ? named->get<std::string>() : "GameObject";
        GameObject* c = Engine::Current().CreateObject(childName, &object.transform());
        std::string key = path + (path.empty() ? "" : ".") + "children[" + std::to_string(i) + "]";
        BuildInto(child, *c, prefabRoot, asset, key, library, errors, resolvers, depth);
      }
    }
  }
  return errors.empty();
}

GameObject* Prefab::Build(Transform* parent, std::vector<ContentError>& errors, bool activate, const Pose* pose) const {
  Engine& engine = Engine::Current();
  GameObject* root = engine.CreateObject(name_, parent);
  root->SetActive(false);  // nothing wakes until the whole tree is read and linked
  bool active = true;
  if (builder_) {
    builder_(*root);
  } else {
    std::vector<BoundResolver> resolvers;
    BuildInto(json(), *root, *root, name_, "", library_, errors, resolvers, 0);
    if (json().is_object()) FieldReader(json(), name_, library_, &errors)("active", active);
    if (errors.empty())
      for (auto& r : resolvers) r.resolve(*r.root);
  }
  if (!errors.empty() || !activate) {
    engine.DestroyImmediate(*root);
    return nullptr;
  }
  // Placed before it wakes, so Awake and OnEnable already see the final pose.
  if (pose) root->transform().SetPositionAndRotation(pose->position, pose->rotation);
  root->SetActive(active);
  return root;
}

std::vector<ContentError> Prefab::Validate() const {
  std::vector<ContentError> errors;
  if (Engine::HasCurrent()) {
    Build(nullptr, errors, false, nullptr);
  } else {
    Engine scratch;
    Build(nullptr, errors, false, nullptr);
  }
  return errors;
}

GameObject* Prefab::Instantiate(Transform* parent) const {
  std::vector<ContentError> errors;
  GameObject* g = Build(parent, errors, true, nullptr);
  for (auto& e : errors) Log::Error("Instantiate " + name_ + ": " + e.Message());
  return g;
}

GameObject* Prefab::Instantiate(Vector3 position, Quaternion rotation, Transform* parent) const {
  std::vector<ContentError> errors;
  Pose pose{position, rotation};
  GameObject* g = Build(parent, errors, true, &pose);
  for (auto& e : errors) Log::Error("Instantiate " + name_ + ": " + e.Message());
  return g;
}

GameObject* Instantiate(const Prefab& prefab, Transform* parent) { return prefab.Instantiate(parent); }
GameObject* Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation, Transform* parent) {
  return prefab.Instantiate(position, rotation, parent);
}

}  // namespace Platform
