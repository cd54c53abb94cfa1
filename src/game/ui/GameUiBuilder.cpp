#include "game/ui/GameUiBuilder.h"

#include <optional>

#include "game/data/Enums.h"
#include "game/monetization/ads/SplashScreenManager.h"
#include "game/ui/ArrowMultiplier.h"
#include "game/ui/CurrencyCollector.h"
#include "game/ui/GameplayPanelHelper.h"
#include "game/ui/PanelManager.h"
#include "game/ui/ShopHandler.h"
#include "game/ui/SimplePanelManager.h"
#include "game/ui/UIManager.h"
#include "platform/content/AssetLibrary.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/FieldReader.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LandscapePlacement.h"
#include "platform/ui/ModelStage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using Platform::Button;
using Platform::GameObject;
using Platform::Image;
using Platform::RectTransform;
using Platform::Text;
using Platform::Vector2;

void UiLayout::Reflect(Platform::FieldReader& f) {
  // Counts of things built and screen distances in the 1080x1920 layout; times in seconds.
  constexpr double kForms = 14, kScreen = 10000, kSeconds = 3600;
  f.Within("referenceResolution", referenceResolution, 1, kScreen)
      .Within("hudButtons", hudButtons, 1, kForms)
      .Within("wideHudButtons", wideHudButtons, 1, kForms)
      .Within("hudButtonSize", hudButtonSize, 0, kScreen)
      .Within("hudButtonSpacing", hudButtonSpacing, -kScreen, kScreen)
      .Within("hudButtonsY", hudButtonsY, -kScreen, kScreen)
      .Within("upgradeCards", upgradeCards, 0, kForms)
      .Within("upgradeCardSpacing", upgradeCardSpacing, -kScreen, kScreen)
      .Within("shopSkinButtons", shopSkinButtons, 0, 64)
      .Within("numberOfIterations", numberOfIterations, 0, 100)
      .Within("timer", timer, 0, kSeconds)
      .Within("internetCheckTime", internetCheckTime, 0, kSeconds)
      .Within("noInternetPauseDelay", noInternetPauseDelay, 0, kSeconds)
      .Within("panelOpenDelay", panelOpenDelay, 0, kSeconds)
      .Within("levelCompleteItems", levelCompleteItems, 0, 3)
      .Within("progressBarY", progressBarY, -kScreen, kScreen)
      .Within("coinSpawnCount", coinSpawnCount, 1, 100)
      .Within("coinStart", coinStart, -kScreen, kScreen)
      .Within("coinEnd", coinEnd, -kScreen, kScreen)("endingEase", endingEase)
      .Within("rotationDuration", rotationDuration, 0, kSeconds)(
      "toggleOnSprite", toggleOnSprite)("toggleOffSprite", toggleOffSprite)("selectedIcon", selectedIcon)(
      "unSelectedIcon", unSelectedIcon)("shopTabSelected", shopTabSelected)("shopTabUnselected", shopTabUnselected)(
      "flagSprites", flagSprites)("lookUpCountry", lookUpCountry);
  Platform::MaterialLibrary().Read(f, "basicMaterial", basicMaterial);
  Platform::MaterialLibrary().Read(f, "variationMaterial", variationMaterial);
}

UiLayout UiLayout::Load(const Platform::ContentLibrary& library, std::vector<Platform::ContentError>& errors) {
  UiLayout layout;
  // A failed read may leave `layout` half filled, so it is dropped and a fresh one with the
  // default values is returned. The caller learns of the failure from `errors`.
  if (!library.Read(kAssetName, layout, errors)) return UiLayout{};
  return layout;
}

namespace {

// A place in the parent's rectangle: an anchor point (fractions of the rectangle, (0, 0) its
// bottom left) and the offset of the element's centre from it. A plain point is measured from
// the middle.
struct Spot {
  Vector2 anchor{0.5f, 0.5f};
  Vector2 at;
  Spot(Vector2 fromMiddle = {}) : at(fromMiddle) {}
  Spot(float x, float y) : at(x, y) {}
  Spot(Vector2 anchor_, Vector2 at_) : anchor(anchor_), at(at_) {}
};
// Rows kept to an edge of the screen whatever its height or width.
Spot Top(float x, float down) { return {{0.5f, 1}, {x, -down}}; }
Spot Bottom(float x, float up) { return {{0.5f, 0}, {x, up}}; }
Spot TopLeft(float right, float down) { return {{0, 1}, {right, -down}}; }
Spot TopRight(float left, float down) { return {{1, 1}, {-left, -down}}; }
Spot BottomLeft(float right, float up) { return {{0, 0}, {right, up}}; }

// The banner's height along the bottom edge, which the bottom rows stay above.
constexpr float kBanner = 168;
// The tallest hero button on a wide screen: the race keeps most of the window's height.
constexpr float kWideHeroButton = 200;
// How far apart the outermost upgrade cards stand on a wide screen.
constexpr float kWideCardSpacing = 1300;
// On a wide screen the panels' frames are wider than tall, between the finishing position
// along the top edge and the banner.
constexpr Vector2 kWideFrame{1300, 730};
constexpr float kWideFrameY = 15, kWideWinbarDown = 80;

class Builder {
 public:
  Builder(Platform::Engine& engine, const UiLayout& layout) : engine_(engine), layout_(layout) {}

