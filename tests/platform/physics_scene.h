// Shared set-up of the physics tests: an engine with a headless driver, builders for boxes,
// spheres and bodies, and a behaviour that records the contact callbacks it receives.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace Tests {

// Records "Kind:other-object" for each contact callback, e.g. "TriggerEnter:Box".
class ContactProbe : public Platform::Behaviour {
 public:
  // Notes the name of the other collider, not of the object carrying the probe.
  void OnTriggerEnter(Platform::Collider& other) override { Note("TriggerEnter", other.name()); }
  void OnTriggerExit(Platform::Collider& other) override { Note("TriggerExit", other.name()); }
  void OnCollisionEnter(const Platform::Collision& c) override {
    Note("CollisionEnter", c.collider->name());
    // Keeps a copy for checks after the step; each further enter overwrites it, so it holds the
    // latest one only.
    lastEnter = c;
  }
  void OnCollisionExit(const Platform::Collision& c) override { Note("CollisionExit", c.collider->name()); }

  // Matches the whole text, so "CollisionEnter:Box" does not count "CollisionEnter:Box2". Gives 0
  // for an event that never came.
  long Count(const std::string& event) const {
    long n = 0;
    for (auto& e : events) n += e == event;
    return n;
  }
  std::vector<std::string> events;
  Platform::Collision lastEnter;

 private:
  void Note(const char* kind, const std::string& other) { events.push_back(std::string(kind) + ":" + other); }
};

// GoogleTest makes a new fixture object for each test, so each one starts with its own engine.
struct PhysicsScene : ::testing::Test {
  Platform::Engine engine;
  // Declared after the engine it refers to, so it is built later and destroyed earlier.
  Platform::HeadlessDriver driver{engine};

  Platform::PhysicsWorld& world() { return Platform::PhysicsWorld::Of(engine); }

  // The parent is attached first and the position set afterwards, so the position holds in world
  // space wherever the parent is. The result is a plain pointer; tests remove objects through the
  // engine.
  Platform::GameObject* Object(const std::string& name, Platform::Vector3 position, Platform::Transform* parent = nullptr) {
    Platform::GameObject* g = engine.CreateObject(name, parent);
    g->transform().SetPosition(position);
    return g;
  }
  // The position is the centre of the box, and the size gives full edge lengths rather than
  // halves.
  Platform::BoxCollider* Box(const std::string& name, Platform::Vector3 position, Platform::Vector3 size,
                             Platform::Transform* parent = nullptr) {
    auto* box = Object(name, position, parent)->AddComponent<Platform::BoxCollider>();
    box->SetSize(size);
    return box;
  }
  Platform::SphereCollider* Sphere(const std::string& name, Platform::Vector3 position, float radius,
                                   Platform::Transform* parent = nullptr) {
    auto* sphere = Object(name, position, parent)->AddComponent<Platform::SphereCollider>();
    sphere->SetRadius(radius);
    return sphere;
  }
  // A dynamic ball: a sphere collider and a body on one object.
  Platform::Rigidbody* Ball(const std::string& name, Platform::Vector3 position, float radius = 0.5f) {
    // The collider is already on the object when the body is added.
    auto* sphere = Sphere(name, position, radius);
    return sphere->gameObject().AddComponent<Platform::Rigidbody>();
  }
  // A 200 × 1 × 200 floor whose top is at y = 0.
  Platform::BoxCollider* Floor(const std::string& name = "Floor") {
    return Box(name, {0, -0.5f, 0}, {200, 1, 200});
  }
  // Accepts a collider or a body alike, since the probe goes on the object that holds it.
  ContactProbe* Probe(Platform::Component& on) { return on.gameObject().AddComponent<ContactProbe>(); }
  // Advances the physics world directly, without the driver, by a fixed time per step, so results
  // do not depend on the clock. Nothing happens for n of 0 or less.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) world().FixedStep(Platform::Time::kDefaultFixedDeltaTime);
  }
};

}  // namespace Tests
