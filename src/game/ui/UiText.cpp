/*
 * Formats floats through stack buffers: to_chars gives the shortest form and ignores the locale,
 * while snprintf rounds to the decimals asked for and takes its decimal point from the C locale.
 */
#include "game/ui/UiText.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace UiText {

std::string Number(float value) {
  if (value == 0) value = 0;  // no "-0"
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

std::string Fixed(float value, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, static_cast<double>(value));
  return buffer;
}

std::string Percent(std::string number) {
  number += '%';
  return number;
}

}  // namespace UiText
