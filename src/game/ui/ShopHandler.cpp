/*
 * Keeps three views of skin ownership in step: the stored record in Prefs, the isUnlocked flags in
 * the game's shop data, and the models, highlights and buttons on screen. UpdateShopSo copies the
 * record into the flags; SetUpModelForShop draws from the flags and, for an owned skin, writes the
 * worn mark back to the record. Selecting a hero, buying a skin and refreshing the cash texts all
 * end in SetUpModelForShop. Awake has to run before OnEnable, because it fetches the shop data
 * from which the models are placed.
 */
#include "game/ui/ShopHandler.h"

#include "game/data/GameManager.h"
#include "game/data/Prefs.h"
#include "game/level/LevelMakerManager.h"
#include "game/monetization/events/EventsTracker.h"
#include "game/presentation/HapticsManager.h"
#include "game/presentation/SoundDirector.h"
#include "game/ui/UIManager.h"
#include "platform/content/FieldReader.h"
#include "platform/content/Prefab.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/SkinnedMeshRenderer.h"

using AddOns::Prefs;
using AddOns::SaturatingAdd;
using namespace KorvaneMonetization::EventsTracking;

namespace {

constexpr int kOwned = 1;
constexpr int kWorn = 2;
constexpr int kLocked = -1;

EventsTracker* Tracker() { return EventsTracker::Instance; }

// Points into the GameManager's own data, so changes made through it are seen by other users of
// that data; null while there is no GameManager.
SuperHeroesShopData* ShopData() { return GameManager::Instance ? &GameManager::Instance->superHeroesShopData : nullptr; }

SuperHeroType HeroOf(int id) { return static_cast<SuperHeroType>(id); }

}  // namespace

void ShopHandler::Reflect(Platform::FieldReader& f) {
  f("selectedSuperHero", selectedSuperHero)("superHeroSelectedImages", superHeroSelectedImages)(
      "superHeroesNotificationIcons", superHeroesNotificationIcons)("shopSkinButtonsImages", shopSkinButtonsImages)(
      "selectedSkinHighlightImages", selectedSkinHighlightImages)("shopHeroesParent", shopHeroesParent)(
      "skinPriceText", skinPriceText)("shopCashText", shopCashText)("mainMenuCashText", mainMenuCashText)(
      "purchaseButton", purchaseButton)("equippedButton", equippedButton)("selectedSprite", selectedSprite)(
      "unSelectedSprite", unSelectedSprite);
}

// The order matters: the records must exist before their state is copied into the flags.
void ShopHandler::SetUpSuperHeroesShopValues() {
  Prefs::CreateMissingSkinRecords();
  UpdateShopSo();
}

void ShopHandler::UpdateShopSo() {
  SuperHeroesShopData* data = ShopData();
  if (!data) return;
  for (SuperHeroShop& shop : data->superHeroesShops) {
    if (shop.superHeroShopStats.empty()) continue;
    Prefs::SkinRecord record = Prefs::SkinRecordOf(shop.superHeroType);
    // Owned (1) and worn (2) both count as unlocked, being above 0; a skin beyond the end of the
    // record counts as locked.
    for (std::size_t j = 0; j < shop.superHeroShopStats.size(); ++j)
      shop.superHeroShopStats[j].isUnlocked = j < record.size() && record[j] > 0;
  }
}

// Only the first locked skin after skin 0 decides, which is enough because the thresholds rise
// with the index. For a record of 2, 1, 1, -1, -1, -1 and 2000 cash the loop stops at skin 3 and
// answers false, as 2000 is below 3200. With nothing locked the answer is false.
bool ShopHandler::CheckForShopButtonAnimation(SuperHeroType hero, int userCash) {
  Prefs::SkinRecord record = Prefs::SkinRecordOf(hero);
  for (std::size_t k = 1; k < record.size(); ++k) {
    if (k > 5) return false;
    if (record[k] != kLocked) continue;
    if (k <= 2) return userCash >= 1600;
    if (k <= 4) return userCash >= 3200;
    return userCash >= 6900;
  }
  return false;
}

// Skins 0 to 2 share one model and differ by material, so later skins move down by two: skin 4
// shows model 2.
int ShopHandler::ModelIndexOf(int skinId) { return skinId <= 2 ? 0 : skinId <= 5 ? skinId - 2 : skinId; }

