// Registers the components of the game data (GameManager, PlatformDetection, SkinsContainer)
// under their type names, so that prefabs in content can carry them. Call once at start-up,
// before content is loaded.
#pragma once

namespace Platform {
class ComponentRegistry;
}

void RegisterGameDataComponents(Platform::ComponentRegistry& registry);
