#include "game/level/ObstacleDestroyer.h"

#include "game/presentation/HapticsManager.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"

namespace {
void ReportBreak(bool isPlayer, SoundType sound) {
  if (!isPlayer) return;
  if (SoundDirector::Instance) SoundDirector::Instance->PlaySound(sound);
  if (HapticsManager::inst) HapticsManager::inst->PlayHaptics(HapticsType::Short, ObstacleDestroyer::kBreakHaptics);
}
}  // namespace

void ObstacleDestroyer::Reflect(Platform::FieldReader& f) {
  f("targetArt", targetArt)("fracturedArt", fracturedArt)("soundType", soundType)(
      "destroyingDelay", destroyingDelay)("onDestroyCall", onDestroyCall);
}

void ObstacleDestroyer::DestroyObstacle(bool isPlayer) {
  if (isHit) return;
  isHit = true;
  StartCoroutine(Break(isPlayer));
}

Platform::Routine ObstacleDestroyer::Break(bool isPlayer) {
  co_await Platform::WaitForSeconds(destroyingDelay);
  if (targetArt) targetArt->SetActive(false);
  if (fracturedArt) fracturedArt->Instantiate(transform().position(), Platform::Quaternion(), &transform());
  ReportBreak(isPlayer, soundType);
  if (auto* box = GetComponent<Platform::BoxCollider>()) box->SetEnabled(false);
  onDestroyCall.Invoke();
}

void DestroyEffect::Reflect(Platform::FieldReader& f) {
  f("fracturedArt", fracturedArt)("forceDirectionMultiplier", forceDirectionMultiplier)(
      "forceAmountMultiplier", forceAmountMultiplier);
}

void DestroyEffect::Awake() {
  if (!fracturedArt.empty()) return;
  for (Platform::Rigidbody* body : GetComponentsInChildren<Platform::Rigidbody>(true)) fracturedArt.emplace_back(body);
}

void DestroyEffect::Start() {
  Platform::Vector3 centre = transform().position();
  for (const auto& piece : fracturedArt) {
    if (!piece) continue;
    piece->AddForce(Platform::Vector3::Forward(), Platform::ForceMode::Impulse);
    Platform::Vector3 out = piece->transform().position() * forceDirectionMultiplier - centre;
    if (out.Magnitude() >= 0.00001f) piece->AddForce(out.Normalized() * forceAmountMultiplier, Platform::ForceMode::Impulse);
  }
  StartCoroutine(ClearPieces());
}

Platform::Routine DestroyEffect::ClearPieces() {
  co_await Platform::WaitForSeconds(kCollidersOffAfter);
  for (const auto& piece : fracturedArt)
    if (piece)
      if (auto* collider = piece->GetComponent<Platform::MeshCollider>()) collider->SetEnabled(false);
  co_await Platform::WaitForSeconds(kPiecesGoneAfter);
  for (const auto& piece : fracturedArt)
    if (piece) Platform::Destroy(&piece->gameObject());
}
