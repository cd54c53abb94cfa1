// Shop data: for each hero form the model template the level builder instantiates, and for
// the six forms with skins (Spiderman to Hulk) their skins prefab and six skin entries.
//
// Prefabs are named by text in the asset ("superHero": "Spiderman", "skinsContainer":
// "SpidermanSkins") and resolved separately by ResolvePrefabs, once the prefabs are loaded:
// a name whose prefab does not exist yet leaves its pointer null, and the caller that needs
// it (the level builder, the shop) reports it. Reading the asset never depends on prefabs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/data/Enums.h"

namespace Platform {
class ContentLibrary;
class FieldReader;
class Prefab;
}  // namespace Platform

// One skin of one form.
struct SuperHeroShopStats {
  bool isUnlocked = false;  // owned from the start; rebuilt from the saved skin record at start-up
  int price = 0;            // cash
  std::string skinSprite;   // sprite id of the skin's picture in the shop
  SuperHeroSkinType skinType = SuperHeroSkinType::Common;
  // Colour shift of the recoloured skins 1 and 2: hue rotation in degrees, saturation and
  // value as factors (1 leaves them unchanged).
  float hue = 0;
  float saturation = 1;
  float value = 1;

  void Reflect(Platform::FieldReader& f);
};

struct SuperHeroShop {
  SuperHeroType superHeroType = SuperHeroType::Boy;
  std::string superHeroPrefabName;      // authored as "superHero"
  const Platform::Prefab* superHero = nullptr;  // the form's model template, once resolved
  std::string skinsContainerPrefabName;  // authored as "skinsContainer"; empty for forms without skins
  const Platform::Prefab* skinsContainer = nullptr;  // a prefab whose root holds a SkinsContainer
  std::vector<SuperHeroShopStats> superHeroShopStats;  // by skin id 0 to 5

  void Reflect(Platform::FieldReader& f);
};

class SuperHeroesShopData {
 public:
  bool unlockAllSuperHeroesSkin = false;  // authored; nothing reads it
  std::vector<SuperHeroShop> superHeroesShops;

  void Reflect(Platform::FieldReader& f);

  // The first entry of `type`, or null.
  const SuperHeroShop* GetSuperHeroShop(SuperHeroType type) const;
  // Points every entry at the prefabs its names give; returns the names not found.
  std::vector<std::string> ResolvePrefabs(const Platform::ContentLibrary& library);

  // The default skin prices by skin id.
  static constexpr int kSkinPrices[] = {0, 1600, 1600, 3200, 3200, 6900};
  // Authoring: sets the price of skins 0 to 5 of every entry to kSkinPrices.
  void PopulatePrices();
};