void ShopHandler::Awake() {
  superHeroesShopData = ShopData();
  SetUpSuperHeroesShopValues();
}

void ShopHandler::OnEnable() {
  hapticsManager = HapticsManager::inst;
  soundDirector = SoundDirector::Instance;
  if (superHeroesShopData && shopHeroesParent) {
    // The copies are appended in shop order and later looked up at hero id minus 1, so the shops
    // must be listed in the order of the hero ids.
    for (const SuperHeroShop& shop : superHeroesShopData->superHeroesShops) {
      if (!shop.skinsContainer) continue;
      Platform::GameObject* copy = shop.skinsContainer->Instantiate(shopHeroesParent.Get());
      if (!copy) continue;
      // The container is placed at the parent's origin, unrotated and at full size, whatever
      // transform the prefab was saved with.
      copy->transform().SetLocalPosition(Platform::Vector3::Zero());
      copy->transform().SetLocalRotation(Platform::Quaternion::Identity());
      copy->transform().SetLocalScale(Platform::Vector3::One());
      skinsContainers.emplace_back(copy->GetComponent<SkinsContainer>());
    }
  }
  // Must follow the placement above, since selecting a hero switches on one of the models just
  // created.
  SelectSuperHero(1);
  RefreshBadges();
}

void ShopHandler::OnDisable() {
  if (LevelMakerManager::instance) LevelMakerManager::instance->UpdateSuperHeroesSkin();
  if (shopHeroesParent) {
    // Each child is detached before it is destroyed, so childCount falls on every pass and the
    // loop ends even if Destroy takes effect later.
    while (shopHeroesParent->childCount() > 0) {
      Platform::GameObject& child = shopHeroesParent->GetChild(0)->gameObject();
      child.transform().SetParent(nullptr);
      Platform::Destroy(&child);
    }
  }
  // The containers belonged to the destroyed copies; the next OnEnable fills the list again.
  skinsContainers.clear();
}

void ShopHandler::RefreshBadges() {
  int cash = Prefs::UserCash();
  // Icon i belongs to kShopHeroes[i]; the double bound tolerates a list that is shorter or longer
  // than the six heroes.
  for (std::size_t i = 0; i < superHeroesNotificationIcons.size() && i < kShopHeroes.size(); ++i)
    if (superHeroesNotificationIcons[i]) superHeroesNotificationIcons[i]->SetActive(CheckForShopButtonAnimation(kShopHeroes[i], cash));
}

// Looks up a skin of the currently selected hero. The result points into the shop data, so it is
// not owned by the caller, and is null for an unknown hero or an index out of range.
const SuperHeroShopStats* ShopHandler::Skin(int skinId) const {
  const SuperHeroShop* shop = superHeroesShopData ? superHeroesShopData->GetSuperHeroShop(HeroOf(selectedSuperHero)) : nullptr;
  if (!shop || skinId < 0 || skinId >= static_cast<int>(shop->superHeroShopStats.size())) return nullptr;
  return &shop->superHeroShopStats[static_cast<std::size_t>(skinId)];
}

void ShopHandler::SelectSuperHero(int id) {
  for (std::size_t i = 0; i < superHeroSelectedImages.size(); ++i) {
    Platform::Image* tab = superHeroSelectedImages[i].Get();
    if (!tab) continue;
    // Hero ids start at 1 and tabs at 0: id 3 enlarges the tab at index 2 and resets the others.
    bool selected = static_cast<int>(i) == id - 1;
    tab->SetSprite(selected ? selectedSprite : unSelectedSprite);
    tab->transform().SetLocalScale(Platform::Vector3::One() * (selected ? 1.2f : 1.0f));
  }
  // Has to be set before the loop below, because Skin reads the hero from this field.
  selectedSuperHero = id;
  for (std::size_t i = 0; i < shopSkinButtonsImages.size(); ++i)
    if (shopSkinButtonsImages[i])
      if (const SuperHeroShopStats* skin = Skin(static_cast<int>(i))) shopSkinButtonsImages[i]->SetSprite(skin->skinSprite);
  Prefs::SkinRecord record = Prefs::SkinRecordOf(HeroOf(id));
  // Skin 0 is previewed when the record has no worn entry.
  int worn = 0;
  for (std::size_t j = 0; j < record.size(); ++j)
    if (record[j] == kWorn) {
      worn = static_cast<int>(j);
      break;
    }
  SetUpModelForShop(worn);
}

