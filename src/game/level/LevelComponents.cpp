#include "game/level/LevelComponents.h"

#include "game/level/DestroyEffect.h"
#include "game/level/DragEnemy.h"
#include "game/level/LevelMakerManager.h"
#include "game/level/LevelManager.h"
#include "game/level/ObstacleDestroyer.h"
#include "game/level/QuickSandMovementHandler.h"
#include "game/level/SetIce.h"
#include "game/level/SteelGatesHandler.h"
#include "game/level/SuperHeroBombHandler.h"
#include "platform/content/ComponentRegistry.h"

void RegisterLevelComponents(Platform::ComponentRegistry& registry) {
  registry.Register<LevelManager>("LevelManager");
  registry.Register<LevelMakerManager>("LevelMakerManager");
  registry.Register<DragEnemy>("DragEnemy");
  registry.Register<SuperHeroBombHandler>("SuperHeroBombHandler");
  registry.Register<QuickSandMovementHandler>("QuickSandMovementHandler");
  registry.Register<ObstacleDestroyer>("ObstacleDestroyer");
  registry.Register<DestroyEffect>("DestroyEffect");
  registry.Register<SteelGatesHandler>("SteelGatesHandler");
  registry.Register<SetIce>("SetIce");
}
