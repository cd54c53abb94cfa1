// The after-images the Flash and Antman models leave: while the trail runs, every
// meshRefreshRate seconds the next copy of the racer's ring of copies takes the model's
// current shape at positionToSpawn and fades out on the engine's global routine runner, so a
// fade goes on after the trail stops. The copies stand in the world, not on the racer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace TX::Structure {

class MeshTrail : public Platform::Behaviour {
 public:
  static constexpr float kStartFade = 0.675f;
  static constexpr float kFadeStartDelay = 0.05f;

  float meshRefreshRate = 0.1f;
  Platform::Ref<Platform::Transform> positionToSpawn;
  std::string shaderVarRef;  // the material float that fades a copy
  float shaderVarRate = 0.1f;
  float shaderVarRefreshRate = 0.05f;
  Platform::Ref<Platform::SkinnedMeshRenderer> _skinnedMeshRenderers;
  std::vector<Platform::Ref<Platform::MeshRenderer>> renders;  // the ring of copies
  std::vector<Platform::Ref<Platform::MeshFilter>> filters;
  int index = 0;  // next copy
  bool isInTrails = false;
  float meshDestroyDelay = 3;
  bool isTrailActive = false;
  Platform::Vector3 lastPos;

  void ActivateTrail();
  void DeactivateTrail();

  std::string_view TypeName() const override { return "MeshTrail"; }
  void Reflect(Platform::FieldReader& f) override;
  void OnEnable() override;

 private:
  Platform::Routine Trails();
};

}  // namespace TX::Structure
