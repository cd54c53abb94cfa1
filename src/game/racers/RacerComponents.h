// Registers the racer components (the controller, the fourteen form classes, the computer-
// racer manager, the ragdoll and the ladder) under their type names, so that prefabs in
// content can carry them. Call once at start-up, before content is loaded.
#pragma once

namespace Platform {
class ComponentRegistry;
}

void RegisterRacerComponents(Platform::ComponentRegistry& registry);
