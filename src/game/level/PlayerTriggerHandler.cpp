/*
 * Forwards trigger contacts to the first ITriggerAble found on the other object, and remembers the
 * objects inside so that each physics step can repeat the stay call.
 */
#include "game/level/PlayerTriggerHandler.h"

#include <algorithm>

ITriggerAble* PlayerTriggerHandler::Receiver(Platform::GameObject& object) {
  for (const auto& c : object.components())
    if (auto* receiver = dynamic_cast<ITriggerAble*>(c.get())) return receiver;
  return nullptr;
}

void PlayerTriggerHandler::OnTriggerEnter(Platform::Collider& other) {
  ITriggerAble* receiver = Receiver(other.gameObject());
  if (!receiver) return;
  inside_.emplace_back(&other.gameObject());
  receiver->TriggerEnter(gameObject());
}

void PlayerTriggerHandler::OnTriggerExit(Platform::Collider& other) {
  // Also drops entries whose object is gone.
  std::erase_if(inside_, [&](const auto& g) { return !g || g.Get() == &other.gameObject(); });
  if (ITriggerAble* receiver = Receiver(other.gameObject())) receiver->TriggerExit(gameObject());
}

void PlayerTriggerHandler::FixedUpdate() {
  std::erase_if(inside_, [](const auto& g) { return !g; });
  // Iterates over a copy, since a receiver may cause contacts that change inside_; each reference
  // is checked again because an earlier receiver may have destroyed it.
  for (const auto& g : std::vector(inside_))
    if (g)
      if (ITriggerAble* receiver = Receiver(*g)) receiver->TriggerStay(gameObject());
}
