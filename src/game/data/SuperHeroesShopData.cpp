/*
 * Reads the hero shop entries from content, links them to their prefabs and fills in default
 * prices. Reading stores only prefab names; ResolvePrefabs turns them into pointers later, so code
 * that instantiates a model must run after it. Lookups go by hero form and take the first match.
 */
#include "game/data/SuperHeroesShopData.h"

#include <algorithm>
#include <iterator>

#include "platform/content/ContentLibrary.h"
#include "platform/content/FieldReader.h"

void SuperHeroShopStats::Reflect(Platform::FieldReader& f) {
  f("isUnlocked", isUnlocked)
      .Within("price", price, 0, 1000000)("skinSprite", skinSprite)("skinType", skinType)
      .Within("hue", hue, 0, 360)
      .Within("saturation", saturation, 0, 10)
      .Within("value", value, 0, 10);
}

void SuperHeroShop::Reflect(Platform::FieldReader& f) {
  f("superHeroType", superHeroType)("superHero", superHeroPrefabName)("skinsContainer", skinsContainerPrefabName)(
      "superHeroShopStats", superHeroShopStats);
}

void SuperHeroesShopData::Reflect(Platform::FieldReader& f) {
  f("unlockAllSuperHeroesSkin", unlockAllSuperHeroesSkin)("superHeroesShops", superHeroesShops);
}

const SuperHeroShop* SuperHeroesShopData::GetSuperHeroShop(SuperHeroType type) const {
  // The pointer refers into superHeroesShops, so adding or removing entries can invalidate it.
  for (const SuperHeroShop& shop : superHeroesShops)
    if (shop.superHeroType == type) return &shop;
  return nullptr;
}

std::vector<std::string> SuperHeroesShopData::ResolvePrefabs(const Platform::ContentLibrary& library) {
  std::vector<std::string> missing;
  auto resolve = [&](const std::string& name, const Platform::Prefab*& target) {
    // The target is overwritten on each call, so resolving again drops a stale pointer. An empty
    // name gives null and is not reported.
    target = name.empty() ? nullptr : library.GetPrefab(name);
    if (!name.empty() && !target) missing.push_back(name);
  };
  for (SuperHeroShop& shop : superHeroesShops) {
    resolve(shop.superHeroPrefabName, shop.superHero);
    resolve(shop.skinsContainerPrefabName, shop.skinsContainer);
  }
  return missing;
}

void SuperHeroesShopData::PopulatePrices() {
  for (SuperHeroShop& shop : superHeroesShops) {
    // An entry with four skins gets 0, 1600, 1600 and 3200; skins past the sixth keep their price.
    std::size_t count = std::min(shop.superHeroShopStats.size(), std::size(kSkinPrices));
    for (std::size_t i = 0; i < count; ++i) shop.superHeroShopStats[i].price = kSkinPrices[i];
  }
}
