#include "game/level/LevelComponents.h"

#include "game/level/LevelHelper.h"
#include "game/level/LevelMakerHelper.h"
#include "platform/content/ComponentRegistry.h"

void RegisterLevelComponents() {
  auto& registry = Platform::ComponentRegistry::Instance();
  registry.Register<LevelMakerHelper>("LevelMakerHelper");
  registry.Register<LevelHelper>("LevelHelper");
}
