/*
 * Pairs the component classes that racer prefabs use with the strings that stand for them in
 * content. The function keeps no state: the pairs go into the caller's registry, which is why the
 * call has to come before content is loaded. The class headers are included so that Register is
 * instantiated with full definitions.
 */
#include "game/racers/RacerComponents.h"

#include "game/racers/AntmanController.h"
#include "game/racers/AquamanController.h"
#include "game/racers/BatmanController.h"
#include "game/racers/BoyController.h"
#include "game/racers/CapAmericaController.h"
#include "game/racers/EnemyAIManager.h"
#include "game/racers/FlashController.h"
#include "game/racers/GreenLanternController.h"
#include "game/racers/HulkController.h"
#include "game/racers/IcemanController.h"
#include "game/racers/IronmanController.h"
#include "game/racers/PlayerOnLaddersMove.h"
#include "game/racers/RagdollHandler.h"
#include "game/racers/SpidermanController.h"
#include "game/racers/SuperHeroController.h"
#include "game/racers/SupermanController.h"
#include "game/racers/TornadomanController.h"
#include "game/racers/WolverineController.h"
#include "platform/content/ComponentRegistry.h"

// A new racer component needs both its header above and an entry here.
void RegisterRacerComponents(Platform::ComponentRegistry& registry) {
  using namespace TX::Structure;
  // These strings are the keys content refers to, so changing one breaks prefabs that carry the
  // old name.
  registry.Register<SuperHeroController>("SuperHeroController");
  registry.Register<EnemyAIManager>("EnemyAIManager");
  registry.Register<RagdollHandler>("RagdollHandler");
  registry.Register<PlayerOnLaddersMove>("PlayerOnLaddersMove");
  // For the forms, keep the key equal to the text that TypeName returns, as with "HulkController".
  registry.Register<BoyController>("BoyController");
  registry.Register<SpidermanController>("SpidermanController");
  registry.Register<IronmanController>("IronmanController");
  registry.Register<AquamanController>("AquamanController");
  registry.Register<FlashController>("FlashController");
  registry.Register<BatmanController>("BatmanController");
  registry.Register<HulkController>("HulkController");
  registry.Register<SupermanController>("SupermanController");
  registry.Register<WolverineController>("WolverineController");
  registry.Register<IcemanController>("IcemanController");
  registry.Register<CapAmericaController>("CapAmericaController");
  registry.Register<GreenLanternController>("GreenLanternController");
  registry.Register<TornadomanController>("TornadomanController");
  registry.Register<AntmanController>("AntmanController");
}
