/*
 * Leaves fading copies of the model behind a racer. OnEnable takes the copies from the racer,
 * ActivateTrail and DeactivateTrail start and stop the Trails coroutine, and Trails stamps one
 * copy per interval and starts its Fade. The isInTrails flag keeps a single Trails running.
 */
#include "game/racers/MeshTrail.h"

#include "game/racers/SuperHeroController.h"
#include "platform/content/FieldReader.h"
#include "platform/core/Engine.h"

namespace TX::Structure {

namespace {
constexpr std::string_view kTrails = "Trails";

// The fade of one copy; it outlives the trail that started it, so it holds what it needs.
Platform::Routine Fade(Platform::Ref<Platform::MeshRenderer> copy, std::string property, float rate, float interval) {
  if (!copy) co_return;
  float value = copy->material().GetFloat(property);
  co_await Platform::WaitForSeconds(MeshTrail::kFadeStartDelay);
  // From 0.675 with a rate of 0.1 the value passes zero on the seventh step. The rate must be
  // positive for the loop to end by value.
  while (copy && value > 0) {
    value -= rate;
    copy->material().SetFloat(property, value);
    co_await Platform::WaitForSeconds(interval);
  }
}
}  // namespace

void MeshTrail::Reflect(Platform::FieldReader& f) {
  f("meshRefreshRate", meshRefreshRate)("positionToSpawn", positionToSpawn)("shaderVarRef", shaderVarRef)(
      "shaderVarRate", shaderVarRate)("shaderVarRefreshRate", shaderVarRefreshRate)(
      "_skinnedMeshRenderers", _skinnedMeshRenderers)("meshDestroyDelay", meshDestroyDelay)(
      "isTrailActive", isTrailActive);
}

void MeshTrail::OnEnable() {
  auto* racer = GetComponentInParent<SuperHeroController>();
  if (!racer) return;
  // Both lists are matched by position: the filter at an index shapes the renderer at the same
  // index.
  renders = racer->flashRenders;
  filters = racer->flashFilters;
  // After-images stay where they were left: the copies leave the racer that carries them.
  for (auto& copy : renders)
    if (copy && copy->transform().IsChildOf(racer->transform()))
      copy->transform().SetParent(racer->transform().parent());
}

void MeshTrail::ActivateTrail() {
  if (isInTrails) return;
  isInTrails = true;
  StartCoroutine(std::string(kTrails), Trails());
}

// The index is kept, so the next run goes on with the following copy instead of restarting the
// ring.
void MeshTrail::DeactivateTrail() {
  if (!isInTrails) return;
  isInTrails = false;
  StopCoroutine(kTrails);
}

Platform::Routine MeshTrail::Trails() {
  while (!renders.empty()) {
    // OnEnable can replace the list with a shorter one between runs, so the kept index is checked
    // before use.
    if (index >= static_cast<int>(renders.size())) index = 0;
    auto i = static_cast<std::size_t>(index);
    if (Platform::MeshRenderer* copy = renders[i].Get()) {
      // Must come before Fade starts, because Fade reads its starting value from the material.
      copy->material().SetFloat(shaderVarRef, kStartFade);
      if (positionToSpawn)
        copy->transform().SetPositionAndRotation(positionToSpawn->position(), positionToSpawn->rotation());
      if (i < filters.size() && filters[i] && _skinnedMeshRenderers)
        filters[i]->SetMesh(_skinnedMeshRenderers->BakeMesh());
      Platform::Engine::Current().RunGlobal(Fade(copy, shaderVarRef, shaderVarRate, shaderVarRefreshRate));
    }
    co_await Platform::WaitForSeconds(meshRefreshRate);
    index = (index + 1) % static_cast<int>(renders.size());
    if (!gameObject().activeInHierarchy()) break;
  }
  // Reached when the ring is empty or the object goes inactive; clearing the flag lets
  // ActivateTrail start again.
  isInTrails = false;
}

}  // namespace TX::Structure
