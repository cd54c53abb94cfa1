/*
 * Sets a random idle index on the animator at creation and whenever the registered IdleComplete
 * call arrives.
 */
#include "game/racers/CharacterIdleHandler.h"

#include "platform/content/FieldReader.h"
#include "platform/core/Random.h"

namespace TX::Structure {

void CharacterIdleHandler::Reflect(Platform::FieldReader& f) {
  // Read as an int and clamped before narrowing, so an authored 300 becomes 255 instead of
  // wrapping to 44.
  int count = maximumIdleAnims;
  f("maximumIdleAnims", count)("animator", animator);
  maximumIdleAnims = static_cast<std::uint8_t>(std::clamp(count, 0, 255));
}

void CharacterIdleHandler::Awake() {
  if (!animator) animator = GetComponent<Platform::Animator>();
  RegisterCall("IdleComplete", [this] { IdleComplete(); });
  IdleComplete();
}

void CharacterIdleHandler::IdleComplete() {
  if (maximumIdleAnims == 0 || !animator) return;
  animator->SetFloat(kIdleIndex, static_cast<float>(Platform::Random::Range(0, static_cast<int>(maximumIdleAnims))));
}

}  // namespace TX::Structure
