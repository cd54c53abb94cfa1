/*
 * Loads hero and shop data into local objects and moves them into the manager only when both reads
 * succeed. Reflect triggers that load while a prefab is being read; Awake later publishes the
 * instance.
 */
#include "game/data/GameManager.h"

#include "platform/content/ContentLibrary.h"

bool GameManager::LoadAssets(const Platform::ContentLibrary& library, std::vector<Platform::ContentError>& errors) {
  std::size_t before = errors.size();
  SuperHeroesData heroes;
  if (library.Read(superHeroesDataAsset, heroes, errors)) {
    auto invalid = heroes.Validate(superHeroesDataAsset);
    errors.insert(errors.end(), invalid.begin(), invalid.end());
  }
  SuperHeroesShopData shop;
  library.Read(superHeroesShopDataAsset, shop, errors);
  // Compared with the count at entry, because the caller's list may already hold errors from
  // elsewhere.
  if (errors.size() != before) return false;
  shop.ResolvePrefabs(library);
  superHeroesData = std::move(heroes);
  superHeroesShopData = std::move(shop);
  return true;
}

void GameManager::Reflect(Platform::FieldReader& f) {
  f("superHeroesData", superHeroesDataAsset)("superHeroesShopData", superHeroesShopDataAsset);
  if (!f.library()) return;
  std::vector<Platform::ContentError> errors;
  if (LoadAssets(*f.library(), errors)) return;
  for (const Platform::ContentError& e : errors) {
    std::string key = e.asset == superHeroesShopDataAsset ? "superHeroesShopData" : "superHeroesData";
    f.Fail(key, "a sound data asset: " + e.Message());
  }
}

void GameManager::Awake() {
  Instance = this;
  superHeroesData.ReadSuperHeroStat();
}

void GameManager::OnDestroy() {
  // A later manager may have replaced Instance in its own Awake; destroying the earlier one must
  // not clear it.
  if (Instance == this) Instance = nullptr;
}
