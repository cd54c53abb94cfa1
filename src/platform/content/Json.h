// The JSON reader used for content and web answers.
#pragma once

#include <nlohmann/json.hpp>

namespace Platform {
using Json = nlohmann::json;
}
