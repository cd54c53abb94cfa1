/*
 * Ties a collider's life to the physics world: enabling registers it, disabling or destroying
 * removes it, and edits in between are queued for the world to apply. Queries ask the world to
 * refresh first, so they see queued changes.
 */
#include "platform/physics/Collider.h"

#include <btBulletDynamicsCommon.h>

#include "platform/content/FieldReader.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace Platform {

void PhysicMaterial::Reflect(FieldReader& fields) { fields.Within("friction", friction, 0, 10).Within("bounciness", bounciness, 0, 1); }

Collider::~Collider() {
  if (world_) world_->impl().RemoveCollider(*this);
  transform().RemoveWatcher(*this);
}

void Collider::TransformChanged() {
  // A collider without an entry has no collision object to sync.
  if (entry_) world_->impl().Changed(*entry_);
}

void Collider::OnEnable() { PhysicsWorld::Of(gameObject().engine()).impl().AddCollider(*this); }

void Collider::OnDisable() {
  if (world_) world_->impl().RemoveCollider(*this);
}

void Collider::SetIsTrigger(bool value) {
  if (value == isTrigger_) return;
  isTrigger_ = value;
  if (PhysicsWorld* w = world_) {
    // Registered anew rather than edited in place, so its current contacts end; the local keeps
    // the world at hand whatever removal does to world_.
    w->impl().RemoveCollider(*this);
    w->impl().AddCollider(*this);
  }
}

void Collider::SetMaterial(const PhysicMaterial& value) {
  material_ = value;
  ShapeChanged();
}

void Collider::ShapeChanged() {
  if (world_) world_->impl().MarkPending(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
  if (!world_) return nullptr;
  world_->impl().Refresh();
  return owner_;
}

Bounds Collider::bounds() const {
  if (world_) world_->impl().Refresh();
  if (!entry_) return {transform().position(), {}};
  btTransform pose = entry_->object->getWorldTransform();
  const btCollisionShape* shape = entry_->object->getCollisionShape();
  if (entry_->compound) {
    auto* compound = static_cast<const btCompoundShape*>(shape);
    // A part's pose is relative to its body: an unrotated body at x 10 with a part at x 1 puts
    // that part at 11.
    pose = pose * compound->getChildTransform(part_);
    shape = compound->getChildShape(part_);
  }
  btVector3 lo, hi;
  shape->getAabb(pose, lo, hi);
  Vector3 a = PhysicsDetail::FromBt(lo), b = PhysicsDetail::FromBt(hi);
  return Bounds::FromMinMax(a, b);
}

void Collider::Reflect(FieldReader& fields) {
  // Values are read into locals and applied through the setters: writing isTrigger_ directly would
  // make SetIsTrigger return early and skip the new registration.
  bool isEnabled = enabled(), trigger = isTrigger_;
  PhysicMaterial m = material_;
  fields("enabled", isEnabled)("isTrigger", trigger)("material", m);
  SetEnabled(isEnabled);
  SetIsTrigger(trigger);
  SetMaterial(m);
}

}  // namespace Platform
