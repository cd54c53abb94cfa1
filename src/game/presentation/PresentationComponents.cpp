/*
 * Binds each presentation component class to the text name under which the registry knows it.
 */
#include "game/presentation/PresentationComponents.h"

#include "game/presentation/CameraController.h"
#include "game/presentation/CameraFollower.h"
#include "game/presentation/FogFollow.h"
#include "game/presentation/HapticsManager.h"
#include "game/presentation/LookAtAssigner.h"
#include "game/presentation/SoundDirector.h"
#include "game/presentation/TrainSoundHandler.h"
#include "platform/content/ComponentRegistry.h"

// Each string equals what the class returns from TypeName(), so renaming a component means
// changing both. A new component needs its own line here to be registered with the others.
void RegisterPresentationComponents(Platform::ComponentRegistry& registry) {
  registry.Register<CameraController>("CameraController");
  registry.Register<CameraFollower>("CameraFollower");
  registry.Register<SoundDirector>("SoundDirector");
  registry.Register<HapticsManager>("HapticsManager");
  registry.Register<TrainSoundHandler>("TrainSoundHandler");
  registry.Register<FogFollow>("FogFollow");
  registry.Register<LookAtAssigner>("LookAtAssigner");
}
