/*
 * Checks how renderers share, copy and look up materials, and how skinned meshes keep blend shape
 * weights. Materials live in the library behind MaterialLibrary(), and renderers get them by hand
 * through SetSharedMaterial or by name when a Prefab is read against a ContentLibrary. What cannot
 * be read comes back as ContentError entries. The blend shape tests extend the same fixture with a
 * two-shape mesh, then change weights, bake snapshots and load authored weights.
 */
#include <gtest/gtest.h>

#include "platform/content/AssetLibrary.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/Json.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/Renderer.h"
#include "platform/render/SkinnedMeshRenderer.h"

using namespace Platform;

namespace {

// The library is reached through a free function and is not a member here, so it is cleared on the
// way in and out; otherwise a Gold left by one test could answer a lookup in the next. Component
// types are registered first because prefabs name them by string. The engine is declared before
// the driver, which takes it.
struct MaterialTest : ::testing::Test {
  MaterialTest() {
    RegisterRenderComponents();
    MaterialLibrary().Clear();
  }
  ~MaterialTest() override { MaterialLibrary().Clear(); }
  Engine engine;
  HeadlessDriver driver{engine};
};

TEST_F(MaterialTest, InstanceMaterialIsPerRendererWhileSharedStaysShared) {
  auto gold = MaterialLibrary().Add(Material("Gold"));
  auto* a = GameObject::Create("a")->AddComponent<MeshRenderer>();
  auto* b = GameObject::Create("b")->AddComponent<MeshRenderer>();
  a->SetSharedMaterial(gold);
  b->SetSharedMaterial(gold);

  // The first material() call copies Gold and puts the copy in a's slot, so red lands on the copy:
  // gold stays white and b still points at gold.
  a->material().SetColor(Color{1, 0, 0});
  EXPECT_EQ(a->sharedMaterial()->name(), "Gold (Instance)");  // the slot now holds the copy
  EXPECT_NE(a->sharedMaterial(), gold);
  EXPECT_EQ(a->sharedMaterial()->color(), (Color{1, 0, 0}));
  EXPECT_EQ(gold->color(), Color::White());
  EXPECT_EQ(b->sharedMaterial(), gold);

  // Later changes to the shared asset reach b, not a's copy; a keeps one copy only.
  gold->SetColor(Color{0, 0, 1});
  EXPECT_EQ(b->sharedMaterial()->color(), (Color{0, 0, 1}));
  // Holding this pointer keeps the first copy alive to the end, so the later inequality compares
  // two live objects and cannot be upset by a reused address.
  std::shared_ptr<Material> copy = a->sharedMaterial();
  EXPECT_EQ(&a->material(), copy.get());
  EXPECT_EQ(copy->color(), (Color{1, 0, 0}));

  // Giving a the shared asset again ends its copy; the next material() copies afresh.
  a->SetSharedMaterial(gold);
  // Called for its side effect. The slot holds gold again, which is blue by now, so the new copy
  // starts blue instead of red.
  a->material();
  EXPECT_NE(a->sharedMaterial(), copy);
  EXPECT_NE(a->sharedMaterial(), gold);
  EXPECT_EQ(a->sharedMaterial()->color(), (Color{0, 0, 1}));
}

TEST_F(MaterialTest, MaterialsCopiesEverySlotOnceAndEmptyRendererGetsADefault) {
  auto one = MaterialLibrary().Add(Material("One"));
  auto two = MaterialLibrary().Add(Material("Two"));
  auto* r = GameObject::Create("r")->AddComponent<MeshRenderer>();
  r->SetSharedMaterials({one, two});
  auto first = r->materials();
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[1]->name(), "Two (Instance)");
  // The elements compare by pointer, so equality means the second call handed back the same two
  // copies.
  EXPECT_EQ(r->materials(), first);

  auto* bare = GameObject::Create("bare")->AddComponent<MeshRenderer>();
  // No material was given to bare, so material() has to fill the slot itself. Reading the float
  // back through sharedMaterial() shows that the default was stored there.
  bare->material().SetFloat("_Fade", 0.5f);
  EXPECT_EQ(bare->sharedMaterials().size(), 1u);
  EXPECT_FLOAT_EQ(bare->sharedMaterial()->GetFloat("_Fade"), 0.5f);
}

