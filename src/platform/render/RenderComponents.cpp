/*
 * Ties component names to their classes in the shared ComponentRegistry, so that content can ask
 * for render components by name.
 */
#include "platform/render/RenderComponents.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/LookAtConstraint.h"
#include "platform/render/Mesh.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/TrailRenderer.h"

namespace Platform {

void RegisterRenderComponents() {
  auto& r = ComponentRegistry::Instance();
  // Content uses these strings, so renaming one breaks the content that mentions it. Renderer has
  // no entry because it is abstract.
  r.Register<MeshFilter>("MeshFilter");
  r.Register<MeshRenderer>("MeshRenderer");
  r.Register<SkinnedMeshRenderer>("SkinnedMeshRenderer");
  r.Register<LineRenderer>("LineRenderer");
  r.Register<TrailRenderer>("TrailRenderer");
  r.Register<ParticleSystem>("ParticleSystem");
  r.Register<LookAtConstraint>("LookAtConstraint");
  r.Register<Camera>("Camera");
}

}  // namespace Platform
