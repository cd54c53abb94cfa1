// One fault found in authored content: where it is and what was expected there. Loaders
// collect these and refuse the asset they concern.
#pragma once

#include <string>

namespace Platform {

struct ContentError {
  std::string asset;     // file or prefab name
  std::string key;       // dotted path inside it
  std::string expected;  // what was expected there
  std::string Message() const;
};

}  // namespace Platform