TEST_F(MaterialTest, HsvFloatPropertiesRoundTripAndOnlyExistOnceGiven) {
  // The recolour rule: set each of the three floats only where the material has it.
  auto recolour = [](Material& m, float h, float s, float v) {
    // The first element spells out std::pair and the bare braces take their type from it; with no
    // typed element the list would not compile.
    for (auto [prop, value] : {std::pair{"_HSV_H", h}, {"_HSV_S", s}, {"_HSV_V", v}})
      if (m.HasProperty(prop)) m.SetFloat(prop, value);
  };
  struct Case {
    const char* definition;
    float h, s, v;
    bool tinted;
  };
  const Case cases[] = {
      {R"({"floats": {"_HSV_H": 0, "_HSV_S": 0, "_HSV_V": 0}})", 0.25f, -0.5f, 1.5f, true},
      {R"({"color": [1, 1, 1, 1]})", 0.25f, -0.5f, 1.5f, false},
  };
  // The material library is not cleared between rows, though both resolve Skin. A different
  // definition under the same name gets its own material, so the tinted one does not turn up in
  // the second row.
  for (const Case& c : cases) {
    ContentLibrary content;
    content.AddAsset("materials/Skin", Json::parse(c.definition));
    std::vector<ContentError> errors;
    auto skin = MaterialLibrary().Resolve("Skin", &content, errors);
    ASSERT_TRUE(skin && errors.empty()) << c.definition;
    recolour(*skin, c.h, c.s, c.v);
    EXPECT_EQ(skin->HasProperty("_HSV_H"), c.tinted) << c.definition;
    // A float the material lacks reads as 0, just like one defined as 0, so HasProperty above is
    // what tells the two apart.
    EXPECT_FLOAT_EQ(skin->GetFloat("_HSV_H"), c.tinted ? c.h : 0.0f) << c.definition;
    EXPECT_FLOAT_EQ(skin->GetFloat("_HSV_S"), c.tinted ? c.s : 0.0f) << c.definition;
    EXPECT_FLOAT_EQ(skin->GetFloat("_HSV_V"), c.tinted ? c.v : 0.0f) << c.definition;
    EXPECT_TRUE(skin->HasProperty(Material::kMainColor));
  }
}

