// Content fields of enums used as bit sets (the events tracker's services, the receivers of ad
// revenue): the value is a number made of the enum's declared bits, so a combination such as
// 3 (both analytics services) is accepted while a number with any other bit is refused.
#pragma once

#include <string_view>

#include "platform/core/EnumTraits.h"

namespace Platform {
class FieldReader;
}

namespace KorvaneMonetization {

// Reads the number at `key` into `number`; false (the error recorded) when it has a bit
// outside `allowed`.
bool ReadBitSetNumber(Platform::FieldReader& f, std::string_view key, int allowed, int& number);

template <GameEnum E>
void ReadBitSetField(Platform::FieldReader& f, std::string_view key, E& value) {
  int allowed = 0;
  for (E declared : EnumTraits<E>::values) allowed |= static_cast<int>(declared);
  int number = static_cast<int>(value);
  if (ReadBitSetNumber(f, key, allowed, number)) value = static_cast<E>(number);
}

}  // namespace KorvaneMonetization
