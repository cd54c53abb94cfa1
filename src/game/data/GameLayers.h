// The physics layers of the course and the racers. Content names them ("layer": "Ground");
// racers cast against masks built from them.
//
//   LowGround roads, ramps, slopes and flat ground at street level: the flying forms come down
//             to a low hold over it, and stay high over everything else they fly over
//   Ground    roofs, pit floors and the tops of obstacles a racer stands on
//             (on both ground layers a segment's floor collider carries its PlatformDetection
//             marker, which the ray down reads; racers cast down against GroundMask)
//   Platform  detection volumes (triggers) at the front of a segment's challenge, with the
//             marker and stopping point the sphere cast ahead reads
//   Racer     racers' bodies; racers never collide with each other
//   Fall      holes and drops a racer falls through to its death
//   IcePatch  burning rubble once frozen
//   Obstacle  solid obstacles (walls, gates, wrecks) and hazards
//   Water     water surfaces (engine default layer 4)
#pragma once

#include <cstdint>

namespace GameLayers {

inline constexpr int Water = 4;
inline constexpr int LowGround = 7;
inline constexpr int Ground = 8;
inline constexpr int Platform = 9;
inline constexpr int Racer = 10;
inline constexpr int Fall = 11;
inline constexpr int IcePatch = 12;
inline constexpr int Obstacle = 13;

constexpr std::uint32_t Mask(int layer) { return 1u << layer; }

// Everything a racer stands on.
inline constexpr std::uint32_t GroundMask = Mask(Ground) | Mask(LowGround);

// Names the layers above (idempotent). Call at start-up, before content is loaded.
void Register();

}  // namespace GameLayers
