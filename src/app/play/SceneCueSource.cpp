/*
 * Finds momentary events by comparing the game's state with what the previous call saw. Each call
 * collects the racers' forms and the unbroken obstacles and gates, adds a burst for each
 * difference from the kept collections, then puts the new ones in their place. Events are
 * therefore found only between two calls.
 */
#include "app/play/SceneCueSource.h"

#include "game/level/ObstacleDestroyer.h"
#include "game/level/SteelGatesHandler.h"
#include "game/racers/SuperHero.h"
#include "game/racers/SuperHeroController.h"
#include "platform/core/GameObject.h"
#include "platform/render/Renderer.h"

using TX::Structure::SuperHeroController;

namespace {

constexpr Platform::Vector3 kChest{0, 1.1f, 0};
constexpr Platform::Color kSmash{1.0f, 0.62f, 0.18f, 1}, kSteel{0.70f, 0.85f, 1.0f, 1};

// The suit colour of the racer's active form: its model's first painted part.
Platform::Color SuitOf(const SuperHeroController& racer) {
  // Any link may be missing, from the form down to its material; the colour then falls back to
  // white.
  if (const auto* form = racer.currentSuperHeroType.Get())
    if (const auto* part = form->GetComponentInChildren<Platform::MeshRenderer>())
      if (auto material = part->sharedMaterial()) return material->color();
  return Platform::Color::White();
}

}  // namespace

void SceneCueSource::operator()(Frontend::SceneCues& cues) {
  std::map<const void*, SuperHeroType> forms;
  for (const SuperHeroController* racer : engine_->FindObjectsOfType<SuperHeroController>()) {
    cues.racers.push_back(&racer->transform());
    forms[racer] = racer->_currentSuperHeroType;
    // A racer seen for the first time has no earlier form to differ from, so its appearance makes
    // no flash.
    if (auto seen = forms_.find(racer); seen != forms_.end() && seen->second != racer->_currentSuperHeroType)
      cues.bursts.push_back({racer->transform().position() + kChest, SuitOf(*racer), 1.6f});
  }
  forms_ = std::move(forms);

  std::set<const void*> whole;
  auto watch = [&](const Platform::Component& obstacle, bool broken, Platform::Color color, float size) {
    // A broken object is left out of the new set, so it flashes only on the first call that finds
    // it broken. One already broken when first seen never flashes.
    if (!broken) whole.insert(&obstacle);
    else if (whole_.count(&obstacle))
      cues.bursts.push_back({obstacle.transform().position() + Platform::Vector3{0, 1, 0}, color, size});
  };
  // An obstacle breaks when its whole model goes; a gate when it is hit and starts to bend.
  for (const ObstacleDestroyer* o : engine_->FindObjectsOfType<ObstacleDestroyer>())
    watch(*o, o->isHit && (!o->targetArt || !o->targetArt->activeSelf()), kSmash, 2.5f);
  for (const SteelGatesHandler* g : engine_->FindObjectsOfType<SteelGatesHandler>()) watch(*g, g->isHit, kSteel, 3.0f);
  whole_ = std::move(whole);
}
