// Registers the animation component types with the component registry, so prefabs can
// carry them ({"type": "Animator", "controller": "Boy", "applyRootMotion": false, "speed": 1}).
// Call once at start-up, before content is loaded.
#pragma once

namespace Platform {

void RegisterAnimationComponents();

}  // namespace Platform
