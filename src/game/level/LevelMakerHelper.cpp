/*
 * Completes a segment's references by name and applies the interface's quality switches to its
 * effects and background. The lookup fills only what is unset, so it can run both from Awake and
 * earlier from the course builder.
 */
#include "game/level/LevelMakerHelper.h"

#include "game/ui/UIManager.h"
#include "platform/content/FieldReader.h"
#include "platform/core/Log.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Image.h"

namespace {

void FillTransform(Platform::Ref<Platform::Transform>& field, const Platform::Transform& parent, std::string_view name) {
  if (!field) field = parent.Find(name);
}

void FillObject(Platform::Ref<Platform::GameObject>& field, const Platform::Transform& parent, std::string_view name) {
  if (field) return;
  if (Platform::Transform* child = parent.Find(name)) field = &child->gameObject();
}

}  // namespace

void LevelMakerHelper::Reflect(Platform::FieldReader& f) {
  f("startPoint", startPoint)("endPoint", endPoint)("playerSpawnPosition", playerSpawnPosition)(
      "levelCompletePosition", levelCompletePosition)("canvasObject", canvasObject)(
      "topPerformerSuperHeroes", topPerformerSuperHeroes)("indicatorImages", indicatorImages)("bg", bg)(
      "particles", particles);
}

void LevelMakerHelper::FindMissingReferences() {
  const Platform::Transform& segment = transform();
  FillTransform(startPoint, segment, "Start");
  FillTransform(endPoint, segment, "End");
  FillTransform(playerSpawnPosition, segment, "Player_Start_Position");
  FillTransform(levelCompletePosition, segment, "Final_Point");
  FillObject(canvasObject, segment, "Canvas");
  FillObject(bg, segment, "BG");

  // This relies on the canvas lookup above. An authored image list is kept whole, never topped up
  // from the canvas.
  if (indicatorImages.empty() && canvasObject) {
    for (Platform::Image* image : canvasObject->GetComponentsInChildren<Platform::Image>(true))
      indicatorImages.emplace_back(image);
    if (indicatorImages.empty()) Platform::Log::Warning("No Image components found in the children of the Canvas.");
  }
  // One authored entry is enough to skip the search, so an authored list must name every effect
  // the quality switch should reach.
  if (particles.empty()) {
    for (Platform::ParticleSystem* system : gameObject().GetComponentsInChildren<Platform::ParticleSystem>(true))
      particles.emplace_back(system);
  }
}

void LevelMakerHelper::Start() {
  const UIManager* ui = UIManager::Instance;
  // Without an interface, effects and background stay as authored.
  if (!ui) return;
  // The switch acts on the effect's whole object, so anything else on or below that object goes
  // with it.
  for (const auto& system : particles)
    if (system) system->gameObject().SetActive(ui->canPlayParticles);
  if (bg) bg->SetActive(ui->canShowBg);
}
