/*
 * Builds a self-running demo scene from code: a road with three looping racers, a finish gate,
 * sample meshes and effects, sound, and a UI with working buttons. Build creates everything in one
 * pass and returns the key bindings for the buttons it made. The content library supplies hero
 * names for the buttons and skins for the tints, and the scene still builds when those assets are
 * missing. After that, DemoRace moves the racers and updates the progress bar and timer ring each
 * frame, while button listeners recolour the player and play taps.
 */
#include "frontend/DemoScene.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "frontend/SceneLook.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Mesh.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/TrailRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Frontend::Demo {

using namespace Platform;

namespace {

constexpr float kSegmentLength = 30;
// Five buttons 170 wide at a spacing of 190 span 930, which fits the 1000-wide row they sit in.
constexpr int kMaxHeroButtons = 5;

// The defaults equal the fallbacks Skins uses for a stat that lacks a field.
struct Skin {
  float hue = 0, saturation = 1, value = 1;
};

// Racers run to the finish and start again; the bar and the ring show the player's run.
class DemoRace final : public Behaviour {
 public:
  std::string_view TypeName() const override { return "DemoRace"; }
  // The racers and speeds lists run in parallel, so an entry must be added to both. Entry 0 is the
  // player, whose position drives the progress bar.
  std::vector<Ref<Transform>> racers;
  std::vector<float> speeds;
  float courseLength = 100;
  Ref<Image> progress, ring;

