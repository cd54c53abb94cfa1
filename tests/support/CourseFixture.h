// Course fixtures for racer tests and benchmarks: segments built in code and laid end to end
// along +Z from z = 0, in the shape the real segment templates take. A segment has a floor on
// the "Ground" layer whose marker the ray down reads; a challenge adds a detection volume on
// the "Platform" layer at its front, whose marker (category, kind, stopping point) the sphere
// cast ahead reads, plus its obstacle: a wall, a ladder, water, a hazard, a henchman.
#pragma once

#include <string>

#include "game/data/Enums.h"
#include "game/data/GameLayers.h"
#include "game/data/PlatformDetection.h"
#include "game/level/DragEnemy.h"
#include "game/level/SuperHeroBombHandler.h"
#include "game/presentation/CameraFollower.h"
#include "game/racers/PlayerOnLaddersMove.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"

namespace Tests {

class CourseFixture {
 public:
  static constexpr float kWidth = 14;  // lanes from x = -6 to 6
  static constexpr float kMarkedApproach = 3.5f;  // wall offset 1.5, plus the 1 of reach, plus 1

  explicit CourseFixture(Platform::Engine& engine) : engine_(engine) { root = engine.CreateObject("Course"); }

  Platform::GameObject* root;
  float z = 0;  // where the next segment begins

  // A plain floor of `length` units.
  Platform::GameObject* Road(float length = 30, PlatformType type = PlatformType::SmallRoad,
                             BehaviorType category = BehaviorType::Running, float floorY = 0) {
    Platform::GameObject* segment = Segment(EnumName(type));
    Floor(*segment, length, type, category, floorY);
    z += length;
    return segment;
  }

  // A building whose wall faces the racers `approach` units into the segment; the stopping
  // point is the wall's face. A ladder building (LadderClimbing) has a "Ladder" trigger with
  // its ladder, any other a "WallClimb" trigger with its wall marker. `roof` units of roof.
  struct Wall {
    Platform::GameObject* segment;
    Platform::Transform* stoppingPoint;
    Platform::GameObject* volume;  // the detection volume
    Platform::GameObject* climb;   // the "WallClimb" or "Ladder" trigger
  };
  Wall Building(PlatformType type = PlatformType::Building_Set_A, BehaviorType category = BehaviorType::Crawling,
                float height = 8, float roof = 20, float approach = 15) {
    Platform::GameObject* segment = Segment(EnumName(type));
    // The last units of the approach carry the building's marker, so that a racer has taken
    // the wall's offset before it comes within reach of the stop (the shipped templates do
    // the same).
    float face = z + approach;
    Floor(*segment, approach - kMarkedApproach, PlatformType::SmallRoad, BehaviorType::Running, 0);
    z += approach - kMarkedApproach;
    Floor(*segment, kMarkedApproach, type, category, 0);
    Platform::GameObject* block = Box(*segment, "Building", {0, height / 2, face + roof / 2}, {kWidth, height, roof});
    block->SetLayer(GameLayers::Ground);
    Marker(*block, category, type, nullptr);
    Platform::Transform* stop = Point(*segment, "StoppingPoint", {0, 0, face});
    // Inside the wall and taller than the climb with its step over the top, so that a
    // climbing racer keeps seeing the wall ahead until it is up.
    Platform::GameObject* volume = Volume(*segment, category, type, stop, face + 1, height + 4);
    bool ladder = category == BehaviorType::LadderClimbing;
    // Thin, against the face: only a racer that goes on to the wall (or stops 0.6 short of a
    // ladder) touches it.
    Platform::GameObject* climb =
        Trigger(*segment, ladder ? "Ladder" : "WallClimb", {0, (height + 4) / 2, face - 0.15f}, {kWidth, height + 4, 0.5f});
    Platform::Transform* top = Point(*segment, "Top", {0, height, face});
    Platform::Transform* after = Point(*segment, "AfterFall", {0, 0, face - 3});
    if (ladder) {
      auto* l = climb->AddComponent<TX::Structure::PlayerOnLaddersMove>();
      l->humanClimbHeight = top;
      l->playerPositionAfterFall = after;
      l->upSpeed = 2;
      for (int i = 0; i <= 4; ++i)
        l->ladderPoints.emplace_back(Point(*climb, "Rung" + std::to_string(i), {0, height * i / 4.0f, face - 0.5f}));
    } else {
      auto* w = climb->AddComponent<CameraFollower>();
      w->humanClimbHeight = top;
      w->playerPositionAfterFall = after;
      w->upSpeed = 4;
    }
    z = face + roof;
    return {segment, stop, volume, climb};
  }

