// What the window shows of the game beyond its scene data (frontend/SceneCues.h): every racer
// casts a shadow, and a racer taking a new form, an obstacle smashed and a steel gate bent
// open each flash for a moment. It only reads the game's objects, so a race runs exactly as it
// would without a window.
#pragma once

#include <map>
#include <set>

#include "frontend/SceneCues.h"
#include "game/data/Enums.h"
#include "platform/core/Engine.h"

class SceneCueSource {
 public:
  explicit SceneCueSource(Platform::Engine& engine) : engine_(&engine) {}
  void operator()(Frontend::SceneCues& cues);

 private:
  Platform::Engine* engine_;
  // As last seen, by object (the maps are made again each frame, so a freed object's entry
  // lasts one frame at most).
  std::map<const void*, SuperHeroType> forms_;
  std::set<const void*> whole_;  // obstacles and gates not yet broken
};