  GameObject* Node(GameObject& parent, std::string name, Spot spot = {}, Vector2 size = {100, 100},
                   bool active = true) {
    GameObject* g = engine_.CreateObject(std::move(name), &parent.transform());
    auto* rt = g->AddComponent<RectTransform>();
    rt->SetAnchorMin(spot.anchor);
    rt->SetAnchorMax(spot.anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(spot.at);
    g->SetActive(active);
    return g;
  }
  // Where `g` stands on a screen wider than tall (the layout it was made with is the tall
  // screen's), at its size unless `size` says otherwise.
  void Wide(GameObject& g, Spot spot, std::optional<Vector2> size = std::nullopt) {
    auto* placement = g.GetComponent<Platform::LandscapePlacement>();
    if (!placement) placement = g.AddComponent<Platform::LandscapePlacement>();
    placement->landscape = {
        spot.anchor, spot.anchor, {0.5f, 0.5f}, size.value_or(g.GetComponent<RectTransform>()->sizeDelta()), spot.at};
  }
  void Wide(Platform::Component& c, Spot spot, std::optional<Vector2> size = std::nullopt) {
    Wide(c.gameObject(), spot, size);
  }
  // Stretches the element over its parent, `inset` (a fraction of the parent) in from each edge.
  template <class C>
  C* Stretch(C* c, float inset = 0) {
    auto* rt = c->gameObject().template GetComponent<RectTransform>();
    rt->SetAnchorMin({inset, inset});
    rt->SetAnchorMax({1 - inset, 1 - inset});
    rt->SetSizeDelta({0, 0});
    rt->SetAnchoredPosition({});
    return c;
  }
  // A full-screen panel: it spans the whole window, its contents placed from its middle or
  // kept to its edges.
  GameObject* Panel(GameObject& parent, std::string name, bool active) {
    GameObject* g = Node(parent, std::move(name), {}, {0, 0}, active);
    Stretch(g->GetComponent<RectTransform>());
    return g;
  }
  // A screen that covers the whole window, whatever its shape, not only the layout's column.
  GameObject* Cover(GameObject& parent, std::string name, std::string sprite) {
    GameObject* g = Panel(parent, std::move(name), false);
    g->AddComponent<Image>()->SetSprite(std::move(sprite));
    return g;
  }
  Image* Picture(GameObject& parent, std::string name, std::string sprite, Spot at = {}, Vector2 size = {100, 100},
                 bool active = true) {
    auto* image = Node(parent, std::move(name), at, size, active)->AddComponent<Image>();
    image->SetSprite(std::move(sprite));
    return image;
  }
  Image* Filled(GameObject& parent, std::string name, std::string sprite, Spot at = {}, Vector2 size = {100, 100}) {
    Image* image = Picture(parent, std::move(name), std::move(sprite), at, size);
    image->SetType(Platform::ImageType::Filled);
    image->SetFillMethod(Platform::FillMethod::Vertical);
    return image;
  }
  Text* Label(GameObject& parent, std::string name, std::string text = {}, Spot at = {}) {
    auto* label = Node(parent, std::move(name), at, {400, 80})->AddComponent<Text>();
    label->SetText(std::move(text));
    return label;
  }
  Button* Press(GameObject& parent, std::string name, Spot at, std::function<void()> onClick, Vector2 size = {240, 120},
                bool active = true) {
    GameObject* g = Node(parent, std::move(name), at, size, active);
    auto* image = g->AddComponent<Image>();
    auto* button = g->AddComponent<Button>();
    button->SetTargetGraphic(image);
    if (onClick) button->onClick().AddListener(std::move(onClick));
    return button;
  }
  // A panel's dimming backdrop covers the whole window, as the screens do.
  Image* Backdrop(GameObject& panel) {
    Image* bg = Stretch(Picture(panel, "backdrop", "Black", {}, {0, 0}, false));
    Platform::Color c = bg->color();
    c.a = 0;
    bg->SetColor(c);
    return bg;
  }

  Platform::Engine& engine_;
  const UiLayout& layout_;
};

// Builds one sprite name per hero form, the enum name followed by the suffix. All lists made here
// follow the order of EnumTraits values, so the same index means the same form in each of them.
std::vector<std::string> PerForm(std::string_view suffix) {
  std::vector<std::string> sprites;
  for (SuperHeroType t : EnumTraits<SuperHeroType>::values) sprites.push_back(std::string(EnumName(t)) + std::string(suffix));
  return sprites;
}

// One HUD variant with `count` hero buttons bound to UpdateSuperHero(i).
GameplayPanelHelper* BuildHud(Builder& b, GameObject& root, std::string name, int count, Text*& levelText) {
  const UiLayout& layout = b.layout_;
  GameObject* panel = b.Panel(root, std::move(name), false);
  auto* hud = panel->AddComponent<GameplayPanelHelper>();
  hud->selectedIcon = layout.selectedIcon;
  hud->unSelectedIcon = layout.unSelectedIcon;
  hud->numberOfIterations = layout.numberOfIterations;
  hud->timer = layout.timer;
  levelText = b.Label(*panel, "levelText", {}, Top(0, 100));
  hud->warningImage = &b.Picture(*panel, "warning", "Warning", Top(0, 360), {600, 200}, false)->gameObject();
  GameObject* bar = b.Node(*panel, "progressBar", Top(0, -layout.progressBarY), {480, 40});
  hud->playerCharacterIcon = b.Picture(*bar, "player", "PlayerMarker", {-220, 0}, {48, 48})->gameObject().GetComponent<RectTransform>();
  for (int k = 0; k < 3; ++k)
    hud->aiCharacterIcons.emplace_back(
        b.Picture(*bar, "ai", "RivalMarker", {-220, 0}, {40, 40})->gameObject().GetComponent<RectTransform>());
  Platform::Ref<GameplayPanelHelper> self = hud;
  // The row fits the screen's width, its buttons shrunk when they must (the wide HUD's five on
  // a tall screen). A wide screen has the room for full-spaced buttons along its bottom edge,
  // kept low enough to leave the race its height, above the banner.
  constexpr float kMargin = 20;
  struct Row {
    float spacing;
    Vector2 size;
  };
  auto fit = [&](float width, float tallest) {
    float spacing = std::min(layout.hudButtonSpacing, (width - 2 * kMargin) / static_cast<float>(count));
    Vector2 size = layout.hudButtonSize *
                   std::min({1.0f, spacing * 0.9f / layout.hudButtonSize.x, tallest / layout.hudButtonSize.y});
    return Row{spacing, size};
  };
  const Row tall = fit(layout.referenceResolution.x, layout.hudButtonSize.y);
  const Row wide = fit(layout.referenceResolution.y, kWideHeroButton);
  const float wideY = kBanner + kMargin + wide.size.y * 0.5f;
  auto xOf = [count](const Row& row, int i) {
    return row.spacing * (static_cast<float>(i) - static_cast<float>(count - 1) * 0.5f);
  };
  for (int i = 0; i < count; ++i) {
    auto tap = [self = self, i] {
      if (!self) return;
      if (UIManager::Instance) UIManager::Instance->PlayTapSoundAndHaptics();
      self->UpdateSuperHero(i);
    };
    Button* button = b.Press(*panel, "button", Bottom(xOf(tall, i), layout.hudButtonsY), tap, tall.size);
    b.Wide(*button, Bottom(xOf(wide, i), wideY), wide.size);
    SelectionButton s;
    s.mainButton = button;
    s.mainButtonIcon = button->gameObject().GetComponent<Image>();
    s.mainButtonIcon->SetSprite(layout.unSelectedIcon);
    // The pictures follow the button's size.
    s.buttonIcon = b.Stretch(b.Picture(button->gameObject(), "icon", ""), 0.1f);
    s.highLighterIcon = b.Stretch(b.Picture(button->gameObject(), "highlighter", "HeroButtonHighlight"));
    s.highLighterIcon->SetEnabled(false);
    s.tutorialHand = &b.Picture(button->gameObject(), "tutorialHand", "TutorialHand", {80, -80}, {120, 120}, false)->gameObject();
    hud->selectionButtons.push_back(s);
  }
  return hud;
}

PanelManager* BuildPanelFrame(Builder& b, GameObject& root, std::string name, PanelType type, GameObject*& frame) {
  GameObject* panel = b.Panel(root, std::move(name), true);
  auto* manager = panel->AddComponent<PanelManager>();
  manager->panelType = type;
  manager->openDelay = b.layout_.panelOpenDelay;
  manager->blackFadedBg = b.Backdrop(*panel);
  frame = b.Node(*panel, "frame", {}, {900, 1200});
  b.Wide(*frame, {0, kWideFrameY}, kWideFrame);
  manager->mainPanelParent = frame->GetComponent<RectTransform>();
  return manager;
}

// The tree under construction: the builder, the root and its UIManager, and one method per
// screen.
class UiTree {
 public:
  UiTree(Platform::Engine& engine, const UiLayout& layout_, const Platform::ContentLibrary* library_)
      : b(engine, layout_), layout(layout_), library(library_) {
    root = engine.CreateObject("ui");
    root->SetActive(false);
    // The tree is laid out on the reference screen; the canvas fits it to the real one when it
    // wakes, keeping every element's place from its anchor.
    root->AddComponent<RectTransform>()->SetSizeDelta(layout.referenceResolution);
    root->AddComponent<Platform::Canvas>();
    ui = root->AddComponent<UIManager>();
    self = ui;
  }