  // A challenge whose only obstacle is its detection volume: the racer stops in front of the
  // stopping point unless its form can go on. The floor beyond carries the same kind.
  Wall Barrier(PlatformType type, BehaviorType category, float approach = 15, float length = 20) {
    Platform::GameObject* segment = Segment(EnumName(type));
    // The last units of the approach carry the building's marker, so that a racer has taken
    // the wall's offset before it comes within reach of the stop (the shipped templates do
    // the same).
    float face = z + approach;
    Floor(*segment, approach - kMarkedApproach, PlatformType::SmallRoad, BehaviorType::Running, 0);
    z += approach - kMarkedApproach;
    Floor(*segment, kMarkedApproach, type, category, 0);
    Platform::Transform* stop = Point(*segment, "StoppingPoint", {0, 0, face});
    Platform::GameObject* volume = Volume(*segment, category, type, stop, face - 0.5f);
    z = face;
    Floor(*segment, length, type, category, 0);
    return {segment, stop, volume, nullptr};
  }

  // Water: the floor sinks by `depth` and carries a Swimming marker.
  Platform::GameObject* Water(PlatformType type = PlatformType::BrokenBridge, float length = 30, float depth = 1) {
    Platform::GameObject* segment = Segment(EnumName(type));
    Platform::GameObject* floor = Floor(*segment, length, type, BehaviorType::Swimming, -depth);
    floor->SetLayer(GameLayers::Ground);
    z += length;
    return segment;
  }

  // A hole: nothing for `length` units but a floor `depth` below.
  Platform::GameObject* Gap(float length = 30, float depth = 30) {
    Platform::GameObject* segment = Segment("Gap");
    Floor(*segment, length, PlatformType::CraterWithPlanks, BehaviorType::Edge, -depth);
    z += length;
    return segment;
  }

  // A trigger tagged `tag` on the "Obstacle" layer (a hazard, a henchman, a zone).
  Platform::GameObject* Trigger(Platform::GameObject& parent, const std::string& tag, Platform::Vector3 center,
                                Platform::Vector3 size) {
    Platform::GameObject* g = Box(parent, tag, center, size);
    g->SetTag(tag);
    g->SetLayer(GameLayers::Obstacle);
    g->GetComponent<Platform::BoxCollider>()->SetIsTrigger(true);
    return g;
  }
  Platform::GameObject* Hazard(float atZ, bool bomb = false) {
    Platform::GameObject* g = Trigger(*root, "HeroFailed", {0, 1.5f, atZ}, {kWidth, 3, 1});
    if (bomb) g->AddComponent<SuperHeroBombHandler>();
    return g;
  }
  DragEnemy* Henchman(float atZ) {
    Platform::GameObject* g = Trigger(*root, "Enemy", {0, 1.5f, atZ}, {kWidth, 3, 1});
    auto* enemy = g->AddComponent<DragEnemy>();
    enemy->enemy = Point(*g, "Body", {0, 1, atZ});
    enemy->enemyEndPoint = Point(*g, "EndPoint", {0, 1, atZ - 2});
    return enemy;
  }
  Platform::GameObject* DeathAvoid(float fromZ, float length, PlatformType type) {
    Platform::GameObject* g = Trigger(*root, "DeathAvoid", {0, 1.5f, fromZ + length / 2}, {kWidth, 3, length});
    Marker(*g, BehaviorType::Running, type, nullptr);
    return g;
  }

 private:
  Platform::GameObject* Segment(std::string_view name) {
    return engine_.CreateObject(std::string(name), &root->transform());
  }
  Platform::GameObject* Box(Platform::GameObject& parent, const std::string& name, Platform::Vector3 center,
                            Platform::Vector3 size) {
    Platform::GameObject* g = engine_.CreateObject(name, &parent.transform());
    g->transform().SetPosition(center);
    g->AddComponent<Platform::BoxCollider>()->SetSize(size);
    return g;
  }
  Platform::Transform* Point(Platform::GameObject& parent, const std::string& name, Platform::Vector3 at) {
    Platform::GameObject* g = engine_.CreateObject(name, &parent.transform());
    g->transform().SetPosition(at);
    return &g->transform();
  }
  PlatformDetection* Marker(Platform::GameObject& on, BehaviorType category, PlatformType type,
                            Platform::Transform* stop) {
    auto* m = on.AddComponent<PlatformDetection>();
    m->platformCategory = category;
    m->platformType = type;
    m->stoppingPoint = stop;
    return m;
  }
  Platform::GameObject* Floor(Platform::GameObject& segment, float length, PlatformType type, BehaviorType category,
                              float topY) {
    Platform::GameObject* g = Box(segment, "Floor", {0, topY - 0.5f, z + length / 2}, {kWidth, 1, length});
    g->SetLayer(GameLayers::Ground);
    Marker(*g, category, type, nullptr);
    return g;
  }
  // The detection volume in front of a challenge, ending at `endZ`.
  Platform::GameObject* Volume(Platform::GameObject& segment, BehaviorType category, PlatformType type,
                               Platform::Transform* stop, float endZ, float height = 3) {
    Platform::GameObject* g = Box(segment, "Detection", {0, height / 2, endZ - 0.25f}, {kWidth, height, 0.5f});
    g->SetLayer(GameLayers::Platform);
    g->GetComponent<Platform::BoxCollider>()->SetIsTrigger(true);
    Marker(*g, category, type, stop);
    return g;
  }

  Platform::Engine& engine_;
};

}  // namespace Tests
