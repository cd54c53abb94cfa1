/*
 * Draws a scene with OpenGL 3.3: the world straight into the bound framebuffer, and UI model
 * stages into textures of their own. Both paths turn renderers into per-instance records gathered
 * in a Pass, then sort that Pass and draw it in instanced runs. The world's order is sky, opaque
 * meshes, shadows, translucent meshes, ribbons, then points, and later steps rely on the blend and
 * depth state left by earlier ones. Vertex lists, the instance buffer, the sun and the fog are
 * members shared by both paths, so they are set again before use. A GL context must be current
 * from construction to destruction.
 */
#include "frontend/SceneRenderer.h"

#include <array>

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>

#include "frontend/PrimitiveGeometry.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/TrailRenderer.h"

namespace Frontend {

using namespace Platform;

namespace {

// Light and fog per vertex: llvmpipe shades every pixel on the CPU, and the meshes are small
// enough for the difference not to show. One draw per mesh shape, each instance with its own
// transform and colour. The pattern program (PATTERN defined) also hands the fragment shader
// where on the mesh it is, in metres along the mesh's own axes, for the painted surfaces; the
// rest keep the cheap flat fragment.
constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 iModel;  // locations 2 to 5
layout(location = 6) in vec3 iInverseScale2;  // 1 / scale², so that the model turns normals as its inverse transpose does
layout(location = 7) in vec4 iColor;
layout(location = 8) in float iPattern;
uniform mat4 uViewProjection;
uniform vec3 uEye;
uniform vec3 uSun;
uniform float uAmbient;
uniform vec3 uFogColor;
uniform vec2 uFog;
uniform bool uTwoSided;
out vec4 vColor;
#ifdef PATTERN
out vec3 vLocal;
out float vAlong;  // the world's z, along the course
out vec2 vLightFog;
flat out vec3 vNormal;  // every face's corners have its own normal
flat out vec3 vSize;
flat out int vPattern;
#endif
void main() {
  vec4 world = iModel * vec4(aPosition, 1.0);
  vec3 n = normalize(mat3(iModel) * (aNormal * iInverseScale2));
  vec3 toEye = uEye - world.xyz;
  if (uTwoSided && dot(n, toEye) < 0.0) n = -n;  // both faces of a flat mesh lit alike
  float light = uAmbient + (1.0 - uAmbient) * max(dot(n, -uSun), 0.0);
  float fog = clamp((length(toEye) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
#ifdef PATTERN
  vSize = 1.0 / sqrt(iInverseScale2);
  vLocal = aPosition * vSize;
  vAlong = world.z;
  vNormal = aNormal;
  vLightFog = vec2(light, fog);
  vPattern = int(iPattern + 0.5);
  vColor = vec4(iColor.rgb * light, iColor.a);
#else
  vColor = vec4(mix(iColor.rgb * light, uFogColor, fog), iColor.a);
#endif
  gl_Position = uViewProjection * world;
}
)";

// Light and fog are already mixed into vColor by the vertex shader, so this has nothing left to
// work out per pixel.
constexpr const char* kFlatFragment = R"(#version 330 core
in vec4 vColor;
out vec4 outColor;
void main() { outColor = vColor; }
)";

// Pattern 1, a facade: on each wall a grid of windows, about 2.6 m wide and 3 m a floor,
// fitted to the wall's width, none on a wall too small for one. Pattern 2, a road: on its top,
// solid lines near both sides and dashes down the middle, along the slab's own z (the way the
// course runs); the dashes keep to the world's 6 m beat, so that they run on across the joints
// of slabs.
constexpr const char* kPatternFragment = R"(#version 330 core
in vec4 vColor;
in vec3 vLocal;
in float vAlong;
in vec2 vLightFog;
flat in vec3 vNormal;
flat in vec3 vSize;
flat in int vPattern;
uniform vec3 uFogColor;
out vec4 outColor;
vec3 Facade(vec3 base) {
  vec3 n = abs(vNormal);
  if (n.y > 0.5) return base;
  bool acrossX = n.x > n.z;
  float width = acrossX ? vSize.z : vSize.x;
  float along = (acrossX ? vLocal.z : vLocal.x) + width * 0.5;
  float up = vLocal.y + vSize.y * 0.5;
  if (vSize.y < 2.5 || width < 1.6 || up < 0.9 || up > vSize.y - 0.5) return base;
  float cell = width / max(1.0, floor(width / 2.6));
  float u = fract(along / cell), v = fract(up / 3.0);
  if (u < 0.22 || u > 0.78 || v < 0.3 || v > 0.82) return base * 0.92;
  vec3 glass = v > 0.7 ? vec3(0.45, 0.58, 0.72) : vec3(0.14, 0.20, 0.30);
  return glass * (0.6 + 0.4 * vLightFog.x);
}
vec3 Road(vec3 base) {
  float halfWidth = vSize.x * 0.5;
  if (vNormal.y < 0.5 || halfWidth < 1.5) return base;
  bool edge = abs(abs(vLocal.x) - (halfWidth - 0.45)) < 0.09;
  bool dash = abs(vLocal.x) < 0.08 && fract((vAlong - 2.0) / 6.0) < 0.5;
  return edge || dash ? vec3(0.93, 0.92, 0.84) * vLightFog.x : base;
}
void main() {
  vec3 lit = vPattern == 1 ? Facade(vColor.rgb) : vPattern == 2 ? Road(vColor.rgb) : vColor.rgb;
  outColor = vec4(mix(lit, uFogColor, vLightFog.y), vColor.a);
}
)";

// For ribbons, shadows, bursts, particles and the sky, whose positions arrive already in world
// space and unlit. In perspective gl_Position.w is the depth, so points shrink with distance: at a
// uPointScale of 600, a point of size 0.2 at depth 10 is 12 pixels wide. The floor of 1 keeps far
// points from vanishing. aSize matters to points alone.
constexpr const char* kColorVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in float aSize;
uniform mat4 uViewProjection;
uniform float uPointScale;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec2 uFog;
out vec4 vColor;
void main() {
  float fog = clamp((length(uEye - aPosition) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
  vColor = vec4(mix(aColor.rgb, uFogColor, fog), aColor.a);
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
  gl_PointSize = max(1.0, uPointScale * aSize / max(gl_Position.w, 0.01));
}
)";

// gl_PointCoord has a meaning for points alone, so uRound must be off for triangles. With it on,
// the corners of the point's square beyond half its width are dropped, which leaves a disc.
constexpr const char* kColorFragment = R"(#version 330 core
in vec4 vColor;
uniform bool uRound;
out vec4 outColor;
void main() {
  float alpha = vColor.a;
  if (uRound) {
    float r = length(gl_PointCoord - vec2(0.5));
    if (r > 0.5) discard;
    alpha *= smoothstep(0.5, 0.35, r);
  }
  outColor = vec4(vColor.rgb, alpha);
}
)";

// Throws with the driver's log, cut to fit the buffer, instead of returning a shader that did not
// compile.
GLuint Compile(GLenum type, const std::string& source) {
  GLuint shader = glCreateShader(type);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    throw std::runtime_error(std::string("shader does not compile: ") + log);
  }
  return shader;
}

// Builds a program from two complete sources; a failure in either shader or in the link comes out
// as an exception, so a returned program is ready for glUseProgram.
GLuint Link(const std::string& vertex, const std::string& fragment) {
  GLuint program = glCreateProgram();
  GLuint vs = Compile(GL_VERTEX_SHADER, vertex), fs = Compile(GL_FRAGMENT_SHADER, fragment);
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Deleting an attached shader just marks it: GL keeps it until the program that holds it is
  // deleted.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    throw std::runtime_error(std::string("shaders do not link: ") + log);
  }
  return program;
}

