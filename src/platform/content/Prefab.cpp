#include "platform/content/Prefab.h"

#include <algorithm>

#include "platform/content/ComponentRegistry.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/Json.h"
#include "platform/core/Engine.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"

namespace Platform {

struct Prefab::Template {
  struct Object {
    int parent = -1;  // index of the parent object; -1 for the root
    std::string name, tag;
    int layer = 0;
    bool active = true;
    Vector3 position, scale;
    Quaternion rotation;
  };
  struct Part {
    int object = 0;   // the object it is added to
    int refRoot = 0;  // the root of the prefab it was written in: its references start there
    const ComponentRegistry::Factory* make = nullptr;
    const Json* json = nullptr;
    std::string asset, key;
    FieldTape fields;
  };
  // Objects and components in the order they are made, so that instance ids keep that order.
  struct Step {
    bool object;
    int index;
  };
  std::vector<Object> objects;
  std::vector<Part> parts;
  std::vector<Step> steps;
  bool active = true;
  std::uint64_t generation = 0;
  // The JSON the tapes point into: this prefab's and every prefab nested in it.
  std::vector<std::shared_ptr<const Json>> sources;
};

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

// A build from JSON: the objects made so far (by template index) and the template it writes
// (the components' fields only when `record`: a validation keeps no template).
struct JsonBuild {
  ContentLibrary* library;
  std::vector<ContentError>& errors;
  bool record;
  std::vector<BoundResolver> resolvers;
  Prefab::Template& plan;
  std::vector<GameObject*> made;

  int AddObject(GameObject& object, int parent) {
    if (record) {
      plan.steps.push_back({true, static_cast<int>(plan.objects.size())});
      plan.objects.push_back({});
      plan.objects.back().parent = parent;
    }
    made.push_back(&object);
    return static_cast<int>(made.size()) - 1;
  }
};

// Builds one node of authored JSON into object `index` (which is inactive while it is built).
// References are collected with the root of the prefab they were written in.
bool BuildInto(JsonBuild& build, const Json& node, int index, int prefabRoot, const std::string& asset,
               const std::string& path, int depth) {
  std::vector<ContentError>& errors = build.errors;
  GameObject& object = *build.made[static_cast<std::size_t>(index)];
  if (!node.is_object()) {
    errors.push_back({asset, path, "an object node"});
    return false;
  }
  if (depth > kMaxNesting) {
    errors.push_back({asset, path, "prefabs nested at most " + std::to_string(kMaxNesting) + " deep (is one inside itself?)"});
    return false;
  }
  if (auto it = node.find("prefab"); it != node.end()) {
    const Prefab* inner = it->is_string() && build.library ? build.library->GetPrefab(it->get<std::string>()) : nullptr;
    if (!inner || inner->json().is_null()) {
      errors.push_back({asset, path + ".prefab", "the name of a known authored prefab"});
      return false;
    }
    if (!BuildInto(build, inner->json(), index, index, inner->name(), "", depth + 1)) return false;
  }
  std::vector<FieldReader::Resolver> local;
  FieldReader node_fields(node, asset, build.library, &errors, path);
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
  if (index != prefabRoot || depth > 0) {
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
        const ComponentRegistry::Factory* make = ComponentRegistry::Instance().Find(type->get<std::string>());
        if (!make) {
          errors.push_back({asset, key + ".type", "a known component type (\"" + type->get<std::string>() + "\" is not one)"});
          continue;
        }
        Component* c = object.AddComponent((*make)());
        FieldReader fields(cj, asset, build.library, &errors, key);
        fields.SetResolverSink(&local);
        if (build.record) {
          Prefab::Template& plan = build.plan;
          plan.steps.push_back({false, static_cast<int>(plan.parts.size())});
          Prefab::Template::Part& part = plan.parts.emplace_back();
          part.object = index;
          part.refRoot = prefabRoot;
          part.make = make;
          part.json = &cj;
          part.asset = asset;
          part.key = key;
          fields.RecordInto(&part.fields);
        }
        c->Reflect(fields);
      }
    }
  }
  for (auto& r : local) build.resolvers.push_back({build.made[static_cast<std::size_t>(prefabRoot)], std::move(r)});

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
        int childIndex = build.AddObject(*c, index);
        std::string key = path + (path.empty() ? "" : ".") + "children[" + std::to_string(i) + "]";
        BuildInto(build, child, childIndex, prefabRoot, asset, key, depth);
      }
    }
  }
  return errors.empty();
}
}  // namespace

Prefab::Prefab(std::string name, Json json, ContentLibrary* library)
    : name_(std::move(name)), json_(std::make_shared<const Json>(std::move(json))), library_(library) {}

Prefab::Prefab(std::string name, Builder builder) : name_(std::move(name)), builder_(std::move(builder)) {}

const Json& Prefab::json() const {
  static const Json none;
  return json_ ? *json_ : none;
}

