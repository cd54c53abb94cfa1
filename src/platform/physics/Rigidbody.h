// Rigidbody: puts its object under the physics world's control.
//
// A dynamic body (the default) moves under gravity, forces and contacts; after each physics
// step its pose is written back to its Transform. A kinematic body moves only when told:
// MovePosition/MoveRotation take it there during the next step, pushing dynamic bodies and
// touching triggers on the way (on a dynamic body they set the pose at once). Setting the
// Transform directly teleports either kind at the next step. The body's shape is every solid
// collider on its object and on descendants that have no body of their own.
//
// Constraints freeze world axes: a frozen position axis keeps its coordinate exactly, a frozen
// rotation axis takes no angular velocity, and with all three rotations frozen the rotation is
// kept exactly. Gravity is integrated at the middle of each step, so free flight follows the
// exact parabola; a body resting on the ground therefore reads a downward velocity of half a
// step's gravity (g × step / 2) between steps. Drag damps velocity by (1 - drag × step) per step.
#pragma once

#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"

namespace Platform {

class PhysicsWorld;
namespace PhysicsDetail {
struct Entry;
}

enum class ForceMode {
  Force = 0,           // mass × distance / time², spread over the next step
  Impulse = 1,         // mass × distance / time, at once
  VelocityChange = 2,  // distance / time, at once, whatever the mass
  Acceleration = 5,    // distance / time², over the next step, whatever the mass
};

enum class RigidbodyConstraints : int {
  None = 0,
  FreezePositionX = 2,
  FreezePositionY = 4,
  FreezePositionZ = 8,
  FreezeRotationX = 16,
  FreezeRotationY = 32,
  FreezeRotationZ = 64,
  FreezePosition = 14,
  FreezeRotation = 112,
  FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr bool HasAll(RigidbodyConstraints set, RigidbodyConstraints flags) { return (set & flags) == flags; }
// Content names: any of the names above, or several joined by '|' ("FreezePositionX|FreezeRotation").
bool ParseEnum(std::string_view text, RigidbodyConstraints& value);

class Rigidbody final : public Component, private TransformWatcher {
 public:
  ~Rigidbody() override;
  std::string_view TypeName() const override { return "Rigidbody"; }

  float mass() const { return mass_; }
  void SetMass(float value);  // kept above zero
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool value);
  bool isKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool value);
  // Off: the body collides with nothing and reports no contacts (casts still see it).
  bool detectCollisions() const { return detectCollisions_; }
  void SetDetectCollisions(bool value);
  float drag() const { return drag_; }
  void SetDrag(float value);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float value);
  RigidbodyConstraints constraints() const { return constraints_; }
  void SetConstraints(RigidbodyConstraints value);

  Vector3 velocity() const;
  void SetVelocity(Vector3 value);
  Vector3 angularVelocity() const;  // radians per second about each world axis
  void SetAngularVelocity(Vector3 value);

  // The body's pose in the physics world (the Transform's while it is out of the world).
  Vector3 position() const;
  Quaternion rotation() const;
  void MovePosition(Vector3 target);
  void MoveRotation(Quaternion target);
  // Has no effect on a kinematic body, nor on a frozen axis.
  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);

  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  // Authored fields: "mass", "useGravity", "isKinematic", "detectCollisions", "drag",
  // "angularDrag", "constraints" (a number or names, see ParseEnum).
  void Reflect(FieldReader& fields) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  void TransformChanged() override;
  float mass_ = 1.0f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  bool detectCollisions_ = true;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
  Vector3 velocity_;  // kept while the body is out of the world
  Vector3 angularVelocity_;

  PhysicsWorld* world_ = nullptr;
  PhysicsDetail::Entry* entry_ = nullptr;
  bool hasMovePosition_ = false;
  bool hasMoveRotation_ = false;
  Vector3 movePosition_;
  Quaternion moveRotation_;
};

}  // namespace Platform