  UIManager& Build() {
    ui->toggleOnSprite = layout.toggleOnSprite;
    ui->toggleOffSprite = layout.toggleOffSprite;
    ui->internetCheckTime = layout.internetCheckTime;
    ui->flagSprites = layout.flagSprites;
    ui->lookUpCountry = layout.lookUpCountry;
    // These four lists share one index per hero form, see PerForm.
    ui->superHeroUiIcons = PerForm("Portrait");
    ui->superHeroUiButtons = PerForm("Button");
    ui->superHeroProgressionIcons = PerForm("Progression");
    ui->superHeroProgressionSilhouetteIcons = PerForm("Silhouette");

    // Must come first: Settings adds a button to ui->mainPanel, and Shop uses ui->mainPanel,
    // ui->mainCash and ui->shopButton.
    MainMenu();
    Huds();
    Settings();
    Shop();
    Progression();
    LevelComplete();
    LevelFail();
    NoInternet();
    Screens();
    root->SetActive(true);
    return *ui;
  }

 private:
  // A listener that runs `op` on the UIManager while it exists.
  std::function<void()> Call(void (UIManager::*op)()) const {
    // `self = self` copies the reference into the closure. Capturing `this` instead would leave
    // listeners pointing at the UiTree, which is destroyed as soon as BuildGameUi returns.
    return [self = self, op] {
      if (self) ((*self).*op)();
    };
  }

