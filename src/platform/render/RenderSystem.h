// The render side of the engine loop. At the end of every frame, after LateUpdate:
//   1. look-at constraints aim their objects,
//   2. particle systems advance by the frame's game time,
//   3. trails record their points,
//   4. visibility: a renderer's world bounds are tested against every enabled camera's
//      frustum; when a renderer comes into view of some camera, or leaves the view of all,
//      the active behaviours on its object get OnBecameVisible or OnBecameInvisible, once
//      per change. A disabled renderer, or one on an inactive object, is out of view.
//      Only watched renderers are followed (see Renderer::isVisible): a headless race has
//      a few hundred renderers and a handful of listeners. The others answer on demand.
// It also keeps the screen's size for the cameras and canvases. Components join it when
// they are enabled; it is added to the engine on first use.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/GeometryUtility.h"
#include "platform/render/Screen.h"

namespace Platform {

class Camera;
class LookAtConstraint;
class ParticleSystem;
class Renderer;
class TrailRenderer;

class RenderSystem final : public EngineSystem {
 public:
  static RenderSystem& Of(Engine& engine);

  ScreenInfo& screen() { return screen_; }

  // A renderer switched on or off (from its OnEnable and OnDisable).
  void Track(Renderer& renderer);
  void Untrack(Renderer& renderer);
  void Track(TrailRenderer& trail);
  void Track(Camera& camera);
  void Track(ParticleSystem& particles);
  void Track(LookAtConstraint& constraint);
  // From now on the visibility pass follows `renderer`; until then its state is what the
  // last pass would have found.
  void Watch(const Renderer& renderer);

  // Enabled cameras in the order they were enabled.
  std::vector<Camera*> Cameras() const;
  Camera* MainCamera() const;

  void EndOfFrame() override;
  void OnHearsVisibility(GameObject& object) override;

  // Whether the last visibility pass would have found `renderer` in view, judged by its
  // bounds as they stand now.
  bool InLastView(const Renderer& renderer) const;

 private:
  using Frusta = std::vector<std::array<Plane, 6>>;
  // A followed renderer and its place in the order the pass visits renderers.
  struct Watched {
    Ref<const Renderer> renderer;
    std::uint64_t order;
  };
  static bool InView(const Renderer& renderer, const Frusta& frusta);
  template <class T> static void AddOnce(std::vector<Ref<T>>& list, T& item);
  template <class T, class F> static void ForActive(std::vector<Ref<T>>& list, F&& step);
  bool ActiveAtLastPass(const Renderer& renderer) const;
  bool StillListed(const Renderer& renderer) const;
  void UpdateVisibility();

  ScreenInfo screen_;
  std::vector<Watched> watched_;  // by order
  std::vector<Ref<TrailRenderer>> trails_;
  std::vector<Ref<Camera>> cameras_;
  std::vector<Ref<ParticleSystem>> particles_;
  std::vector<Ref<LookAtConstraint>> constraints_;
  Frusta frusta_;  // of the last pass

  // Renderers are visited in the order they were switched on, and keep their place while
  // no pass found them switched off. The counters below tell, without visiting every
  // renderer, what a pass over all of them would have seen.
  std::uint64_t passes_ = 0;
  std::uint64_t lastOrder_ = 0;
  std::uint64_t lastOrderAtPass_ = 0;  // lastOrder_ when the last pass began
  std::size_t walk_ = 0;               // the pass's place in watched_
  bool walking_ = false;
};

}  // namespace Platform
