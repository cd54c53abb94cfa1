/*
 * Gathers the registration calls of the engine and the game subsystems behind one function. The
 * engine's functions take no argument, while the game's are handed the shared ComponentRegistry. A
 * new component group needs its call added here.
 */
#include "game/GameComponents.h"

#include "game/data/GameDataComponents.h"
#include "game/data/GameLayers.h"
#include "game/level/LevelComponents.h"
#include "game/monetization/ads/AdsComponents.h"
#include "game/monetization/events/EventsTrackingComponents.h"
#include "game/presentation/PresentationComponents.h"
#include "game/racers/RacerComponents.h"
#include "game/ui/GameUiComponents.h"
#include "platform/animation/AnimationComponents.h"
#include "platform/audio/AudioComponents.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/RenderComponents.h"
#include "platform/ui/UiComponents.h"

void RegisterGameComponents() {
  // The initialiser of a function-local static runs once, even with several threads calling; the
  // value itself is unimportant. None of the calls inside may lead back to RegisterGameComponents,
  // since re-entering the initialiser is undefined.
  static const bool once = [] {
    GameLayers::Register();
    Platform::RegisterPhysicsComponents();
    Platform::RegisterRenderComponents();
    Platform::RegisterUiComponents();
    Platform::RegisterAudioComponents();
    Platform::RegisterAnimationComponents();
    auto& registry = Platform::ComponentRegistry::Instance();
    RegisterGameDataComponents(registry);
    RegisterRacerComponents(registry);
    RegisterLevelComponents(registry);
    RegisterPresentationComponents(registry);
    RegisterGameUiComponents(registry);
    KorvaneMonetization::EventsTracking::RegisterEventsTrackingComponents(registry);
    KorvaneMonetization::AdsManagement::RegisterAdsComponents(registry);
    return true;
  }();
  (void)once;
}