  // Main menu.
  void MainMenu() {
    GameObject* main = b.Panel(*root, "mainPanel", false);
    ui->mainPanel = main;
    // The top row: mail, the level, the counter and settings; on a wide screen all in one row
    // along the top edge, the counter clear of every button up to seven digits.
    ui->mainLevelText = b.Label(*main, "levelText", {}, Top(0, 200));
    b.Wide(*ui->mainLevelText, Top(0, 100));
    ui->mainCash = b.Label(*main, "cashText", {}, Top(150, 100));
    b.Wide(*ui->mainCash, TopRight(480, 100));
    b.Wide(*b.Press(*main, "feedbackButton", Top(-400, 100), Call(&UIManager::Feedback)), TopLeft(160, 100));
    // The bottom rows stay above the banner.
    ui->versionText = b.Label(*main, "versionText", {}, Bottom(0, 220));
    b.Wide(*ui->versionText, BottomLeft(240, kBanner + 40));
    b.Wide(*b.Press(*main, "playButton", Bottom(0, 400), Call(&UIManager::PlayLevel), {500, 180}),
           Bottom(0, kBanner + 110));
    Button* shopButton = b.Press(*main, "shopButton", Bottom(400, 400), {}, {200, 200});
    b.Wide(*shopButton, Bottom(450, kBanner + 110));
    ui->shopButton = &shopButton->gameObject();
    ui->shopNotificationIcon = &b.Picture(shopButton->gameObject(), "badge", "Badge", {70, 70}, {70, 70}, false)->gameObject();
    // The upgrade cards above the play button; on a wide screen on either side of the hero,
    // who stands in the middle.
    GameObject* cards = b.Node(*main, "upgradeVehicles", Bottom(0, 800), {1000, 500});
    b.Wide(*cards, {0, 130}, Vector2{layout.referenceResolution.y, 500});
    ui->upgradeVehicles = cards;
    auto cardAt = [&](float spacing, int k) {
      return spacing * (static_cast<float>(k) - static_cast<float>(layout.upgradeCards - 1) * 0.5f);
    };
    const float wideSpacing = std::max(layout.upgradeCardSpacing,
                                       kWideCardSpacing / static_cast<float>(std::max(1, layout.upgradeCards - 1)));
    for (int k = 0; k < layout.upgradeCards; ++k) {
      GameObject* card = b.Node(*cards, "card", {cardAt(layout.upgradeCardSpacing, k), 0}, {380, 480}, false);
      b.Wide(*card, {cardAt(wideSpacing, k), 0});
      UpgradeButton u;
      u.mainButton = card;
      u.mainButtonIcon = card->AddComponent<Image>();
      u.mainButtonIcon->SetSprite("UpgradeCard");
      // Top to bottom: the form's picture, its stars, the price, the buy or watch-ad button.
      u.IconBgImage = b.Picture(*card, "iconBackground", "CardBackground", {0, 110}, {250, 250});
      u.buttonIcon = b.Picture(*card, "icon", "", {0, 110}, {220, 220});
      u.priceText = b.Label(*card, "priceText", {}, {0, -105});
      u.buyButton = b.Press(*card, "buyButton", {0, -185}, {}, {240, 90});
      u.adWatchButton = b.Press(*card, "adWatchButton", {0, -185}, {}, {240, 90});
      for (int s = 0; s < 5; ++s) {
        u.startImages.emplace_back(b.Picture(*card, "starOutline", "StarOutline", {-120.0f + 60 * static_cast<float>(s), -45}, {50, 50}));
        Image* star = b.Filled(*card, "star", "Star", {-120.0f + 60 * static_cast<float>(s), -45}, {50, 50});
        star->SetFillMethod(Platform::FillMethod::Horizontal);
        star->SetFillAmount(0);
        u.starImages.emplace_back(star);
      }
      ui->UpgradeButtons.push_back(u);
    }
  }

