// The text group of KV_Extensions, kept apart from the device and service groups so that the
// converters build on their own (the events fuzz target links only these).
#include "game/monetization/events/EventText.h"
#include "game/monetization/events/KV_Extensions.h"

namespace KorvaneMonetization {

namespace {

std::string WithFirstLetter(std::string_view input, bool upper) {
  std::string out(input);
  if (out.empty()) return out;
  char first = out[0];
  if (upper && first >= 'a' && first <= 'z') out[0] = static_cast<char>(first - 'a' + 'A');
  if (!upper && first >= 'A' && first <= 'Z') out[0] = static_cast<char>(first - 'A' + 'a');
  return out;
}

}  // namespace

std::string KV_Extensions::FirstLetterSmall(std::string_view input) { return WithFirstLetter(input, false); }

std::string KV_Extensions::FirstLetterCapital(std::string_view input) { return WithFirstLetter(input, true); }

std::string KV_Extensions::DictionaryToString(const Platform::EventParameters& dictionary) {
  std::string text = "{";
  for (const Platform::EventParameter& entry : dictionary) {
    text += entry.key;
    text += " : ";
    text += EventsTracking::ValueText(entry.value);
    text += ", ";
  }
  std::size_t end = text.find_last_not_of(", ");
  text.erase(end + 1);
  return text + "}";
}

}  // namespace KorvaneMonetization
