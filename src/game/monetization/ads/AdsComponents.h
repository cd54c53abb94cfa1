// Registers the advertising components with the component registry, so that prefabs can name
// them.
#pragma once

namespace Platform {
class ComponentRegistry;
}

namespace KorvaneMonetization::AdsManagement {

void RegisterAdsComponents(Platform::ComponentRegistry& registry);

}  // namespace KorvaneMonetization::AdsManagement