  // Race HUDs, the Superman power-up and the blink.
  void Huds() {
    Text* hudLevel = nullptr;
    Text* wideLevel = nullptr;
    GameplayPanelHelper* hud = BuildHud(b, *root, "gameplayPanel", layout.hudButtons, hudLevel);
    GameplayPanelHelper* wide = BuildHud(b, *root, "testingGameplayPanel", layout.wideHudButtons, wideLevel);
    ui->gameplayPanel = &hud->gameObject();
    ui->gameplayPanelHelper = hud;
    ui->testingGameplayPanel = &wide->gameObject();
    ui->gameplayLevelText = hudLevel;
    ui->testingGameplayLevelText = wideLevel;
    // The finishing position above the result panels' frames.
    ui->winbarText = b.Label(*root, "winbarText", {}, Top(0, 300));
    b.Wide(*ui->winbarText, Top(0, kWideWinbarDown));
    // The power-up at the right, half-way up; on a wide screen by the right edge.
    GameObject* superman = b.Node(*root, "supermanButton", {400, 0}, {200, 200}, false);
    b.Wide(*superman, {{1, 0.5f}, {-200, 0}});
    ui->supermanButton = superman;
    b.Press(*superman, "button", {}, Call(&UIManager::EquipSupermanAfterWatchingAd), {200, 200});
    GameObject* supermanTimer = b.Node(*root, "supermanTimer", {400, 250}, {160, 160}, false);
    b.Wide(*supermanTimer, {{1, 0.5f}, {-200, 250}});
    ui->supermanTimerParent = supermanTimer;
    ui->supermanFillImage = b.Filled(*supermanTimer, "fill", "SupermanTimer", {}, {160, 160});
    ui->BlinkImage = &b.Stretch(b.Picture(*root, "blink", "White", {}, {}, false))->gameObject();
  }

  // Settings.
  void Settings() {
    GameObject* settings = b.Panel(*root, "settingsPanel", true);
    auto* settingsManager = settings->AddComponent<SimplePanelManager>();
    settingsManager->panelCategory = PanelType::Settings;
    settingsManager->blackFadedBg = b.Backdrop(*settings);
    GameObject* settingsFrame = b.Node(*settings, "frame", {}, {900, 1100});
    b.Wide(*settingsFrame, {0, kBanner * 0.5f}, Vector2{kWideFrame.x, 820});  // above the banner, its rows closer
    settings->transform().SetLocalScale(Platform::Vector3::Zero());
    settingsFrame->transform().SetLocalScale(Platform::Vector3::Zero());
    settingsManager->mainPanelParent = settingsFrame->GetComponent<RectTransform>();
    using Toggle = void (UIManager::*)(Image*);
    struct Setting {
      const char* name;
      const char* caption;
      Toggle op;
    } toggles[] = {{"soundToggle", "SOUND", &UIManager::SoundToggle},
                   {"musicToggle", "MUSIC", &UIManager::MusicToggle},
                   {"hapticsToggle", "VIBRATION", &UIManager::HapticsToggle}};
    float toggleY = 300, wideToggleY = 220;
    for (const auto& toggle : toggles) {
      Button* button = b.Press(*settingsFrame, toggle.name, {100, toggleY}, {}, {200, 100});
      b.Wide(*button, {100, wideToggleY});
      b.Label(button->gameObject(), "caption", toggle.caption, {-300, 0});
      auto op = toggle.op;
      Platform::Ref<Image> image = button->gameObject().GetComponent<Image>();
      button->onClick().AddListener([self = self, op, image] {
        if (self) ((*self).*op)(image.Get());
      });
      settingsManager->sequentialPopupRTs.emplace_back(button->gameObject().GetComponent<RectTransform>());
      ui->toggleButtons.emplace_back(button);
      toggleY -= 150;
      wideToggleY -= 140;
    }
    GameObject* nameField = b.Node(*settingsFrame, "nameField", {0, -200}, {600, 100});
    b.Wide(*nameField, {0, -230});
    auto* field = nameField->AddComponent<Platform::InputField>();
    Image* box = nameField->AddComponent<Image>();  // the box a click starts typing in
    box->SetColor({0.08f, 0.10f, 0.18f, 1});
    field->SetTargetGraphic(box);
    Text* placeholder = b.Label(*nameField, "placeholder");
    Text* typed = b.Label(*nameField, "text");
    for (Text* label : {placeholder, typed}) {
      label->GetComponent<RectTransform>()->SetSizeDelta({580, 90});
      label->SetAlignment(Platform::TextAnchor::MiddleCenter);
      label->SetFontSize(52);
    }
    placeholder->SetColor({0.7f, 0.72f, 0.8f, 1});
    field->SetTextComponent(typed);
    field->SetPlaceholder(placeholder);
    ui->playerNameText = field;
    ui->playerNamePlaceHolderText = placeholder;
    Platform::Ref<SimplePanelManager> settingsRef = settingsManager;
    Button* settingsClose = b.Press(*settingsFrame, "closeButton", {350, 450}, [settingsRef] {
      if (settingsRef) settingsRef->ClosePanel();
    }, {100, 100});
    b.Wide(*settingsClose, {kWideFrame.x * 0.5f - 90, 330});
    settingsManager->latePopObjRT = settingsClose->gameObject().GetComponent<RectTransform>();
    Button* settingsButton = b.Press(*ui->mainPanel, "settingsButton", Top(400, 100), [settingsRef] {
      if (settingsRef) settingsRef->OpenPanel();
    });
    b.Wide(*settingsButton, TopRight(160, 100));
  }

