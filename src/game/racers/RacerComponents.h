// Registers the racer components (the controller, the fourteen form classes, the computer-
// racer manager, the ragdoll, the ladder, the trail, the idle picker and the hand IK) under
// their type names, and the racers' animation-state handlers, so that content can carry
// them. Call once at start-up, before content is loaded.
#pragma once

namespace Platform {
class ComponentRegistry;
}

void RegisterRacerComponents(Platform::ComponentRegistry& registry);
