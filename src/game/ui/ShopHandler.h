// The skins shop: one hero at a time on a turntable of its skin models. Selecting a skin
// previews it, and wears it when owned; a locked skin shows its price and the purchase
// button (usable only with enough cash). A rewarded ad gives free cash. Hero badges (and
// the main menu's shop badge) show whether some locked skin is affordable.
//
// Stored skin state per form: six entries, -1 locked, 1 owned, 2 owned and worn.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/Enums.h"
#include "game/data/SkinsContainer.h"
#include "platform/core/Behaviour.h"
#include "platform/core/EnumTraits.h"
#include "platform/render/Material.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class HapticsManager;
class SoundDirector;
class SuperHeroesShopData;

// The six shop heroes; a hero's SuperHeroType value is its value here + 1.
// clang-format off
#define CAPELINE_SHOP_SUPER_HEROES(X, T)                                                            \
  X(T, Spiderman, 0) X(T, Ironman, 1) X(T, Aquaman, 2) X(T, Flash, 3) X(T, Batman, 4) X(T, Hulk, 5)
// clang-format on
CAPELINE_ENUM(ShopSuperHeroes, CAPELINE_SHOP_SUPER_HEROES)

class ShopHandler : public Platform::Behaviour {
 public:
  static constexpr std::array<SuperHeroType, 6> kShopHeroes = {
      SuperHeroType::Spiderman, SuperHeroType::Ironman, SuperHeroType::Aquaman,
      SuperHeroType::Flash,     SuperHeroType::Batman,  SuperHeroType::Hulk};
  static constexpr int kFreeCash = 1200;

  SuperHeroesShopData* superHeroesShopData = nullptr;  // the game data's, taken at creation
  int selectedSuperHero = 1;                           // SuperHeroType value
  int selectedSkinId = 0;
  std::vector<Platform::Ref<Platform::Image>> superHeroSelectedImages;     // tab of hero id at id - 1
  std::vector<Platform::Ref<Platform::GameObject>> superHeroesNotificationIcons;  // by ShopSuperHeroes
  std::vector<Platform::Ref<Platform::Image>> shopSkinButtonsImages;
  std::vector<Platform::Ref<Platform::GameObject>> selectedSkinHighlightImages;
  std::shared_ptr<Platform::Material> basicMaterial, variationMaterial;
  float hue = 0, saturation = 1, value = 1;  // the last tint applied
  Platform::Ref<Platform::Transform> shopHeroesParent;
  std::vector<Platform::Ref<SkinsContainer>> skinsContainers;  // placed for this visit
  Platform::Ref<Platform::Text> skinPriceText, shopCashText, mainMenuCashText;
  Platform::Ref<Platform::Button> purchaseButton;
  Platform::Ref<Platform::GameObject> equippedButton;
  Platform::Ref<HapticsManager> hapticsManager;
  Platform::Ref<SoundDirector> soundDirector;
  std::string selectedSprite, unSelectedSprite;

  // Creates the missing skin records, then UpdateShopSo.
  static void SetUpSuperHeroesShopValues();
  // Copies the stored state into the shop data's isUnlocked.
  static void UpdateShopSo();
  // Whether `hero` has a locked skin that `userCash` buys (1600 for skins 1-2, 3200 for 3-4,
  // 6900 for 5).
  static bool CheckForShopButtonAnimation(SuperHeroType hero, int userCash);
  // The model index a skin shows: 0 for skins 0-2, then 1, 2, 3; above 5 the same index.
  static int ModelIndexOf(int skinId);

  void SelectSuperHero(int id);
  void SetUpModelForShop(int skinId);
  void PurchaseSkin();
  void FreeCashByWatchingRewardedAd();
  void UpdateCashTexts();
  void PlayTapSoundAndHaptics();
  static void ChangeColor(Platform::Material* material, float newHue, float newSaturation, float newValue);

  std::string_view TypeName() const override { return "ShopHandler"; }
  void Reflect(Platform::FieldReader& f) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  const struct SuperHeroShopStats* Skin(int skinId) const;
  void RefreshBadges();
};