// Previews a skin and brings the price, purchase and equipped widgets in line with its state. It
// is more than drawing: for an unlocked skin it also stores that skin as the worn one.
void ShopHandler::SetUpModelForShop(int skinId) {
  auto highlight = [this](int i, bool on) {
    if (i >= 0 && i < static_cast<int>(selectedSkinHighlightImages.size()) && selectedSkinHighlightImages[static_cast<std::size_t>(i)])
      selectedSkinHighlightImages[static_cast<std::size_t>(i)]->SetActive(on);
  };
  // The old highlight goes off before selectedSkinId changes, as the field is the only note of
  // which one was lit.
  highlight(selectedSkinId, false);
  selectedSkinId = skinId;
  highlight(selectedSkinId, true);

  // Models of every hero are hidden, not just the selected one's, because the previous selection
  // may have been another hero.
  for (auto& container : skinsContainers)
    if (container)
      for (SkinType& skin : container->skins)
        if (skin.skinModel) skin.skinModel->SetActive(false);
  const SuperHeroShopStats* stats = Skin(skinId);
  int containerIndex = selectedSuperHero - 1;
  if (containerIndex >= 0 && containerIndex < static_cast<int>(skinsContainers.size()) && skinsContainers[static_cast<std::size_t>(containerIndex)]) {
    SkinsContainer& container = *skinsContainers[static_cast<std::size_t>(containerIndex)];
    int model = ModelIndexOf(skinId);
    if (model < static_cast<int>(container.skins.size()) && container.skins[static_cast<std::size_t>(model)].skinModel) {
      Platform::GameObject& shown = *container.skins[static_cast<std::size_t>(model)].skinModel;
      shown.SetActive(true);
      // Skins 1 and 2 are tints of the base model. They draw with the one variationMaterial, so
      // its hue, saturation and value are rewritten at each such selection.
      bool variation = skinId == 1 || skinId == 2;
      if (variation && stats) {
        hue = stats->hue;
        saturation = stats->saturation;
        value = stats->value;
        ChangeColor(variationMaterial.get(), hue, saturation, value);
      }
      if (auto* mesh = shown.GetComponentInChildren<Platform::SkinnedMeshRenderer>(true)) {
        const auto& material = variation ? variationMaterial : basicMaterial;
        // Without a material the mesh keeps the one it already has.
        if (material) mesh->SetSharedMaterial(material);
      }
    }
  }

  int price = stats ? stats->price : 0;
  if (stats && stats->isUnlocked) {
    Prefs::SkinRecord record = Prefs::SkinRecordOf(HeroOf(selectedSuperHero));
    // Demoting the old worn entry first keeps at most one 2 in the record: selecting skin 1 turns
    // 2, 1, -1 into 1, 2, -1.
    for (int& entry : record)
      if (entry == kWorn) entry = kOwned;
    if (skinId >= 0 && skinId < static_cast<int>(record.size()) && record[static_cast<std::size_t>(skinId)] == kOwned)
      record[static_cast<std::size_t>(skinId)] = kWorn;
    Prefs::SetSkinRecord(HeroOf(selectedSuperHero), record);
    if (skinPriceText) {
      skinPriceText->SetText(std::to_string(price));
      skinPriceText->SetFontStyle(Platform::FontStyles::Strikethrough);
    }
    if (purchaseButton) purchaseButton->gameObject().SetActive(false);
    if (equippedButton) equippedButton->SetActive(true);
  } else {
    if (skinPriceText) {
      skinPriceText->SetText(std::to_string(price));
      skinPriceText->SetFontStyle(Platform::FontStyles::Normal);
      skinPriceText->SetFontStyle(Platform::FontStyles::Bold);
    }
    if (purchaseButton) {
      // Cash equal to the price is enough, the same test PurchaseSkin makes before it charges.
      purchaseButton->SetInteractable(Prefs::UserCash() >= price);
      purchaseButton->gameObject().SetActive(true);
    }
    if (equippedButton) equippedButton->SetActive(false);
  }
}

