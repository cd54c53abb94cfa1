/*
 * Ties each component class to a string key; the keys for GameManager and PlatformDetection equal
 * their TypeName(), so change both together.
 */
#include "game/data/GameDataComponents.h"

#include "game/data/GameManager.h"
#include "game/data/PlatformDetection.h"
#include "game/data/SkinsContainer.h"
#include "platform/content/ComponentRegistry.h"

void RegisterGameDataComponents(Platform::ComponentRegistry& registry) {
  registry.Register<GameManager>("GameManager");
  registry.Register<PlatformDetection>("PlatformDetection");
  registry.Register<SkinsContainer>("SkinsContainer");
}
