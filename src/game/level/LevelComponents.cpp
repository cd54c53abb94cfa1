#include "game/level/LevelComponents.h"

#include "game/level/DragEnemy.h"
#include "game/level/FinishPointHandler.h"
#include "game/level/GameHelper.h"
#include "game/level/LevelHelper.h"
#include "game/level/LevelMakerHelper.h"
#include "game/level/LevelMakerManager.h"
#include "game/level/LevelManager.h"
#include "game/level/QuickSandMovementHandler.h"
#include "game/level/SuperHeroBombHandler.h"
#include "platform/content/ComponentRegistry.h"

void RegisterLevelComponents(Platform::ComponentRegistry& registry) {
  registry.Register<LevelManager>("LevelManager");
  registry.Register<LevelMakerManager>("LevelMakerManager");
  registry.Register<LevelMakerHelper>("LevelMakerHelper");
  registry.Register<LevelHelper>("LevelHelper");
  registry.Register<DragEnemy>("DragEnemy");
  registry.Register<SuperHeroBombHandler>("SuperHeroBombHandler");
  registry.Register<QuickSandMovementHandler>("QuickSandMovementHandler");
  registry.Register<FinishPointHandler>("FinishPointHandler");
  registry.Register<FinishTrigger>("FinishTrigger");
  registry.Register<GameHelper>("GameHelper");
}