// Gives -1 for a name the linked program does not use, and GL ignores a uniform set at -1.
GLint Uniform(GLuint program, const char* name) { return glGetUniformLocation(program, name); }

// The program must already be in use, since glUniform writes to the current one.
void SetCommonUniforms(GLuint program, const Mat4& viewProjection, Vector3 eye, const SceneLook& look, Vector2 fog) {
  glUniformMatrix4fv(Uniform(program, "uViewProjection"), 1, GL_FALSE, viewProjection.data());
  glUniform3f(Uniform(program, "uEye"), eye.x, eye.y, eye.z);
  glUniform3f(Uniform(program, "uFogColor"), look.sky.r, look.sky.g, look.sky.b);
  glUniform2f(Uniform(program, "uFog"), fog.x, fog.y);
}

Color Times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// A renderer without a material counts as white, which also leaves a line's or trail's own colours
// unchanged when Times multiplies them by it.
Color MaterialColor(const Renderer& r) {
  auto material = r.sharedMaterial();
  return material ? TintedColor(*material) : Color::White();
}

// A skinned body is painted like the rest of its model: the colour of the first mesh part
// beside it (a hero's rig), which a tinted white material then shifts.
Color SkinColor(const SkinnedMeshRenderer& r) {
  auto material = r.sharedMaterial();
  if (!material) return Color::White();
  // The search starts at the parent, because the painted parts sit beside the skinned body and not
  // beneath it. Without a parent or a painted part, the material's own tinted colour is used.
  const Platform::GameObject* model = r.gameObject().parentObject();
  const MeshRenderer* part = model ? model->GetComponentInChildren<MeshRenderer>() : nullptr;
  if (!part || !part->sharedMaterial()) return TintedColor(*material);
  Color painted = MaterialColor(*part);
  return TintedColor(*material, &painted);
}

// Blend-shape weights (0..100 each) shown as the mesh swelling by up to a fifth.
float BlendSwell(const SkinnedMeshRenderer& r) {
  // The weights' sum is taken as a share of all shapes at full: two shapes at 100 and 50 give 150
  // / 200 = 0.75, a swell of 1.15. A mesh with no shapes keeps a factor of 1, which also avoids
  // dividing by zero.
  int n = r.sharedMesh().blendShapeCount();
  float total = 0;
  for (int i = 0; i < n; ++i) total += r.GetBlendShapeWeight(i);
  return n > 0 ? 1 + 0.2f * std::clamp(total / (100.0f * static_cast<float>(n)), 0.0f, 1.0f) : 1;
}

// Whether the segment a→b passes through the box of these half extents about `centre`, turned
// by `rotation` (slabs along the box's own axes).
bool SegmentCrossesBox(Vector3 a, Vector3 b, Vector3 centre, Quaternion rotation, Vector3 half) {
  // In the box's own frame the box is upright about the origin, so each axis can be tested on its
  // own against ±half.
  Quaternion inverse = rotation.Inverse();
  Vector3 start = inverse * (a - centre), along = inverse * (b - a);
  const float p[3] = {start.x, start.y, start.z}, d[3] = {along.x, along.y, along.z}, h[3] = {half.x, half.y, half.z};
  // The stretch of the segment inside all slabs so far, as shares of its length. Starting from 0
  // to 1 leaves out whatever lies before a or beyond b.
  float enter = 0, leave = 1;
  for (int i = 0; i < 3; ++i) {
    // Parallel to this pair of faces there is nothing to divide by: the segment is between them
    // for its whole length or not at all. When a equals b all three axes come here, and the test
    // becomes whether the point is in the box.
    if (std::fabs(d[i]) < 1e-6f) {
      if (std::fabs(p[i]) > h[i]) return false;
      continue;
    }
    // Where the segment meets the two faces: from -5 with a run of 10 and a half extent of 1, at
    // 0.4 and 0.6. Running the other way swaps them, hence the swap below.
    float t0 = (-h[i] - p[i]) / d[i], t1 = (h[i] - p[i]) / d[i];
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    // It has left one slab before entering another, so it misses the box.
    if (enter > leave) return false;
  }
  return true;
}

bool UnderAny(const Transform& t, const std::vector<ModelStage*>& stages) {
  for (const ModelStage* s : stages)
    if (t.IsChildOf(s->transform())) return true;
  return false;
}

// The shown meshes under a stage, with their world bounds.
template <class F>
void ForEachStageMesh(const ModelStage& stage, F&& f) {
  // Calls f with the renderer, its mesh, its swell and its colour. Plain meshes have no blend
  // shapes, so their swell is 1. DrawStage walks the stage twice with this, once for the bounds
  // and once to draw, and both walks must see the same meshes.
  for (auto* r : stage.GetComponentsInChildren<MeshRenderer>())
    if (r->enabled())
      if (auto* filter = r->GetComponent<MeshFilter>()) f(*r, filter->mesh(), 1.0f, MaterialColor(*r));
  for (auto* r : stage.GetComponentsInChildren<SkinnedMeshRenderer>())
    if (r->enabled()) f(*r, r->sharedMesh(), BlendSwell(*r), SkinColor(*r));
}

// Where a mesh's transform puts it: in the world, or in the own space of `space` (a stage,
// whose canvas may scale its depth unlike its width and height).
struct Placement {
  Vector3 position;
  Quaternion rotation;
  Vector3 scale;
};
// With no space given this is the plain world placement; with one, position, rotation and scale
// are all taken relative to it, so the canvas's own scale drops out.
Placement PlaceIn(const Transform* space, const Transform& t) {
  if (!space) return {t.position(), t.rotation(), t.lossyScale()};
  Vector3 s = space->lossyScale(), own = t.lossyScale();
  // A world scale of 2 under a space scaled by 0.5 becomes 4. An axis the space flattens to
  // nothing keeps its world scale instead of becoming infinite.
  auto divide = [](float a, float b) { return std::fabs(b) > 1e-9f ? a / b : a; };
  return {space->InverseTransformPoint(t.position()),
          space->rotation().Inverse() * t.rotation(),
          {divide(own.x, s.x), divide(own.y, s.y), divide(own.z, s.z)}};
}

// How long a burst lives. AddBursts divides a burst's age by it and drops older ones, which keeps
// that share between 0 and 1.
constexpr float kBurstSeconds = 0.7f;
// Per burst; each is one point in pointVertices_.
constexpr int kSparks = 18;

}  // namespace

// The line the camera must see along: from the eye to the followed racer's chest, stopping
// short of the racer so that it and the ground it stands on are never faded.
struct SceneRenderer::Sightline {
  static constexpr float kChestHeight = 1.0f, kShortOfRacer = 1.2f;
  Vector3 from, to;
  // Not owned: the transform has to outlive the sightline, which Draw builds afresh for the frame.
  const Transform* racer;

  Sightline(Vector3 eye, const Transform& racer_) : from(eye), racer(&racer_) {
    Vector3 chest = racer_.position() + Vector3{0, kChestHeight, 0};
    Vector3 toChest = chest - eye;
    float length = toChest.Magnitude();
    // With the chest 10 away the line ends at 8.8. Nearer than the gap it shrinks to the eye
    // itself, so that the length is not divided by when it is zero and the line never points
    // backwards.
    to = length > kShortOfRacer ? eye + toChest * ((length - kShortOfRacer) / length) : eye;
  }
  // `extent` is the mesh's full size; it is halved here and then grown by the margin on each side,
  // so that things just beside the line fade too.
  bool HiddenBy(const Transform& t, Vector3 extent, float margin) const {
    // The racer and whatever hangs from it do not count as obstacles, however close the line comes
    // to them.
    if (&t == racer || t.IsChildOf(*racer)) return false;
    return SegmentCrossesBox(from, to, t.position(), t.rotation(), extent * 0.5f + Vector3{margin, margin, margin});
  }
};

