// Enumerations that content, level text and saved data can name.
//
// An enum is declared once with CAPELINE_ENUM from a list of (name, number) pairs in
// ascending order of number:
//
//   #define CAPELINE_ANIMATION_STATES(X, T) X(T, None, 0) X(T, BatmanGlide, 1) ...
//   CAPELINE_ENUM(AnimationStates, CAPELINE_ANIMATION_STATES)
//
// That yields the enum (32-bit signed), its ordered tables of defined values and names, and,
// next to the enum, `bool ParseEnum(std::string_view, E&)` (the exact name, used by content
// loading) and `std::string_view EnumName(E)` ("" for a value that is not defined).
// EnumTraits<E> reads those tables, so generic code (nearest-name lookup, positions of
// values) works for every enum declared this way, in any namespace.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>

#include "platform/core/Text.h"

template <class E>
struct EnumTable {
  std::span<const E> values;                // defined values, ascending
  std::span<const std::string_view> names;  // names[i] names values[i]
};

// Found by argument-dependent lookup next to each enum that CAPELINE_ENUM declares.
template <class E>
concept GameEnum = std::is_enum_v<E> && requires(E e) {
  { EnumTableOf(e) } -> std::same_as<EnumTable<E>>;
};

template <class E>
constexpr bool IsAscendingTable(EnumTable<E> table) {
  for (std::size_t i = 1; i < table.values.size(); ++i)
    if (!(table.values[i - 1] < table.values[i])) return false;
  return table.values.size() == table.names.size();
}

template <GameEnum E>
struct EnumTraits {
  static constexpr EnumTable<E> table = EnumTableOf(E{});
  static_assert(IsAscendingTable(table), "list the enum's values once each, in ascending order, with one name each");
  static constexpr std::span<const E> values = table.values;

  // Position of `value` among the defined values, or -1 when it is not one of them.
  static constexpr int IndexOf(E value) {
    for (std::size_t i = 0; i < values.size(); ++i)
      if (values[i] == value) return static_cast<int>(i);
    return -1;
  }
  static constexpr bool IsDefined(E value) { return IndexOf(value) >= 0; }
  // The value's name; "" when the value is not defined.
  static constexpr std::string_view Name(E value) {
    int i = IndexOf(value);
    return i < 0 ? std::string_view{} : table.names[static_cast<std::size_t>(i)];
  }
  // Exact, case-sensitive name; `out` is left alone when nothing matches.
  static constexpr bool Parse(std::string_view name, E& out) {
    for (std::size_t i = 0; i < values.size(); ++i)
      if (table.names[i] == name) {
        out = values[i];
        return true;
      }
    return false;
  }
  // The tolerant parse of typed text: white space at both ends is ignored, the name must
  // match exactly, and an integer is taken as that number when it is a defined value.
  static bool ParseText(std::string_view text, E& out) {
    text = AddOns::Text::Trim(text);
    int number = 0;
    if (AddOns::Text::TryParseInt32(text, number)) {
      if (!IsDefined(static_cast<E>(number))) return false;
      out = static_cast<E>(number);
      return true;
    }
    return Parse(text, out);
  }
};

#define CAPELINE_ENUM_MEMBER(T, name, number) name = number,
#define CAPELINE_ENUM_VALUE(T, name, number) T::name,
#define CAPELINE_ENUM_NAME(T, name, number) std::string_view{#name},

#define CAPELINE_ENUM(T, LIST)                                                          \
  enum class T : std::int32_t { LIST(CAPELINE_ENUM_MEMBER, T) };                        \
  inline constexpr T k##T##Values[] = {LIST(CAPELINE_ENUM_VALUE, T)};                   \
  inline constexpr std::string_view k##T##Names[] = {LIST(CAPELINE_ENUM_NAME, T)};      \
  constexpr ::EnumTable<T> EnumTableOf(T) { return {k##T##Values, k##T##Names}; }       \
  constexpr std::string_view EnumName(T value) { return ::EnumTraits<T>::Name(value); } \
  constexpr bool ParseEnum(std::string_view name, T& out) { return ::EnumTraits<T>::Parse(name, out); }
