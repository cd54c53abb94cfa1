/*
 * Fills the registry it is handed with one entry per level component, pairing a name with the
 * class to be created for it. It keeps no state of its own and reads nothing back, so its whole
 * effect lies in the registry.
 */
#include "game/level/LevelComponents.h"

#include "game/level/BombHandler.h"
#include "game/level/CraterHandler.h"
#include "game/level/DestroyEffect.h"
#include "game/level/DragEnemy.h"
#include "game/level/FinishPointHandler.h"
#include "game/level/FireParticleHandler.h"
#include "game/level/GameHelper.h"
#include "game/level/IcebeamHandler.h"
#include "game/level/LevelHelper.h"
#include "game/level/LevelMakerHelper.h"
#include "game/level/LevelMakerManager.h"
#include "game/level/LevelManager.h"
#include "game/level/ObstacleDestroyer.h"
#include "game/level/PlayerTriggerHandler.h"
#include "game/level/PropTrigger.h"
#include "game/level/QuickSandMovementHandler.h"
#include "game/level/SetIce.h"
#include "game/level/SteelGatesHandler.h"
#include "game/level/SuperHeroBombHandler.h"
#include "game/level/TankAiHandler.h"
#include "game/level/TriggerEvents.h"
#include "platform/content/ComponentRegistry.h"

void RegisterLevelComponents(Platform::ComponentRegistry& registry) {
  // The text is the class name letter for letter, and content refers to a component by it.
  // Renaming a class therefore means keeping the old text here or changing the content too. A new
  // component needs its header included above as well as a line here.
  registry.Register<LevelManager>("LevelManager");
  registry.Register<LevelMakerManager>("LevelMakerManager");
  registry.Register<LevelMakerHelper>("LevelMakerHelper");
  registry.Register<LevelHelper>("LevelHelper");
  registry.Register<FinishPointHandler>("FinishPointHandler");
  registry.Register<FinishTrigger>("FinishTrigger");
  registry.Register<GameHelper>("GameHelper");
  registry.Register<DragEnemy>("DragEnemy");
  registry.Register<SuperHeroBombHandler>("SuperHeroBombHandler");
  registry.Register<QuickSandMovementHandler>("QuickSandMovementHandler");
  registry.Register<BombHandler>("BombHandler");
  registry.Register<VisualPoints>("VisualPoints");
  registry.Register<TankAiHandler>("TankAiHandler");
  registry.Register<ObstacleDestroyer>("ObstacleDestroyer");
  registry.Register<DestroyEffect>("DestroyEffect");
  registry.Register<SteelGatesHandler>("SteelGatesHandler");
  registry.Register<SetIce>("SetIce");
  registry.Register<CraterHandler>("CraterHandler");
  // Several small classes share a header with a larger one: this one comes from CraterHandler.h,
  // FinishTrigger from FinishPointHandler.h, and FireRoadHandler and EventPlatformDetection from
  // FireParticleHandler.h.
  registry.Register<CraterAnimatorHelper>("CraterAnimatorHelper");
  registry.Register<IcebeamHandler>("IcebeamHandler");
  registry.Register<FireParticleHandler>("FireParticleHandler");
  registry.Register<FireRoadHandler>("FireRoadHandler");
  registry.Register<EventPlatformDetection>("EventPlatformDetection");
  registry.Register<PropTrigger>("PropTrigger");
  registry.Register<PlayerTriggerHandler>("PlayerTriggerHandler");
  registry.Register<TriggerEvents>("TriggerEvents");
}
