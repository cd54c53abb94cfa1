#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/content/ComponentRegistry.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/Json.h"
#include "platform/core/Engine.h"

using namespace Platform;

namespace {

enum class Kind { Small = 0, Large = 1 };
bool ParseEnum(std::string_view s, Kind& k) {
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
  bool awokeWithTarget = false;
  std::string_view TypeName() const override { return "Marker"; }
  void Reflect(FieldReader& f) override { f("speed", speed)("count", count)("kind", kind)("points", points)("target", target); }
  void Awake() override { awokeWithTarget = static_cast<bool>(target); }
};

const Json kThreeLevels = Json::parse(R"({
  "name": "Root", "position": [1, 2, 3],
  "components": [ { "type": "Marker", "speed": 2.5, "kind": "Large", "target": "A/B/C" } ],
  "children": [ { "name": "A", "children": [ { "name": "B", "children": [
      { "name": "C", "tag": "Leaf", "components": [ { "type": "Marker", "count": 7, "target": "." } ] } ] } ] } ]
})");

struct PrefabTest : ::testing::Test {
  PrefabTest() { ComponentRegistry::Instance().Register<Marker>("Marker"); }
  Engine engine;
  HeadlessDriver driver{engine};
};

TEST_F(PrefabTest, ThreeLevelPrefabInstantiatesIntoIndependentCopies) {
  Prefab prefab("Root", kThreeLevels);
  GameObject* a = prefab.Instantiate();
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
  Platform::Destroy(a);
  driver.Step();
  EXPECT_TRUE(mb->target);
}

TEST_F(PrefabTest, InvalidContentNamesAssetKeyAndExpectation) {
  struct Case { const char* json; const char* key; };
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
    EXPECT_EQ(p.Instantiate(), nullptr);
  }
  EXPECT_TRUE(engine.roots().empty());  // failed builds leave nothing behind
}

TEST_F(PrefabTest, LibraryLoadsFolderAndRefusesItWhole) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("capeline-content-" + std::to_string(::getpid()));
  fs::create_directories(dir / "prefabs");
  std::ofstream(dir / "settings.json") << R"({"value": 3})";
  std::ofstream(dir / "prefabs" / "Leaf.json") << R"({"components": [{"type": "Marker", "count": 2}]})";
  std::ofstream(dir / "prefabs" / "Tree.json") << R"({"children": [{"prefab": "Leaf", "name": "L"}]})";
  ContentLibrary good;
  EXPECT_TRUE(good.Load(dir).empty());
  ASSERT_NE(good.GetPrefab("Tree"), nullptr);
  GameObject* tree = good.GetPrefab("Tree")->Instantiate();
  ASSERT_NE(tree->transform().Find("L"), nullptr);
  EXPECT_EQ(tree->transform().Find("L")->GetComponent<Marker>()->count, 2);
  EXPECT_EQ((*good.Asset("settings"))["value"], 3);

  std::ofstream(dir / "broken.json") << "{ not json";
  ContentLibrary bad;
  auto errors = bad.Load(dir);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].Message().find("broken.json"), std::string::npos);
  EXPECT_EQ(bad.GetPrefab("Tree"), nullptr);  // nothing half-loaded
  fs::remove_all(dir);
}

}  // namespace

namespace {
enum class Shade { Light = 0, Dark = 2 };
bool ParseEnum(std::string_view s, Shade& k) {
  if (s == "Light") k = Shade::Light;
  else if (s == "Dark") k = Shade::Dark;
  else return false;
  return true;
}
std::string_view EnumName(Shade s) {
  switch (s) {
    case Shade::Light: return "Light";
    case Shade::Dark: return "Dark";
  }
  return "";
}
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
    EXPECT_EQ(out.shade, c.expected) << c.json;
  }
}
}  // namespace
