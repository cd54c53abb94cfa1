// Registers the physics components with the content registry under their type names
// ("Rigidbody", "BoxCollider", "SphereCollider", "CapsuleCollider", "MeshCollider").
// Call once at start-up, before content is loaded.
#pragma once

namespace Platform {

void RegisterPhysicsComponents();

}  // namespace Platform