  // Shop.
  void Shop() {
    GameObject* shop = b.Panel(*root, "shopPanel", false);
    auto* shopHandler = shop->AddComponent<ShopHandler>();
    Platform::Ref<ShopHandler> shopRef = shopHandler;
    shopHandler->selectedSprite = layout.shopTabSelected;
    shopHandler->unSelectedSprite = layout.shopTabUnselected;
    shopHandler->basicMaterial = layout.basicMaterial;
    shopHandler->variationMaterial = layout.variationMaterial;
    // The hero stands on its own small 3D view between the tabs and the skin buttons; on a wide
    // screen the stage and its price stand in the left half, the skin buttons and the purchase
    // row in the right half.
    const Vector2 stageColumn{0.27f, 0.5f}, skinColumn{0.72f, 0.5f}, skinRow{0.72f, 0};
    GameObject* turntable = b.Node(*shop, "turntable", {0, 300}, {600, 600});
    b.Wide(*turntable, {stageColumn, {0, 30}});
    turntable->AddComponent<Platform::ModelStage>();
    shopHandler->shopHeroesParent = &turntable->transform();
    for (int i = 0; i < static_cast<int>(ShopHandler::kShopHeroes.size()); ++i) {
      // The selected tab grows by a fifth: spaced and placed so that it stays on the screen,
      // clear of its neighbours and of the close button.
      auto select = [shopRef, i] {
        if (!shopRef) return;
        shopRef->PlayTapSoundAndHaptics();
        shopRef->SelectSuperHero(i + 1);
      };
      Button* tab = b.Press(*shop, "heroTab", Top(-440.0f + 176 * static_cast<float>(i), 262), select, {160, 160});
      b.Wide(*tab, Top(-510.0f + 180 * static_cast<float>(i), 110));
      shopHandler->superHeroSelectedImages.emplace_back(tab->gameObject().GetComponent<Image>());
      // The tab's hero inside its frame (the frame's sprite tells the selected tab).
      b.Picture(tab->gameObject(), "portrait", std::string(EnumName(ShopHandler::kShopHeroes[static_cast<std::size_t>(i)])) + "Portrait",
                {}, {130, 130});
      shopHandler->superHeroesNotificationIcons.emplace_back(
          &b.Picture(tab->gameObject(), "badge", "Badge", {60, 60}, {40, 40}, false)->gameObject());
    }
    for (int i = 0; i < layout.shopSkinButtons; ++i) {
      const float column = -300.0f + 300 * static_cast<float>(i % 3), row = 260 * static_cast<float>(i / 3);
      Button* skin = b.Press(*shop, "skinButton", {column, -250.0f - row},
                             [shopRef, i] {
                               if (!shopRef) return;
                               shopRef->PlayTapSoundAndHaptics();
                               shopRef->SetUpModelForShop(i);
                             },
                             {240, 240});
      b.Wide(*skin, {skinColumn, {column, 170.0f - row}});
      shopHandler->shopSkinButtonsImages.emplace_back(skin->gameObject().GetComponent<Image>());
      shopHandler->selectedSkinHighlightImages.emplace_back(
          &b.Picture(skin->gameObject(), "highlight", "SkinHighlight", {}, {250, 250}, false)->gameObject());
    }
    shopHandler->skinPriceText = b.Label(*shop, "priceText", {}, {0, -20});
    b.Wide(*shopHandler->skinPriceText, {stageColumn, {0, -320}});
    // The purchase row stays above the banner.
    shopHandler->purchaseButton = b.Press(*shop, "purchaseButton", Bottom(0, 260), [shopRef] {
      if (shopRef) shopRef->PurchaseSkin();
    });
    b.Wide(*shopHandler->purchaseButton, {skinRow, {170, 260}});
    shopHandler->equippedButton =
        &b.Picture(*shop, "equippedButton", "Equipped", Bottom(0, 260), {240, 120}, false)->gameObject();
    b.Wide(*shopHandler->equippedButton, {skinRow, {170, 260}});
    Button* freeCash = b.Press(*shop, "freeCashButton", Bottom(-350, 260), [shopRef] {
      if (shopRef) shopRef->FreeCashByWatchingRewardedAd();
    });
    b.Wide(*freeCash, {skinRow, {-170, 260}});
    ui->shopCash = b.Label(*shop, "cashText", {}, Top(300, 100));
    b.Wide(*ui->shopCash, TopRight(240, 100));
    shopHandler->shopCashText = ui->shopCash;
    shopHandler->mainMenuCashText = ui->mainCash;
    Platform::Ref<GameObject> shopObject = shop;
    Platform::Ref<GameObject> mainObject = ui->mainPanel;
    auto closeShop = [shopObject, mainObject, self = self] {
      if (shopObject) shopObject->SetActive(false);
      if (mainObject) mainObject->SetActive(true);
      if (self) self->UpdateShopNotificationIcon();
    };
    b.Wide(*b.Press(*shop, "closeButton", Top(-400, 100), closeShop, {120, 120}), TopLeft(110, 100));
    ui->shopButton->GetComponent<Button>()->onClick().AddListener([shopObject, mainObject] {
      if (mainObject) mainObject->SetActive(false);
      if (shopObject) shopObject->SetActive(true);
    });
  }

