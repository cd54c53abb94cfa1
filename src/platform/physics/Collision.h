// What a collision callback is told about the other side of a touching pair.
//
// OnCollisionEnter/Exit receive a Collision seen from the receiving side: the other collider,
// its body, its object (the body's object when it has one, like the hit transform of a cast),
// the other body's velocity relative to the receiver's at the step the contact was found
// (other minus this), and the contact points (none on exit). The pointers are valid during the
// callback only; keep a Ref<> to hold on to any of them.
#pragma once

#include <vector>

#include "platform/core/Math.h"

namespace Platform {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
  Vector3 point;         // world position, midway between the two surfaces
  Vector3 normal;        // unit vector from the other collider towards this one
  float separation = 0;  // distance between the surfaces; negative while they overlap
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

struct Collision {
  Collider* collider = nullptr;      // the other collider
  Rigidbody* rigidbody = nullptr;    // its body, or nullptr for a static collider
  GameObject* gameObject = nullptr;  // the body's object, else the collider's
  Transform* transform = nullptr;    // that object's transform
  Vector3 relativeVelocity;
  std::vector<ContactPoint> contacts;
};

}  // namespace Platform
