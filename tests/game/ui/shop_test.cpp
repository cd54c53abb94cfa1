// The skins shop: stored skin records, preview, purchase, equip, free cash and badges.
#include <gtest/gtest.h>

#include "UiScene.h"
#include "game/ui/ShopHandler.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/ui/UiAccess.h"
#include "platform/ui/UiQuery.h"
#include "support/CommitRecorder.h"

namespace {

using AddOns::Prefs;
using Tests::UiScene;

// Reads the stored string itself and not a parsed record, so the tests also fix the stored format:
// one number per skin, separated by commas, with 2 for worn, 1 for owned and -1 for locked.
std::string Record(SuperHeroType type) {
  return Platform::PreferenceStore::Current().GetString(Prefs::SkinRecordKey(type));
}

// The menu of a player past level 2 with `cash`, and the shop opened from it.
ShopHandler& OpenShop(UiScene& scene, int cash) {
  // These are stored before Build. With a user level of 3 the menu shows the shop button, without
  // which the press below could not work.
  Prefs::SetUserLev(3);
  Prefs::SetCurrentLevelIndexPlaying(1);
  Prefs::SetUserCash(cash);
  scene.Build();
  scene.SkipSplash();
  // EXPECT is used because ASSERT returns without a value and cannot stand in a function that
  // returns a reference.
  EXPECT_TRUE(Platform::UiAccess::Press("ui/mainPanel/shopButton"));
  EXPECT_TRUE(Platform::UiAccess::Visible("ui/shopPanel"));
  // The handler belongs to the scene, so the reference must not be used after the scene is gone.
  return *Platform::UiQuery::Find<ShopHandler>("ui/shopPanel");
}

TEST(Shop, AFirstStartStoresTheSkinRecords) {
  UiScene scene;
  scene.Build();
  EXPECT_EQ(Record(SuperHeroType::Spiderman), "2,-1,-1,-1,-1,-1");
  EXPECT_EQ(Record(SuperHeroType::Hulk), "2,-1,-1,-1,-1,-1");
  EXPECT_EQ(Record(SuperHeroType::Boy), "-1,-1,-1,-1,-1,-1");
  EXPECT_EQ(Record(SuperHeroType::Antman), "-1,-1,-1,-1,-1,-1");
  // The data held in memory has to agree with the stored records: skin 0 unlocked, skin 3 not.
  const SuperHeroShop* hulk = scene.gameManager->superHeroesShopData.GetSuperHeroShop(SuperHeroType::Hulk);
  // The null check and the size check must stop the test here, because the next lines follow the
  // pointer and index up to 3.
  ASSERT_TRUE(hulk && hulk->superHeroShopStats.size() == 6);
  EXPECT_TRUE(hulk->superHeroShopStats[0].isUnlocked);
  EXPECT_FALSE(hulk->superHeroShopStats[3].isUnlocked);
}

TEST(Shop, BuyingASkinPaysWearsItAndSelectingAnotherOwnedSkinWearsThatOne) {
  UiScene scene;
  OpenShop(scene, 5000);
  ASSERT_TRUE(Platform::UiAccess::Press("ui/shopPanel/heroTab[5]"));  // Hulk
  // Selection shows in two ways, the sprite and the scale of 1.2. The tab that was selected before
  // has to fall back to the plain sprite.
  EXPECT_EQ(Platform::UiAccess::Sprite("ui/shopPanel/heroTab[5]"), "ShopTabSelected");
  EXPECT_NEAR(Platform::UiAccess::Scale("ui/shopPanel/heroTab[5]")->x, 1.2f, 1e-5);
  EXPECT_EQ(Platform::UiAccess::Sprite("ui/shopPanel/heroTab[0]"), "ShopTab");
  EXPECT_EQ(Platform::UiAccess::Sprite("ui/shopPanel/skinButton[3]"), "HulkSkin3");
  // Pressing a locked skin previews it and shows its price. Pressing an owned one wears it at
  // once, as the presses after the purchase show.
  ASSERT_TRUE(Platform::UiAccess::Press("ui/shopPanel/skinButton[3]"));
  EXPECT_EQ(Platform::UiAccess::ReadText("ui/shopPanel/priceText"), "3200");
  EXPECT_EQ(Record(SuperHeroType::Hulk), "2,-1,-1,-1,-1,-1");  // previewing changes nothing
  ASSERT_TRUE(Platform::UiAccess::Press("ui/shopPanel/purchaseButton"));
  // 5000 - 3200 = 1800.
  EXPECT_EQ(Prefs::UserCash(), 1800);
  // Skin 3 becomes 2, and skin 0 drops from 2 to 1: it is still owned, but the record holds a
  // single worn skin.
  EXPECT_EQ(Record(SuperHeroType::Hulk), "1,-1,-1,2,-1,-1");
  EXPECT_EQ(Platform::UiAccess::ReadText("ui/shopPanel/cashText"), "1800");
  // The menu under the shop shows the same balance, so a purchase has to refresh both texts and
  // not only the one in front.
  EXPECT_EQ(Platform::UiAccess::ReadText("ui/mainPanel/cashText"), "1800");
  EXPECT_TRUE(Platform::UiAccess::Visible("ui/shopPanel/equippedButton"));
  EXPECT_FALSE(Platform::UiAccess::Visible("ui/shopPanel/purchaseButton"));
  // The style of the price tells the state of the skin: struck through once owned, bold while it
  // is still locked.
  EXPECT_TRUE(Platform::UiQuery::Find<Platform::Text>("ui/shopPanel/priceText")->HasStyle(Platform::FontStyles::Strikethrough));
  ASSERT_TRUE(Platform::UiAccess::Press("ui/shopPanel/skinButton[0]"));
  EXPECT_EQ(Record(SuperHeroType::Hulk), "2,-1,-1,1,-1,-1");
  ASSERT_TRUE(Platform::UiAccess::Press("ui/shopPanel/skinButton[3]"));
  EXPECT_EQ(Record(SuperHeroType::Hulk), "1,-1,-1,2,-1,-1");
  EXPECT_EQ(Prefs::UserCash(), 1800);  // owned: no second payment
}

// The cash and the skin are one commit: a game killed between them neither takes the money
// without the skin nor gives the skin for nothing.
TEST(Shop, APurchaseStoresTheCashAndTheSkinTogether) {
  UiScene scene;
  OpenShop(scene, 5000);
  // Starts recording after OpenShop, which itself stores a balance, so that the commit found for
  // the cash is the one made by the purchase.
  TestSupport::CommitRecorder commits(scene.store);
  ASSERT_TRUE(Platform::UiAccess::Press("ui/shopPanel/heroTab[5]"));
  ASSERT_TRUE(Platform::UiAccess::Press("ui/shopPanel/skinButton[3]"));
  ASSERT_TRUE(Platform::UiAccess::Press("ui/shopPanel/purchaseButton"));
  // Confirms that the purchase went through before its commit is examined.
  ASSERT_EQ(Prefs::UserCash(), 1800);
  // Each hero's record has its own key. The commit must hold this one and the cash, and nothing
  // else.
  const TestSupport::CommitRecorder::Commit expected = {"Cash", "Hulk"};
  EXPECT_EQ(commits.CommitOf("Cash"), expected);
}

TEST(Shop, ALockedSkinBeyondTheBalanceCannotBeBought) {
  UiScene scene;
  ShopHandler& shop = OpenShop(scene, 1000);
  // No tab is pressed first, so this is a skin of Spiderman, the hero selected when the shop
  // opens.
  ASSERT_TRUE(Platform::UiAccess::Press("ui/shopPanel/skinButton[5]"));
  EXPECT_EQ(Platform::UiAccess::ReadText("ui/shopPanel/priceText"), "6900");
  EXPECT_TRUE(Platform::UiQuery::Find<Platform::Text>("ui/shopPanel/priceText")->HasStyle(Platform::FontStyles::Bold));
  EXPECT_TRUE(Platform::UiAccess::Visible("ui/shopPanel/purchaseButton"));
  // The button is visible but does not take the press, because 1000 is less than 6900.
  EXPECT_FALSE(Platform::UiAccess::Press("ui/shopPanel/purchaseButton"));
  // Calls the handler directly, past the disabled button: the purchase has to check the balance
  // itself and leave both cash and record untouched.
  shop.PurchaseSkin();
  EXPECT_EQ(Prefs::UserCash(), 1000);
  EXPECT_EQ(Record(SuperHeroType::Spiderman), "2,-1,-1,-1,-1,-1");
}

// Free cash on the real ads manager over the simulated networks.
struct ShopAds : Tests::UiAdsRun {};

TEST_F(ShopAds, FreeCashAddsTwelveHundredAndRefreshesThePurchaseButton) {
  UiScene& scene = Scene();
  // 500 does not reach the 1600 of the cheapest locked skin, but 500 + 1200 = 1700 does, so one
  // reward is enough to change the button.
  OpenShop(scene, 500);
  scene.Run(1);  // the networks start and load
  ASSERT_TRUE(Platform::UiAccess::Press("ui/shopPanel/skinButton[1]"));
  EXPECT_FALSE(Platform::UiAccess::Interactable("ui/shopPanel/purchaseButton"));
  // The refused ad comes first to show that the press alone pays nothing. The free cash button can
  // be used again afterwards.
  Grant(false);
  ASSERT_TRUE(Platform::UiAccess::Press("ui/shopPanel/freeCashButton"));
  EXPECT_EQ(adsManager->lastRewardedCallLocation, AdCallLocation::FreeCash);
  RunAd();
  EXPECT_EQ(Prefs::UserCash(), 500);
  Grant(true);
  ASSERT_TRUE(Platform::UiAccess::Press("ui/shopPanel/freeCashButton"));
  RunAd();
  EXPECT_EQ(Prefs::UserCash(), 1700);
  // The skin is not selected again, so the reward itself has to refresh the button.
  EXPECT_TRUE(Platform::UiAccess::Interactable("ui/shopPanel/purchaseButton"));
}

TEST(Shop, BadgesShowWhenALockedSkinIsAffordable) {
  // With skin 0 alone owned, the cheapest locked skin costs 1600. The limit is inclusive: exactly
  // 1600 shows the badge, 1599 does not.
  struct Case {
    int cash;
    bool shown;
  } cases[] = {{1600, true}, {1599, false}};
  for (const Case& c : cases) {
    UiScene scene;
    Prefs::SetUserLev(3);
    Prefs::SetUserCash(c.cash);
    scene.Build();
    scene.SkipSplash();
    // The menu button and the hero's tab have separate badges, and both have to follow the same
    // rule.
    EXPECT_EQ(Platform::UiAccess::Visible("ui/mainPanel/shopButton/badge"), c.shown) << c.cash;
    ASSERT_TRUE(Platform::UiAccess::Press("ui/mainPanel/shopButton"));
    EXPECT_EQ(Platform::UiAccess::Visible("ui/shopPanel/heroTab[0]/badge"), c.shown) << c.cash;
  }
  // Skins 1 and 2 owned: skin 3 needs 3200; skin 5 needs 6900.
  Platform::MemoryPreferenceStore store;
  // The checks below read the skin records from the current store, so a store of their own keeps
  // the scenes above out of them.
  Platform::PreferenceStore::SetCurrent(&store);
  Prefs::SetSkinRecord(SuperHeroType::Flash, {2, 1, 1, -1, -1, -1});
  EXPECT_FALSE(ShopHandler::CheckForShopButtonAnimation(SuperHeroType::Flash, 3199));
  EXPECT_TRUE(ShopHandler::CheckForShopButtonAnimation(SuperHeroType::Flash, 3200));
  // With one skin left to buy, the limit is that skin's price, 6900, and the cheaper skins already
  // owned no longer count.
  Prefs::SetSkinRecord(SuperHeroType::Flash, {2, 1, 1, 1, 1, -1});
  EXPECT_FALSE(ShopHandler::CheckForShopButtonAnimation(SuperHeroType::Flash, 6899));
  EXPECT_TRUE(ShopHandler::CheckForShopButtonAnimation(SuperHeroType::Flash, 6900));
  // Nothing is locked any more, so no balance, however large, may show the badge.
  Prefs::SetSkinRecord(SuperHeroType::Flash, {2, 1, 1, 1, 1, 1});
  EXPECT_FALSE(ShopHandler::CheckForShopButtonAnimation(SuperHeroType::Flash, 100000));
  // The store is a local variable, so the global pointer to it has to be cleared before the test
  // returns.
  Platform::PreferenceStore::SetCurrent(nullptr);
}

// The shipped skins prefabs: one container per shop hero on the turntable, in shop order; a
// skin shows its model (skins 0 to 2 the form's own, 3 to 5 the others), skins 1 and 2 in the
// variation material tinted with the skin's colours.
TEST(Shop, TheTurntableShowsTheChosenSkinOfTheChosenHero) {
  UiScene scene;
  ShopHandler& shop = OpenShop(scene, 0);
  // The same index serves the containers, kShopHeroes and the tabs, so a difference in length or
  // order would show one hero under another's tab.
  ASSERT_EQ(shop.skinsContainers.size(), ShopHandler::kShopHeroes.size());
  for (std::size_t k = 0; k < shop.skinsContainers.size(); ++k) {
    ASSERT_TRUE(shop.skinsContainers[k]) << k;
    EXPECT_EQ(shop.skinsContainers[k]->gameObject().name(), std::string(EnumName(ShopHandler::kShopHeroes[k])) + "Skins");
    // Six skins share four models, because skins 0 to 2 use the same one.
    ASSERT_EQ(shop.skinsContainers[k]->skins.size(), 4u) << k;
  }
  // (container, model) of every model that shows.
  auto shown = [&] {
    // Asks for activity in the hierarchy, so a model inside a container that is switched off does
    // not count. The full list is compared each time, which also proves that no second model is
    // left showing.
    std::vector<std::pair<int, int>> active;
    for (std::size_t k = 0; k < shop.skinsContainers.size(); ++k)
      for (std::size_t m = 0; m < 4; ++m)
        if (shop.skinsContainers[k]->skins[m].skinModel->activeInHierarchy())
          active.emplace_back(static_cast<int>(k), static_cast<int>(m));
    return active;
  };
  // The shop opens on the first hero wearing skin 0, before any tab or skin has been pressed.
  EXPECT_EQ(shown(), (std::vector<std::pair<int, int>>{{0, 0}}));
  struct Case {
    // The model is 0 for skins 0 to 2 and skin - 2 above that: skin 5 gives model 3 and skin 4
    // gives model 2. The three cases in a row on tab 5 also change from another model to a tinted
    // skin and back to the basic one.
    int tab, skin, model;
  } cases[] = {{0, 2, 0}, {0, 3, 1}, {5, 5, 3}, {5, 1, 0}, {5, 0, 0}, {3, 4, 2}};
  for (const Case& c : cases) {
    std::string what = "tab " + std::to_string(c.tab) + " skin " + std::to_string(c.skin);
    ASSERT_TRUE(Platform::UiAccess::Press("ui/shopPanel/heroTab[" + std::to_string(c.tab) + "]")) << what;
    ASSERT_TRUE(Platform::UiAccess::Press("ui/shopPanel/skinButton[" + std::to_string(c.skin) + "]")) << what;
    EXPECT_EQ(shown(), (std::vector<std::pair<int, int>>{{c.tab, c.model}})) << what;
    auto* mesh = shop.skinsContainers[static_cast<std::size_t>(c.tab)]
                     ->skins[static_cast<std::size_t>(c.model)]
                     .skinModel->GetComponentInChildren<Platform::SkinnedMeshRenderer>(true);
    ASSERT_NE(mesh, nullptr) << what;
    bool variation = c.skin == 1 || c.skin == 2;
    // The first three skins share a model and differ in material, so after a tinted skin, skin 0
    // must get the basic material back. For skins 3 to 5 the model alone is checked.
    if (c.skin < 3) {
      EXPECT_EQ(mesh->sharedMaterial(), variation ? shop.variationMaterial : shop.basicMaterial) << what;
    }
    if (variation) {
      const SuperHeroShop* data = scene.gameManager->superHeroesShopData.GetSuperHeroShop(ShopHandler::kShopHeroes[static_cast<std::size_t>(c.tab)]);
      // Tinted skins share one variation material, so its hue has to be set again at each
      // selection. Without that, a skin would show the colours of the one chosen before.
      EXPECT_EQ(mesh->sharedMaterial()->GetFloat("_HSV_H"), data->superHeroShopStats[static_cast<std::size_t>(c.skin)].hue) << what;
    }
  }
  // If both materials were null, the comparisons in the loop could still pass on a mesh without a
  // material. These two checks rule that out.
  EXPECT_NE(shop.basicMaterial, nullptr);
  EXPECT_NE(shop.variationMaterial, nullptr);
  ASSERT_TRUE(Platform::UiAccess::Press("ui/shopPanel/closeButton"));
  // The containers and the children of the turntable are counted after one step, which lets the
  // closing take effect.
  scene.driver.Step();
  EXPECT_TRUE(shop.skinsContainers.empty());
  EXPECT_EQ(Platform::UiQuery::Find("ui/shopPanel/turntable")->transform().childCount(), 0);
  EXPECT_TRUE(Platform::UiAccess::Visible("ui/mainPanel"));
}

}  // namespace
