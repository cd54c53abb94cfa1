// The printed forms of a race's result.
#pragma once

#include <string>

#include "app/race/RaceRunner.h"

namespace Race {

// The result block `capeline race` ends with.
std::string ResultBlock(const RaceResult& result);
// "Boy 3.2 s, Spiderman 40.1 s".
std::string FormTimes(const RaceResult& result);

}  // namespace Race
