// Registers the game's UI components (the main interface and the race HUD) under their type
// names, so that prefabs in content can carry them. Call once at start-up, before content is
// loaded.
#pragma once

namespace Platform {
class ComponentRegistry;
}

void RegisterGameUiComponents(Platform::ComponentRegistry& registry);
