// AddOns::Extensions: the small static utilities of the screens. The pop animations every
// panel, button and card uses (PopUp, PopDown, SimplePopUp, PopUpY), image fades and fills,
// camera and canvas helpers, random draws from a 2D range, and region names for the
// player's flag.
//
// Pops run on the platform's tweens in game time with the default ease. While the start-up
// splash shows, PopUp sets the object to full size at once and runs its completion at once.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace AddOns {

class Extensions {
 public:
  using Completed = std::function<void()>;

  Extensions() = delete;

  // Pop in: after `delay`, grow to T x scalingFact in `time`, settle to T in 0.2 x `time`,
  // then `completed`. T is 1, or the current scale with keepOrigScale (which also leaves the
  // object's running animations alone); startFromZero starts from scale 0.
  static void PopUp(Platform::Transform* objTrans, float scalingFact, float time, float delay, bool keepOrigScale,
                    bool startFromZero, Completed completed = {});
  // Pop out: after `delay`, grow to S x upScalingFact in 0.2 x `time`, shrink to 0 in `time`;
  // then destroy (destroyOnDown) or deactivate (disableOnDown) the object, and `completed`.
  static void PopDown(Platform::Transform* objTrans, float upScalingFact, float time, float delay, bool destroyOnDown,
                      bool disableOnDown, Completed completed = {});
  // After `delay`, scale to scaleAffect in 0.75 x scaleDuration, then to 1 in 0.25 x it.
  static void SimplePopUp(Platform::Transform* t, float scaleAffect, float scaleDuration, float delay);
  // PopUp on the vertical scale only: to y x scalingFact in `time`, back to y in `time`; the
  // object is activated when the animation starts.
  static void PopUpY(Platform::Transform* objTrans, float scalingFact, float time, float delay,
                     Completed completed = {});

  // An image's alpha and fill as tweens that stop with the image.
  static Platform::Tween DOFade(Platform::Image& image, float alpha, float duration);
  static Platform::Tween DOFillAmount(Platform::Image& image, float fill, float duration);

  // The English name of a two-letter region code; "Unknown" for a code that is no region.
  static std::string GetFullCountryName(std::string_view countryCode);
  // True only inside the authoring editor; never in the shipped game.
  static constexpr bool IsEditor() { return false; }
  // A short system toast of `message`.
  static void ShowAndroidToast(std::string_view message);

  // Places a UI rectangle at the screen position of a world point seen by the main camera.
  static void SetWorldToCanvas(Platform::RectTransform& rectToSet, Platform::Vector3 locPos);
  // In front of the main camera and inside its viewport.
  static bool InCameraView(const Platform::Transform& t);
  static bool InCameraView(Platform::Vector3 pos);

  // A random float from v.x to v.y; a random integer from v.x to v.y inclusive.
  static float RandomInVector2(Platform::Vector2 v);
  static int RandomIntInVector2(Platform::Vector2 v);

  static Platform::Transform* GetFirstChild(const Platform::Transform& t);
  static Platform::Transform* GetLastChild(const Platform::Transform& t);
  // Local position (0, -3.5, 0).
  static void BeUnderGround(Platform::Transform& t);
  // A point on the ground plane at a random angle (1 to 360 degrees) around the up axis and a
  // random distance from minRadius to maxRadius.
  static Platform::Vector3 GetRandomInDonut(float minRadius, float maxRadius);
};

}  // namespace AddOns
