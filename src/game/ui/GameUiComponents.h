// Registers the game's UI components (main interface, race HUD, panels, rewards, shop)
// under their type names, so that prefabs in content can carry them. Call once at
// start-up, before content is loaded.
#pragma once

namespace Platform {
class ComponentRegistry;
}

void RegisterGameUiComponents(Platform::ComponentRegistry& registry);
