// Builds the game scene's UI tree: the main menu with the upgrade cards, both race HUDs, the
// Superman power-up, settings, shop, hero progression, level complete with the multiplier
// arrow and the coin burst, level fail, no connection, and the splash and loading screens,
// every button bound to its operation. The layout values the screens leave to the scene
// (numbers of buttons and cards, shuffle steps, check intervals, positions, the coins'
// ease) come from the content asset "ui/layout".
//
// Every object is named so that UiAccess reaches it by a stable path, for example
// "ui/gameplayPanel/button[2]", "ui/levelCompletePanel/frame/claimButton" or
// "ui/mainPanel/cashText". The tree is built switched off and switched on at the end, so
// every component wakes with its fields set.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/animation/AnimationCurve.h"
#include "platform/content/ContentError.h"
#include "platform/core/Math.h"
#include "platform/render/Material.h"

namespace Platform {
class ContentLibrary;
class Engine;
class GameObject;
}  // namespace Platform

class UIManager;

struct UiLayout {
  Platform::Vector2 referenceResolution{1080, 1920};
  int hudButtons = 3;
  int wideHudButtons = 5;
  Platform::Vector2 hudButtonSize{260, 260};
  float hudButtonSpacing = 300;
  float hudButtonsY = 220;
  int upgradeCards = 2;
  float upgradeCardSpacing = 420;
  int shopSkinButtons = 6;
  int numberOfIterations = 8;
  float timer = 0.1f;
  float internetCheckTime = 5;
  float noInternetPauseDelay = 1;
  float panelOpenDelay = 0;
  int levelCompleteItems = 3;
  float progressBarY = -120;
  int coinSpawnCount = 20;
  Platform::Vector2 coinStart{0, 0};
  Platform::Vector2 coinEnd{380, 860};
  Platform::AnimationCurve endingEase = Platform::AnimationCurve::EaseInOut(0, 0, 1, 1);
  float rotationDuration = 3;
  std::string toggleOnSprite = "ToggleOn", toggleOffSprite = "ToggleOff";
  std::string selectedIcon = "HeroButtonSelected", unSelectedIcon = "HeroButton";
  std::string shopTabSelected = "ShopTabSelected", shopTabUnselected = "ShopTab";
  // The shop preview's materials: the plain look, and the one tinted for skins 1 and 2.
  std::shared_ptr<Platform::Material> basicMaterial, variationMaterial;
  std::vector<std::string> flagSprites;
  bool lookUpCountry = true;

  void Reflect(Platform::FieldReader& f);
  static constexpr const char* kAssetName = "ui/layout";
  // The shipped layout from `library`; the defaults above (and an error in `errors`) when it
  // is missing or malformed.
  static UiLayout Load(const Platform::ContentLibrary& library, std::vector<Platform::ContentError>& errors);
};

// Builds the UI tree under a new root object "ui" and returns its UIManager. `library`
// supplies the coin template (prefab "Coin") and may be null.
UIManager& BuildGameUi(Platform::Engine& engine, const UiLayout& layout, const Platform::ContentLibrary* library);

// The second game mode's scene (build index 1): a title and a button back to the game.
void BuildArcadeIdleScene(Platform::Engine& engine);
