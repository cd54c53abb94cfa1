/*
 * Binds each of the two analytics component classes to the same text that its TypeName override
 * returns, the name by which content refers to it.
 */
#include "game/monetization/events/EventsTrackingComponents.h"

#include "game/monetization/events/EventsTracker.h"
#include "game/monetization/events/FireManager.h"
#include "platform/content/ComponentRegistry.h"

namespace KorvaneMonetization::EventsTracking {

void RegisterEventsTrackingComponents(Platform::ComponentRegistry& registry) {
  registry.Register<EventsTracker>("EventsTracker");
  registry.Register<FireManager>("FireManager");
}

}  // namespace KorvaneMonetization::EventsTracking