  void Update() override {
    for (std::size_t i = 0; i < racers.size(); ++i) {
      Transform* t = racers[i].Get();
      // A racer that has been destroyed is skipped, and the others keep their index and so their
      // speed.
      if (!t) continue;
      Vector3 p = t->position();
      p.z += speeds[i] * Time::deltaTime();
      // Passing the finish puts the racer back near the start, so the run repeats without end.
      if (p.z > courseLength) p.z = 2;
      // The absolute sine makes hops between heights 1.25 and 1.40, a little over half a second
      // each. Adding the index shifts the phase so that the racers do not hop in step.
      p.y = 1.25f + 0.15f * std::fabs(std::sin(static_cast<float>(Time::time()) * 6 + static_cast<float>(i)));
      t->SetPosition(p);
    }
    if (auto* bar = progress.Get(); bar && !racers.empty() && racers[0].Get())
      bar->SetFillAmount(racers[0]->position().z / courseLength);
    // The ring drains over four seconds and refills at once: 0.75 is left after one second, 0.25
    // after three.
    if (auto* r = ring.Get()) r->SetFillAmount(1 - Mathf::Repeat(static_cast<float>(Time::time()), 4) / 4);
  }
};

// Each call makes its own material, so tinting one racer leaves the others as they were.
GameObject* Primitive(const char* name, PrimitiveType kind, Vector3 size, Vector3 at, Color color, Transform* parent = nullptr) {
  GameObject* g = GameObject::Create(name, parent);
  g->transform().SetPosition(at);
  Mesh mesh;
  mesh.name = name;
  mesh.kind = kind;
  mesh.size = size;
  g->AddComponent<MeshFilter>()->SetMesh(mesh);
  auto material = std::make_shared<Material>(std::string(name));
  material->SetColor(color);
  g->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
  return g;
}

// Both anchors sit on the same point, so the size delta is the real size and `at` is the offset of
// the centre from that point. The title, anchored at the top with y -70 and height 90, covers 25
// to 115 units below the edge.
RectTransform* Rect(const char* name, Transform* parent, Vector2 anchor, Vector2 size, Vector2 at) {
  auto* r = GameObject::Create(name, parent)->AddComponent<RectTransform>();
  r->SetAnchorMin(anchor);
  r->SetAnchorMax(anchor);
  r->SetPivot({0.5f, 0.5f});
  r->SetSizeDelta(size);
  r->SetAnchoredPosition(at);
  return r;
}

Text* Label(const char* name, Transform* parent, const std::string& text, float size, Color color) {
  auto* r = GameObject::Create(name, parent)->AddComponent<RectTransform>();
  // Anchors at opposite corners with no size delta stretch the label over its whole parent, so the
  // centred text follows the parent's size.
  r->SetAnchorMin({0, 0});
  r->SetAnchorMax({1, 1});
  r->SetSizeDelta({0, 0});
  auto* t = r->gameObject().AddComponent<Text>();
  t->SetText(text);
  t->SetFontSize(size);
  t->SetColor(color);
  t->SetAlignment(TextAnchor::MiddleCenter);
  // The text lies over the button's image and would otherwise catch the pointer in its place.
  t->SetRaycastTarget(false);
  return t;
}

Button* MakeButton(const char* name, Transform* parent, Vector2 anchor, Vector2 size, Vector2 at, Color color,
                   const std::string& caption, float captionSize) {
  // The image is on the button's own object and the caption on a child, which is where Build later
  // looks for them.
  RectTransform* r = Rect(name, parent, anchor, size, at);
  auto* image = r->gameObject().AddComponent<Image>();
  image->SetColor(color);
  auto* button = r->gameObject().AddComponent<Button>();
  button->SetTargetGraphic(image);
  Label("Text", &r->transform(), caption, captionSize, Color::White())->SetFontStyle(FontStyles::Bold);
  return button;
}

std::vector<std::string> HeroNames(const ContentLibrary& content) {
  std::vector<std::string> names;
  // A missing asset gives an empty list, and so no hero buttons; entries whose type is absent or
  // not a string are left out.
  if (const Json* heroes = content.Asset("heroes"); heroes && heroes->contains("superHeroes"))
    for (const Json& hero : (*heroes)["superHeroes"])
      if (hero.contains("superHeroType") && hero["superHeroType"].is_string()) names.push_back(hero["superHeroType"]);
  return names;
}

// Every skin in the shop data, with the name of its form, in shop order.
std::vector<std::pair<std::string, Skin>> Skins(const ContentLibrary& content) {
  std::vector<std::pair<std::string, Skin>> out;
  const Json* shop = content.Asset("shop");
  if (!shop || !shop->contains("superHeroesShops")) return out;
  for (const Json& entry : (*shop)["superHeroesShops"]) {
    // Entries without a form name or a list of stats are skipped, since the result pairs each skin
    // with its form.
    if (!entry.contains("superHeroType") || !entry.contains("superHeroShopStats")) continue;
    for (const Json& stat : entry["superHeroShopStats"]) {
      Skin s{stat.value("hue", 0.0f), stat.value("saturation", 1.0f), stat.value("value", 1.0f)};
      out.emplace_back(entry["superHeroType"].get<std::string>(), s);
    }
  }
  return out;
}

void Tint(Renderer& r, const Skin& s) {
  Material& m = r.material();
  m.SetFloat(kHueProperty, s.hue);
  m.SetFloat(kSaturationProperty, s.saturation);
  m.SetFloat(kValueProperty, s.value);
}

}  // namespace

