// The game scene (build index 0): every service object, the camera rig, the level run, the
// player's racer and the computer racers, the UI tree, and last the level builder, which builds
// the level the stored progress selects as it is created, so everything it reaches is
// registered first. The services that outlive a scene load (events tracker, ads manager,
// experiments, audio ads, sound director, haptics) are made only on the first load.
//
// A content problem (a missing prefab or asset) is logged, added to `errors` and the part it
// concerns is left out; the rest of the scene is still built.
#pragma once

#include <vector>

#include "platform/content/ContentError.h"

namespace Platform {
class ContentLibrary;
class Engine;
}  // namespace Platform
namespace TX::Structure {
class EnemyAIManager;
class SuperHeroController;
}  // namespace TX::Structure

class GameManager;
class LevelManager;
class LevelMakerManager;
class UIManager;
class CameraController;

struct GameScene {
  static constexpr int kBuildIndex = 0;
  static constexpr int kArcadeIdleBuildIndex = 1;  // the second game mode

  GameManager* gameManager = nullptr;
  CameraController* camera = nullptr;
  LevelManager* level = nullptr;
  TX::Structure::SuperHeroController* player = nullptr;
  TX::Structure::EnemyAIManager* computerRacers = nullptr;
  UIManager* ui = nullptr;
  LevelMakerManager* builder = nullptr;
};

// Builds the scene into `engine` now (during a scene load or before the first frame).
GameScene BuildGameScene(Platform::Engine& engine, const Platform::ContentLibrary& library,
                         std::vector<Platform::ContentError>& errors);

// Looks for the prefabs the game scene is built from and reads every data asset it reads (the
// hero and shop data, the ads settings, the UI layout), so that a command refuses shipped content that does not load before it builds
// anything. The prefabs (and the level lists the builder prefab names) are checked when the
// library loads. Returns what is wrong; empty when the scene's content is sound.
std::vector<Platform::ContentError> CheckGameContent(const Platform::ContentLibrary& library);

// Registers build index 0 as the game scene, and index 1 as the second game mode's scene; each
// load of the game scene builds it again and logs what its content lacked. `library` must
// outlive the engine.
void RegisterGameScene(Platform::Engine& engine, const Platform::ContentLibrary& library);