// The six planes of a view's volume (Gribb and Hartmann), each as (normal, offset) with the
// inside where normal · p + offset >= 0, and the fog's end as a far limit: what lies wholly
// outside is not drawn (a level's whole course is far more than the camera sees).
struct SceneRenderer::ViewVolume {
  // Two per clip axis, the + side at i * 2 and the - side right after it.
  std::array<std::array<float, 4>, 6> planes;
  Vector3 eye;
  float farthest;

  ViewVolume(const Mat4& viewProjection, Vector3 eye_, float farthest_) : eye(eye_), farthest(farthest_) {
    for (int i = 0; i < 3; ++i)
      for (int sign = 0; sign < 2; ++sign) {
        // A point is in view when -w <= x <= w, and likewise for y and z, so each plane is the
        // matrix's last row plus or minus the row of that axis.
        auto& p = planes[static_cast<std::size_t>(i * 2 + sign)];
        for (int c = 0; c < 4; ++c)
          p[static_cast<std::size_t>(c)] = viewProjection.at(3, c) + (sign ? -1.0f : 1.0f) * viewProjection.at(i, c);
        // Brought to a unit normal, a plane gives distances in world units, which Sees compares
        // with a radius.
        float length = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
        if (length > 0)
          for (float& v : p) v /= length;
      }
  }
  // Tests a sphere and errs towards drawing: one near a corner of the volume can pass while lying
  // just outside, but a sphere that reaches into the view is not turned away by a plane.
  bool Sees(Vector3 centre, float radius) const {
    if ((centre - eye).Magnitude() - radius > farthest) return false;
    for (const auto& p : planes)
      if (p[0] * centre.x + p[1] * centre.y + p[2] * centre.z + p[3] < -radius) return false;
    return true;
  }
};

// One view's worth of work: Draw or DrawStage fills in the camera, AddMesh adds to the lists,
// DrawPass sorts and draws them. Both callers initialise it by position, so a field added or moved
// here must be matched there.
struct SceneRenderer::Pass {
  ViewVolume volume;
  // Null when nothing is to be faded for the camera's sake, as in a stage.
  const Sightline* sight = nullptr;
  Mat4 view;
  // Pixels covered by one unit: at depth 1 in perspective, where it is then divided by the depth,
  // and at any depth when orthographic.
  float pixelsPerUnit = 1;
  bool orthographic = false;
  Vector3 sun;
  std::vector<MeshDraw> opaque, translucent;
  std::vector<Ground>* grounds = nullptr;  // filled when given
  const Transform* space = nullptr;        // the meshes placed in this one's own space
};

// Compiles the programs at once, so a GL context must be current; a shader that fails to build
// makes the constructor throw.
SceneRenderer::SceneRenderer(SceneLook look) : look_(look) {
  // The shader takes the dot product of this with unit normals, so any other length would brighten
  // or dim the light.
  look_.sunDirection = look_.sunDirection.Normalized();
  const std::string version = "#version 330 core\n";
  // The #version line has to come first in a shader, so it is kept apart from the shared source
  // and the PATTERN define goes in between.
  meshProgram_ = Link(version + kMeshVertex, kFlatFragment);
  patternProgram_ = Link(version + "#define PATTERN\n" + kMeshVertex, kPatternFragment);
  colorProgram_ = Link(kColorVertex, kColorFragment);
  glGenVertexArrays(1, &colorVao_);
  glGenBuffers(1, &colorVbo_);
  // The vertex array records this layout together with the buffer, so DrawColored has only to bind
  // it and upload new data.
  glBindVertexArray(colorVao_);
  glBindBuffer(GL_ARRAY_BUFFER, colorVbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ColorVertex), reinterpret_cast<void*>(offsetof(ColorVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ColorVertex), reinterpret_cast<void*>(offsetof(ColorVertex, color)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, sizeof(ColorVertex), reinterpret_cast<void*>(offsetof(ColorVertex, size)));
  glBindVertexArray(0);
  // Has no layout yet: DrawMeshes points the instance attributes into it anew for each run.
  glGenBuffers(1, &instanceVbo_);
}

// The context must still be current. The textures handed out by DrawStages go here too, so those
// pictures must not be drawn afterwards.
SceneRenderer::~SceneRenderer() {
  for (auto& [key, mesh] : meshes_) {
    glDeleteBuffers(1, &mesh.vbo);
    glDeleteBuffers(1, &mesh.ebo);
    glDeleteVertexArrays(1, &mesh.vao);
  }
  for (StageTarget& t : stageTargets_) {
    glDeleteFramebuffers(1, &t.framebuffer);
    glDeleteTextures(1, &t.texture);
    glDeleteRenderbuffers(1, &t.depth);
  }
  glDeleteBuffers(1, &instanceVbo_);
  glDeleteBuffers(1, &colorVbo_);
  glDeleteVertexArrays(1, &colorVao_);
  glDeleteProgram(meshProgram_);
  glDeleteProgram(patternProgram_);
  glDeleteProgram(colorProgram_);
}

// Builds a shape on first use and keeps it until the renderer goes. MeshDraw holds the address of
// the entry returned, so entries must stay where they are while further shapes are added.
const SceneRenderer::GpuMesh& SceneRenderer::MeshFor(PrimitiveType kind, Vector3 size, int slices) {
  float cap = kind == PrimitiveType::Capsule ? CapsuleCapFor(size) : 0;
  // With one value for both levels of detail, these kinds get a single entry each, and near and
  // far instances can share a draw.
  if (kind == PrimitiveType::Box || kind == PrimitiveType::Plane || kind == PrimitiveType::Quad) slices = 0;  // not round
  // The cap share is rounded to 64ths, so that capsules of nearly the same proportions share a
  // mesh: 0.25 becomes 16, and 0.252 does as well.
  std::tuple<int, int, int> key{static_cast<int>(kind), static_cast<int>(std::lround(cap * 64)), slices};
  auto found = meshes_.find(key);
  if (found != meshes_.end()) return found->second;
  // Built from the rounded share in the key and not from the exact one, so the mesh does not
  // depend on which capsule asked first.
  IndexedMesh built = ShareVertices(BuildPrimitive(kind, static_cast<float>(std::get<1>(key)) / 64, slices));
  GpuMesh mesh;
  mesh.count = static_cast<int>(built.indices.size());
  mesh.closed = IsClosed(kind);
  glGenVertexArrays(1, &mesh.vao);
  glGenBuffers(1, &mesh.vbo);
  glGenBuffers(1, &mesh.ebo);
  glBindVertexArray(mesh.vao);
  glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(built.vertices.size() * sizeof(MeshVertex)), built.vertices.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  // The vertex array remembers its index buffer, so this is bound while the array is, and not
  // unbound before it.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(built.indices.size() * sizeof(std::uint32_t)),
               built.indices.data(), GL_STATIC_DRAW);
  // Attributes 2 to 8 are the per-instance ones (the matrix takes four), and a divisor of 1 steps
  // them once per instance. Their pointers are not set here: DrawMeshes does that before it draws.
  for (GLuint a = 2; a <= 8; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);
  return meshes_.emplace(key, mesh).first->second;
}

