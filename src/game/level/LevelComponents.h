// Registers the level components (the level run and its builder, segment helpers, henchmen,
// bombs, quicksand, barriers, gates, ice and the other obstacles) under their type names, so
// that prefabs in content can carry them. Call once at start-up, before content is loaded.
#pragma once

namespace Platform {
class ComponentRegistry;
}

void RegisterLevelComponents(Platform::ComponentRegistry& registry);
