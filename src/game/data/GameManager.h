// The scene's holder of the game data: the hero data and the shop data, reached by every
// racer and screen through GameManager::Instance.
//
// The two assets are named by fields ("superHeroesData", "superHeroesShopData"; by default
// the shipped "heroes" and "shop"). When a GameManager is read from a prefab, the content
// library loads and checks both assets right then, so a bad asset fails the prefab with a
// clear message. A GameManager made in code calls LoadAssets itself, or has its two data
// fields filled directly (tests). Shop prefabs that do not exist yet stay unresolved (see
// SuperHeroesShopData).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/data/SuperHeroesData.h"
#include "game/data/SuperHeroesShopData.h"
#include "platform/content/ContentError.h"
#include "platform/core/Behaviour.h"

namespace Platform {
class ContentLibrary;
}

class GameManager : public Platform::Behaviour {
 public:
  static inline GameManager* Instance = nullptr;

  SuperHeroesData superHeroesData;
  SuperHeroesShopData superHeroesShopData;
  static constexpr const char* DefaultHeroesAsset = "heroes";
  static constexpr const char* DefaultShopAsset = "shop";
  std::string superHeroesDataAsset = DefaultHeroesAsset;
  std::string superHeroesShopDataAsset = DefaultShopAsset;

  // Reads and checks both named assets from `library`; false with `errors` filled otherwise
  // (the fields are then left as they were).
  bool LoadAssets(const Platform::ContentLibrary& library, std::vector<Platform::ContentError>& errors);
  // Reads and checks the hero data `heroesAsset` and the shop data `shopAsset`; false with
  // `errors` filled when either is missing or malformed.
  static bool ReadAssets(const Platform::ContentLibrary& library, const std::string& heroesAsset,
                         const std::string& shopAsset, SuperHeroesData& heroes, SuperHeroesShopData& shop,
                         std::vector<Platform::ContentError>& errors);

  std::string_view TypeName() const override { return "GameManager"; }
  void Reflect(Platform::FieldReader& f) override;
  void Awake() override;
  void OnDestroy() override;
};