// Buys the previewed skin and wears it at once. An unknown or already unlocked skin is ignored,
// and too little cash changes nothing but redraws the preview.
void ShopHandler::PurchaseSkin() {
  const SuperHeroShopStats* stats = Skin(selectedSkinId);
  if (!stats || stats->isUnlocked) return;
  int price = stats->price;
  if (Prefs::UserCash() >= price) {
    Platform::PreferenceGroup purchase;  // the cash and the skin, together
    SuperHeroType hero = HeroOf(selectedSuperHero);
    Prefs::SkinRecord record = Prefs::SkinRecordOf(hero);
    for (int& entry : record)
      if (entry == kWorn) entry = kOwned;
    auto slot = static_cast<std::size_t>(selectedSkinId);
    // The price is charged only if the stored entry itself is still locked, so an owned skin is
    // not paid for again even if the flag in the shop data lags behind.
    if (slot < record.size() && record[slot] == kLocked) {
      if (Tracker()) {
        int stage = Prefs::CurrentLevelIndexPlaying();
        // Reported before SetUserCash, so the balance passed here is the one before the price is
        // taken off.
        Tracker()->TrackSpendingTransaction(GameItemPurchaseSources::Cash, price, Prefs::UserCash(),
                                            PurchasableGameItemType::SkinPurchase, stage);
        std::string item = std::string(EnumName(hero)) + "Skin" + std::to_string(selectedSkinId);
        Tracker()->TrackGameItemPurchased(stage, PurchasableGameItemType::SkinPurchase, item, selectedSkinId, price,
                                          GameItemPurchaseSources::Cash);
        Tracker()->TrackItemUnlocking(stage, PurchasableGameItemCategory::SuperHeroSkin,
                                      PurchasableGameItemType::SkinPurchase, selectedSkinId, price,
                                      GameItemPurchaseSources::Cash);
      }
      Prefs::SetUserCash(Prefs::UserCash() - price);
      UpdateCashTexts();
      record[slot] = kWorn;
      RefreshBadges();
    }
    Prefs::SetSkinRecord(hero, record);
    UpdateShopSo();
  }
  // Needs the flags refreshed by UpdateShopSo. The redraw inside UpdateCashTexts above still saw
  // the skin as locked; this one takes the unlocked branch and shows it as equipped.
  SetUpModelForShop(selectedSkinId);
}

void ShopHandler::FreeCashByWatchingRewardedAd() {
  Platform::Ref<ShopHandler> self = this;
  // The reward does not depend on the shop being open: cash is added whenever the ad was earned,
  // and only the texts need the handler to exist still.
  UIManager::PlayRewardedAd(AdCallLocation::FreeCash, [self](bool earned) {
    if (!earned) return;
    if (Tracker())
      Tracker()->TrackEarningTransaction(GameItemPurchaseSources::RewardedAd, kFreeCash, Prefs::UserCash(),
                                         GameEarningSource::FreeCash, Prefs::CurrentLevelIndexPlaying());
    Prefs::SetUserCash(SaturatingAdd(Prefs::UserCash(), kFreeCash));
    if (self) self->UpdateCashTexts();
  });
}

void ShopHandler::UpdateCashTexts() {
  std::string cash = std::to_string(Prefs::UserCash());
  if (shopCashText) shopCashText->SetText(cash);
  if (mainMenuCashText) mainMenuCashText->SetText(cash);
  // The skin is set up again because the purchase button's interactable state depends on the cash.
  SetUpModelForShop(selectedSkinId);
}

void ShopHandler::PlayTapSoundAndHaptics() {
  if (SoundDirector::Instance) SoundDirector::Instance->PlaySound(SoundType::TapSound);
  if (HapticsManager::inst) HapticsManager::inst->PlayHaptics(HapticsType::Short, 35);
}

// Each property is tested first, so a material whose shader lacks one of them still takes the
// others.
void ShopHandler::ChangeColor(Platform::Material* material, float newHue, float newSaturation, float newValue) {
  if (!material) return;
  if (material->HasProperty("_HSV_H")) material->SetFloat("_HSV_H", newHue);
  if (material->HasProperty("_HSV_S")) material->SetFloat("_HSV_S", newSaturation);
  if (material->HasProperty("_HSV_V")) material->SetFloat("_HSV_V", newValue);
}
