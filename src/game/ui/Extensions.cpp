/*
 * Stateless helpers for interface and scene code: scale and image tweens, camera projection and
 * visibility, random picks and child lookup. The pop helpers build a tween sequence tied to the
 * transform they scale and return at once, so work that depends on the end belongs in the
 * completed callback. Null transforms are ignored there, without calling the callback.
 */
#include "game/ui/Extensions.h"

#include "game/ui/UIManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/render/Camera.h"
#include "platform/services/RegionNames.h"
#include "platform/services/Services.h"
#include "platform/tween/Tweens.h"

namespace AddOns {

using Platform::Transform;
using Platform::Vector3;

namespace {

bool SplashShowing() { return UIManager::Instance && UIManager::Instance->DisplayingSplashScreen; }

// Sets only the object's own flag; under an inactive parent it still stays hidden.
void Activate(Transform& t) {
  if (!t.gameObject().activeInHierarchy()) t.gameObject().SetActive(true);
}

}  // namespace

void Extensions::PopUp(Transform* objTrans, float scalingFact, float time, float delay, bool keepOrigScale,
                       bool startFromZero, Completed completed) {
  if (!objTrans) return;
  Transform& t = *objTrans;
  Activate(t);
  // During the splash screen the animation is skipped, and completed runs inside this call instead
  // of later.
  if (SplashShowing()) {
    t.SetLocalScale(Vector3::One());
    if (completed) completed();
    return;
  }
  if (!keepOrigScale) Platform::Tweens::Kill(t);
  // Read before the scale is zeroed below, or the original size would be lost. A factor of 1.2 and
  // a time of 0.5 grow to 1.2 times the target in 0.5 s and settle back in 0.1 s.
  Vector3 target = keepOrigScale ? t.localScale() : Vector3::One();
  // Happens at once, so the object stays invisible through the delay.
  if (startFromZero) t.SetLocalScale(Vector3::Zero());
  auto pop = Platform::Tweens::NewSequence()
                 .Append(Platform::Tweens::DOScale(t, target * scalingFact, time))
                 .Append(Platform::Tweens::DOScale(t, target, 0.2f * time))
                 .SetDelay(delay)
                 .SetTarget(&t);
  if (completed) pop.OnComplete(std::move(completed));
}

void Extensions::PopDown(Transform* objTrans, float upScalingFact, float time, float delay, bool destroyOnDown,
                         bool disableOnDown, Completed completed) {
  if (!objTrans) return;
  Transform& t = *objTrans;
  Platform::Tweens::Kill(t);
  // Taken after the kill, so the brief swell starts from whatever scale a stopped tween left.
  Vector3 start = t.localScale();
  Activate(t);
  Platform::Ref<Platform::GameObject> object = &t.gameObject();
  Platform::Tweens::NewSequence()
      .Append(Platform::Tweens::DOScale(t, start * upScalingFact, 0.2f * time))
      .Append(Platform::Tweens::DOScale(t, Vector3::Zero(), time))
      .SetDelay(delay)
      .SetTarget(&t)
      .OnComplete([object, destroyOnDown, disableOnDown, completed = std::move(completed)] {
        if (object) {
          if (destroyOnDown) Platform::Destroy(object.Get());
          else if (disableOnDown) object->SetActive(false);
        }
        if (completed) completed();
      });
}

// scaleAffect is an absolute scale and the end is 1, whatever the scale was before. The duration
// is split three quarters up and one quarter down.
void Extensions::SimplePopUp(Transform* t, float scaleAffect, float scaleDuration, float delay) {
  if (!t) return;
  Platform::Tweens::NewSequence()
      .Append(Platform::Tweens::DOScale(*t, scaleAffect, 0.75f * scaleDuration))
      .Append(Platform::Tweens::DOScale(*t, 1.0f, 0.25f * scaleDuration))
      .SetDelay(delay)
      .SetTarget(t);
}

void Extensions::PopUpY(Transform* objTrans, float scalingFact, float time, float delay, Completed completed) {
  if (!objTrans) return;
  Transform& t = *objTrans;
  float y = t.localScale().y;
  // Rereads the scale on each step, so x and z can change meanwhile without being overwritten.
  auto setY = [&t](float v) {
    Vector3 s = t.localScale();
    s.y = v;
    t.SetLocalScale(s);
  };
  auto getY = [&t] { return t.localScale().y; };
  auto up = Platform::Tweens::To(getY, setY, y * scalingFact, time).SetTarget(&t);
  auto down = Platform::Tweens::To(getY, setY, y, time).SetTarget(&t);
  // Both halves last the full time, so 0.3 gives 0.6 s in all. Activation waits for the sequence
  // to start rather than happening at the call.
  auto pop = Platform::Tweens::NewSequence().Append(up).Append(down).SetDelay(delay).SetTarget(&t).OnStart([&t] { Activate(t); });
  if (completed) pop.OnComplete(std::move(completed));
}

Platform::Tween Extensions::DOFade(Platform::Image& image, float alpha, float duration) {
  return Platform::Tweens::To([&image] { return image.color().a; },
                              [&image](float a) {
                                // Starts from the current colour, so a tint changed during the
                                // fade is kept.
                                Platform::Color c = image.color();
                                c.a = a;
                                image.SetColor(c);
                              },
                              alpha, duration)
      .SetTarget(&image);
}

Platform::Tween Extensions::DOFillAmount(Platform::Image& image, float fill, float duration) {
  return Platform::Tweens::To([&image] { return image.fillAmount(); }, [&image](float f) { image.SetFillAmount(f); },
                              fill, duration)
      .SetTarget(&image);
}

std::string Extensions::GetFullCountryName(std::string_view countryCode) {
  std::string name = Platform::RegionNames::System().EnglishName(countryCode);
  // An empty lookup result becomes a name that can be displayed.
  return name.empty() ? "Unknown" : name;
}

void Extensions::ShowAndroidToast(std::string_view message) { Platform::Services::Get<Platform::Toast>().Show(message); }

void Extensions::SetWorldToCanvas(Platform::RectTransform& rectToSet, Vector3 locPos) {
  Platform::Camera* camera = Platform::Camera::main();
  // Without a main camera the rectangle stays where it was.
  if (!camera) return;
  Vector3 screen = camera->WorldToScreenPoint(locPos);
  rectToSet.transform().SetPosition({screen.x, screen.y, 0});
}

bool Extensions::InCameraView(const Transform& t) { return InCameraView(t.position()); }

bool Extensions::InCameraView(Vector3 pos) {
  Platform::Camera* camera = Platform::Camera::main();
  if (!camera) return false;
  Vector3 v = camera->WorldToViewportPoint(pos);
  // The depth test is needed because a point behind the camera can also project into the 0 to 1
  // range.
  return v.z > 0 && v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1;
}

float Extensions::RandomInVector2(Platform::Vector2 v) { return Platform::Random::Range(v.x, v.y); }

// The + 1 lets the upper bound be drawn: {2, 5} can give 5. Fractions are cut off first, so {1.9,
// 4.9} is treated as {1, 4}.
int Extensions::RandomIntInVector2(Platform::Vector2 v) {
  return Platform::Random::Range(static_cast<int>(v.x), static_cast<int>(v.y) + 1);
}

Transform* Extensions::GetFirstChild(const Transform& t) { return t.childCount() > 0 ? t.GetChild(0) : nullptr; }

Transform* Extensions::GetLastChild(const Transform& t) {
  return t.childCount() > 0 ? t.GetChild(t.childCount() - 1) : nullptr;
}

// Replaces the whole local position, so x and z return to the parent's origin too.
void Extensions::BeUnderGround(Transform& t) { t.SetLocalPosition({0, -3.5f, 0}); }

// Gives an offset on the flat XZ plane, to be added to a centre. Distance is drawn evenly along
// the radius, so points lie denser near the inner edge.
Vector3 Extensions::GetRandomInDonut(float minRadius, float maxRadius) {
  float angle = Platform::Random::Range(1.0f, 360.0f);
  float distance = Platform::Random::Range(minRadius, maxRadius);
  return Platform::Quaternion::Euler({0, angle, 0}) * Vector3::Forward() * distance;
}

}  // namespace AddOns