// Turns one renderer into a MeshDraw: drops it when out of view, picks its detail and pattern,
// fills in the instance, and files it as opaque or translucent. Solid, fairly level pieces are
// also noted as ground for AddShadow. Nothing is drawn until DrawPass.
void SceneRenderer::AddMesh(Pass& pass, const Renderer& r, const Mesh& mesh, float swell, Color color) {
  if (mesh.kind == PrimitiveType::None) return;
  const Transform& t = r.transform();
  const Placement place = PlaceIn(pass.space, t);
  Vector3 size = Vector3::Scale(mesh.size, place.scale) * swell;
  // A mirrored mesh has a negative scale, while bounds and sightlines need plain lengths.
  Vector3 extent{std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)};
  // Half the box's diagonal, so the sphere holds the mesh however it is turned: a 3 x 4 x 12 box
  // has a radius of 6.5.
  float radius = extent.Magnitude() * 0.5f;
  const Vector3 p = place.position;
  // A mesh dropped here is not recorded as ground either, so shadows fall on visible surfaces
  // alone.
  if (!pass.volume.Sees(p, radius)) return;
  // Kept apart from `size`, which still carries the true numbers for the bounds. The missing axis
  // is set to 1 because a size of 0 there would crush the normal that points along it.
  Vector3 meshSize = mesh.size;
  // A plane or quad has no third axis: keep it flat whatever its size says.
  if (mesh.kind == PrimitiveType::Plane) meshSize.y = 1;
  if (mesh.kind == PrimitiveType::Quad) meshSize.z = 1;
  Vector3 scale = Vector3::Scale(meshSize, place.scale) * swell;
  const Mat4& view = pass.view;
  // How far ahead of the camera the centre lies, from the view matrix's third row. DrawPass sorts
  // by it.
  float depth = view.at(2, 0) * p.x + view.at(2, 1) * p.y + view.at(2, 2) * p.z + view.at(2, 3);
  // A round mesh a few dozen pixels across looks the same with half the slices.
  float pixels = pass.orthographic ? radius * pass.pixelsPerUnit
                 : depth > 0       ? radius * pass.pixelsPerUnit / depth
                                   : 1e9f;
  // A radius of 1 at depth 30 with 600 pixels per unit comes to 20, so it is small. A centre level
  // with or behind the camera counts as huge and keeps full detail.
  bool small = pixels < 24;
  // The painted surfaces are worked out on a box's faces, so other shapes stay plain whatever
  // their texture is called.
  Pattern pattern = Pattern::None;
  if (mesh.kind == PrimitiveType::Box)
    if (auto material = r.sharedMaterial()) {
      if (material->mainTexture() == "facade") pattern = Pattern::Facade;
      else if (material->mainTexture() == "road") pattern = Pattern::Road;
    }
  // Starts out showing both faces; the opaque closed meshes are narrowed to one side further down.
  MeshDraw draw{&MeshFor(mesh.kind, size, small ? kCoarseDetail : kFullDetail), Faces::Both, pattern, {}, depth};
  draw.instance.model = Mat4::TRS(p, place.rotation, scale);
  // Dividing a normal by the squared scale and then applying the model matrix leaves it divided by
  // the scale once and turned, which is what a normal needs under uneven scaling. The ceiling of
  // 1e12 stands in for infinity on a flattened axis.
  auto inverse2 = [](float s) { return std::fabs(s) > 1e-6f ? 1 / (s * s) : 1e12f; };
  float* inverse = draw.instance.inverseScale2;
  inverse[0] = inverse2(scale.x), inverse[1] = inverse2(scale.y), inverse[2] = inverse2(scale.z);
  draw.instance.pattern = static_cast<float>(pattern);
  // Settled before the fade below, so that it tells of the material alone: a faded wall still
  // drops its back faces and still counts as ground.
  bool seeThrough = color.a < 0.999f;
  // A faded closed mesh keeps to its front faces: its far side would double the veil.
  bool faded = pass.sight && pass.sight->HiddenBy(t, extent, look_.occluderMargin);
  if (faded) color.a *= look_.occluderAlpha;
  float* c = draw.instance.color;
  c[0] = color.r, c[1] = color.g, c[2] = color.b, c[3] = color.a;
  // A negative product means an odd number of mirrored axes, which reverses the winding, so the
  // front must then be read the other way round. Mirrored on two axes, the winding is unchanged.
  if (draw.mesh->closed && !seeThrough)
    draw.faces = scale.x * scale.y * scale.z < 0 ? Faces::FrontMirrored : Faces::Front;
  (seeThrough || faded ? pass.translucent : pass.opaque).push_back(draw);
  // Solid boxes and planes lying flat or sloping gently are ground a shadow can lie on.
  if (pass.grounds && !seeThrough && (mesh.kind == PrimitiveType::Box || mesh.kind == PrimitiveType::Plane) &&
      (place.rotation * Vector3::Up()).y > 0.5f)
    pass.grounds->push_back(
        {p, place.rotation, mesh.kind == PrimitiveType::Plane ? Vector3{extent.x, 0, extent.z} * 0.5f : extent * 0.5f});
}

void SceneRenderer::CollectMeshes(Engine& engine, const std::vector<ModelStage*>& stages, Pass& pass) {
  // What hangs under a stage belongs to that stage's own picture and is left out of the world.
  auto shown = [&](const Renderer& r) { return r.enabled() && (stages.empty() || !UnderAny(r.transform(), stages)); };
  // A MeshRenderer without a MeshFilter beside it has no mesh and is passed over.
  for (auto* r : engine.FindObjectsOfType<MeshRenderer>())
    if (shown(*r))
      if (auto* filter = r->GetComponent<MeshFilter>()) AddMesh(pass, *r, filter->mesh(), 1, MaterialColor(*r));
  for (auto* r : engine.FindObjectsOfType<SkinnedMeshRenderer>())
    if (shown(*r)) AddMesh(pass, *r, r->sharedMesh(), BlendSwell(*r), SkinColor(*r));
}

// The three lists run in step, one colour and one width per point. Fewer than two points add
// nothing.
void SceneRenderer::AddRibbon(const std::vector<Vector3>& points, const std::vector<Color>& colors,
                              const std::vector<float>& widths, Vector3 eye) {
  // Two vertices per point, spread across the line and across the view, as triangles.
  auto side = [&](std::size_t i) {
    // The direction at a point runs from the neighbour before it to the one after; the two ends
    // use the single neighbour they have.
    Vector3 along = points[std::min(i + 1, points.size() - 1)] - points[i == 0 ? 0 : i - 1];
    // At right angles both to the line and to the direction of the eye, so the ribbon shows its
    // full width from wherever it is seen.
    Vector3 across = Vector3::Cross(along, eye - points[i]).Normalized();
    return across * (widths[i] * 0.5f);
  };
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    // The next segment works out the same offset for the point it shares with this one, so the
    // ribbon has no gaps at its bends.
    Vector3 s0 = side(i), s1 = side(i + 1);
    auto v = [&](Vector3 p, std::size_t k) {
      const Color& c = colors[k];
      return ColorVertex{{p.x, p.y, p.z}, {c.r, c.g, c.b, c.a}, 1};
    };
    ColorVertex a = v(points[i] - s0, i), b = v(points[i] + s0, i), c = v(points[i + 1] + s1, i + 1),
                d = v(points[i + 1] - s1, i + 1);
    for (const ColorVertex& x : {a, b, c, a, c, d}) ribbonVertices_.push_back(x);
  }
}

void SceneRenderer::AddRing(Vector3 centre) {
  // A flat band a little above the feet, so that it does not flicker into the ground.
  constexpr int kSegments = 40;
  constexpr float kLift = 0.06f;
  const Color& c = look_.markerColor;
  // The radius runs to the middle of the band, so half the width goes to each side: 1.0 and 0.22
  // give 0.89 and 1.11.
  float inner = look_.markerRadius - look_.markerWidth * 0.5f, outer = look_.markerRadius + look_.markerWidth * 0.5f;
  auto at = [&](int i, float radius) {
    float angle = 2 * Mathf::PI * static_cast<float>(i) / kSegments;
    return ColorVertex{{centre.x + radius * std::cos(angle), centre.y + kLift, centre.z + radius * std::sin(angle)},
                       {c.r, c.g, c.b, c.a},
                       1};
  };
  // The last step asks for i = kSegments, a full turn, which closes the ring. The triangles join
  // the ribbons' list, so this must run after Draw has cleared it.
  for (int i = 0; i < kSegments; ++i) {
    ColorVertex a = at(i, inner), b = at(i, outer), d = at(i + 1, outer), e = at(i + 1, inner);
    for (const ColorVertex& x : {a, b, d, a, d, e}) ribbonVertices_.push_back(x);
  }
}

