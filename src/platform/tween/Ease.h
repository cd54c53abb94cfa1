// Ease functions: the standard family of easing shapes, from progress t in [0, 1] to eased
// progress (exactly 0 at t = 0 and exactly 1 at t = 1; Back and Elastic overshoot between).
// Content names them by their enumerator name ("OutQuad", "InOutBack").
#pragma once

#include <string_view>

#include "platform/core/EnumTraits.h"

namespace Platform {

// clang-format off
#define CAPELINE_EASES(X, T)                                                                       \
  X(T, Linear, 0) X(T, InSine, 1) X(T, OutSine, 2) X(T, InOutSine, 3) X(T, InQuad, 4)              \
  X(T, OutQuad, 5) X(T, InOutQuad, 6) X(T, InCubic, 7) X(T, OutCubic, 8) X(T, InOutCubic, 9)       \
  X(T, InQuart, 10) X(T, OutQuart, 11) X(T, InOutQuart, 12) X(T, InQuint, 13) X(T, OutQuint, 14)   \
  X(T, InOutQuint, 15) X(T, InExpo, 16) X(T, OutExpo, 17) X(T, InOutExpo, 18) X(T, InCirc, 19)     \
  X(T, OutCirc, 20) X(T, InOutCirc, 21) X(T, InElastic, 22) X(T, OutElastic, 23)                   \
  X(T, InOutElastic, 24) X(T, InBack, 25) X(T, OutBack, 26) X(T, InOutBack, 27) X(T, InBounce, 28) \
  X(T, OutBounce, 29) X(T, InOutBounce, 30)
// clang-format on
CAPELINE_ENUM(Ease, CAPELINE_EASES)

// The ease a tween uses until SetEase says otherwise.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// The ease's name, "?" for a value that names none.
std::string_view EaseName(Ease ease);
float EaseValue(Ease ease, float t);

}  // namespace Platform
