/*
 * Builds the text "asset: key: expected ...", dropping the key part when empty.
 */
#include "platform/content/ContentError.h"

namespace Platform {

std::string ContentError::Message() const {
  std::string m = asset;
  if (!key.empty()) m += ": " + key;
  return m + ": expected " + expected;
}

}  // namespace Platform
