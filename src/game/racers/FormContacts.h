// What several forms do with the obstacles they touch: the tags of breakable things and the
// shared reactions (putting out a bomb, breaking a barrier or a gate).
#pragma once

#include <string_view>

#include "game/level/ObstacleDestroyer.h"
#include "game/level/SteelGatesHandler.h"
#include "game/level/SuperHeroBombHandler.h"
#include "platform/core/GameObject.h"

namespace TX::Structure::FormContacts {

inline constexpr std::string_view kDestroyablesTag = "Destroyables";
inline constexpr std::string_view kSteelGateTag = "SteelGate";
inline constexpr std::string_view kHulkAttackAreaTag = "HulkAttackArea";
inline constexpr std::string_view kIcePatchTag = "IcePatch";

// A fatal object that is a bomb is switched off; true when it was one.
inline bool DefuseBomb(Platform::GameObject& object) {
  if (!object.CompareTag("HeroFailed") || !object.GetComponent<SuperHeroBombHandler>()) return false;
  object.SetActive(false);
  return true;
}

inline void BreakBarrier(Platform::GameObject& object, bool isPlayer) {
  if (auto* barrier = object.GetComponentInParent<ObstacleDestroyer>()) barrier->DestroyObstacle(isPlayer);
}

inline void BreakGate(Platform::GameObject& object, bool isPlayer) {
  if (auto* gate = object.GetComponentInParent<SteelGatesHandler>()) gate->DestroyObstacle(isPlayer);
}

}  // namespace TX::Structure::FormContacts
