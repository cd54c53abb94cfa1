// The kinds of the game's modal panels. Value 4 is unused.
#pragma once

#include "platform/core/EnumTraits.h"

// clang-format off
#define CAPELINE_PANEL_TYPES(X, T)                                                                \
  X(T, Settings, 0) X(T, LevelComplete, 1) X(T, SuperHeroProgression, 2) X(T, NoInternetPanel, 3) \
  X(T, UpgradeVehicles, 5) X(T, LevelFail, 6)
// clang-format on
CAPELINE_ENUM(PanelType, CAPELINE_PANEL_TYPES)