void SceneRenderer::AddShadow(Vector3 feet, const std::vector<Ground>& grounds) {
  // The highest top under the racer that is not above its knees (a ramp's slope included);
  // none over a gap.
  constexpr float kReach = 0.5f, kFades = 12;
  const Ground* under = nullptr;
  float top = -1e9f;
  for (const Ground& g : grounds) {
    Vector3 local = g.rotation.Inverse() * (feet - g.centre);
    // Beyond the edges of this piece, measured along its own axes so that a turned or sloping one
    // works as well.
    if (std::fabs(local.x) > g.half.x || std::fabs(local.z) > g.half.z) continue;
    Vector3 up = g.rotation * Vector3::Up(), onTop = g.centre + up * g.half.y;
    // The height of the tilted top straight above or below the feet. With up = (0, 0.8, 0.6), a
    // step of 1 along z lowers it by 0.75. AddMesh takes as ground only what has up.y above 0.5,
    // so the division holds.
    float y = onTop.y - (up.x * (feet.x - onTop.x) + up.z * (feet.z - onTop.z)) / up.y;
    // The allowance keeps the shadow when the feet sink a little into a slope, and rules out
    // ceilings and bridges overhead.
    if (y <= feet.y + kReach && y > top) top = y, under = &g;
  }
  float height = feet.y - top;
  if (!under || height > kFades) return;
  // At a height of 3 the share is 0.75: the shadow has three quarters of its darkness and is a
  // tenth wider. Feet below the surface count as standing on it.
  const float share = 1 - std::max(height, 0.0f) / kFades;
  const float radius = look_.shadowRadius * (1 + 0.4f * (1 - share));
  constexpr int kSegments = 20;
  constexpr float kLift = 0.04f;
  // Flat on the surface it falls on.
  Vector3 across = under->rotation * Vector3::Right(), along = under->rotation * Vector3::Forward();
  // Lifted along the surface's own normal, so that on a slope too it clears the ground evenly and
  // does not flicker into it.
  Vector3 middle = Vector3{feet.x, top, feet.z} + (under->rotation * Vector3::Up()) * kLift;
  Color c = look_.shadowColor;
  auto vertex = [&](Vector3 p, float alpha) { return ColorVertex{{p.x, p.y, p.z}, {c.r, c.g, c.b, alpha}, 1}; };
  auto rim = [&](int i) {
    float angle = 2 * Mathf::PI * static_cast<float>(i) / kSegments;
    return vertex(middle + across * (radius * std::cos(angle)) + along * (radius * std::sin(angle)), 0);
  };
  // A fan of triangles, dark at the middle and with alpha 0 at the rim; blending between the two
  // makes the soft edge.
  for (int i = 0; i < kSegments; ++i)
    for (const ColorVertex& x : {vertex(middle, c.a * share), rim(i), rim(i + 1)}) shadowVertices_.push_back(x);
}

void SceneRenderer::AddBursts(const Mat4& view) {
  // A different clock from the one that ages the trails in Draw; a burst's start and its age must
  // both come from this one.
  double now = Time::unscaledTime();
  // The cues name a burst just in the frame it begins, so it is kept here with its start time for
  // the frames that follow.
  for (const SceneBurst& b : frameCues_.bursts) bursts_.push_back({b, now});
  // A start later than now means the clock has gone back. Dropping those keeps t from turning
  // negative, which the square root below could not take.
  std::erase_if(bursts_, [now](const Burst& b) { return now - b.start > kBurstSeconds || now < b.start; });
  // The view's right and up, for a flash that faces the camera.
  Vector3 right{view.at(0, 0), view.at(0, 1), view.at(0, 2)}, up{view.at(1, 0), view.at(1, 1), view.at(1, 2)};
  for (const Burst& live : bursts_) {
    const SceneBurst& b = live.burst;
    float t = static_cast<float>(now - live.start) / kBurstSeconds;
    float fade = (1 - t) * (1 - t);
    // A flash: white at the middle, the burst's colour at its growing rim.
    constexpr int kSegments = 24;
    // Opens from 0.35 of the size to the whole, quickly at first: a quarter of the way through it
    // is already at 0.675.
    float radius = b.size * (0.35f + 0.65f * std::sqrt(t));
    ColorVertex middle{{b.at.x, b.at.y, b.at.z}, {1, 1, 1, 0.85f * fade}, 1};
    auto rim = [&](int i) {
      float angle = 2 * Mathf::PI * static_cast<float>(i) / kSegments;
      Vector3 p = b.at + right * (radius * std::cos(angle)) + up * (radius * std::sin(angle));
      return ColorVertex{{p.x, p.y, p.z}, {b.color.r, b.color.g, b.color.b, 0}, 1};
    };
    for (int i = 0; i < kSegments; ++i)
      for (const ColorVertex& x : {middle, rim(i), rim(i + 1)}) ribbonVertices_.push_back(x);
    // Sparks thrown out evenly over a half sphere (a golden-angle spiral), falling as they go.
    for (int i = 0; i < kSparks; ++i) {
      // Equal steps in height cover equal areas of a sphere, which is what spreads the sparks
      // evenly.
      float k = (static_cast<float>(i) + 0.5f) / kSparks;
      float rise = 0.15f + 0.85f * k, around = 2.39996f * static_cast<float>(i);
      // What the height leaves for the level part, so that the direction has a length of 1.
      float flat = std::sqrt(1 - rise * rise);
      Vector3 dir{flat * std::cos(around), rise, flat * std::sin(around)};
      // Outward reach goes with the burst's size, while the drop reaches 3 units at the end
      // whatever the size.
      Vector3 p = b.at + dir * (b.size * 1.6f * t) + Vector3{0, -3.0f * t * t, 0};
      Color c = Color::Lerp(Color::White(), b.color, t);
      // Goes to the points' list, which Draw fills up with particles afterwards and draws in one
      // go.
      pointVertices_.push_back({{p.x, p.y, p.z}, {c.r, c.g, c.b, fade}, 0.18f * b.size * (1 - 0.5f * t)});
    }
  }
}

