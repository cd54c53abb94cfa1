/*
 * Reads a number and checks it against a mask of permitted bits.
 */
#include "game/monetization/BitSetField.h"

#include <string>

#include "platform/content/FieldReader.h"

namespace KorvaneMonetization {

bool ReadBitSetNumber(Platform::FieldReader& f, std::string_view key, int allowed, int& number) {
  f(key, number);
  // With allowed at 3, 0 to 3 pass, while 4 or -1 has other bits set and is refused.
  if ((number & ~allowed) != 0) {
    f.Fail(std::string(key), "a sum of the enumeration's values (at most " + std::to_string(allowed) + ")");
    return false;
  }
  return true;
}

}  // namespace KorvaneMonetization
