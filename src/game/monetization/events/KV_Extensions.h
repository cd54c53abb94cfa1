// KV_Extensions: the monetization package's static utilities. Members are grouped by what
// they serve; each group is self-contained, so adding one touches nothing else.
#pragma once

#include "game/data/EnumTraits.h"

namespace KorvaneMonetization {

class KV_Extensions {
 public:
  KV_Extensions() = delete;

  // Enum helpers (any enum declared with CAPELINE_ENUM).

  // Position of `value` among its enum's defined values in ascending order; -1 when `value`
  // is not a defined value. Used to index per-kind counters.
  template <GameEnum T>
  static int EnumIndex(T value) {
    return EnumTraits<T>::IndexOf(value);
  }
};

}  // namespace KorvaneMonetization
