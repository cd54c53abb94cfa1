// The render side of the engine loop. At the end of every frame, after LateUpdate:
//   1. look-at constraints aim their objects,
//   2. particle systems advance by the frame's game time,
//   3. renderers update their geometry (trails record points),
//   4. visibility: a renderer's world bounds are tested against every enabled camera's
//      frustum; when a renderer comes into view of some camera, or leaves the view of all,
//      the active behaviours on its object get OnBecameVisible or OnBecameInvisible, once
//      per change. A disabled renderer, or one on an inactive object, is out of view.
//      Only watched renderers are tested (see Renderer::isVisible): a headless race has a
//      few hundred renderers and a handful of listeners.
// It also keeps the screen's size for the cameras and canvases. Components join it when
// they are enabled; it is added to the engine on first use.
#pragma once

#include <array>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/GeometryUtility.h"
#include "platform/render/Screen.h"

namespace Platform {

class Camera;
class LookAtConstraint;
class ParticleSystem;
class Renderer;

class RenderSystem final : public EngineSystem {
 public:
  static RenderSystem& Of(Engine& engine);

  ScreenInfo& screen() { return screen_; }

  void Track(Renderer& renderer);
  void Track(Camera& camera);
  void Track(ParticleSystem& particles);
  void Track(LookAtConstraint& constraint);

  // Enabled cameras in the order they were enabled.
  std::vector<Camera*> Cameras() const;
  Camera* MainCamera() const;

  void EndOfFrame() override;

  // Whether `renderer`, as it stands now, is in view of the cameras of the last pass.
  bool InLastView(const Renderer& renderer) const { return InView(renderer, frusta_); }

 private:
  using Frusta = std::vector<std::array<Plane, 6>>;
  static bool InView(const Renderer& renderer, const Frusta& frusta);
  template <class T> static void AddOnce(std::vector<Ref<T>>& list, T& item);
  template <class T, class F> static void ForActive(std::vector<Ref<T>>& list, F&& step);
  void UpdateVisibility();

  ScreenInfo screen_;
  std::vector<Ref<Renderer>> renderers_;
  std::vector<Ref<Camera>> cameras_;
  std::vector<Ref<ParticleSystem>> particles_;
  std::vector<Ref<LookAtConstraint>> constraints_;
  Frusta frusta_;  // of the last pass
  Frusta previous_;
};

}  // namespace Platform
