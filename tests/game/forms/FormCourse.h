// Course pieces for the hero-form tests, laid on a Tests::CourseFixture after what is already
// there: the segments a particular form exists for (smashable barriers, gates, walls, burning
// rubble, wire, quicksand, falls), each in the shape of the real templates: a detection
// volume with its marker and stopping point in front, the obstacle, and floor beyond.
#pragma once

#include <string>

#include "support/CourseFixture.h"
#include "game/level/ObstacleDestroyer.h"
#include "game/level/QuickSandMovementHandler.h"
#include "game/level/SetIce.h"
#include "game/level/SteelGatesHandler.h"
#include "platform/render/Renderer.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace FormsTest {

using Platform::GameObject;
using Platform::Transform;
using Platform::Vector3;

class FormCourse {
 public:
  static constexpr float kWidth = Tests::CourseFixture::kWidth;

  FormCourse(Tests::CourseFixture& course, Platform::Engine& engine) : course_(course), engine_(engine) {}

  struct Piece {
    GameObject* segment = nullptr;
    Transform* stoppingPoint = nullptr;
    GameObject* volume = nullptr;    // the detection volume
    GameObject* obstacle = nullptr;  // what the form acts on
    float face = 0;                  // Z of the stopping point
  };

  // A challenge of `type` in `category`: road up to `approach` units on, where the face is,
  // the volume ending 0.5 before the face, then floor of the same kind (of plain road with
  // `roadBeyond`) to `length` units past the face.
  Piece Challenge(PlatformType type, BehaviorType category, float approach = 15, float length = 20,
                  bool roadBeyond = false) {
    Piece p;
    p.segment = Segment(std::string(EnumName(type)));
    // The segment's own floor begins a unit before the face, under a racer stopped there.
    if (approach > 1) Floor(*p.segment, approach - 1, PlatformType::SmallRoad, BehaviorType::Running);
    p.face = course_.z + 1;
    p.stoppingPoint = Point(*p.segment, "StoppingPoint", {0, 0, p.face});
    p.volume = Box(*p.segment, "Detection", {0, 1.5f, p.face - 0.75f}, {kWidth, 3, 0.5f});
    p.volume->SetLayer(GameLayers::Platform);
    p.volume->GetComponent<Platform::BoxCollider>()->SetIsTrigger(true);
    Marker(*p.volume, category, type, p.stoppingPoint);
    if (roadBeyond) Floor(*p.segment, length + 1, PlatformType::SmallRoad, BehaviorType::Running);
    else Floor(*p.segment, length + 1, type, category);
    return p;
  }

  // A smashable segment: a solid barrier at the face tagged `tag` ("Destroyables" with an
  // ObstacleDestroyer, "SteelGate" with a SteelGatesHandler), and over its first units the
  // rubble a Hulk smashes as it passes above it; road beyond.
  Piece Smashable(PlatformType type, const std::string& tag, float approach = 15) {
    Piece p = Challenge(type, BehaviorType::HulkSmash, approach, 20, true);
    p.obstacle = Box(*p.segment, "Barrier", {0, 1.5f, p.face + 0.5f}, {kWidth, 3, 1});
    p.obstacle->SetTag(tag);
    p.obstacle->SetLayer(GameLayers::Obstacle);
    if (tag == "SteelGate") {
      auto* gate = p.obstacle->AddComponent<SteelGatesHandler>();
      auto* mesh = p.obstacle->AddComponent<Platform::SkinnedMeshRenderer>();
      Platform::Mesh m;
      m.kind = Platform::PrimitiveType::Box;
      m.blendShapes = {"Open"};
      mesh->SetSharedMesh(m);
      gate->skinnedMeshRenderer = mesh;
    } else {
      auto* barrier = p.obstacle->AddComponent<ObstacleDestroyer>();
      barrier->targetArt = Box(*p.obstacle, "Art", {0, 1.5f, p.face + 0.5f}, {kWidth, 3, 1}, false);
    }
    return p;
  }

  // Rubble lying on the floor of a smashable segment, seen by the ray down.
  GameObject* Rubble(const Piece& on, float from, float length) {
    GameObject* g = Box(*on.segment, "Rubble", {0, 0.3f, from + length / 2}, {kWidth, 0.6f, length});
    g->SetLayer(GameLayers::Ground);
    g->GetComponent<Platform::BoxCollider>()->SetIsTrigger(true);
    Marker(*g, BehaviorType::HulkSmash, on.volume->GetComponent<PlatformDetection>()->platformType, nullptr);
    return g;
  }

  // Quicksand: a "Sand" trigger over the floor that sinks when touched.
  Piece QuickSand(float approach = 15, float length = 20) {
    Piece p = Challenge(PlatformType::QuickSand, BehaviorType::Running, approach, length);
    p.obstacle = Box(*p.segment, "Sand", {0, 0.5f, p.face + length / 2}, {kWidth, 1, length});
    p.obstacle->SetTag("Sand");
    p.obstacle->SetLayer(GameLayers::Obstacle);
    p.obstacle->GetComponent<Platform::BoxCollider>()->SetIsTrigger(true);
    p.obstacle->AddComponent<QuickSandMovementHandler>();
    return p;
  }

