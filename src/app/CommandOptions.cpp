/*
 * Builds CLI11 validators that parse the whole text themselves and return an empty string to
 * accept it or a message to refuse it.
 */
#include "app/CommandOptions.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include <fmt/format.h>
#include <CLI/CLI.hpp>

CLI::Validator FiniteRange(double min, double max) {
  return CLI::Validator(
      [min, max](std::string& text) -> std::string {
        double value = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The end test refuses trailing text such as "5s". from_chars also reads "nan" and "inf",
        // hence the finite test.
        if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value < min ||
            value > max)
          return fmt::format("Value {} is not a number from {} to {}", text, min, max);
        return {};
      },
      fmt::format("FLOAT in [{} - {}]", min, max));
}

CLI::Validator Unsigned64() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        std::uint64_t value = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // from_chars takes no minus sign for an unsigned type, and reports 18446744073709551616 as
        // out of range.
        if (text.empty() || text.front() == '+' || error != std::errc() || end != text.data() + text.size())
          return "Value " + text + " is not a whole number from 0 to 18446744073709551615";
        return {};
      },
      "UINT64");
}
