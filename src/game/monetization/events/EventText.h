// How the events tracker turns values into what the analytics services receive.
//
// Enum values have three text forms: the name ("Interstitial"), the small form with the first
// letter lower-cased ("interstitial", "levelEnd", "rewardedAd") and the capital form with it
// upper-cased. A number that is not a declared value of its enum is named by its decimal digits.
//
// A parameter value's text form is what a dashboard shows for it: decimal integers, "True" or
// "False", the shortest decimal that reads back as the same floating-point number (in
// exponent form "1E+15" from 1e15 up and "1E-05" below 1e-4), "NaN", "Infinity", "-Infinity", the text
// itself, and empty text for a missing value.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/monetization/events/KV_Extensions.h"
#include "platform/core/EnumTraits.h"
#include "platform/services/Analytics.h"

namespace KorvaneMonetization::EventsTracking {

template <GameEnum E>
std::string EnumText(E value) {
  std::string_view name = EnumTraits<E>::Name(value);
  return name.empty() ? std::to_string(static_cast<long long>(value)) : std::string(name);
}
template <GameEnum E>
std::string SmallForm(E value) {
  return KV_Extensions::FirstLetterSmall(EnumText(value));
}
template <GameEnum E>
std::string CapitalForm(E value) {
  return KV_Extensions::FirstLetterCapital(EnumText(value));
}

std::string ValueText(const Platform::EventValue& value);

// The app-analytics form of a parameter map, entry by entry in the same order: a 32-bit integer
// becomes an integer parameter, a single- or double-precision number a floating-point one
// (widened to double), a text a text parameter, and any other value (a truth value, a 64-bit
// integer, a missing value) a text parameter holding its text form.
std::vector<Platform::AppAnalyticsParameter> ToAppAnalyticsParameters(const Platform::EventParameters& parameters);

}  // namespace KorvaneMonetization::EventsTracking
