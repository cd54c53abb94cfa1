// The JSON reader used for content and web answers. Its header is heavy: headers see JSON
// only through JsonNode (or nlohmann/json_fwd.hpp); source files include this.
#pragma once

#include <nlohmann/json.hpp>

#include "platform/content/JsonNode.h"
