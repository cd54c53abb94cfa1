/*
 * Builds trees of objects from JSON prefabs and checks what comes out: field values, references,
 * poses and the errors named for bad content. The components declared here, Marker and Rig, list
 * their fields in Reflect, and the fixtures register them by type name before a prefab that uses
 * them is built. Template trees are compared through Describe, which turns one into text free of
 * absolute ids, so copies can be matched as strings. In those tests the first Instantiate reads
 * the JSON and later ones reuse what it recorded, so the order of the calls matters.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/content/ComponentRegistry.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/Json.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

using namespace Platform;

namespace {

enum class Kind { Small = 0, Large = 1 };
bool ParseEnum(std::string_view s, Kind& k) {
  // k is written only on a match, so an unknown name such as "Huge" returns false and leaves the
  // caller's value as it was.
  if (s == "Small") k = Kind::Small;
  else if (s == "Large") k = Kind::Large;
  else return false;
  return true;
}

struct Marker : Behaviour {
  float speed = 1;
  int count = 0;
  Kind kind = Kind::Small;
  std::vector<Vector3> points;
  Ref<Transform> target;
  // Starts false, so finding it true proves both that Awake ran and that the link was already in
  // place by then.
  bool awokeWithTarget = false;
  std::string_view TypeName() const override { return "Marker"; }
  // The strings are the JSON keys, and they return in error keys such as components[0].speed.
  // Renaming one breaks the JSON below and the expected errors together.
  void Reflect(FieldReader& f) override { f("speed", speed)("count", count)("kind", kind)("points", points)("target", target); }
  void Awake() override { awokeWithTarget = static_cast<bool>(target); }
};

// The references run both ways: the root's Marker points down three levels at A/B/C, and the
// leaf's "." points back up to the root. Neither order of building the nodes could satisfy both
// unless linking waits for the whole tree.
const Json kThreeLevels = Json::parse(R"({
  "name": "Root", "position": [1, 2, 3],
  "components": [ { "type": "Marker", "speed": 2.5, "kind": "Large", "target": "A/B/C" } ],
  "children": [ { "name": "A", "children": [ { "name": "B", "children": [
      { "name": "C", "tag": "Leaf", "components": [ { "type": "Marker", "count": 7, "target": "." } ] } ] } ] } ]
})");

struct PrefabTest : ::testing::Test {
  // Runs again for each test against the one shared registry, so registering a name that is
  // already there has to be harmless.
  PrefabTest() { ComponentRegistry::Instance().Register<Marker>("Marker"); }
  // Must stay above driver, which is constructed with a reference to it; members are destroyed in
  // reverse, so the driver goes first.
  Engine engine;
  HeadlessDriver driver{engine};
};

TEST_F(PrefabTest, ThreeLevelPrefabInstantiatesIntoIndependentCopies) {
  Prefab prefab("Root", kThreeLevels);
  GameObject* a = prefab.Instantiate();
  // The pose given here replaces the root's own [1, 2, 3] from the JSON, which the first copy
  // keeps; both positions are checked further down.
  GameObject* b = prefab.Instantiate(Vector3{10, 0, 0}, Quaternion::Identity());
  ASSERT_TRUE(a && b);
  auto* ma = a->GetComponent<Marker>();
  auto* mb = b->GetComponent<Marker>();
  EXPECT_FLOAT_EQ(ma->speed, 2.5f);
  EXPECT_EQ(ma->kind, Kind::Large);
  EXPECT_TRUE(ma->awokeWithTarget);  // references are linked before anything wakes
  Transform* leafA = a->transform().Find("A/B/C");
  Transform* leafB = b->transform().Find("A/B/C");
  ASSERT_TRUE(leafA && leafB);
  EXPECT_EQ(ma->target.Get(), leafA);
  EXPECT_EQ(mb->target.Get(), leafB);  // each copy points into itself
  EXPECT_EQ(leafA->GetComponent<Marker>()->count, 7);
  EXPECT_EQ(leafA->GetComponent<Marker>()->target.Get(), &a->transform());  // paths start at the prefab root
  EXPECT_EQ(a->transform().position(), (Vector3{1, 2, 3}));
  EXPECT_EQ(b->transform().position(), (Vector3{10, 0, 0}));
  leafA->gameObject().SetTag("Changed");
  EXPECT_EQ(leafB->gameObject().tag(), "Leaf");
  // The step comes before the check so that the destruction of a has been carried through. Had b's
  // target led into a's tree, it would be dead by then.
  Platform::Destroy(a);
  driver.Step();
  EXPECT_TRUE(mb->target);
}

TEST_F(PrefabTest, InvalidContentNamesAssetKeyAndExpectation) {
  struct Case { const char* json; const char* key; };
  // Each entry breaks exactly one thing, because the loop demands exactly one error. Keys count
  // from zero and go as deep as the fault: a point with two numbers instead of three is named
  // points[0], while a bad position is named as a whole.
  const Case cases[] = {
      {R"({"components": [{"type": "Nope"}]})", "components[0].type"},
      {R"({"components": [{"type": "Marker", "speed": "fast"}]})", "components[0].speed"},
      {R"({"components": [{"type": "Marker", "kind": "Huge"}]})", "components[0].kind"},
      {R"({"components": [{"type": "Marker", "count": 1.5}]})", "components[0].count"},
      {R"({"components": [{"type": "Marker", "points": [[1, 2]]}]})", "components[0].points[0]"},
      {R"({"components": [{"type": "Marker", "target": "Missing/Child"}]})", "components[0].target"},
      {R"({"children": [{"name": "X", "position": [0, "a", 0]}]})", "children[0].position"},
  };
  for (const Case& c : cases) {
    Prefab p("Bad", Json::parse(c.json));
    auto errors = p.Validate();
    ASSERT_EQ(errors.size(), 1u) << c.json;
    EXPECT_EQ(errors[0].asset, "Bad");
    EXPECT_EQ(errors[0].key, c.key) << c.json;
    // The same content that Validate reports must also be refused when built, with null rather
    // than a partial tree.
    EXPECT_EQ(p.Instantiate(), nullptr);
  }
  EXPECT_TRUE(engine.roots().empty());  // failed builds leave nothing behind
}

TEST_F(PrefabTest, LibraryLoadsFolderAndRefusesItWhole) {
  namespace fs = std::filesystem;
  // The process id keeps test runs going on at the same time out of each other's folder.
  fs::path dir = fs::temp_directory_path() / ("capeline-content-" + std::to_string(::getpid()));
  fs::create_directories(dir / "prefabs");
  // The stream is a temporary, closed at the end of the statement, so the text is on disk before
  // Load reads it. The same holds for each file written below.
  std::ofstream(dir / "settings.json") << R"({"value": 3})";
  std::ofstream(dir / "prefabs" / "Leaf.json") << R"({"components": [{"type": "Marker", "count": 2}]})";
  // Nests Leaf by its file name and renames the nested root to L, the name the lookups below use.
  std::ofstream(dir / "prefabs" / "Tree.json") << R"({"children": [{"prefab": "Leaf", "name": "L"}]})";
  ContentLibrary good;
  EXPECT_TRUE(good.Load(dir).empty());
  ASSERT_NE(good.GetPrefab("Tree"), nullptr);
  GameObject* tree = good.GetPrefab("Tree")->Instantiate();
  ASSERT_NE(tree->transform().Find("L"), nullptr);
  EXPECT_EQ(tree->transform().Find("L")->GetComponent<Marker>()->count, 2);
  EXPECT_EQ((*good.Asset("settings"))["value"], 3);

  // The good files stay in place beside the two broken ones, so the second load shows what faults
  // do to content that is valid in itself.
  std::ofstream(dir / "broken.json") << "{ not json";
  std::ofstream(dir / "prefabs" / "Cut.json") << "[1, 2";
  ContentLibrary bad;
  auto errors = bad.Load(dir);
  // Files are parsed side by side, their faults reported in the order of their paths.
  ASSERT_EQ(errors.size(), 2u);
  // broken.json sorts before prefabs/Cut.json, hence index 0 for the one and 1 for the other.
  EXPECT_NE(errors[0].Message().find("broken.json"), std::string::npos);
  EXPECT_NE(errors[1].Message().find("Cut.json"), std::string::npos);
  EXPECT_EQ(bad.GetPrefab("Tree"), nullptr);  // nothing half-loaded
  fs::remove_all(dir);
}

}  // namespace

namespace {
// The gap at 1 is deliberate test data: a number inside the range of the enumerators that still
// names none of them.
enum class Shade { Light = 0, Dark = 2 };
bool ParseEnum(std::string_view s, Shade& k) {
  if (s == "Light") k = Shade::Light;
  else if (s == "Dark") k = Shade::Dark;
  else return false;
  return true;
}
// Gives an empty string for a number without an enumerator, such as 1 or 99, so a defined value
// can be told from an undefined one.
std::string_view EnumName(Shade s) {
  switch (s) {
    case Shade::Light: return "Light";
    case Shade::Dark: return "Dark";
  }
  return "";
}
// Not a component: a plain struct with a Reflect method is enough to be read directly.
struct Shaded {
  Shade shade = Shade::Light;
  void Reflect(FieldReader& f) { f("shade", shade); }
};

TEST(FieldReaderTest, NamedEnumTakesOnlyDefinedNumbers) {
  struct Case { const char* json; bool ok; Shade expected; };
  for (Case c : {Case{R"({"shade": 2})", true, Shade::Dark}, Case{R"({"shade": "Dark"})", true, Shade::Dark},
                 Case{R"({"shade": 1})", false, Shade::Light}, Case{R"({"shade": 99})", false, Shade::Light}}) {
    std::vector<ContentError> errors;
    Json j = Json::parse(c.json);
    Shaded out;
    FieldReader reader(j, "asset", nullptr, &errors);
    out.Reflect(reader);
    EXPECT_EQ(errors.empty(), c.ok) << c.json;
    // A refused number must leave the field at its initial Light, not store the raw value.
    EXPECT_EQ(out.shade, c.expected) << c.json;
  }
}
}  // namespace

namespace {

// A component with every kind of field a template keeps: plain values, a list of them,
// references alone, in a list, in a record and in a list of records.
struct Joint {
  Ref<Transform> bone;
  // The value a record keeps when its JSON leaves weight out; the description of Body expects it
  // as Leg/Bone/1.
  float weight = 1;
  void Reflect(FieldReader& f) { f("bone", bone)("weight", weight); }
};
struct Rig : Behaviour {
  std::string label = "none";
  std::vector<float> weights;
  Ref<Transform> target;
  std::vector<Ref<GameObject>> parts;
  Joint main;
  std::vector<Joint> joints;
  bool awokeLinked = false;
  std::string_view TypeName() const override { return "Rig"; }
  void Reflect(FieldReader& f) override {
    f("label", label)("weights", weights)("target", target)("parts", parts)("main", main)("joints", joints);
  }
  // Needs both the direct reference and the one inside the record, so linking only the top-level
  // fields before Awake would leave it false.
  void Awake() override { awokeLinked = target && main.bone; }
};

// Every object of a tree with what a template must reproduce: names, tags, layers, active
// flags, poses, components with their fields (references as paths from the root) and the
// order everything was made in (instance ids counted from the root's).
std::string FindPath(const GameObject& g, const Object* target, const std::string& at) {
  // A reference may hold an object or its Transform, and both give the same path. The root itself
  // becomes ".", which leaves the empty string free to mean not found.
  if (&g == target || &g.transform() == target) return at.empty() ? "." : at;
  for (auto& c : g.children()) {
    std::string found = FindPath(*c, target, at.empty() ? c->name() : at + "/" + c->name());
    if (!found.empty()) return found;
  }
  return {};
}
// Keeps three cases apart: a null reference is "none", one leading out of this tree is "outside",
// and the rest are paths. A copy still pointing into another copy would thus show "outside" and
// fail the comparison.
std::string PathFrom(const GameObject& root, const Object* target) {
  if (!target) return "none";
  std::string found = FindPath(root, target, "");
  return found.empty() ? "outside" : found;
}

void Describe(const GameObject& root, const GameObject& g, std::ostream& out) {
  const Transform& t = g.transform();
  // Ids are written as distances from the root's, since absolute ones differ between copies. Of
  // scale only x and of rotation only y are written, which covers the uniform scale of 2 and the
  // turn about y that Leg has.
  out << g.name() << " tag=" << g.tag() << " layer=" << g.layer() << " active=" << g.activeSelf() << " id+"
      << g.InstanceId() - root.InstanceId() << " at " << t.localPosition().x << "," << t.localPosition().y << ","
      << t.localPosition().z << " scale " << t.localScale().x << " rot " << t.localRotation().y << "\n";
  for (auto& c : g.components()) {
    out << "  " << c->TypeName() << " id+" << c->InstanceId() - root.InstanceId();
    if (auto* m = dynamic_cast<const Marker*>(c.get()))
      out << " speed=" << m->speed << " count=" << m->count << " points=" << m->points.size()
          << " target=" << PathFrom(root, m->target.Get());
    if (auto* r = dynamic_cast<const Rig*>(c.get())) {
      out << " label=" << r->label << " weights=" << r->weights.size() << " target=" << PathFrom(root, r->target.Get())
          << " main=" << PathFrom(root, r->main.bone.Get()) << "/" << r->main.weight << " parts=";
      for (auto& p : r->parts) out << PathFrom(root, p.Get()) << ";";
      out << " joints=";
      for (auto& j : r->joints) out << PathFrom(root, j.bone.Get()) << "/" << j.weight << ";";
    }
    out << "\n";
  }
  // Children follow their parent in stored order, so a changed order of siblings changes the text
  // too.
  for (auto& child : g.children()) Describe(root, *child, out);
}

std::string Describe(const GameObject* root) {
  // Lets a failed Instantiate show up as a text mismatch instead of a null dereference.
  if (!root) return "nothing";
  std::ostringstream out;
  Describe(*root, *root, out);
  return out.str();
}

// A rig whose nodes are renamed, moved and switched off by the prefab that nests it, with
// references into its own tree and from the outer prefab into it.
struct TemplateTest : PrefabTest {
  TemplateTest() {
    // Comes before the prefabs, whose JSON names this type; Marker is already registered by the
    // base constructor.
    ComponentRegistry::Instance().Register<Rig>("Rig");
    // The target "Bone" is a path from Limb's own root. Body reaches the same node as Arm/Bone or
    // Leg/Bone, so nested references must be resolved against the nested root.
    content.AddPrefab(Prefab("Limb", Json::parse(R"({
      "name": "Limb", "layer": 3,
      "components": [ { "type": "Marker", "count": 4, "points": [[0, 1, 0]], "target": "Bone" } ],
      "children": [ { "name": "Bone", "position": [0, 2, 0] }, { "name": "Spare", "active": false } ] })"),
                             &content));
    // Nests Limb twice with different overrides, so the two uses must not share state. The library
    // pointer passed at the end is how the name "Limb" can be looked up.
    content.AddPrefab(Prefab("Body", Json::parse(R"({
      "name": "Body", "tag": "Player",
      "components": [ { "type": "Rig", "label": "body", "weights": [0.5, 0.25], "target": "Arm/Bone",
                        "parts": ["Arm", "Arm/Spare", "."], "main": { "bone": "Arm/Bone", "weight": 2 },
                        "joints": [ { "bone": "Leg/Bone" }, { "bone": "Arm", "weight": 3 } ] } ],
      "children": [
        { "prefab": "Limb", "name": "Arm", "position": [1, 0, 0],
          "components": [ { "type": "Marker", "speed": 9, "target": "Arm/Bone" } ],
          "children": [ { "name": "Hand", "active": false, "components": [ { "type": "Marker", "target": "." } ] } ] },
        { "prefab": "Limb", "name": "Leg", "active": false, "rotation": [0, 90, 0], "scale": [2, 2, 2] } ] })"),
                             &content));
  }
  ContentLibrary content;
};

TEST_F(TemplateTest, LaterInstancesAreTheFirstOnesTreeMadeInTheSameOrder) {
  const Prefab& body = *content.GetPrefab("Body");
  GameObject* first = body.Instantiate();  // read from JSON, recorded
  ASSERT_NE(first, nullptr);
  std::string fromJson = Describe(first);
  // Spot checks that the description says what it should.
  EXPECT_NE(fromJson.find("Arm tag=Untagged layer=3 active=1"), std::string::npos) << fromJson;
  // Layer 3 comes from Limb and the inactive flag from Body, so this line shows both levels
  // merged.
  EXPECT_NE(fromJson.find("Leg tag=Untagged layer=3 active=0"), std::string::npos) << fromJson;
  EXPECT_NE(fromJson.find("parts=Arm;Arm/Spare;.;"), std::string::npos) << fromJson;
  EXPECT_NE(fromJson.find("joints=Leg/Bone/1;Arm/3;"), std::string::npos) << fromJson;
  EXPECT_TRUE(first->GetComponent<Rig>()->awokeLinked);

  GameObject* second = body.Instantiate(Vector3{5, 0, 0}, Quaternion::Identity());  // from the template
  GameObject* third = body.Instantiate();
  ASSERT_TRUE(second && third);
  EXPECT_TRUE(second->GetComponent<Rig>()->awokeLinked);
  EXPECT_EQ(second->transform().position(), (Vector3{5, 0, 0}));
  // Takes back the pose given to Instantiate, because the description includes the root's
  // position; everything else must match without help.
  second->transform().SetPositionAndRotation(first->transform().position(), first->transform().rotation());
  EXPECT_EQ(Describe(second), fromJson);
  EXPECT_EQ(Describe(third), fromJson);

  // Independent copies: changing one changes nothing of the others.
  Rig* rig = second->GetComponent<Rig>();
  rig->weights.push_back(1);
  // Changes an element inside a list of records, which would reach the third copy if the lists
  // were shared.
  rig->joints[0].weight = 7;
  second->transform().Find("Arm/Hand")->gameObject().SetActive(true);
  EXPECT_EQ(Describe(third), fromJson);
  EXPECT_EQ(Describe(first), fromJson);
}

TEST_F(TemplateTest, ContentChangedAfterTheFirstInstanceIsReadAgainAndItsFaultsNamed) {
  // Held across the AddPrefab below, so adding Limb again must leave this reference to Body valid.
  const Prefab& body = *content.GetPrefab("Body");
  // Makes sure there is a recorded first instance; without it the later failure would prove
  // nothing about stale templates.
  ASSERT_NE(body.Instantiate(), nullptr);
  // The nested prefab now has a malformed field: the outer one's next instance reads it again.
  content.AddPrefab(
      Prefab("Limb", Json::parse(R"({"components": [ { "type": "Marker", "count": "four" } ]})"), &content));
  {
    CaptureSink log;
    // A template kept from the first instance would still build a tree here, so null shows that
    // the change in the nested prefab was noticed.
    EXPECT_EQ(body.Instantiate(), nullptr);
    EXPECT_TRUE(log.Contains("Instantiate Body: Limb: components[0].count: expected an integer"))
        << (log.lines().empty() ? "" : log.lines().front().text);
  }
  auto errors = body.Validate();
  ASSERT_FALSE(errors.empty());
  // The fault belongs to the prefab that contains it, and the key counts from that prefab's root,
  // not from Body's. Only the first error is checked, as the new Limb also lacks the nodes Body
  // refers to.
  EXPECT_EQ(errors.front().asset, "Limb");
  EXPECT_EQ(errors.front().key, "components[0].count");
}

TEST_F(TemplateTest, ASceneReferenceIsResolvedForEachInstanceAndItsLossNamed) {
  content.AddPrefab(Prefab(
      "Follower", Json::parse(R"({"components": [ { "type": "Marker", "target": "/World/Anchor" } ]})"), &content));
  GameObject* world = GameObject::Create("World");
  GameObject* anchor = GameObject::Create("Anchor", &world->transform());
  const Prefab& follower = *content.GetPrefab("Follower");
  GameObject* a = follower.Instantiate();
  GameObject* b = follower.Instantiate();
  ASSERT_TRUE(a && b);
  // Checks the second instance, since that is the one made after the first had been recorded. The
  // leading slash in the target makes it a path through the scene, not from the prefab's root.
  EXPECT_EQ(b->GetComponent<Marker>()->target.Get(), &anchor->transform());
  engine.DestroyImmediate(*anchor);
  // Created after the successful instances, so the single line expected below can only come from
  // the failed one.
  CaptureSink log;
  EXPECT_EQ(follower.Instantiate(), nullptr);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.Contains("Follower: components[0].target: expected an object at \"/World/Anchor\""))
      << log.lines()[0].text;
  EXPECT_EQ(engine.roots().size(), 3u);  // the world and the two followers: the failed one left nothing
}

}  // namespace