  // A fall: `length` units with nothing to stand on, a "Fall" volume in the hole and a floor
  // `depth` below, then road.
  Piece Fall(float length = 30, float depth = 30, PlatformType type = PlatformType::FaultyRoad) {
    Piece p;
    p.segment = Segment("Fall");
    p.face = course_.z;
    GameObject* bottom = Box(*p.segment, "Bottom", {0, -depth - 0.5f, course_.z + length / 2}, {kWidth, 1, length});
    bottom->SetLayer(GameLayers::Ground);
    Marker(*bottom, BehaviorType::Edge, type, nullptr);
    p.obstacle = Box(*p.segment, "Fall", {0, -depth / 2, course_.z + length / 2}, {kWidth, depth - 2, length});
    p.obstacle->SetLayer(GameLayers::Fall);
    p.obstacle->GetComponent<Platform::BoxCollider>()->SetIsTrigger(true);
    course_.z += length;
    return p;
  }

  // A broken bridge over water: the river bed a unit down (a swimming segment) under a water
  // surface on the "Water" layer that carries the broken bridge's marker.
  Piece BrokenBridgeWater(float length = 30) {
    Piece p;
    p.face = course_.z;
    p.segment = course_.Water(PlatformType::BrokenBridge, length, 1);
    p.obstacle = Box(*p.segment, "Surface", {0, -0.55f, p.face + length / 2}, {kWidth, 0.1f, length});
    p.obstacle->SetLayer(GameLayers::Water);
    p.obstacle->GetComponent<Platform::BoxCollider>()->SetIsTrigger(true);
    Marker(*p.obstacle, BehaviorType::Swimming, PlatformType::BrokenBridge, nullptr);
    return p;
  }

  // Ice patches on burning rubble: an "IcePatch" trigger with its ice model.
  SetIce* IcePatch(const Piece& on, float atZ) {
    GameObject* g = Box(*on.segment, "IcePatch", {0, 1, atZ}, {kWidth, 2, 1});
    g->SetTag("IcePatch");
    g->SetLayer(GameLayers::Obstacle);
    g->GetComponent<Platform::BoxCollider>()->SetIsTrigger(true);
    GameObject* model = engine_.CreateObject("Ice", &g->transform());
    model->transform().SetLocalScale(Vector3::Zero());
    model->AddComponent<Platform::MeshRenderer>();
    auto* ice = g->AddComponent<SetIce>();
    ice->duration = 0.5f;
    return ice;
  }

  // A building to climb whose "WallClimb" trigger is as tall as the wall (a racer at the top
  // has left it without falling off), climbed at 10 units a second.
  Tests::CourseFixture::Wall ClimbableWall(float height = 8, float roof = 30, float approach = 15) {
    Tests::CourseFixture::Wall w =
        course_.Building(PlatformType::Building_Set_A, BehaviorType::Crawling, height, roof, approach);
    Vector3 at = w.climb->transform().position();
    w.climb->transform().SetPosition({at.x, height / 2, at.z});
    w.climb->GetComponent<Platform::BoxCollider>()->SetSize({kWidth, height, 0.5f});
    // Quick enough that the step over the top outruns gravity.
    w.climb->GetComponent<CameraFollower>()->upSpeed = 10;
    return w;
  }

  // A ladder building whose floor in front of the ladder already belongs to it (a racer that
  // comes down there is on the ladder segment).
  Tests::CourseFixture::Wall LadderBuilding(float height = 8, float roof = 20, float approach = 6) {
    Tests::CourseFixture::Wall w =
        course_.Building(PlatformType::L_Building_Set_A, BehaviorType::LadderClimbing, height, roof, approach);
    for (auto* marker : w.segment->GetComponentsInChildren<PlatformDetection>())
      if (marker->gameObject().name() == "Floor") {
        marker->platformCategory = BehaviorType::LadderClimbing;
        marker->platformType = PlatformType::L_Building_Set_A;
      }
    return w;
  }

  float z() const { return course_.z; }

 private:
  GameObject* Segment(std::string name) { return engine_.CreateObject(std::move(name), &course_.root->transform()); }
  GameObject* Box(GameObject& parent, const std::string& name, Vector3 center, Vector3 size, bool collider = true) {
    GameObject* g = engine_.CreateObject(name, &parent.transform());
    g->transform().SetPosition(center);
    if (collider) g->AddComponent<Platform::BoxCollider>()->SetSize(size);
    return g;
  }
  Transform* Point(GameObject& parent, const std::string& name, Vector3 at) {
    GameObject* g = engine_.CreateObject(name, &parent.transform());
    g->transform().SetPosition(at);
    return &g->transform();
  }
  void Marker(GameObject& on, BehaviorType category, PlatformType type, Transform* stop) {
    auto* m = on.AddComponent<PlatformDetection>();
    m->platformCategory = category;
    m->platformType = type;
    m->stoppingPoint = stop;
  }
  void Floor(GameObject& segment, float length, PlatformType type, BehaviorType category) {
    GameObject* g = Box(segment, "Floor", {0, -0.5f, course_.z + length / 2}, {kWidth, 1, length});
    g->SetLayer(GameLayers::Ground);
    Marker(*g, category, type, nullptr);
    course_.z += length;
  }

  Tests::CourseFixture& course_;
  Platform::Engine& engine_;
};

}  // namespace FormsTest
