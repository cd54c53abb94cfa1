/*
 * Stores a body's settings and passes changes on to the Bullet body behind entry_. OnEnable adds
 * the body to the world, and OnDisable or the destructor removes it. While entry_ is null, the
 * setters only store their values and the pose calls use the Transform; otherwise velocity and
 * pose are read from Bullet.
 */
#include "platform/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "platform/content/FieldReader.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace Platform {

using PhysicsDetail::FromBt;
using PhysicsDetail::ToBt;

namespace {

struct ConstraintName {
  std::string_view name;
  RigidbodyConstraints value;
};
constexpr ConstraintName kConstraintNames[] = {
    {"None", RigidbodyConstraints::None},
    {"FreezePositionX", RigidbodyConstraints::FreezePositionX},
    {"FreezePositionY", RigidbodyConstraints::FreezePositionY},
    {"FreezePositionZ", RigidbodyConstraints::FreezePositionZ},
    {"FreezeRotationX", RigidbodyConstraints::FreezeRotationX},
    {"FreezeRotationY", RigidbodyConstraints::FreezeRotationY},
    {"FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ},
    {"FreezePosition", RigidbodyConstraints::FreezePosition},
    {"FreezeRotation", RigidbodyConstraints::FreezeRotation},
    {"FreezeAll", RigidbodyConstraints::FreezeAll},
};

// Bullet takes a mass of zero to mean a body that never moves, so SetMass raises zero and negative
// values to this.
constexpr float kMinMass = 1e-7f;

}  // namespace

// Splits the text at each bar, trims spaces and joins the flags: "FreezePositionX |
// FreezeRotation" gives 2 | 112 = 114. An empty part matches no name, so an empty text or a
// trailing bar fails. value is written only on success.
bool ParseEnum(std::string_view text, RigidbodyConstraints& value) {
  RigidbodyConstraints result = RigidbodyConstraints::None;
  while (true) {
    auto bar = text.find('|');
    std::string_view part = text.substr(0, bar);
    while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
    while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
    auto it = std::find_if(std::begin(kConstraintNames), std::end(kConstraintNames),
                           [&](const ConstraintName& n) { return n.name == part; });
    if (it == std::end(kConstraintNames)) return false;
    result = result | it->value;
    if (bar == std::string_view::npos) break;
    text.remove_prefix(bar + 1);
  }
  value = result;
  return true;
}

Rigidbody::~Rigidbody() {
  if (world_) world_->impl().RemoveBody(*this);
  transform().RemoveWatcher(*this);
}

void Rigidbody::TransformChanged() {
  if (entry_) world_->impl().Changed(*entry_);
}

void Rigidbody::OnEnable() { PhysicsWorld::Of(gameObject().engine()).impl().AddBody(*this); }

void Rigidbody::OnDisable() {
  if (world_) world_->impl().RemoveBody(*this);
}

void Rigidbody::SetMass(float value) {
  mass_ = std::max(value, kMinMass);
  if (entry_) world_->impl().ApplyBodySettings(*entry_);
}

void Rigidbody::SetUseGravity(bool value) {
  useGravity_ = value;
  if (entry_) world_->impl().ApplyBodySettings(*entry_);
}

void Rigidbody::SetIsKinematic(bool value) {
  if (value == isKinematic_) return;
  isKinematic_ = value;
  // A target stored for the next step belongs to the kinematic state, so a switch either way drops
  // it.
  hasMovePosition_ = hasMoveRotation_ = false;
  if (!entry_) return;
  btRigidBody* b = entry_->rigidBody();
  b->setLinearVelocity(btVector3(0, 0, 0));
  b->setAngularVelocity(btVector3(0, 0, 0));
  auto& w = world_->impl();
  w.Refresh();
  w.RebuildBody(*entry_);
  for (auto* f : entry_->followers) w.Refilter(*f);
}

void Rigidbody::SetDetectCollisions(bool value) {
  if (value == detectCollisions_) return;
  detectCollisions_ = value;
  if (!entry_) return;
  auto& w = world_->impl();
  w.Refilter(*entry_);
  for (auto* f : entry_->followers) w.Refilter(*f);
}

// Only stored, with no call to the world even while the body is in it; negative values become
// zero.
void Rigidbody::SetDrag(float value) { drag_ = std::max(0.0f, value); }
void Rigidbody::SetAngularDrag(float value) { angularDrag_ = std::max(0.0f, value); }

void Rigidbody::SetConstraints(RigidbodyConstraints value) {
  constraints_ = value;
  if (entry_) world_->impl().ApplyBodySettings(*entry_);
}

Vector3 Rigidbody::velocity() const { return entry_ ? FromBt(entry_->rigidBody()->getLinearVelocity()) : velocity_; }

void Rigidbody::SetVelocity(Vector3 value) {
  velocity_ = value;
  if (!entry_) return;
  entry_->rigidBody()->setLinearVelocity(ToBt(value));
  // Bullet does not wake a sleeping body when its velocity is set, so without this the body would
  // stay where it is. Zero leaves a sleeping body asleep.
  if (value != Vector3::Zero()) entry_->object->activate();
}

Vector3 Rigidbody::angularVelocity() const {
  return entry_ ? FromBt(entry_->rigidBody()->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vector3 value) {
  angularVelocity_ = value;
  if (!entry_) return;
  entry_->rigidBody()->setAngularVelocity(ToBt(value));
  if (value != Vector3::Zero()) entry_->object->activate();
}

Vector3 Rigidbody::position() const {
  if (!entry_) return transform().position();
  world_->impl().SyncInert(*entry_);
  return FromBt(entry_->object->getWorldTransform().getOrigin());
}

Quaternion Rigidbody::rotation() const {
  if (!entry_) return transform().rotation();
  world_->impl().SyncInert(*entry_);
  return FromBt(entry_->object->getWorldTransform().getRotation());
}

// A kinematic target is only stored, so a second call before it is used replaces the first. On a
// dynamic body, null stands for the rotation not given.
void Rigidbody::MovePosition(Vector3 target) {
  if (!entry_) {
    transform().SetPosition(target);
  } else if (isKinematic_) {
    hasMovePosition_ = true;
    movePosition_ = target;
  } else {
    world_->impl().SetBodyPose(*entry_, &target, nullptr);
  }
}

void Rigidbody::MoveRotation(Quaternion target) {
  if (!entry_) {
    transform().SetRotation(target);
  } else if (isKinematic_) {
    hasMoveRotation_ = true;
    moveRotation_ = target;
  } else {
    world_->impl().SetBodyPose(*entry_, nullptr, &target);
  }
}

// Bullet divides forces and impulses by mass, so Acceleration multiplies by mass first to cancel
// that. With mass 2, a force of 10 and a step of 0.02 s, Force adds 0.1 to the velocity,
// Acceleration 0.2, Impulse 5 and VelocityChange 10. A zero force returns early and wakes nothing.
void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
  if (!entry_ || isKinematic_ || force == Vector3::Zero()) return;
  btRigidBody* b = entry_->rigidBody();
  switch (mode) {
    case ForceMode::Force: b->applyCentralForce(ToBt(force)); break;
    case ForceMode::Acceleration: b->applyCentralForce(ToBt(force * mass_)); break;
    case ForceMode::Impulse: b->applyCentralImpulse(ToBt(force)); break;
    case ForceMode::VelocityChange:
      // Setting the velocity bypasses the linear factor that Bullet applies to forces and
      // impulses, so it is applied here to keep frozen axes still.
      b->setLinearVelocity(b->getLinearVelocity() + ToBt(force) * b->getLinearFactor());
      break;
  }
  b->activate();
}

void Rigidbody::Sleep() {
  if (!entry_ || isKinematic_) return;
  btRigidBody* b = entry_->rigidBody();
  // The velocities are cleared before the state changes, or the body would carry on with its old
  // motion when woken.
  b->setLinearVelocity(btVector3(0, 0, 0));
  b->setAngularVelocity(btVector3(0, 0, 0));
  b->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
  if (entry_ && !isKinematic_) entry_->object->activate(true);
}

bool Rigidbody::IsSleeping() const { return entry_ && !isKinematic_ && !entry_->object->isActive(); }

void Rigidbody::Reflect(FieldReader& fields) {
  // The copies start from the current values, so a field the reader leaves alone keeps its
  // setting. Going through the setters applies their limits and updates a body already in the
  // world.
  float m = mass_;
  bool gravity = useGravity_, kinematic = isKinematic_, detect = detectCollisions_;
  float linearDrag = drag_, turnDrag = angularDrag_;
  RigidbodyConstraints c = constraints_;
  fields.Within("mass", m, 1e-3, 1e5)("useGravity", gravity)("isKinematic", kinematic)("detectCollisions", detect)
      .Within("drag", linearDrag, 0, 1e3)
      .Within("angularDrag", turnDrag, 0, 1e3)("constraints", c);
  SetMass(m);
  SetUseGravity(gravity);
  SetIsKinematic(kinematic);
  SetDetectCollisions(detect);
  SetDrag(linearDrag);
  SetAngularDrag(turnDrag);
  SetConstraints(c);
}

}  // namespace Platform
