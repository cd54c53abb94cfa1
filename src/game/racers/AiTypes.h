// The computer racers' two settings: the difficulty the computer-racer manager deals (it picks
// the range of the decision period) and the authored enemy type (which range AssignAIValues
// picks). Both are stored as numbers in content.
#pragma once

#include "platform/core/EnumTraits.h"

namespace TX::Structure {

// clang-format off
#define CAPELINE_AI_DIFFICULTY_TYPES(X, T)        \
  X(T, Perfect, 0) X(T, Modular, 1) X(T, Dumb, 2)
// clang-format on
CAPELINE_ENUM(AiDifficultyType, CAPELINE_AI_DIFFICULTY_TYPES)

// clang-format off
#define CAPELINE_ENEMY_AI_TYPES(X, T) \
  X(T, Competitive, 0) X(T, Dumb, 1)
// clang-format on
CAPELINE_ENUM(EnemyAiType, CAPELINE_ENEMY_AI_TYPES)

}  // namespace TX::Structure
