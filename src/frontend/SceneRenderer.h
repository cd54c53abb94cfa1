// Draws the 3D part of a scene with OpenGL 3.3 core, as the main camera sees it:
//   - MeshRenderer + MeshFilter and SkinnedMeshRenderer: the primitive meshes, lit by one
//     directional light, in their first material's colour with the skin tint; blend shapes
//     show as a swelling of the mesh; translucent ones after the opaque ones, far to near.
//     A material whose texture is "facade" shows rows of windows on its walls, one whose
//     texture is "road" lane markings on its top;
//   - LineRenderer and TrailRenderer: flat ribbons turned towards the camera, their colours
//     running from start to end (a trail's points fade with their age);
//   - ParticleSystem: round point sprites in each particle's colour and size.
// With a followed racer given (SetFocus), meshes that stand between the camera and it are drawn
// faint (so a wall never fills the view) and a ring on its ground marks it as the player's.
// With cues given (SetCues, SceneCues.h), a soft shadow lies on the ground under each racer and
// each burst flashes and throws sparks for a moment.
// Everything is fogged towards the sky colour with distance; meshes wholly outside the view or
// beyond the fog are left out, and round meshes that cover few pixels are drawn coarser. The
// meshes of one shape go in one instanced draw.
//
// The models under a UI model stage (platform/ui/ModelStage.h) are not part of the main view:
// DrawStages draws each shown stage's models into a picture of its own, which the UI places.
// Needs a current GL context.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "frontend/GlMath.h"
#include "frontend/SceneCues.h"
#include "frontend/SceneLook.h"
#include "platform/core/Engine.h"
#include "platform/render/Mesh.h"
#include "platform/ui/ModelStage.h"
#include "platform/ui/UiHitTest.h"

namespace Platform {
class Renderer;
}

namespace Frontend {

// A stage's models as drawn for the UI: an RGBA texture, transparent around them.
struct StagePicture {
  const Platform::ModelStage* stage = nullptr;
  unsigned texture = 0;
};

class SceneRenderer {
 public:
  struct Stats {
    int meshes = 0;
    int ribbons = 0;
    int particles = 0;
  };

  explicit SceneRenderer(SceneLook look = {});
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Clears to the sky and draws into the current framebuffer of this size.
  void Draw(Platform::Engine& engine, int width, int height);
  // One picture per model stage among the UI elements, at the stage's size in window pixels;
  // valid until the next call. Leaves the window's framebuffer bound.
  const std::vector<StagePicture>& DrawStages(const std::vector<Platform::UiElement>& elements);
  const Stats& lastStats() const { return stats_; }
  // The racer the camera follows, asked each frame; null for none.
  void SetFocus(std::function<const Platform::Transform*()> focus) { focus_ = std::move(focus); }
  const Platform::Transform* focus() const { return focus_ ? focus_() : nullptr; }

  // Where the picture is seen from. The main camera's own place unless set: a free camera
  // moves only the picture, never the scene's camera.
  struct Viewpoint {
    Platform::Vector3 eye;
    Platform::Quaternion rotation;
  };
  void SetViewpoint(std::optional<Viewpoint> viewpoint) { viewpoint_ = viewpoint; }
  // The last Draw's viewpoint and view-projection (for drawing over the picture).
  const Viewpoint& lastViewpoint() const { return lastViewpoint_; }
  const Mat4& lastViewProjection() const { return lastViewProjection_; }
  void SetCues(std::function<void(SceneCues&)> cues) { cues_ = std::move(cues); }

 private:
  struct GpuMesh {
    unsigned vao = 0, vbo = 0, ebo = 0;
    int count = 0;  // indices
    bool closed = false;
  };
  struct ColorVertex {
    float position[3];
    float color[4];
    float size;
  };
  // What the shader reads per instance (attributes 2 to 8).
  struct Instance {
    Mat4 model;
    float inverseScale2[3];
    float color[4];
    float pattern;  // Pattern below
  };
  // A surface drawn over a mesh's own colour.
  enum class Pattern { None, Facade, Road };
  // Which faces show: closed meshes only their front (the side their corners run clockwise
  // from, or anticlockwise when the transform mirrors them); flat and translucent ones both.
  enum class Faces { Front, FrontMirrored, Both };
  struct MeshDraw {
    const GpuMesh* mesh;
    Faces faces;
    Pattern pattern;
    Instance instance;
    float depth;
  };
  // A box's top, where a shadow may fall.
  struct Ground {
    Platform::Vector3 centre;
    Platform::Quaternion rotation;
    Platform::Vector3 half;
  };
  struct Burst {
    SceneBurst burst;
    double start;
  };
  struct StageTarget {
    unsigned framebuffer = 0, texture = 0, depth = 0;
    int width = 0, height = 0;
  };
  struct ViewVolume;
  struct Sightline;
  // The meshes one view draws.
  struct Pass;

  const GpuMesh& MeshFor(Platform::PrimitiveType kind, Platform::Vector3 size, int slices);
  void AddMesh(Pass& pass, const Platform::Renderer& r, const Platform::Mesh& mesh, float swell, Platform::Color color);
  // Every shown mesh of the engine but those under `stages`.
  void CollectMeshes(Platform::Engine& engine, const std::vector<Platform::ModelStage*>& stages, Pass& pass);
  void DrawPass(Pass& pass, const Mat4& viewProjection, Platform::Vector3 eye, Platform::Vector2 fog);
  // `shownSince`: the time the stage was first drawn in the frames since it last showed.
  void DrawStage(const Platform::ModelStage& stage, StageTarget& target, double shownSince);
  void AddRing(Platform::Vector3 centre);
  void AddShadow(Platform::Vector3 feet, const std::vector<Ground>& grounds);
  void AddBursts(const Mat4& view);
  void DrawSky(const Mat4& viewProjection, Platform::Vector3 eye, Platform::Quaternion rotation);
  void AddRibbon(const std::vector<Platform::Vector3>& points, const std::vector<Platform::Color>& colors,
                 const std::vector<float>& widths, Platform::Vector3 eye);
  void DrawMeshes(const std::vector<MeshDraw>& draws, const Mat4& viewProjection, Platform::Vector3 eye,
                  Platform::Vector2 fog);
  void DrawColored(const std::vector<ColorVertex>& vertices, unsigned mode, const Mat4& viewProjection,
                   Platform::Vector3 eye, float pointScale);

  SceneLook look_;
  std::function<const Platform::Transform*()> focus_;
  std::optional<Viewpoint> viewpoint_;
  Viewpoint lastViewpoint_;
  Mat4 lastViewProjection_;
  std::function<void(SceneCues&)> cues_;
  SceneCues frameCues_;
  std::vector<Burst> bursts_;
  Platform::Vector3 sun_;  // of the pass being drawn
  Platform::Vector2 fog_;
  unsigned meshProgram_ = 0, patternProgram_ = 0, colorProgram_ = 0;
  unsigned colorVao_ = 0, colorVbo_ = 0;
  unsigned instanceVbo_ = 0;  // every mesh instance of a frame, uploaded once
  std::map<std::tuple<int, int, int>, GpuMesh> meshes_;  // by kind, (for capsules) cap share, slices
  std::vector<ColorVertex> ribbonVertices_, shadowVertices_, pointVertices_, skyVertices_;
  std::vector<Instance> instances_;
  std::vector<StageTarget> stageTargets_;
  std::vector<StagePicture> stagePictures_;
  std::vector<std::pair<const Platform::ModelStage*, double>> lastPictures_;  // drawn last time, since when
  Stats stats_;
};

}  // namespace Frontend
