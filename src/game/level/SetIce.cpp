/*
 * Scales an ice model and the alpha of its material by one shared fraction, which a coroutine
 * started by Freeze advances each frame. The target size is the model's own scale, recorded in
 * Awake or Show before the growth overwrites it.
 */
#include "game/level/SetIce.h"

#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/render/Mesh.h"

void SetIce::Awake() {
  if (scale) fullSize_ = scale->localScale();
}

void SetIce::Show() {
  if (transform().childCount() == 0) return;
  scale = transform().GetChild(0);
  fullSize_ = scale->localScale();
  render = scale->gameObject().GetComponent<Platform::MeshRenderer>();
}

void SetIce::Freeze() {
  if (isCollided) return;
  isCollided = true;
  StartCoroutine(Grow());
}

void SetIce::Apply(float fraction) {
  float f = Platform::Mathf::Clamp01(fraction);
  if (scale) scale->SetLocalScale(fullSize_ * f);
  if (render) {
    Platform::Material& material = render->material();
    Platform::Color c = material.color();
    c.a = f;
    material.SetColor(c);
  }
}

Platform::Routine SetIce::Grow() {
  for (float t = 0; t <= duration; t += Platform::Time::deltaTime()) {
    // With a duration of 0.5, t = 0.25 gives one half; a zero duration goes straight to full size.
    Apply(duration > 0 ? t / duration : 1);
    co_await Platform::NextFrame();
  }
  // Frame times seldom land exactly on duration, so the exact size is set at the end.
  if (scale) scale->SetLocalScale(fullSize_);
}
