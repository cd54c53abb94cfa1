#include "game/ui/GameUiBuilder.h"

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
  if (!library.Read(kAssetName, layout, errors)) return UiLayout{};
  return layout;
}

namespace {

class Builder {
 public:
  Builder(Platform::Engine& engine, const UiLayout& layout) : engine_(engine), layout_(layout) {}

  GameObject* Node(GameObject& parent, std::string name, Vector2 at = {}, Vector2 size = {100, 100},
                   bool active = true) {
    GameObject* g = engine_.CreateObject(std::move(name), &parent.transform());
    auto* rt = g->AddComponent<RectTransform>();
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(at);
    g->SetActive(active);
    return g;
  }
  // A full-screen panel: it spans the whole window, its contents placed from its middle in the
  // layout's column.
  GameObject* Panel(GameObject& parent, std::string name, bool active) {
    GameObject* g = Node(parent, std::move(name), {}, {0, 0}, active);
    auto* rt = g->GetComponent<RectTransform>();
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    return g;
  }
  // A screen that covers the whole window, whatever its shape, not only the layout's column.
  GameObject* Cover(GameObject& parent, std::string name, std::string sprite) {
    GameObject* g = Node(parent, std::move(name), {}, {0, 0}, false);
    auto* rt = g->GetComponent<RectTransform>();
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    g->AddComponent<Image>()->SetSprite(std::move(sprite));
    return g;
  }
  Image* Picture(GameObject& parent, std::string name, std::string sprite, Vector2 at = {}, Vector2 size = {100, 100},
                 bool active = true) {
    auto* image = Node(parent, std::move(name), at, size, active)->AddComponent<Image>();
    image->SetSprite(std::move(sprite));
    return image;
  }
  Image* Filled(GameObject& parent, std::string name, std::string sprite, Vector2 at = {}, Vector2 size = {100, 100}) {
    Image* image = Picture(parent, std::move(name), std::move(sprite), at, size);
    image->SetType(Platform::ImageType::Filled);
    image->SetFillMethod(Platform::FillMethod::Vertical);
    return image;
  }
  Text* Label(GameObject& parent, std::string name, std::string text = {}, Vector2 at = {}) {
    auto* label = Node(parent, std::move(name), at, {400, 80})->AddComponent<Text>();
    label->SetText(std::move(text));
    return label;
  }
  Button* Press(GameObject& parent, std::string name, Vector2 at, std::function<void()> onClick, Vector2 size = {240, 120},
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
    Image* bg = Picture(panel, "backdrop", "Black", {}, {0, 0}, false);
    auto* rt = bg->GetComponent<RectTransform>();
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    Platform::Color c = bg->color();
    c.a = 0;
    bg->SetColor(c);
    return bg;
  }

  Platform::Engine& engine_;
  const UiLayout& layout_;
};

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
  levelText = b.Label(*panel, "levelText", {}, {0, layout.referenceResolution.y * 0.5f - 100});
  hud->warningImage = &b.Picture(*panel, "warning", "Warning", {0, 600}, {600, 200}, false)->gameObject();
  GameObject* bar = b.Node(*panel, "progressBar", {0, layout.referenceResolution.y * 0.5f + layout.progressBarY}, {480, 40});
  hud->playerCharacterIcon = b.Picture(*bar, "player", "PlayerMarker", {-220, 0}, {48, 48})->gameObject().GetComponent<RectTransform>();
  for (int k = 0; k < 3; ++k)
    hud->aiCharacterIcons.emplace_back(
        b.Picture(*bar, "ai", "RivalMarker", {-220, 0}, {40, 40})->gameObject().GetComponent<RectTransform>());
  Platform::Ref<GameplayPanelHelper> self = hud;
  // The row fits the screen's width, its buttons shrunk when they must (the wide HUD's five).
  constexpr float kMargin = 20;
  float spacing = std::min(layout.hudButtonSpacing, (layout.referenceResolution.x - 2 * kMargin) / static_cast<float>(count));
  Vector2 size = layout.hudButtonSize * std::min(1.0f, spacing * 0.9f / layout.hudButtonSize.x);
  float left = -spacing * static_cast<float>(count - 1) * 0.5f;
  float y = -layout.referenceResolution.y * 0.5f + layout.hudButtonsY;
  for (int i = 0; i < count; ++i) {
    Button* button = b.Press(*panel, "button", {left + spacing * static_cast<float>(i), y}, [self = self, i] {
      if (!self) return;
      if (UIManager::Instance) UIManager::Instance->PlayTapSoundAndHaptics();
      self->UpdateSuperHero(i);
    }, size);
    SelectionButton s;
    s.mainButton = button;
    s.mainButtonIcon = button->gameObject().GetComponent<Image>();
    s.mainButtonIcon->SetSprite(layout.unSelectedIcon);
    s.buttonIcon = b.Picture(button->gameObject(), "icon", "", {}, size * 0.8f);
    s.highLighterIcon = b.Picture(button->gameObject(), "highlighter", "HeroButtonHighlight", {}, size);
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
  manager->mainPanelParent = frame->GetComponent<RectTransform>();
  return manager;
}

// The tree under construction: the builder, the root and its UIManager, and one method per
// screen.
class UiTree {
 public:
  UiTree(Platform::Engine& engine, const UiLayout& layout_, const Platform::ContentLibrary* library_)
      : b(engine, layout_), layout(layout_), library(library_), top(layout_.referenceResolution.y * 0.5f), bottom(-top) {
    root = engine.CreateObject("ui");
    root->SetActive(false);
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
    ui->superHeroUiIcons = PerForm("Portrait");
    ui->superHeroUiButtons = PerForm("Button");
    ui->superHeroProgressionIcons = PerForm("Progression");
    ui->superHeroProgressionSilhouetteIcons = PerForm("Silhouette");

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
    return [self = self, op] {
      if (self) ((*self).*op)();
    };
  }