TEST_F(MaterialTest, ContentRenderersShareOneMaterialPerNameAndDefinition) {
  ContentLibrary content;
  content.AddAsset("materials/Gold", Json::parse(R"({"color": [1, 0.8, 0, 1], "texture": "gold"})"));
  // The prefab is handed the content library so that the name Gold in its renderer leads to
  // materials/Gold.
  const Prefab& coin = content.AddPrefab(Prefab("Coin", Json::parse(R"({
    "components": [ { "type": "MeshFilter", "mesh": { "kind": "Sphere", "size": [1, 1, 0.2] } },
                    { "type": "MeshRenderer", "materials": ["Gold"] } ] })"), &content));
  GameObject* a = coin.Instantiate();
  GameObject* b = coin.Instantiate();
  ASSERT_TRUE(a && b);
  auto ma = a->GetComponent<MeshRenderer>()->sharedMaterial();
  ASSERT_TRUE(ma);
  EXPECT_EQ(ma, b->GetComponent<MeshRenderer>()->sharedMaterial());
  EXPECT_EQ(ma->mainTexture(), "gold");
  EXPECT_EQ(a->GetComponent<MeshFilter>()->mesh().kind, PrimitiveType::Sphere);

  // Another content folder defining the name differently gets its own material.
  ContentLibrary other;
  other.AddAsset("materials/Gold", Json::parse(R"({"color": [0, 0, 0, 1]})"));
  std::vector<ContentError> errors;
  auto dark = MaterialLibrary().Resolve("Gold", &other, errors);
  ASSERT_TRUE(dark);
  EXPECT_NE(dark, ma);
  EXPECT_EQ(dark->color(), Color::Black());
}

TEST_F(MaterialTest, BadMaterialReferencesNameTheKeyAndWhatWasExpected) {
  // The key must match whole, while expected is looked for inside the error's text. A mistake
  // within an asset is reported at the reference that led there: for the "red" float the key is
  // components[0].materials[0] and the text mentions floats._HSV_H.
  struct Case {
    const char* materialAsset;  // null: no asset at all
    const char* reference;
    const char* key;
    const char* expected;
  };
  const Case cases[] = {
      {nullptr, R"(["Missing"])", "components[0].materials[0]", "materials/Missing"},
      {R"({"floats": {"_HSV_H": "red"}})", R"(["Bad"])", "components[0].materials[0]", "floats._HSV_H"},
      {R"({"color": [1, 1]})", R"(["Bad"])", "components[0].materials[0]", "color"},
      {nullptr, R"("Gold")", "components[0].materials", "an array of material names"},
      {nullptr, "[3]", "components[0].materials[0]", "a material name"},
  };
  for (const Case& c : cases) {
    // Two rows define Bad differently, so each row starts from an empty library.
    MaterialLibrary().Clear();
    ContentLibrary content;
    if (c.materialAsset) content.AddAsset("materials/Bad", Json::parse(c.materialAsset));
    Prefab p("Thing", Json::parse(std::string(R"({"components": [{"type": "MeshRenderer", "materials": )") +
                                  c.reference + "}]}"),
             &content);
    auto errors = p.Validate();
    ASSERT_EQ(errors.size(), 1u) << c.reference;
    EXPECT_EQ(errors[0].key, c.key) << c.reference;
    EXPECT_NE(errors[0].expected.find(c.expected), std::string::npos) << errors[0].Message();
  }
}

struct BlendShapeTest : MaterialTest {
  SkinnedMeshRenderer* MakeCape() {
    auto* cape = GameObject::Create("cape")->AddComponent<SkinnedMeshRenderer>();
    Mesh mesh;
    mesh.kind = PrimitiveType::Quad;
    mesh.size = {1, 2, 0};
    mesh.blendShapes = {"Open", "Flutter"};
    cape->SetSharedMesh(mesh);
    cape->SetSharedMaterial(MaterialLibrary().Add(Material("Cloth")));
    return cape;
  }
};

TEST_F(BlendShapeTest, WeightsAreKeptPerShapeAndBadIndexesAreRefused) {
  SkinnedMeshRenderer* cape = MakeCape();
  EXPECT_EQ(cape->sharedMesh().GetBlendShapeIndex("Flutter"), 1);
  EXPECT_EQ(cape->sharedMesh().GetBlendShapeIndex("Missing"), -1);
  cape->SetBlendShapeWeight(0, 100);
  cape->SetBlendShapeWeight(cape->sharedMesh().GetBlendShapeIndex("Flutter"), 35);
  EXPECT_FLOAT_EQ(cape->GetBlendShapeWeight(0), 100);
  EXPECT_FLOAT_EQ(cape->GetBlendShapeWeight(1), 35);

  CaptureSink log;
  // These are the indexes just outside the two shapes. Setting and getting each log one error, so
  // two indexes give the four counted below.
  for (int bad : {-1, 2}) {
    cape->SetBlendShapeWeight(bad, 50);
    EXPECT_FLOAT_EQ(cape->GetBlendShapeWeight(bad), 0);
  }
  EXPECT_EQ(log.Count(LogLevel::Error), 4u);

  // A new mesh keeps the weights of the shapes it still has.
  Mesh fewer = cape->sharedMesh();
  // Open stays at index 0 and keeps its 100; reading it is valid, so the error count stays at
  // four.
  fewer.blendShapes = {"Open"};
  cape->SetSharedMesh(fewer);
  EXPECT_FLOAT_EQ(cape->GetBlendShapeWeight(0), 100);
  EXPECT_EQ(log.Count(LogLevel::Error), 4u);
}

TEST_F(BlendShapeTest, BakedSnapshotIsIndependentOfLaterChanges) {
  SkinnedMeshRenderer* cape = MakeCape();
  cape->SetBlendShapeWeight(0, 60);
  cape->material().SetColor(Color{0, 1, 0});
  // The bake takes the weights and material colour of this moment: 60 for Open, 0 for the
  // untouched Flutter, and green. The changes to 10 and red below must not reach it.
  Mesh snapshot = cape->BakeMesh();

  auto* copy = GameObject::Create("copy")->AddComponent<MeshFilter>();
  copy->SetMesh(snapshot);
  cape->SetBlendShapeWeight(0, 10);
  cape->material().SetColor(Color{1, 0, 0});

  const Mesh& shown = copy->mesh();
  EXPECT_TRUE(shown.baked);
  EXPECT_EQ(shown.kind, PrimitiveType::Quad);
  EXPECT_EQ(shown.bakedBlendShapeWeights, (std::vector<float>{60, 0}));
  EXPECT_EQ(shown.bakedColors, (std::vector<Color>{Color{0, 1, 0}}));
  EXPECT_FALSE(cape->sharedMesh().baked);
  EXPECT_EQ(cape->BakeMesh().bakedBlendShapeWeights, (std::vector<float>{10, 0}));
}

TEST_F(BlendShapeTest, AuthoredWeightsMustFitTheMesh) {
  ContentLibrary content;
  auto gate = [&](const char* weights) {
    return Prefab("Gate", Json::parse(std::string(R"({"components": [{"type": "SkinnedMeshRenderer",
        "mesh": {"kind": "Box", "blendShapes": ["Break"]}, "blendShapeWeights": )") + weights + "}]}"), &content);
  };
  GameObject* g = gate("[25]").Instantiate();
  ASSERT_TRUE(g);
  EXPECT_FLOAT_EQ(g->GetComponent<SkinnedMeshRenderer>()->GetBlendShapeWeight(0), 25);
  // The mesh has one shape, so a second weight has nowhere to go. The error names the whole list,
  // not an element of it.
  auto errors = gate("[25, 50]").Validate();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].key, "components[0].blendShapeWeights");
}

}  // namespace
