/*
 * Turns event values into text and into the parameter list that app analytics takes. Both
 * conversions visit the value's variant and choose a form by the exact stored type;
 * ToAppAnalyticsParameters falls back on ValueText for types it does not map itself. FloatText
 * rebuilds a number from the digits and exponent that std::to_chars gives, so its text does not
 * depend on the locale.
 */
#include "game/monetization/events/EventText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>
#include <type_traits>

namespace KorvaneMonetization::EventsTracking {

namespace {

// Shortest round-trip digits of `value`, laid out in plain decimals for exponents from -4 to
// 14 and in exponent form outside them.
template <class F>
std::string FloatText(F value) {
  // NaN and infinity must leave here, because the parsing below expects digits, an 'e' and a
  // signed exponent.
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  char buffer[64];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  if (error != std::errc()) return "NaN";
  std::string_view text(buffer, static_cast<std::size_t>(end - buffer));  // "-d.ddde+XX"
  std::string out;
  if (text.front() == '-') {
    out += '-';
    text.remove_prefix(1);
  }
  std::size_t e = text.find('e');
  std::string digits;
  for (char c : text.substr(0, e))
    if (c != '.') digits += c;
  std::string_view exponentText = text.substr(e + 1);
  bool negativeExponent = exponentText.front() == '-';
  int exponent = 0;
  // Starts one past the sign, because std::from_chars does not accept a leading '+'.
  std::from_chars(exponentText.data() + 1, exponentText.data() + exponentText.size(), exponent);
  if (negativeExponent) exponent = -exponent;

  // Appended piece by piece: GCC 12 warns falsely about operator+ chains here.
  if (exponent >= 15 || exponent < -4) {
    out += digits[0];
    if (digits.size() > 1) {
      out += '.';
      out.append(digits, 1);
    }
    std::string magnitude = std::to_string(std::abs(exponent));
    out += 'E';
    out += exponent < 0 ? '-' : '+';
    if (magnitude.size() < 2) out += '0';
    out += magnitude;
  } else if (exponent < 0) {
    out += "0.";
    // For 0.00025 the digits are "25" and the exponent is -4, so three zeros go in before "25".
    out.append(static_cast<std::size_t>(-exponent - 1), '0');
    out += digits;
  } else {
    // `whole` is the number of digits before the point. 1500 has digits "15" and whole 4, so two
    // zeros are appended; 12.5 has "125" and whole 2, so the point follows "12".
    auto whole = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= whole) {
      out += digits;
      out.append(whole - digits.size(), '0');
    } else {
      out.append(digits, 0, whole);
      out += '.';
      out.append(digits, whole);
    }
  }
  return out;
}

}  // namespace

std::string ValueText(const Platform::EventValue& value) {
  return std::visit(
      [](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        // Missing values and bool need their own branches: std::to_string takes no monostate and
        // would write a bool as 1 or 0.
        if constexpr (std::is_same_v<T, std::monostate>) return {};
        else if constexpr (std::is_same_v<T, bool>) return v ? "True" : "False";
        else if constexpr (std::is_same_v<T, std::string>) return v;
        else if constexpr (std::is_floating_point_v<T>) return FloatText(v);
        else return std::to_string(v);
      },
      value);
}

std::vector<Platform::AppAnalyticsParameter> ToAppAnalyticsParameters(const Platform::EventParameters& parameters) {
  std::vector<Platform::AppAnalyticsParameter> converted;
  converted.reserve(parameters.size());
  for (const Platform::EventParameter& entry : parameters) {
    Platform::AppAnalyticsValue value = std::visit(
        [&](const auto& v) -> Platform::AppAnalyticsValue {
          using T = std::decay_t<decltype(v)>;
          // The comparison is by exact type, so a bool does not slip through as an int.
          if constexpr (std::is_same_v<T, int>) return std::int64_t{v};
          else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) return static_cast<double>(v);
          else if constexpr (std::is_same_v<T, std::string>) return v;
          else return ValueText(entry.value);
        },
        entry.value);
    converted.push_back({entry.key, std::move(value)});
  }
  return converted;
}

}  // namespace KorvaneMonetization::EventsTracking
