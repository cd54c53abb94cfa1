// The scene `capeline play` shows until the game's own screens take its place: a short
// course of road segments with three racers running along it (capsules in the skin tints
// of the shop data), a finish gate with sparks, a rope, a trail behind the player, and a
// UI canvas: title with a CJK caption, progress bar, timer ring, a play button that turns
// green when pressed, a locked shop button, and one hero button per form of the hero data
// (keys 1 to 5) that switches the player's tint. Music and tap sounds are synthesized.
//
// Built from the engine layer only, so tests can build it headless and probe where things
// land on screen.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"

namespace Frontend::Demo {

inline constexpr const char* kPlayButton = "Canvas/PlayButton";
inline constexpr const char* kShopButton = "Canvas/ShopButton";
inline constexpr const char* kHeroButtons = "Canvas/HeroButtons";
inline constexpr const char* kMarker = "Marker";  // a red box beside the road
inline constexpr Platform::Color kPlayColor{0.96f, 0.55f, 0.10f, 1};
inline constexpr Platform::Color kPlayPressedColor{0.20f, 0.75f, 0.30f, 1};
inline constexpr Platform::Color kMarkerColor{0.85f, 0.12f, 0.12f, 1};

struct KeyBinding {
  std::string key;   // SDL key name
  std::string path;  // the button it presses
};

// Builds the scene in the current engine from the shipped hero and shop data; `segments` road
// segments make the course. Returns the keys the scene answers to.
std::vector<KeyBinding> Build(const Platform::ContentLibrary& content, int segments = 8);

}  // namespace Frontend::Demo