// `draws` in drawing order; each run of one mesh with the same faces and pattern is one
// instanced draw.
void SceneRenderer::DrawMeshes(const std::vector<MeshDraw>& draws, const Mat4& viewProjection, Vector3 eye,
                               Vector2 fog) {
  if (draws.empty()) return;
  // All instances go up in one buffer in drawing order, so each run is a contiguous slice of it.
  instances_.clear();
  for (const MeshDraw& d : draws) instances_.push_back(d.instance);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)), instances_.data(), GL_STREAM_DRAW);

  // Uniforms stay with their program, so both get the view's values once here and the loop can
  // switch between them freely.
  for (GLuint program : {meshProgram_, patternProgram_}) {
    glUseProgram(program);
    SetCommonUniforms(program, viewProjection, eye, look_, fog);
    glUniform3f(Uniform(program, "uSun"), sun_.x, sun_.y, sun_.z);
    glUniform1f(Uniform(program, "uAmbient"), look_.ambient);
  }
  GLuint current = 0;
  for (std::size_t first = 0; first < draws.size();) {
    const MeshDraw& d = draws[first];
    std::size_t end = first + 1;
    // What is compared is whether there is a pattern, not which: facades and roads use one
    // program, and the pattern number travels with the instance.
    while (end < draws.size() && draws[end].mesh == d.mesh && draws[end].faces == d.faces &&
           (draws[end].pattern == Pattern::None) == (d.pattern == Pattern::None))
      ++end;
    GLuint program = d.pattern == Pattern::None ? meshProgram_ : patternProgram_;
    if (program != current) glUseProgram(current = program);
    if (d.faces == Faces::Both) {
      glDisable(GL_CULL_FACE);
    } else {
      glEnable(GL_CULL_FACE);
      // The primitives are wound clockwise seen from their front; a mirrored instance shows that
      // front counter-clockwise.
      glFrontFace(d.faces == Faces::Front ? GL_CW : GL_CCW);
    }
    glUniform1i(Uniform(program, "uTwoSided"), d.faces == Faces::Both);
    glBindVertexArray(d.mesh->vao);
    // OpenGL 3.3 has no first-instance argument for a draw, so the attributes are pointed at the
    // run's first record instead. This needs instanceVbo_ to be still bound as the array buffer.
    auto at = [&](std::size_t offset) { return reinterpret_cast<void*>(first * sizeof(Instance) + offset); };
    for (GLuint column = 0; column < 4; ++column)
      glVertexAttribPointer(2 + column, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), at(offsetof(Instance, model) + column * 4 * sizeof(float)));
    glVertexAttribPointer(6, 3, GL_FLOAT, GL_FALSE, sizeof(Instance), at(offsetof(Instance, inverseScale2)));
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), at(offsetof(Instance, color)));
    glVertexAttribPointer(8, 1, GL_FLOAT, GL_FALSE, sizeof(Instance), at(offsetof(Instance, pattern)));
    glDrawElementsInstanced(GL_TRIANGLES, d.mesh->count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(end - first));
    first = end;
  }
  glBindVertexArray(0);
  glDisable(GL_CULL_FACE);
}

// Draws with whatever depth and blend state is in force, and takes the fog from fog_, so the
// caller has to set all of these first.
void SceneRenderer::DrawColored(const std::vector<ColorVertex>& vertices, unsigned mode, const Mat4& viewProjection,
                                Vector3 eye, float pointScale) {
  if (vertices.empty()) return;
  glUseProgram(colorProgram_);
  SetCommonUniforms(colorProgram_, viewProjection, eye, look_, fog_);
  glUniform1f(Uniform(colorProgram_, "uPointScale"), pointScale);
  glUniform1i(Uniform(colorProgram_, "uRound"), mode == GL_POINTS);
  glBindVertexArray(colorVao_);
  glBindBuffer(GL_ARRAY_BUFFER, colorVbo_);
  // Gives the buffer new contents on each call, so the sky, shadows, ribbons and points can use it
  // in turn.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(ColorVertex)), vertices.data(), GL_STREAM_DRAW);
  glDrawArrays(mode, 0, static_cast<GLsizei>(vertices.size()));
  glBindVertexArray(0);
}

void SceneRenderer::DrawSky(const Mat4& viewProjection, Vector3 eye, Quaternion rotation) {
  // The horizon is where a far point straight ahead at eye height lands on the screen; the sky
  // deepens from it to the top of the view. Drawn in clip space, before anything else.
  Vector3 ahead = rotation * Vector3{0, 0, 1};
  ahead.y = 0;
  // Looking straight up or down there is no direction ahead, and the cleared sky colour is left as
  // it is.
  if (ahead.Magnitude() < 1e-3f) return;
  Vector3 far = eye + ahead.Normalized() * 1000.0f;
  float clip[4];
  for (int row = 0; row < 4; ++row)
    clip[row] = viewProjection.at(row, 0) * far.x + viewProjection.at(row, 1) * far.y + viewProjection.at(row, 2) * far.z +
                viewProjection.at(row, 3);
  // With w at or below zero the point is not in front of the camera, and dividing by it would put
  // the horizon in a false place.
  if (clip[3] <= 0) return;
  // A horizon below the view starts the gradient at the bottom edge. One at or above the top
  // leaves no sky to deepen, so nothing is drawn.
  float horizon = std::clamp(clip[1] / clip[3], -1.0f, 1.0f);
  if (horizon >= 1) return;
  const Color &low = look_.sky, &high = look_.skyTop;
  auto at = [](float x, float y, const Color& c) { return ColorVertex{{x, y, 0}, {c.r, c.g, c.b, 1}, 0}; };
  skyVertices_ = {at(-1, horizon, low), at(1, horizon, low), at(1, 1, high),
                  at(-1, horizon, low), at(1, 1, high),      at(-1, 1, high)};
  // With the test off GL writes no depth either, so the sky cannot hide anything drawn later.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  // Identity projection and an eye on the quad: no fog.
  DrawColored(skyVertices_, GL_TRIANGLES, Mat4{}, {0, 0, 0}, 0);
}

// Opaque meshes in runs of one shape: the runs in the order of their nearest mesh, each run
// near to far, so that most hidden parts fail the depth test before they are shaded; then the
// translucent ones far to near. Leaves blending on and depth writes off.
void SceneRenderer::DrawPass(Pass& pass, const Mat4& viewProjection, Vector3 eye, Vector2 fog) {
  std::sort(pass.translucent.begin(), pass.translucent.end(),
            [](const MeshDraw& a, const MeshDraw& b) { return a.depth > b.depth; });
  // By distance alone first, so that the numbering below meets the shapes nearest first.
  std::sort(pass.opaque.begin(), pass.opaque.end(),
            [](const MeshDraw& a, const MeshDraw& b) { return a.depth < b.depth; });
  auto runKey = [](const MeshDraw& d) { return std::tuple{d.mesh, d.faces, d.pattern == Pattern::None}; };
  std::map<std::tuple<const GpuMesh*, Faces, bool>, std::size_t> runOrder;
  // emplace ignores a key it already has, so a run keeps the number of its nearest mesh: shapes
  // met as A, B, A, C are numbered 0, 1 and 2.
  for (const MeshDraw& d : pass.opaque) runOrder.emplace(runKey(d), runOrder.size());
  // The stable sort keeps the near-to-far order within each run.
  std::stable_sort(pass.opaque.begin(), pass.opaque.end(),
                   [&](const MeshDraw& a, const MeshDraw& b) { return runOrder[runKey(a)] < runOrder[runKey(b)]; });
  // Set before anything is drawn: DrawMeshes reads the sun and DrawColored the fog from these
  // members.
  sun_ = pass.sun;
  fog_ = fog;

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  DrawMeshes(pass.opaque, viewProjection, eye, fog);

  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Translucent things are still hidden by opaque ones, but leave no depth that would cut off what
  // is blended after them.
  glDepthMask(GL_FALSE);
  // Shadows lie on the opaque ground, under whatever is faded.
  DrawColored(shadowVertices_, GL_TRIANGLES, viewProjection, eye, 0);
  DrawMeshes(pass.translucent, viewProjection, eye, fog);
}