// Lays the course along z from 0. The returned bindings name buttons by path, so renaming or
// reordering the objects made here breaks the keys.
std::vector<KeyBinding> Build(const ContentLibrary& content, int segments) {
  // At least one segment is needed: with 0 the finish would land at -2, behind the start.
  segments = std::max(1, segments);
  const float courseLength = kSegmentLength * static_cast<float>(segments);

  GameObject* cameraObject = GameObject::Create("Main Camera");
  cameraObject->SetTag(std::string(Camera::kMainCameraTag));
  cameraObject->transform().SetPosition({0, 6, -9});
  cameraObject->transform().LookAt({0, 1, 10});
  auto* camera = cameraObject->AddComponent<Camera>();
  camera->SetFieldOfView(60);
  camera->SetFarClipPlane(600);

  // The extra 400 puts 200 units of ground beyond each end of the course, since the plane is
  // centred on its middle.
  Primitive("Ground", PrimitiveType::Plane, {400, 1, courseLength + 400}, {0, 0, courseLength / 2}, {0.35f, 0.62f, 0.30f, 1});
  for (int i = 0; i < segments; ++i) {
    float shade = i % 2 ? 0.42f : 0.5f;
    // Segment i is centred half a length in: segment 1 has its centre at 45 and covers 30 to 60. A
    // height of 0.5 centred at 0.25 rests the box on the ground, and the alternating shades make
    // the joints visible.
    Primitive("Segment", PrimitiveType::Box, {6, 0.5f, kSegmentLength}, {0, 0.25f, kSegmentLength * (static_cast<float>(i) + 0.5f)},
              {shade, shade, shade + 0.04f, 1});
  }
  Primitive(kMarker, PrimitiveType::Box, {2, 2, 2}, {3.8f, 1.2f, 12}, kMarkerColor);
  Primitive("Lamp", PrimitiveType::Sphere, {1.5f, 1.5f, 1.5f}, {-5, 3, 24}, {1.0f, 0.9f, 0.3f, 1});
  Primitive("Pillar", PrimitiveType::Cylinder, {1, 5, 1}, {5, 2.5f, 24}, {0.3f, 0.45f, 0.9f, 1});
  // The alpha of 0.45 makes this box translucent.
  Primitive("Glass", PrimitiveType::Box, {3, 3, 0.3f}, {-4, 1.5f, 10}, {0.6f, 0.9f, 1.0f, 0.45f});
  Primitive("Sign", PrimitiveType::Quad, {4, 2, 1}, {5.5f, 4, 14}, {0.95f, 0.95f, 0.95f, 1});

  // The finish gate: two posts, a bar, sparks.
  float finish = courseLength - 2;
  // The gate stands 2 units before the end of the road, at 118 for four segments. The same value
  // becomes the race's course length, so racers turn back at the gate and the bar is full there.
  Primitive("GatePost", PrimitiveType::Box, {0.5f, 5, 0.5f}, {-3.2f, 2.5f, finish}, {0.9f, 0.9f, 0.9f, 1});
  Primitive("GatePost", PrimitiveType::Box, {0.5f, 5, 0.5f}, {3.2f, 2.5f, finish}, {0.9f, 0.9f, 0.9f, 1});
  Primitive("GateBar", PrimitiveType::Box, {6.9f, 0.6f, 0.5f}, {0, 5, finish}, {0.1f, 0.1f, 0.1f, 1});
  GameObject* sparks = GameObject::Create("Sparks");
  sparks->transform().SetPosition({0, 5.5f, finish});
  sparks->transform().SetEulerAngles({-90, 0, 0});
  auto* ps = sparks->AddComponent<ParticleSystem>();
  ps->SetStartColor({1, 0.85f, 0.2f, 1});
  ps->SetStartSize(0.4f);
  ps->SetStartLifetime(1.2f);
  ps->SetEmissionRate(40);
  ps->SetGravityModifier(0.5f);
  // A fixed seed makes the random part of the sparks repeat from run to run.
  ps->SetRandomSeed(7);

  // A rope across the road, as a web strand would be.
  GameObject* rope = GameObject::Create("Rope");
  auto* line = rope->AddComponent<LineRenderer>();
  line->SetPositions({{-5, 4.5f, 34}, {0, 3.5f, 34}, {5, 4.5f, 34}});
  line->SetStartWidth(0.25f);
  line->SetEndWidth(0.25f);
  line->SetStartColor({0.95f, 0.95f, 0.95f, 1});
  line->SetEndColor({0.7f, 0.7f, 0.75f, 1});

  // Racers: the player in the middle with a trail, two rivals beside.
  std::vector<std::pair<std::string, Skin>> skins = Skins(content);
  auto* race = GameObject::Create("Race")->AddComponent<DemoRace>();
  race->courseLength = finish;
  // Lanes and speeds are indexed by racer. The player has the middle lane and the highest speed.
  const float lanes[] = {0, -2, 2};
  const float speeds[] = {6, 5.2f, 5.6f};
  std::vector<Renderer*> racerRenderers;
  for (int i = 0; i < 3; ++i) {
    GameObject* r = Primitive(i == 0 ? "Player" : "Rival", PrimitiveType::Capsule, {1, 2, 1}, {lanes[i], 1.25f, 4}, {0.85f, 0.2f, 0.2f, 1});
    // The index steps through the list by thirds, starting at 1: twelve skins give 1, 5 and 9. The
    // remainder keeps it in range for short lists, so a single skin is used for all three. With no
    // skins the racers stay red.
    auto* renderer = r->GetComponent<MeshRenderer>();
    // Skins from across the shop, so the three wear different tints.
    if (!skins.empty()) Tint(*renderer, skins[(static_cast<std::size_t>(i) * skins.size() / 3 + 1) % skins.size()].second);
    racerRenderers.push_back(renderer);
    race->racers.emplace_back(&r->transform());
    race->speeds.push_back(speeds[i]);
  }
  // As a child of the player's transform the trail object moves with the player, and so needs no
  // update of its own.
  GameObject* trailObject = GameObject::Create("Trail", &race->racers[0]->transform());
  auto* trail = trailObject->AddComponent<TrailRenderer>();
  trail->SetTime(0.8f);
  trail->SetStartWidth(0.6f);
  trail->SetEndWidth(0);
  trail->SetStartColor({1, 1, 1, 0.8f});
  trail->SetEndColor({1, 1, 1, 0});

  // Sound: looping music on the camera, taps from the buttons.
  auto* music = cameraObject->AddComponent<AudioSource>();
  music->SetLoop(true);
  music->SetVolume(0.4f);
  // At 8 seconds the clip is above kMusicSeconds, so it is synthesized as music: 32 notes of a
  // quarter second, a whole number of patterns, which lets it loop on a note start.
  music->SetClip(std::make_shared<AudioClip>("demo_music", 8.0f));
  music->Play();
  auto* taps = cameraObject->AddComponent<AudioSource>();
  // This source has no clip of its own and serves only for one-shots. Both kinds of listener below
  // share it and the one tap clip.
  taps->SetPlayOnAwake(false);
  auto tap = std::make_shared<AudioClip>("tap", 0.15f);

  // The UI.
  auto* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
  // The scale below is worked out once, while building: a 1080-pixel-high screen gives 1.5. Later
  // positions and sizes are in units of the 720-high layout.
  canvas->SetSortingOrder(1);
  // Laid out for a 720-pixel-high screen and scaled to the one there is.
  canvas->SetScaleFactor(static_cast<float>(Screen::height()) / 720.0f);
  Transform* ui = &canvas->transform();
  RectTransform* title = Rect("Title", ui, {0.5f, 1}, {800, 90}, {0, -70});
  Label("Text", &title->transform(), "Capeline", 64, Color::White())->SetFontStyle(FontStyles::Bold);
  RectTransform* caption = Rect("Caption", ui, {0.5f, 1}, {800, 50}, {0, -135});
  Label("Text", &caption->transform(), "<b>英雄竞速</b> · <color=#ffffff>ヒーローレース</color>", 34, {1, 0.95f, 0.6f, 1});

  RectTransform* bar = Rect("ProgressBar", ui, {0.5f, 1}, {600, 24}, {0, -185});
  bar->gameObject().AddComponent<Image>()->SetColor({0, 0, 0, 0.45f});
  // The fill has the same size as its dark background, and DemoRace changes the fill amount, not
  // the width.
  RectTransform* fill = Rect("Fill", &bar->transform(), {0.5f, 0.5f}, {600, 24}, {0, 0});
  auto* fillImage = fill->gameObject().AddComponent<Image>();
  fillImage->SetColor({0.3f, 0.85f, 0.35f, 1});
  // The fill amount has an effect only on an image of the Filled type.
  fillImage->SetType(ImageType::Filled);
  fillImage->SetFillMethod(FillMethod::Horizontal);
  fillImage->SetRaycastTarget(false);
  race->progress = fillImage;

  RectTransform* ring = Rect("TimerRing", ui, {1, 1}, {90, 90}, {-70, -70});
  auto* ringImage = ring->gameObject().AddComponent<Image>();
  ringImage->SetColor({1, 1, 1, 0.85f});
  ringImage->SetType(ImageType::Filled);
  ringImage->SetFillMethod(FillMethod::Radial360);
  race->ring = ringImage;

  Button* play = MakeButton("PlayButton", ui, {0.5f, 0}, {320, 100}, {0, 230}, kPlayColor, "PLAY", 48);
  // The listener can outlive these objects, so it holds references that it checks at each press; a
  // destroyed target is then passed over.
  Ref<Image> playImage(play->GetComponent<Image>());
  Ref<Text> playText(play->GetComponentInChildren<Text>());
  Ref<AudioSource> tapSource(taps);
  play->onClick().AddListener([playImage, playText, tapSource, tap] {
    if (auto* i = playImage.Get()) i->SetColor(kPlayPressedColor);
    if (auto* t = playText.Get()) t->SetText("GO!");
    if (auto* s = tapSource.Get()) s->PlayOneShot(tap);
  });
  Button* shop = MakeButton("ShopButton", ui, {0, 0}, {180, 70}, {120, 230}, {0.5f, 0.3f, 0.8f, 1}, "SHOP", 32);
  // Shows a button in its disabled state; it has no listener and no key.
  shop->SetInteractable(false);

  std::vector<KeyBinding> keys{{"Return", kPlayButton}};
  std::vector<std::string> heroes = HeroNames(content);
  // Fewer heroes give fewer buttons, and none leaves the row empty.
  int count = std::min<int>(kMaxHeroButtons, static_cast<int>(heroes.size()));
  RectTransform* row = Rect("HeroButtons", ui, {0.5f, 0}, {1000, 120}, {0, 90});
  Ref<Renderer> player(racerRenderers[0]);
  for (int i = 0; i < count; ++i) {
    const std::string& hero = heroes[static_cast<std::size_t>(i)];
    // Centres the row around 0: five buttons stand at -380, -190, 0, 190 and 380, two at -95 and
    // 95.
    float x = (static_cast<float>(i) - static_cast<float>(count - 1) / 2) * 190;
    Button* b = MakeButton("HeroButton", &row->transform(), {0.5f, 0.5f}, {170, 110}, {x, 0}, {0.15f, 0.35f, 0.75f, 1}, hero, 26);
    // The comparison is strict and starts from hue 0, so the first of equal hues wins, and a hero
    // with no skin of positive hue keeps the default values.
    Skin skin;  // the form's skin turned furthest round the colour wheel, to show the tint
    for (const auto& [name, s] : skins)
      if (name == hero && s.hue > skin.hue) skin = s;
    // The skin and the references are captured by value because the locals are gone by the time a
    // button is pressed.
    b->onClick().AddListener([player, skin, tapSource, tap] {
      if (auto* r = player.Get()) Tint(*r, skin);
      if (auto* s = tapSource.Get()) s->PlayOneShot(tap);
    });
    // The buttons share one name, so the path tells them apart by index, which starts at 0 while
    // the keys start at 1: key "2" presses HeroButton[1].
    keys.push_back({std::to_string(i + 1), std::string(kHeroButtons) + "/HeroButton[" + std::to_string(i) + "]"});
  }
  return keys;
}

}  // namespace Frontend::Demo
