// The 32 named layers objects sit on. Physics collides and casts by layer mask; the game
// names the layers it uses at start-up (content may then name them too).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Platform::Layers {

inline constexpr int kCount = 32;
// -1 when no layer has this name.
int NameToLayer(std::string_view name);
const std::string& LayerToName(int layer);
void SetName(int layer, std::string name);
// Mask with the bits of the named layers (unknown names add nothing).
std::uint32_t GetMask(std::initializer_list<std::string_view> names);

}  // namespace Platform::Layers