// Draws one frame of the world into the framebuffer that is bound. Without a main camera, or with
// an empty window, it stops after the clear, and the last viewpoint and projection stay those of
// the frame before.
void SceneRenderer::Draw(Engine& engine, int width, int height) {
  stats_ = {};
  glViewport(0, 0, width, height);
  glClearColor(look_.sky.r, look_.sky.g, look_.sky.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // Emptied before the callback, which adds to them, so that nothing from the last frame is shown
  // twice.
  frameCues_.racers.clear();
  frameCues_.bursts.clear();
  if (cues_) cues_(frameCues_);
  Camera* camera = Camera::main();
  if (!camera || width <= 0 || height <= 0) return;

  const Transform& ct = camera->transform();
  // A viewpoint set from outside replaces the camera's position and rotation; the lens still comes
  // from the camera.
  Viewpoint seen = viewpoint_.value_or(Viewpoint{ct.position(), ct.rotation()});
  Vector3 eye = seen.eye;
  float aspect = camera->aspect() > 0 ? camera->aspect() : static_cast<float>(width) / static_cast<float>(height);
  Mat4 view = Mat4::View(eye, seen.rotation);
  Mat4 projection = camera->orthographic()
                        ? Mat4::Orthographic(camera->orthographicSize(), aspect, camera->nearClipPlane(), camera->farClipPlane())
                        : Mat4::Perspective(camera->fieldOfView(), aspect, camera->nearClipPlane(), camera->farClipPlane());
  Mat4 viewProjection = projection * view;
  lastViewpoint_ = seen;
  lastViewProjection_ = viewProjection;
  const Vector2 fog{look_.fogStart, look_.fogEnd};
  // DrawSky runs before DrawPass sets this, and its DrawColored already reads it.
  fog_ = fog;

  DrawSky(viewProjection, eye, seen.rotation);

  // A particle of size 1 at distance d spans the pixels a 1-unit object would there.
  float pixelsPerUnit = camera->orthographic() ? static_cast<float>(height) / (2 * camera->orthographicSize())
                                               : static_cast<float>(height) * 0.5f * projection.at(1, 1);
  const Transform* racer = focus_ ? focus_() : nullptr;
  std::optional<Sightline> sight;
  if (racer) sight.emplace(eye, *racer);
  std::vector<Ground> grounds;
  // Nothing beyond the fog's end is collected, since there it would have faded to the fog colour
  // entirely.
  Pass pass{ViewVolume(viewProjection, eye, look_.fogEnd),
            sight ? &*sight : nullptr,
            view,
            pixelsPerUnit,
            camera->orthographic(),
            look_.sunDirection,
            {},
            {},
            &grounds};
  CollectMeshes(engine, engine.FindObjectsOfType<ModelStage>(), pass);
  // Counts the meshes that passed the view test, not the draw calls, which are fewer when runs are
  // shared.
  stats_.meshes = static_cast<int>(pass.opaque.size() + pass.translucent.size());
  // Shadows need the grounds found by CollectMeshes, and DrawPass draws them between its two
  // lists, so they are built just here.
  shadowVertices_.clear();
  for (const Transform* r : frameCues_.racers)
    if (r && pass.volume.Sees(r->position(), look_.shadowRadius * 2)) AddShadow(r->position(), grounds);
  DrawPass(pass, viewProjection, eye, fog);

  ribbonVertices_.clear();
  pointVertices_.clear();
  std::vector<Vector3> points;
  std::vector<Color> colors;
  std::vector<float> widths;
  for (auto* line : engine.FindObjectsOfType<LineRenderer>()) {
    int n = line->positionCount();
    if (!line->enabled() || n < 2) continue;
    points.clear();
    colors.clear();
    widths.clear();
    Color tint = MaterialColor(*line);
    // A closed line visits its first point again: 4 points give 5 stops, the last wrapping round
    // to point 0, at t = 0, 0.25, 0.5, 0.75 and 1. At least two points are left by now, so the
    // division by count - 1 holds.
    int count = line->loop() ? n + 1 : n;
    for (int i = 0; i < count; ++i) {
      float t = static_cast<float>(i) / static_cast<float>(count - 1);
      points.push_back(line->GetWorldPosition(i % n));
      colors.push_back(Times(Color::Lerp(line->startColor(), line->endColor(), t), tint));
      widths.push_back(Mathf::Lerp(line->startWidth(), line->endWidth(), t));
    }
    AddRibbon(points, colors, widths, eye);
    ++stats_.ribbons;
  }
  double now = Time::time();
  for (auto* trail : engine.FindObjectsOfType<TrailRenderer>()) {
    const auto& recorded = trail->points();
    if (!trail->enabled() || recorded.empty()) continue;
    points.clear();
    colors.clear();
    widths.clear();
    Color tint = MaterialColor(*trail);
    // Newest (the object itself) is the start of the trail; age runs it to the end.
    auto addPoint = [&](Vector3 p, double time) {
      // A trail with no lifetime takes the look of its end throughout, instead of dividing by
      // zero.
      float age = trail->time() > 0 ? Mathf::Clamp01(static_cast<float>((now - time) / trail->time())) : 1;
      points.push_back(p);
      colors.push_back(Times(Color::Lerp(trail->startColor(), trail->endColor(), age), tint));
      widths.push_back(Mathf::Lerp(trail->startWidth(), trail->endWidth(), age));
    };
    for (const auto& p : recorded) addPoint(p.position, p.time);
    // Joins the trail to the object where it is now, as the last recorded point may lie behind it.
    // Once it stops emitting, the trail is left where it was.
    if (trail->emitting()) addPoint(trail->transform().position(), now);
    if (points.size() < 2) continue;
    AddRibbon(points, colors, widths, eye);
    ++stats_.ribbons;
  }
  // The ring and the flashes go into the ribbons' list, so both come before that list is drawn.
  if (racer) AddRing(racer->position());
  AddBursts(view);
  DrawColored(ribbonVertices_, GL_TRIANGLES, viewProjection, eye, 0);

  for (auto* system : engine.FindObjectsOfType<ParticleSystem>()) {
    if (!system->enabled()) continue;
    // Particles simulated in local space move with their system and are brought into the world
    // here; the others are there already.
    bool local = system->simulationSpace() == ParticleSystemSimulationSpace::Local;
    for (const auto& p : system->particles()) {
      Vector3 w = local ? system->transform().TransformPoint(p.position) : p.position;
      pointVertices_.push_back({{w.x, w.y, w.z}, {p.color.r, p.color.g, p.color.b, p.color.a}, p.size});
    }
  }
  // Includes the sparks of the bursts, which share the list.
  stats_.particles = static_cast<int>(pointVertices_.size());
  // Without this GL ignores the size written by the vertex shader.
  glEnable(GL_PROGRAM_POINT_SIZE);
  DrawColored(pointVertices_, GL_POINTS, viewProjection, eye, pixelsPerUnit);

  // glClear obeys the depth mask, so with writes left off the next frame could not clear its
  // depth.
  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);
  glUseProgram(0);
}

// Draws each stage among the elements at the size it has on screen. The returned list and its
// textures hold until the next call, which fills the same ones again.
const std::vector<StagePicture>& SceneRenderer::DrawStages(const std::vector<UiElement>& elements) {
  stagePictures_.clear();
  std::vector<std::pair<const ModelStage*, double>> shown;
  // Targets are handed out in the order the stages come, not tied to a stage, so the pool grows no
  // larger than the most shown at once.
  std::size_t used = 0;
  for (const UiElement& e : elements) {
    // Null for any other kind of graphic, which is then skipped.
    auto* stage = dynamic_cast<const ModelStage*>(e.graphic);
    if (!stage) continue;
    float lo[2] = {1e9f, 1e9f}, hi[2] = {-1e9f, -1e9f};
    for (Vector2 p : e.quad) {
      lo[0] = std::min(lo[0], p.x), lo[1] = std::min(lo[1], p.y);
      hi[0] = std::max(hi[0], p.x), hi[1] = std::max(hi[1], p.y);
    }
    // The size in whole pixels of the upright box around the quad: from 100.4 to 300.7 is 200
    // wide.
    int width = static_cast<int>(std::lround(hi[0] - lo[0])), height = static_cast<int>(std::lround(hi[1] - lo[1]));
    if (width < 2 || height < 2 || width > 4096 || height > 4096) continue;
    // Growing the pool may move its targets, so the reference is taken after this and the pictures
    // keep just the texture's name.
    if (used == stageTargets_.size()) stageTargets_.emplace_back();
    StageTarget& target = stageTargets_[used++];
    // Storage is made again just when the size changes; the GL names stay the same.
    if (target.width != width || target.height != height) {
      if (!target.framebuffer) {
        glGenFramebuffers(1, &target.framebuffer);
        glGenTextures(1, &target.texture);
        glGenRenderbuffers(1, &target.depth);
      }
      glBindTexture(GL_TEXTURE_2D, target.texture);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
      // The default filter expects mipmaps, and without them the texture would count as
      // incomplete.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      glBindTexture(GL_TEXTURE_2D, 0);
      glBindRenderbuffer(GL_RENDERBUFFER, target.depth);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
      glBindRenderbuffer(GL_RENDERBUFFER, 0);
      glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.texture, 0);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target.depth);
      target.width = width, target.height = height;
    }
    // A stage shown again starts its turn facing the viewer.
    auto seen =
        std::find_if(lastPictures_.begin(), lastPictures_.end(), [&](const auto& p) { return p.first == stage; });
    // Carried over from the last call if the stage was in it, so that its turn goes on smoothly.
    double since = seen != lastPictures_.end() ? seen->second : Time::unscaledTime();
    shown.emplace_back(stage, since);
    DrawStage(*stage, target, since);
    stagePictures_.push_back({stage, target.texture});
  }
  // Replaced after the loop, since the loop still looks things up in the previous list. Stages not
  // shown this time drop out.
  lastPictures_ = std::move(shown);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return stagePictures_;
}

