// The player of a headless race: what it sees of the race each frame and which hero button it
// presses. Every policy is deterministic for its inputs (the random one draws from its own
// generator seeded by the run's seed, apart from the game's), so a race replays identically.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "game/data/Enums.h"
#include "platform/core/Math.h"

namespace Race {

// What the player sees in one frame of the race.
struct RaceView {
  double time = 0;                        // seconds since the race started
  std::vector<SuperHeroType> buttons;     // the HUD's forms, in button order
  std::vector<bool> pressable;            // per button: shown and taking input
  int handButton = -1;                    // the button the tutorial hand points at, or -1
  SuperHeroType form = SuperHeroType::Boy;
  PlatformType segmentAhead = PlatformType::None;  // the segment the racer meets next
  PlatformType segmentUnder = PlatformType::None;  // the segment the racer is on
  Platform::Vector3 position;                      // the racer's
  // The form's speed on a kind, as the game's hero data has it for the player.
  std::function<float(SuperHeroType, PlatformType)> speedOf;
};

// A press of HUD button `button` (0-based) at `time` seconds after the start.
struct Tap {
  double time = 0;
  int button = 0;
};

class PlayerPolicy {
 public:
  virtual ~PlayerPolicy() = default;
  // The button to press this frame, if any.
  virtual std::optional<int> Decide(const RaceView& view) = 0;
};

// Makes the policy a --player text names: "hint", "best", "boy", "random" or "taps:FILE"
// (lines "SECONDS BUTTON", '#' starts a comment). Null with `error` set for anything else or a
// taps file that cannot be read.
std::unique_ptr<PlayerPolicy> MakePolicy(const std::string& name, double reactionSeconds, std::uint64_t seed,
                                         std::string& error);

// Reads "SECONDS BUTTON" lines; false with `error` naming the line that is not one.
bool ParseTaps(const std::string& text, std::vector<Tap>& taps, std::string& error);

}  // namespace Race
