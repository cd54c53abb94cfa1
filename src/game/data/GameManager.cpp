/*
 * Loads the hero data and the shop data as a pair and holds them for the scene. Reflect takes the
 * asset names first and, if the reader has a content library, runs LoadAssets on them; ReadAssets
 * does the reading for it. Awake then prepares the hero stats and publishes the object through
 * Instance, and OnDestroy withdraws it.
 */
#include "game/data/GameManager.h"

#include "platform/content/ContentLibrary.h"
#include "platform/content/FieldReader.h"

bool GameManager::ReadAssets(const Platform::ContentLibrary& library, const std::string& heroesAsset,
                             const std::string& shopAsset, SuperHeroesData& heroes, SuperHeroesShopData& shop,
                             std::vector<Platform::ContentError>& errors) {
  // The caller's list may already hold errors, so success means it did not grow. The shop is read
  // even after the heroes fail, so one pass reports both.
  std::size_t before = errors.size();
  if (library.Read(heroesAsset, heroes, errors)) {
    auto invalid = heroes.Validate(heroesAsset);
    errors.insert(errors.end(), invalid.begin(), invalid.end());
  }
  library.Read(shopAsset, shop, errors);
  if (errors.size() != before) return false;
  shop.ResolvePrefabs(library);
  return true;
}

bool GameManager::LoadAssets(const Platform::ContentLibrary& library, std::vector<Platform::ContentError>& errors) {
  // Reading into locals keeps the current data intact on failure.
  SuperHeroesData heroes;
  SuperHeroesShopData shop;
  if (!ReadAssets(library, superHeroesDataAsset, superHeroesShopDataAsset, heroes, shop, errors)) return false;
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
  // If a newer GameManager has already replaced Instance, this one leaves it alone.
  if (Instance == this) Instance = nullptr;
}
