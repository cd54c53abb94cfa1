/*
 * Grows and fades in an ice model once. Freeze sets isCollided and starts Freezing, which drives
 * size and alpha from one factor between 0 and 1.
 */
#include "game/level/SetIce.h"

#include "platform/content/FieldReader.h"
#include "platform/core/Time.h"

void SetIce::Reflect(Platform::FieldReader& f) { f("scale", scale)("render", render)("duration", duration); }

void SetIce::Show() {
  Platform::Transform* first = transform().GetChild(0);
  if (!first) return;
  scale = first;
  render = first->GetComponent<Platform::MeshRenderer>();
}

void SetIce::Freeze() {
  if (isCollided) return;
  isCollided = true;
  StartCoroutine("Freezing", Freezing());
}

Platform::Routine SetIce::Freezing() {
  using Platform::Vector3;
  // A duration of 0 still gives one pass, with k at 1.
  for (float t = 0; t <= duration; t += Platform::Time::deltaTime()) {
    float k = duration > 0 ? Platform::Mathf::Clamp01(t / duration) : 1;
    if (scale) scale->SetLocalScale(Vector3::One() * k);
    if (render) {
      Platform::Color c = render->material().color();
      c.a = k;
      render->material().SetColor(c);
    }
    co_await Platform::NextFrame();
  }
  // The last pass may fall short, such as 0.49 of 0.5 s giving 0.98, so full size is set here.
  if (scale) scale->SetLocalScale(Vector3::One());
}