std::uint64_t Prefab::Generation() const { return library_ ? library_->generation() : 0; }

// Builds the tree from the JSON and, when it is sound and `keep`, keeps the template it was read
// into.
GameObject* Prefab::BuildFromJson(Transform* parent, std::vector<ContentError>& errors, bool keep, bool& active) const {
  auto plan = std::make_shared<Template>();
  plan->generation = Generation();
  GameObject* root = Engine::Current().CreateObject(name_, parent);
  root->SetActive(false);  // nothing wakes until the whole tree is read and linked
  JsonBuild build{library_, errors, keep, {}, *plan, {}};
  build.AddObject(*root, -1);
  BuildInto(build, json(), 0, 0, name_, "", 0);
  if (json().is_object()) FieldReader(json(), name_, library_, &errors)("active", plan->active);
  active = plan->active;
  if (errors.empty())
    for (auto& r : build.resolvers) r.resolve(*r.root);
  if (!errors.empty() || !keep) return root;
  // The objects as the whole build left them: a nested prefab's node may have renamed, moved or
  // switched off what the prefab inside it made.
  for (std::size_t i = 0; i < build.made.size(); ++i) {
    const GameObject& g = *build.made[i];
    Template::Object& o = plan->objects[i];
    o.name = g.name();
    o.tag = g.tag();
    o.layer = g.layer();
    o.active = i == 0 ? plan->active : g.activeSelf();
    o.position = g.transform().localPosition();
    o.rotation = g.transform().localRotation();
    o.scale = g.transform().localScale();
  }
  // The tapes point into the JSON of this prefab and of the prefabs nested in it.
  plan->sources.push_back(json_);
  for (const Template::Part& part : plan->parts)
    if (const Prefab* inner = library_ ? library_->GetPrefab(part.asset) : nullptr; inner && inner->json_)
      if (std::find(plan->sources.begin(), plan->sources.end(), inner->json_) == plan->sources.end())
        plan->sources.push_back(inner->json_);
  template_ = std::move(plan);
  return root;
}

GameObject* Prefab::BuildFromTemplate(const Template& plan, Transform* parent,
                                      std::vector<ContentError>& errors) const {
  Engine& engine = Engine::Current();
  std::vector<GameObject*> made;
  made.reserve(plan.objects.size());
  std::vector<BoundResolver> resolvers;
  std::vector<FieldReader::Resolver> local;
  for (const Template::Step& step : plan.steps) {
    if (step.object) {
      const Template::Object& o = plan.objects[static_cast<std::size_t>(step.index)];
      GameObject* g =
          engine.CreateObject(o.name, o.parent < 0 ? parent : &made[static_cast<std::size_t>(o.parent)]->transform());
      // The root stays inactive until the whole tree is made and linked.
      g->SetActive(o.parent < 0 ? false : o.active);
      g->SetTag(o.tag);
      g->SetLayer(o.layer);
      Transform& t = g->transform();
      t.SetLocalPosition(o.position);
      t.SetLocalRotation(o.rotation);
      t.SetLocalScale(o.scale);
      made.push_back(g);
    } else {
      const Template::Part& part = plan.parts[static_cast<std::size_t>(step.index)];
      Component* c = made[static_cast<std::size_t>(part.object)]->AddComponent((*part.make)());
      FieldReader fields(*part.json, part.asset, library_, &errors, part.key);
      fields.SetResolverSink(&local);
      fields.ReplayFrom(&part.fields);
      c->Reflect(fields);
      for (auto& r : local) resolvers.push_back({made[static_cast<std::size_t>(part.refRoot)], std::move(r)});
      local.clear();
    }
  }
  for (auto& r : resolvers) r.resolve(*r.root);
  return made.front();
}

GameObject* Prefab::Build(Transform* parent, std::vector<ContentError>& errors, bool activate, const Pose* pose) const {
  Engine& engine = Engine::Current();
  GameObject* root = nullptr;
  bool active = true;
  if (builder_) {
    root = engine.CreateObject(name_, parent);
    root->SetActive(false);  // nothing wakes until the whole tree is built
    builder_(*root);
  } else if (template_ && template_->generation == Generation()) {
    std::shared_ptr<const Template> plan = template_;  // kept while it is used
    root = BuildFromTemplate(*plan, parent, errors);
    active = plan->active;
  } else {
    // A validation reads the JSON as the first instance does, but keeps no template: most
    // prefabs are never instantiated in a run, and reading only costs less than recording.
    template_.reset();
    root = BuildFromJson(parent, errors, activate, active);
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
  // Build works on the current engine, so when there is none a temporary one is made for the check
  // and goes away with its block.
  if (Engine::HasCurrent()) {
    Build(nullptr, errors, false, nullptr);
  } else {
    Engine scratch;
    Build(nullptr, errors, false, nullptr);
  }
  return errors;
}

// Errors are logged rather than returned, so callers must be ready for null.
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
