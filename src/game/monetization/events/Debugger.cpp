/*
 * Passes messages on to the engine log and dictionary formatting to KV_Extensions, keeping no
 * state of its own.
 */
#include "game/monetization/events/Debugger.h"

#include "game/monetization/events/KV_Extensions.h"
#include "platform/core/Log.h"

namespace AddOns {

void Debugger::Log(std::string_view message) { Platform::Log::Info(message); }

void Debugger::PrintInEditor(std::string_view message, std::string_view colorCode) {
  // Copies both views into strings first, since the joining starts from std::string operands.
  Platform::Log::Info("<color=#" + std::string(colorCode) + ">" + std::string(message) + "</color>");
}

std::string Debugger::DictionaryToString(const Platform::EventParameters& dictionary) {
  return KorvaneMonetization::KV_Extensions::DictionaryToString(dictionary);
}

}  // namespace AddOns
