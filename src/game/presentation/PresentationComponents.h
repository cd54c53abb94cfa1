// Registers the presentation components (camera rig, wall markers, sound and haptics) under
// their type names, so that prefabs in content can carry them. Call once at start-up, before
// content is loaded.
#pragma once

namespace Platform {
class ComponentRegistry;
}

void RegisterPresentationComponents(Platform::ComponentRegistry& registry);
