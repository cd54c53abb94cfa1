// Content fields of enums used as bit sets (the events tracker's services, the receivers of ad
// revenue): the value is a number made of the enum's declared bits, so a combination such as
// 3 (both analytics services) is accepted while a number with any other bit is refused.
#pragma once

#include <string>
#include <string_view>

#include "platform/content/FieldReader.h"
#include "platform/core/EnumTraits.h"

namespace KorvaneMonetization {

template <GameEnum E>
void ReadBitSetField(Platform::FieldReader& f, std::string_view key, E& value) {
  int allowed = 0;
  for (E declared : EnumTraits<E>::values) allowed |= static_cast<int>(declared);
  int number = static_cast<int>(value);
  f(key, number);
  if ((number & ~allowed) != 0) {
    f.Fail(std::string(key), "a sum of the enumeration's values (at most " + std::to_string(allowed) + ")");
    return;
  }
  value = static_cast<E>(number);
}

}  // namespace KorvaneMonetization
