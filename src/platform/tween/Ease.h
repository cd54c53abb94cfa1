// Ease functions: the standard family of easing shapes, from progress t in [0, 1] to eased
// progress (exactly 0 at t = 0 and exactly 1 at t = 1; Back and Elastic overshoot between).
// Content names them by their enumerator name ("OutQuad", "InOutBack").
#pragma once

#include <string_view>

namespace Platform {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InElastic, OutElastic, InOutElastic,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
};

// The ease a tween uses until SetEase says otherwise.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

bool ParseEnum(std::string_view name, Ease& ease);
std::string_view EaseName(Ease ease);
float EaseValue(Ease ease, float t);

}  // namespace Platform