// Measures the stage's models, places a camera that holds them all, then draws them through the
// same AddMesh and DrawPass as the world, without fog, fading or shadows.
void SceneRenderer::DrawStage(const ModelStage& stage, StageTarget& target, double shownSince) {
  glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
  glViewport(0, 0, target.width, target.height);
  Color back = stage.color();
  glClearColor(back.r, back.g, back.b, back.a);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  // The models' bounds in the stage's own space, whatever scale the canvas gives it.
  Vector3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
  bool any = false;
  ForEachStageMesh(stage, [&](const Renderer& r, const Mesh& mesh, float swell, Color) {
    if (mesh.kind == PrimitiveType::None) return;
    const Placement place = PlaceIn(&stage.transform(), r.transform());
    Vector3 size = Vector3::Scale(mesh.size, place.scale) * swell;
    Vector3 half{std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f, std::fabs(size.z) * 0.5f};
    Vector3 p = place.position;
    lo = {std::min(lo.x, p.x - half.x), std::min(lo.y, p.y - half.y), std::min(lo.z, p.z - half.z)};
    hi = {std::max(hi.x, p.x + half.x), std::max(hi.y, p.y + half.y), std::max(hi.z, p.z + half.z)};
    any = true;
  });
  // An empty stage is left as its cleared background.
  if (!any) return;
  // The round floor under the models' feet, a little wider than a figure's reach.
  Color floor = stage.floorColor();
  // Models 2 high and narrower than that get a floor 1.6 wide and 0.16 thick.
  float floorWidth = std::max(hi.y - lo.y, std::max(hi.x - lo.x, hi.z - lo.z)) * 0.8f, floorHeight = floorWidth * 0.1f;
  // Half a thickness below the lowest point, so that the floor's top just touches the feet.
  Vector3 floorCentre{(lo.x + hi.x) * 0.5f, lo.y - floorHeight * 0.5f, (lo.z + hi.z) * 0.5f};
  // The bounds grow to take in the floor, so that it is framed too. Its centre is worked out
  // beforehand, from the models alone.
  if (floor.a > 0) {
    lo = {std::min(lo.x, floorCentre.x - floorWidth * 0.5f), lo.y - floorHeight,
          std::min(lo.z, floorCentre.z - floorWidth * 0.5f)};
    hi = {std::max(hi.x, floorCentre.x + floorWidth * 0.5f), hi.y, std::max(hi.z, floorCentre.z + floorWidth * 0.5f)};
  }
  // Framed whole from a little above, turning about the models' upright axis; the model
  // faces the camera at the start of each turn.
  constexpr float kFieldOfView = 30, kElevation = 12, kMargin = 1.1f;
  Vector3 centre = (lo + hi) * 0.5f, extent = hi - lo;
  float across = std::max(extent.x, extent.z) * 1.3f;  // room for its widest side as it turns
  float aspect = static_cast<float>(target.width) / static_cast<float>(target.height);
  float tanHalf = std::tan(kFieldOfView * 0.5f * Mathf::Deg2Rad);
  // Far enough for the height and for the width, whichever asks more, plus half the width because
  // a turning side comes that much nearer. A height of 2 and a width of 1.3 in a square picture
  // give 1.1 * 3.73 + 0.65, about 4.75.
  float distance = kMargin * std::max(extent.y * 0.5f / tanHalf, across * 0.5f / (tanHalf * aspect)) + across * 0.5f;
  float turn =
      static_cast<float>(std::fmod(stage.spin() * (Time::unscaledTime() - shownSince), 360.0)) * Mathf::Deg2Rad;
  float rise = kElevation * Mathf::Deg2Rad;
  Vector3 eye =
      centre + Vector3{std::sin(turn) * std::cos(rise), std::sin(rise), std::cos(turn) * std::cos(rise)} * distance;
  Quaternion rotation = Quaternion::LookRotation(centre - eye);
  // The whole diagonal of the bounds, twice what their corners can lie from the centre, so the
  // near and far planes leave room. The near one is also kept in front of the eye.
  float reach = extent.Magnitude();
  Mat4 view = Mat4::View(eye, rotation);
  Mat4 projection =
      Mat4::Perspective(kFieldOfView, aspect, std::max(distance - reach, distance * 0.05f), distance + reach);
  Mat4 viewProjection = projection * view;
  // Lit from over the viewer's shoulder, so the face the camera sees is in the light.
  Vector3 sun = (rotation * Vector3{0.45f, -0.8f, 0.6f}).Normalized();
  // Here the meshes are placed in the stage's own space, the one in which the camera above was set
  // up; the two must agree.
  Pass pass{ViewVolume(viewProjection, eye, distance + reach),
            nullptr,
            view,
            static_cast<float>(target.height) * 0.5f * projection.at(1, 1),
            false,
            sun,
            {},
            {},
            nullptr,
            &stage.transform()};
  ForEachStageMesh(stage, [&](const Renderer& r, const Mesh& mesh, float swell, Color color) {
    AddMesh(pass, r, mesh, swell, color);
  });
  if (floor.a > 0) {
    // The floor belongs to no renderer, so its record is filled in by hand with the same values
    // AddMesh would work out.
    Vector3 size{floorWidth, floorHeight, floorWidth};
    MeshDraw draw{&MeshFor(PrimitiveType::Cylinder, size, kFullDetail), Faces::Front, Pattern::None, {}, 0};
    draw.instance.model = Mat4::TRS(floorCentre, Quaternion::Identity(), size);
    draw.instance.inverseScale2[0] = draw.instance.inverseScale2[2] = 1 / (floorWidth * floorWidth);
    draw.instance.inverseScale2[1] = 1 / (floorHeight * floorHeight);
    draw.instance.color[0] = floor.r, draw.instance.color[1] = floor.g, draw.instance.color[2] = floor.b;
    draw.instance.color[3] = floor.a;
    (floor.a < 0.999f ? pass.translucent : pass.opaque).push_back(draw);
  }
  // DrawPass draws this list whatever the view, and it may still hold the world's shadows.
  shadowVertices_.clear();
  // Fog that begins a million units away leaves the stage untouched.
  DrawPass(pass, viewProjection, eye, {1e6f, 2e6f});
  // Depth writes go back on for the clear of the next stage or frame.
  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glUseProgram(0);
}

}  // namespace Frontend
