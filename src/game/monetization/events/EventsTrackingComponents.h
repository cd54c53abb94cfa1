// Registers the analytics components (EventsTracker, FireManager) under their type names, so
// that prefabs in content can carry them. Call once at start-up, before content is loaded.
#pragma once

namespace Platform {
class ComponentRegistry;
}

namespace KorvaneMonetization::EventsTracking {

void RegisterEventsTrackingComponents(Platform::ComponentRegistry& registry);

}  // namespace KorvaneMonetization::EventsTracking
