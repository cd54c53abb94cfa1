// Registers the render components that content can name: MeshFilter, MeshRenderer,
// SkinnedMeshRenderer, LineRenderer, TrailRenderer, ParticleSystem, LookAtConstraint, Camera.
#pragma once

namespace Platform {
void RegisterRenderComponents();
}