  // Hero progression.
  void Progression() {
    GameObject* progressionFrame = nullptr;
    PanelManager* progression = BuildPanelFrame(b, *root, "progressionPanel", PanelType::SuperHeroProgression, progressionFrame);
    ui->vehicleProgression = progression;
    Platform::Ref<PanelManager> progressionRef = progression;
    // The hero above its percentage and the buttons; on a wide screen beside them.
    GameObject* hero = b.Node(*progressionFrame, "hero", {0, 200}, {500, 500});
    b.Wide(*hero, {-300, -20});
    progression->superHeroProgression = hero->GetComponent<RectTransform>();
    progression->UnlockedSuperHero2 = b.Filled(*hero, "silhouette", "", {}, {500, 500});
    progression->UnlockedSuperHero1 = b.Filled(*hero, "picture", "", {}, {500, 500});
    progression->VehiclePercentage = b.Label(*progressionFrame, "percentage", {}, {0, -150});
    b.Wide(*progression->VehiclePercentage, {300, 150});
    auto closeProgression = [progressionRef, self = self] {
      if (self) self->ShowInterstitial();
      if (progressionRef) progressionRef->ClosePanel();
    };
    auto button = [&](const char* name, float y, std::function<void()> onClick) {
      Button* pressed = b.Press(*progressionFrame, name, {0, y}, std::move(onClick));
      b.Wide(*pressed, {300, y + 300});
      return &pressed->gameObject();
    };
    progression->UnlockButton = button("unlockButton", -350, closeProgression);
    progression->UnlockNowButton = button("unlockNowButton", -350, Call(&UIManager::UnlockVehicle));
    progression->NoThanksButton = button("noThanksButton", -500, closeProgression);
    progression->OkButton = button("okButton", -350, closeProgression);
  }

  // Level complete: balance, advertised reward, multiplier arrow, claims, coin burst.
  void LevelComplete() {
    GameObject* completeFrame = nullptr;
    PanelManager* complete = BuildPanelFrame(b, *root, "levelCompletePanel", PanelType::LevelComplete, completeFrame);
    ui->levelCompletePanelManager = complete;
    // On a wide screen's lower frame the rows stand closer, the balance beside the title.
    Text* completeCash = b.Label(*completeFrame, "cashText", {}, {300, 550});
    b.Wide(*completeCash, {kWideFrame.x * 0.5f - 230, kWideFrame.y * 0.5f - 70});
    complete->cashValue = completeCash;
    ui->levelCompleteCash = completeCash;
    complete->adCashValue = b.Label(*completeFrame, "adCashText", {}, {0, 100});
    b.Wide(*complete->adCashValue, {0, 40});
    GameObject* arrowBar = b.Node(*completeFrame, "arrowBar", {0, 250}, {900, 120});
    b.Wide(*arrowBar, {0, 170});
    MultiplierZones(*arrowBar);
    auto* arrow = arrowBar->AddComponent<ArrowMultiplier>();
    arrow->rotationDuration = layout.rotationDuration;
    arrow->arrowRectTransform = b.Picture(*arrowBar, "arrow", "Arrow", {ArrowMultiplier::kSweepFrom, 0}, {60, 100})
                                    ->gameObject()
                                    .GetComponent<RectTransform>();
    complete->arrowMultiplier = arrow;
    Button* claim = b.Press(*completeFrame, "claimButton", {0, -150}, [self = self] {
      if (self) self->ClaimReward(true);
    }, {500, 160});
    b.Wide(*claim, {0, -110});
    // Declining may show an interstitial under the pacing rules.
    Button* noThanks = b.Press(*completeFrame, "noThanksButton", {0, -350}, [self = self] {
      if (!self) return;
      self->ShowInterstitialOnLevelComplete();
      self->NoThanks();
    });
    b.Wide(*noThanks, {0, -270});
    complete->sequentialPopupRTs = {arrowBar->GetComponent<RectTransform>(), claim->gameObject().GetComponent<RectTransform>(),
                                    complete->adCashValue->gameObject().GetComponent<RectTransform>()};
    complete->sequentialPopupRTs.resize(static_cast<std::size_t>(std::max(0, std::min(layout.levelCompleteItems, 3))));
    complete->latePopObjRT = noThanks->gameObject().GetComponent<RectTransform>();
    // The coins fly to the counter at the top; on a wide screen to the one on the frame.
    GameObject* coins = b.Panel(*root, "coins", true);
    auto* collector = coins->AddComponent<CurrencyCollector>();
    collector->startingPoint = b.Node(*coins, "start", layout.coinStart, {10, 10})->GetComponent<RectTransform>();
    GameObject* end =
        b.Node(*coins, "end", Top(layout.coinEnd.x, layout.referenceResolution.y * 0.5f - layout.coinEnd.y), {10, 10});
    b.Wide(*end, {kWideFrame.x * 0.5f - 300, kWideFrameY + kWideFrame.y * 0.5f - 70});
    collector->endingPoint = end->GetComponent<RectTransform>();
    collector->poolContainer = &b.Panel(*coins, "pool", true)->transform();
    collector->spawnCount = layout.coinSpawnCount;
    collector->endingEase = layout.endingEase;
    collector->currencyPfb = library ? library->GetPrefab("Coin") : nullptr;
    ui->CashCollector = collector;
  }

  // Level fail: its retry reloads the game scene.
  void LevelFail() {
    GameObject* failFrame = nullptr;
    PanelManager* fail = BuildPanelFrame(b, *root, "levelFailPanel", PanelType::LevelFail, failFrame);
    ui->levelFailPanelManager = fail;
    Button* retry = b.Press(*failFrame, "retryButton", {0, -300}, [self = self] {
      if (!self) return;
      self->ShowInterstitialOnLevelFail();
      self->RestartScene();
    });
    b.Wide(*retry, {0, -250});
  }