  // Main menu.
  void MainMenu() {
    GameObject* main = b.Panel(*root, "mainPanel", false);
    ui->mainPanel = main;
    ui->mainLevelText = b.Label(*main, "levelText", {}, {0, top - 200});
    // The counter sits between the mail and settings buttons, clear of both up to seven digits.
    ui->mainCash = b.Label(*main, "cashText", {}, {150, top - 100});
    // Bottom rows stay above the 168-unit banner.
    ui->versionText = b.Label(*main, "versionText", {}, {0, bottom + 220});
    b.Press(*main, "playButton", {0, bottom + 400}, Call(&UIManager::PlayLevel), {500, 180});
    b.Press(*main, "feedbackButton", {-400, top - 100}, Call(&UIManager::Feedback));
    Button* shopButton = b.Press(*main, "shopButton", {400, bottom + 400}, {}, {200, 200});
    ui->shopButton = &shopButton->gameObject();
    ui->shopNotificationIcon = &b.Picture(shopButton->gameObject(), "badge", "Badge", {70, 70}, {70, 70}, false)->gameObject();
    GameObject* cards = b.Node(*main, "upgradeVehicles", {0, bottom + 800}, {1000, 500});
    ui->upgradeVehicles = cards;
    float cardLeft = -layout.upgradeCardSpacing * static_cast<float>(layout.upgradeCards - 1) * 0.5f;
    for (int k = 0; k < layout.upgradeCards; ++k) {
      GameObject* card = b.Node(*cards, "card", {cardLeft + layout.upgradeCardSpacing * static_cast<float>(k), 0}, {380, 480}, false);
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
    ui->winbarText = b.Label(*root, "winbarText", {}, {0, top - 300});
    GameObject* superman = b.Node(*root, "supermanButton", {400, 0}, {200, 200}, false);
    ui->supermanButton = superman;
    b.Press(*superman, "button", {}, Call(&UIManager::EquipSupermanAfterWatchingAd), {200, 200});
    GameObject* supermanTimer = b.Node(*root, "supermanTimer", {400, 250}, {160, 160}, false);
    ui->supermanTimerParent = supermanTimer;
    ui->supermanFillImage = b.Filled(*supermanTimer, "fill", "SupermanTimer", {}, {160, 160});
    ui->BlinkImage = &b.Picture(*root, "blink", "White", {}, layout.referenceResolution, false)->gameObject();
  }

  // Settings.
  void Settings() {
    GameObject* settings = b.Panel(*root, "settingsPanel", true);
    auto* settingsManager = settings->AddComponent<SimplePanelManager>();
    settingsManager->panelCategory = PanelType::Settings;
    settingsManager->blackFadedBg = b.Backdrop(*settings);
    GameObject* settingsFrame = b.Node(*settings, "frame", {}, {900, 1100});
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
    float toggleY = 300;
    for (const auto& toggle : toggles) {
      Button* button = b.Press(*settingsFrame, toggle.name, {100, toggleY}, {}, {200, 100});
      b.Label(button->gameObject(), "caption", toggle.caption, {-300, 0});
      auto op = toggle.op;
      Platform::Ref<Image> image = button->gameObject().GetComponent<Image>();
      button->onClick().AddListener([self = self, op, image] {
        if (self) ((*self).*op)(image.Get());
      });
      settingsManager->sequentialPopupRTs.emplace_back(button->gameObject().GetComponent<RectTransform>());
      ui->toggleButtons.emplace_back(button);
      toggleY -= 150;
    }
    GameObject* nameField = b.Node(*settingsFrame, "nameField", {0, -200}, {600, 100});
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
    settingsManager->latePopObjRT = settingsClose->gameObject().GetComponent<RectTransform>();
    b.Press(*ui->mainPanel, "settingsButton", {400, top - 100}, [settingsRef] {
      if (settingsRef) settingsRef->OpenPanel();
    });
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
    // The hero stands on its own small 3D view between the tabs and the skin buttons.
    GameObject* turntable = b.Node(*shop, "turntable", {0, 300}, {600, 600});
    turntable->AddComponent<Platform::ModelStage>();
    shopHandler->shopHeroesParent = &turntable->transform();
    for (int i = 0; i < static_cast<int>(ShopHandler::kShopHeroes.size()); ++i) {
      Button* tab = b.Press(*shop, "heroTab", {-450.0f + 180 * static_cast<float>(i), top - 250}, [shopRef, i] {
        if (!shopRef) return;
        shopRef->PlayTapSoundAndHaptics();
        shopRef->SelectSuperHero(i + 1);
      }, {160, 160});
      shopHandler->superHeroSelectedImages.emplace_back(tab->gameObject().GetComponent<Image>());
      // The tab's hero inside its frame (the frame's sprite tells the selected tab).
      b.Picture(tab->gameObject(), "portrait", std::string(EnumName(ShopHandler::kShopHeroes[static_cast<std::size_t>(i)])) + "Portrait",
                {}, {130, 130});
      shopHandler->superHeroesNotificationIcons.emplace_back(
          &b.Picture(tab->gameObject(), "badge", "Badge", {60, 60}, {40, 40}, false)->gameObject());
    }
    for (int i = 0; i < layout.shopSkinButtons; ++i) {
      Button* skin = b.Press(*shop, "skinButton", {-300.0f + 300 * static_cast<float>(i % 3), -250.0f - 260 * static_cast<float>(i / 3)},
                             [shopRef, i] {
                               if (!shopRef) return;
                               shopRef->PlayTapSoundAndHaptics();
                               shopRef->SetUpModelForShop(i);
                             }, {240, 240});
      shopHandler->shopSkinButtonsImages.emplace_back(skin->gameObject().GetComponent<Image>());
      shopHandler->selectedSkinHighlightImages.emplace_back(
          &b.Picture(skin->gameObject(), "highlight", "SkinHighlight", {}, {250, 250}, false)->gameObject());
    }
    shopHandler->skinPriceText = b.Label(*shop, "priceText", {}, {0, -20});
    // The purchase row stays above the 168-unit banner.
    shopHandler->purchaseButton = b.Press(*shop, "purchaseButton", {0, bottom + 260}, [shopRef] {
      if (shopRef) shopRef->PurchaseSkin();
    });
    shopHandler->equippedButton = &b.Picture(*shop, "equippedButton", "Equipped", {0, bottom + 260}, {240, 120}, false)->gameObject();
    b.Press(*shop, "freeCashButton", {-350, bottom + 260}, [shopRef] {
      if (shopRef) shopRef->FreeCashByWatchingRewardedAd();
    });
    ui->shopCash = b.Label(*shop, "cashText", {}, {300, top - 100});
    shopHandler->shopCashText = ui->shopCash;
    shopHandler->mainMenuCashText = ui->mainCash;
    Platform::Ref<GameObject> shopObject = shop;
    Platform::Ref<GameObject> mainObject = ui->mainPanel;
    b.Press(*shop, "closeButton", {-400, top - 100}, [shopObject, mainObject, self = self] {
      if (shopObject) shopObject->SetActive(false);
      if (mainObject) mainObject->SetActive(true);
      if (self) self->UpdateShopNotificationIcon();
    }, {120, 120});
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
    GameObject* hero = b.Node(*progressionFrame, "hero", {0, 200}, {500, 500});
    progression->superHeroProgression = hero->GetComponent<RectTransform>();
    progression->UnlockedSuperHero2 = b.Filled(*hero, "silhouette", "", {}, {500, 500});
    progression->UnlockedSuperHero1 = b.Filled(*hero, "picture", "", {}, {500, 500});
    progression->VehiclePercentage = b.Label(*progressionFrame, "percentage", {}, {0, -150});
    auto closeProgression = [progressionRef, self = self] {
      if (self) self->ShowInterstitial();
      if (progressionRef) progressionRef->ClosePanel();
    };
    progression->UnlockButton = &b.Press(*progressionFrame, "unlockButton", {0, -350}, closeProgression)->gameObject();
    progression->UnlockNowButton = &b.Press(*progressionFrame, "unlockNowButton", {0, -350}, Call(&UIManager::UnlockVehicle))->gameObject();
    progression->NoThanksButton = &b.Press(*progressionFrame, "noThanksButton", {0, -500}, closeProgression)->gameObject();
    progression->OkButton = &b.Press(*progressionFrame, "okButton", {0, -350}, closeProgression)->gameObject();
  }

  // Level complete: balance, advertised reward, multiplier arrow, claims, coin burst.
  void LevelComplete() {
    GameObject* completeFrame = nullptr;
    PanelManager* complete = BuildPanelFrame(b, *root, "levelCompletePanel", PanelType::LevelComplete, completeFrame);
    ui->levelCompletePanelManager = complete;
    Text* completeCash = b.Label(*completeFrame, "cashText", {}, {300, 550});
    complete->cashValue = completeCash;
    ui->levelCompleteCash = completeCash;
    complete->adCashValue = b.Label(*completeFrame, "adCashText", {}, {0, 100});
    GameObject* arrowBar = b.Node(*completeFrame, "arrowBar", {0, 250}, {900, 120});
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
    // Declining may show an interstitial under the pacing rules.
    Button* noThanks = b.Press(*completeFrame, "noThanksButton", {0, -350}, [self = self] {
      if (!self) return;
      self->ShowInterstitialOnLevelComplete();
      self->NoThanks();
    });
    complete->sequentialPopupRTs = {arrowBar->GetComponent<RectTransform>(), claim->gameObject().GetComponent<RectTransform>(),
                                    complete->adCashValue->gameObject().GetComponent<RectTransform>()};
    complete->sequentialPopupRTs.resize(static_cast<std::size_t>(std::max(0, std::min(layout.levelCompleteItems, 3))));
    complete->latePopObjRT = noThanks->gameObject().GetComponent<RectTransform>();
    GameObject* coins = b.Node(*root, "coins", {}, layout.referenceResolution);
    auto* collector = coins->AddComponent<CurrencyCollector>();
    collector->startingPoint = b.Node(*coins, "start", layout.coinStart, {10, 10})->GetComponent<RectTransform>();
    collector->endingPoint = b.Node(*coins, "end", layout.coinEnd, {10, 10})->GetComponent<RectTransform>();
    collector->poolContainer = &b.Node(*coins, "pool", {}, layout.referenceResolution)->transform();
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
    b.Press(*failFrame, "retryButton", {0, -300}, [self = self] {
      if (!self) return;
      self->ShowInterstitialOnLevelFail();
      self->RestartScene();
    });
  }

  // No connection: pauses the game after a moment; closed by the connection check.
  void NoInternet() {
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
    const float edges[] = {-half, -end[2], -end[1], -end[0], end[0], end[1], end[2], half};
    for (std::size_t i = 0; i + 1 < std::size(edges); ++i) {
      float middle = (edges[i] + edges[i + 1]) / 2;
      b.Picture(bar, "zone", "MultiplierZone" + std::to_string(ArrowMultiplier::MultiplierAt(middle)), {middle, 0},
                {edges[i + 1] - edges[i], 80});
    }
  }

  // A bar whose fill starts a bar's width to the left and slides to its place.
  RectTransform* LoadingBar(GameObject& screen) {
    GameObject* bar = b.Node(screen, "loadingBar", {0, bottom + 300}, {800, 40});
    b.Picture(*bar, "background", "LoadingBarBackground", {}, {800, 40});
    return b.Picture(*bar, "fill", "LoadingBarFill", {-800, 0}, {800, 40})->gameObject().GetComponent<RectTransform>();
  }

  Builder b;
  const UiLayout& layout;
  const Platform::ContentLibrary* library;
  const float top, bottom;
  GameObject* root = nullptr;
  UIManager* ui = nullptr;
  Platform::Ref<UIManager> self;
};

}  // namespace

UIManager& BuildGameUi(Platform::Engine& engine, const UiLayout& layout, const Platform::ContentLibrary* library) {
  return UiTree(engine, layout, library).Build();
}

void BuildArcadeIdleScene(Platform::Engine& engine) {
  UiLayout layout;
  Builder b(engine, layout);
  GameObject* root = engine.CreateObject("arcadeIdle");
  root->AddComponent<Platform::Canvas>();
  b.Label(*root, "title", "Arcade Idle", {0, 600});
  b.Press(*root, "backButton", {0, -600}, [] { Platform::Engine::Current().LoadScene(0); });
}
