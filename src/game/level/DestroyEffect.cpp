/*
 * Pushes the pieces of a broken model apart and gives each its own timed removal. Awake settles
 * the list of pieces that Start then works through.
 */
#include "game/level/DestroyEffect.h"

#include "platform/content/FieldReader.h"
#include "platform/core/Engine.h"
#include "platform/physics/MeshCollider.h"

void DestroyEffect::Reflect(Platform::FieldReader& f) {
  f("fracturedArt", fracturedArt)("forceDirectionMultiplier", forceDirectionMultiplier)("forceAmountMultiplier",
                                                                                        forceAmountMultiplier);
}

void DestroyEffect::Awake() {
  // An authored list is kept as it is; otherwise inactive children are collected too.
  if (!fracturedArt.empty()) return;
  for (Platform::Rigidbody* body : GetComponentsInChildren<Platform::Rigidbody>(true)) fracturedArt.emplace_back(body);
}

void DestroyEffect::Start() {
  using Platform::Vector3;
  for (auto& piece : fracturedArt) {
    if (!piece) continue;
    piece->AddForce(Vector3::Forward(), Platform::ForceMode::Impulse);
    Vector3 outwards = piece->transform().position() * forceDirectionMultiplier - transform().position();
    // A vector of almost no length has no usable direction, so such a piece gets only the forward
    // push.
    if (outwards.Magnitude() >= 0.00001f)
      piece->AddForce(outwards.Normalized() * forceAmountMultiplier, Platform::ForceMode::Impulse);
    StartCoroutine(RemovePiece(piece));
  }
}

// The reference is taken by value because the routine outlives the loop that starts it. It is
// tested again after each wait, as the piece may be gone by then.
Platform::Routine DestroyEffect::RemovePiece(Platform::Ref<Platform::Rigidbody> piece) {
  co_await Platform::WaitForSeconds(kColliderOffAfter);
  if (!piece) co_return;
  if (auto* collider = piece->GetComponent<Platform::MeshCollider>()) collider->SetEnabled(false);
  co_await Platform::WaitForSeconds(kRemovedAfter);
  if (piece) Platform::Destroy(&piece->gameObject());
}