  // No connection: pauses the game after a moment; closed by the connection check.
  void NoInternet() {
    // Hidden by being inactive, unlike the settings panel, which is active at zero scale. The
    // frame has no button, so the player cannot dismiss it.
    GameObject* offline = b.Panel(*root, "noInternetPanel", false);
    auto* offlineManager = offline->AddComponent<SimplePanelManager>();
    offlineManager->panelCategory = PanelType::NoInternetPanel;
    offlineManager->pauseGameDelay = layout.noInternetPauseDelay;
    offlineManager->blackFadedBg = b.Backdrop(*offline);
    GameObject* offlineFrame = b.Node(*offline, "frame", {}, {800, 600});
    offlineManager->mainPanelParent = offlineFrame->GetComponent<RectTransform>();
    b.Label(*offlineFrame, "message", "No Internet Connection!");
    ui->noInternetPanel = offlineManager;
  }

  // Splash and loading screens: each slides its bar in and ends itself when full (the splash
  // by showing the main menu); the loading screen between races shows an MREC meanwhile.
  void Screens() {
    // Each screen covers the whole screen and takes the taps meant for what lies below.
    GameObject* splash = b.Cover(*root, "splashScreen", "SplashScreen");
    splash->AddComponent<KorvaneMonetization::AdsManagement::SplashScreenManager>()->loadingFillRT = LoadingBar(*splash);
    ui->splashScreenManager = splash;
    GameObject* loading = b.Cover(*root, "loadingScreen", "LoadingScreen");
    auto* loadingScreen = loading->AddComponent<KorvaneMonetization::AdsManagement::MrecLoadingScreen>();
    loadingScreen->loadingFillRT = LoadingBar(*loading);
    loadingScreen->showMrec = true;
    ui->mrecLoadingScreen = loading;
  }

  // The zones under the multiplier arrow, one picture each ("MultiplierZone4" in the middle out to
  // "MultiplierZone1" at both ends), split where the arrow's multiple changes.
  void MultiplierZones(GameObject& bar) {
    const float half = bar.GetComponent<RectTransform>()->sizeDelta().x / 2;
    const auto& end = ArrowMultiplier::kZoneEnds;
    // Mirrors the three zone ends around the centre, giving eight edges and seven zones. If the
    // ends were 100, 200 and 300 on this 900-wide bar, the edges would be -450, -300, -200, -100,
    // 100, 200, 300 and 450. The ends must rise and stay below half the width, or a zone would get
    // a negative width.
    const float edges[] = {-half, -end[2], -end[1], -end[0], end[0], end[1], end[2], half};
    for (std::size_t i = 0; i + 1 < std::size(edges); ++i) {
      // The multiple is asked for at the zone's middle, using the arrow's own rule, so picture and
      // reward agree. With the edges -450 and -300 the middle is -375 and the width 150.
      float middle = (edges[i] + edges[i + 1]) / 2;
      b.Picture(bar, "zone", "MultiplierZone" + std::to_string(ArrowMultiplier::MultiplierAt(middle)), {middle, 0},
                {edges[i + 1] - edges[i], 80});
    }
  }

  // A bar whose fill starts a bar's width to the left and slides to its place.
  RectTransform* LoadingBar(GameObject& screen) {
    // Under the splash's logo, whatever the screen's shape, above the banner.
    GameObject* bar = b.Node(screen, "loadingBar", Bottom(0, 300), {800, 40});
    b.Wide(*bar, Bottom(0, kBanner + 36));
    b.Picture(*bar, "background", "LoadingBarBackground", {}, {800, 40});
    return b.Picture(*bar, "fill", "LoadingBarFill", {-800, 0}, {800, 40})->gameObject().GetComponent<RectTransform>();
  }

  Builder b;
  const UiLayout& layout;
  const Platform::ContentLibrary* library;
  GameObject* root = nullptr;
  UIManager* ui = nullptr;
  Platform::Ref<UIManager> self;
};

}  // namespace

// The UiTree lives only for this statement. The returned UIManager sits on an object created
// through the engine, so the reference stays valid after the builder is gone. No listener keeps a
// reference to `layout` or `library`.
UIManager& BuildGameUi(Platform::Engine& engine, const UiLayout& layout, const Platform::ContentLibrary* library) {
  return UiTree(engine, layout, library).Build();
}

void BuildArcadeIdleScene(Platform::Engine& engine) {
  // A default layout is enough: Builder needs one to be constructed, but Label and Press do not
  // read it. It ends with this function, and the listener below does not refer to it.
  UiLayout layout;
  Builder b(engine, layout);
  GameObject* root = engine.CreateObject("arcadeIdle");
  root->AddComponent<Platform::Canvas>();
  b.Label(*root, "title", "Arcade Idle", {0, 600});
  // Looks up the current engine at click time instead of capturing the `engine` parameter, so the
  // listener holds no reference of its own. Scene 0 is loaded.
  b.Press(*root, "backButton", {0, -600}, [] { Platform::Engine::Current().LoadScene(0); });
}
