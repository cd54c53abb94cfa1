// Registers the level components (the level run, the builder, henchmen, bombs, quicksand,
// barriers, gates and ice) under their type names, so that prefabs in content can carry them.
// Call once at start-up, before content is loaded.
#pragma once

namespace Platform {
class ComponentRegistry;
}

void RegisterLevelComponents(Platform::ComponentRegistry& registry);
