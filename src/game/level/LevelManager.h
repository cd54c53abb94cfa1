// Runs one level from the built course to the result, reached through LevelManager::instance.
// It holds the level's state, the racers' starting lanes, and the win and fail notifications
// that effects subscribe to. LevelFail is the end of the player's death sequence.
#pragma once

#include <string_view>
#include <vector>

#include "game/data/EnumTraits.h"
#include "game/racers/CallbackList.h"
#include "platform/content/FieldReader.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Transform.h"

#define CAPELINE_LEVEL_STATES(X, T) X(T, ToBeStart, 0) X(T, InPlay, 1) X(T, Failed, 2) X(T, Passed, 3)
CAPELINE_ENUM(LevelState, CAPELINE_LEVEL_STATES)

class LevelManager : public Platform::Behaviour {
 public:
  using OnLevelComplete = TX::Structure::CallbackList<>;
  using OnLevelFail = TX::Structure::CallbackList<>;

  static inline LevelManager* instance = nullptr;

  LevelState currentLevelState = LevelState::ToBeStart;
  Platform::Ref<Platform::Transform> playerStartingPoint;  // its x is the player's lane
  std::vector<Platform::Ref<Platform::Transform>> aiStartingPoint;  // one per computer racer; x is its lane
  OnLevelComplete onLevelComplete;
  OnLevelFail onLevelFailed;

  // The player has lost: state Failed, the fail notification and the fail sound.
  void LevelFail();

  std::string_view TypeName() const override { return "LevelManager"; }
  void Reflect(Platform::FieldReader& f) override {
    f("playerStartingPoint", playerStartingPoint)("aiStartingPoint", aiStartingPoint);
  }
  void Awake() override;
  void OnDestroy() override;
};
