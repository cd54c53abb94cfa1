/*
 * Switches the colliders and bodies of a rig between two states: held still for the animator, or
 * let loose under physics. Awake registers the call that OnEnable then schedules by name, so the
 * parts come to rest 0.1 s after enabling, not at once. isRagdoll(true) loosens them through the
 * FallApart coroutine, while isRagdoll(false) restores the animator but leaves the parts as they
 * are.
 */
#include "game/racers/RagdollHandler.h"

#include <algorithm>

#include "platform/content/FieldReader.h"
#include "platform/physics/Physics.h"

namespace TX::Structure {

void RagdollHandler::Reflect(Platform::FieldReader& f) {
  f("mainCollider", mainCollider)("col", col)("animator", animator)("rb", rb);
}

namespace {
constexpr std::string_view kDisableParts = "DisableParts";
}

void RagdollHandler::Awake() {
  RegisterCall(std::string(kDisableParts), [this] { DisableParts(); });
  isRagdoll(false);
}

void RagdollHandler::OnEnable() { Invoke(kDisableParts, kDisableDelay); }

void RagdollHandler::DisableParts() {
  // The lists may differ in length, so the longer one sets the count and each index is checked per
  // list. With 7 colliders and 5 bodies, indices 5 and 6 handle just a collider.
  std::size_t n = std::max(col.size(), rb.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (i < rb.size() && rb[i]) {
      rb[i]->SetUseGravity(false);
      rb[i]->SetIsKinematic(true);
    }
    if (i < col.size() && col[i]) {
      col[i]->SetIsTrigger(true);
      col[i]->SetEnabled(false);
    }
  }
}

void RagdollHandler::IgnoreMainCollider() {
  if (!mainCollider) return;
  for (auto& part : col)
    if (part) Platform::Physics::IgnoreCollision(*mainCollider, *part);
}

void RagdollHandler::isRagdoll(bool status) {
  if (!status) {
    if (animator) animator->SetEnabled(true);
    IgnoreMainCollider();
    return;
  }
  if (mainCollider) mainCollider->SetEnabled(false);
  if (animator) animator->SetEnabled(false);
  IgnoreMainCollider();
  StartCoroutine(FallApart());
}

Platform::Routine RagdollHandler::FallApart() {
  co_await Platform::NextFrame();
  std::size_t n = std::max(col.size(), rb.size());
  for (std::size_t i = 0; i < n; ++i) {
    Platform::Collider* c = i < col.size() ? col[i].Get() : nullptr;
    Platform::Rigidbody* body = i < rb.size() ? rb[i].Get() : nullptr;
    // The collider is made solid and its body dynamic before the collider is enabled below, so it
    // comes on ready to collide.
    if (c) c->SetIsTrigger(false);
    if (body) {
      body->SetIsKinematic(false);
      body->SetUseGravity(true);
    }
    if (c) c->SetEnabled(true);
    if (!body) continue;
    body->AddForce(Platform::Vector3::Up() * kKick, Platform::ForceMode::Impulse);
    if (i == 2 || i == 4) body->AddForce(Platform::Vector3::Forward() * kKick, Platform::ForceMode::Impulse);
    if (i == 6) body->AddForce(Platform::Vector3::Back() * kKick, Platform::ForceMode::Impulse);
  }
}

}  // namespace TX::Structure
