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
// transform and colour.
constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 iModel;  // locations 2 to 5
layout(location = 6) in vec3 iInverseScale2;  // 1 / scale², so that the model turns normals as its inverse transpose does
layout(location = 7) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec3 uEye;
uniform vec3 uSun;
uniform float uAmbient;
uniform vec3 uFogColor;
uniform vec2 uFog;
uniform bool uTwoSided;
out vec4 vColor;
void main() {
  vec4 world = iModel * vec4(aPosition, 1.0);
  vec3 n = normalize(mat3(iModel) * (aNormal * iInverseScale2));
  vec3 toEye = uEye - world.xyz;
  if (uTwoSided && dot(n, toEye) < 0.0) n = -n;  // both faces of a flat mesh lit alike
  float light = uAmbient + (1.0 - uAmbient) * max(dot(n, -uSun), 0.0);
  float fog = clamp((length(toEye) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
  vColor = vec4(mix(iColor.rgb * light, uFogColor, fog), iColor.a);
  gl_Position = uViewProjection * world;
}
)";

constexpr const char* kFlatFragment = R"(#version 330 core
in vec4 vColor;
out vec4 outColor;
void main() { outColor = vColor; }
)";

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

GLuint Compile(GLenum type, const char* source) {
  GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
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

GLuint Link(const char* vertex, const char* fragment) {
  GLuint program = glCreateProgram();
  GLuint vs = Compile(GL_VERTEX_SHADER, vertex), fs = Compile(GL_FRAGMENT_SHADER, fragment);
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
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

GLint Uniform(GLuint program, const char* name) { return glGetUniformLocation(program, name); }

void SetCommonUniforms(GLuint program, const Mat4& viewProjection, Vector3 eye, const SceneLook& look) {
  glUniformMatrix4fv(Uniform(program, "uViewProjection"), 1, GL_FALSE, viewProjection.data());
  glUniform3f(Uniform(program, "uEye"), eye.x, eye.y, eye.z);
  glUniform3f(Uniform(program, "uFogColor"), look.sky.r, look.sky.g, look.sky.b);
  glUniform2f(Uniform(program, "uFog"), look.fogStart, look.fogEnd);
}

Color Times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

Color MaterialColor(const Renderer& r) {
  auto material = r.sharedMaterial();
  return material ? TintedColor(*material) : Color::White();
}

// A skinned body is painted like the rest of its model: the colour of the first mesh part
// beside it (a hero's rig), which a tinted white material then shifts.
Color SkinColor(const SkinnedMeshRenderer& r) {
  auto material = r.sharedMaterial();
  if (!material) return Color::White();
  const Platform::GameObject* model = r.gameObject().parentObject();
  const MeshRenderer* part = model ? model->GetComponentInChildren<MeshRenderer>() : nullptr;
  if (!part || !part->sharedMaterial()) return TintedColor(*material);
  Color painted = MaterialColor(*part);
  return TintedColor(*material, &painted);
}

// Blend-shape weights (0..100 each) shown as the mesh swelling by up to a fifth.
float BlendSwell(const SkinnedMeshRenderer& r) {
  int n = r.sharedMesh().blendShapeCount();
  float total = 0;
  for (int i = 0; i < n; ++i) total += r.GetBlendShapeWeight(i);
  return n > 0 ? 1 + 0.2f * std::clamp(total / (100.0f * static_cast<float>(n)), 0.0f, 1.0f) : 1;
}

// Whether the segment a→b passes through the box of these half extents about `centre`, turned
// by `rotation` (slabs along the box's own axes).
bool SegmentCrossesBox(Vector3 a, Vector3 b, Vector3 centre, Quaternion rotation, Vector3 half) {
  Quaternion inverse = rotation.Inverse();
  Vector3 start = inverse * (a - centre), along = inverse * (b - a);
  const float p[3] = {start.x, start.y, start.z}, d[3] = {along.x, along.y, along.z}, h[3] = {half.x, half.y, half.z};
  float enter = 0, leave = 1;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(d[i]) < 1e-6f) {
      if (std::fabs(p[i]) > h[i]) return false;
      continue;
    }
    float t0 = (-h[i] - p[i]) / d[i], t1 = (h[i] - p[i]) / d[i];
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter > leave) return false;
  }
  return true;
}

}  // namespace

// The line the camera must see along: from the eye to the followed racer's chest, stopping
// short of the racer so that it and the ground it stands on are never faded.
struct SceneRenderer::Sightline {
  static constexpr float kChestHeight = 1.0f, kShortOfRacer = 1.2f;
  Vector3 from, to;
  const Transform* racer;

  Sightline(Vector3 eye, const Transform& racer_) : from(eye), racer(&racer_) {
    Vector3 chest = racer_.position() + Vector3{0, kChestHeight, 0};
    Vector3 toChest = chest - eye;
    float length = toChest.Magnitude();
    to = length > kShortOfRacer ? eye + toChest * ((length - kShortOfRacer) / length) : eye;
  }
  bool HiddenBy(const Transform& t, Vector3 extent, float margin) const {
    if (&t == racer || t.IsChildOf(*racer)) return false;
    return SegmentCrossesBox(from, to, t.position(), t.rotation(), extent * 0.5f + Vector3{margin, margin, margin});
  }
};

SceneRenderer::SceneRenderer(SceneLook look) : look_(look) {
  look_.sunDirection = look_.sunDirection.Normalized();
  meshProgram_ = Link(kMeshVertex, kFlatFragment);
  colorProgram_ = Link(kColorVertex, kColorFragment);
  glGenVertexArrays(1, &colorVao_);
  glGenBuffers(1, &colorVbo_);
  glBindVertexArray(colorVao_);
  glBindBuffer(GL_ARRAY_BUFFER, colorVbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ColorVertex), reinterpret_cast<void*>(offsetof(ColorVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ColorVertex), reinterpret_cast<void*>(offsetof(ColorVertex, color)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, sizeof(ColorVertex), reinterpret_cast<void*>(offsetof(ColorVertex, size)));
  glBindVertexArray(0);
  glGenBuffers(1, &instanceVbo_);
}

SceneRenderer::~SceneRenderer() {
  for (auto& [key, mesh] : meshes_) {
    glDeleteBuffers(1, &mesh.vbo);
    glDeleteBuffers(1, &mesh.ebo);
    glDeleteVertexArrays(1, &mesh.vao);
  }
  glDeleteBuffers(1, &instanceVbo_);
  glDeleteBuffers(1, &colorVbo_);
  glDeleteVertexArrays(1, &colorVao_);
  glDeleteProgram(meshProgram_);
  glDeleteProgram(colorProgram_);
}

const SceneRenderer::GpuMesh& SceneRenderer::MeshFor(PrimitiveType kind, Vector3 size, int slices) {
  float cap = kind == PrimitiveType::Capsule ? CapsuleCapFor(size) : 0;
  if (kind == PrimitiveType::Box || kind == PrimitiveType::Plane || kind == PrimitiveType::Quad) slices = 0;  // not round
  std::tuple<int, int, int> key{static_cast<int>(kind), static_cast<int>(std::lround(cap * 64)), slices};
  auto found = meshes_.find(key);
  if (found != meshes_.end()) return found->second;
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
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(built.indices.size() * sizeof(std::uint32_t)),
               built.indices.data(), GL_STATIC_DRAW);
  for (GLuint a = 2; a <= 7; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);
  return meshes_.emplace(key, mesh).first->second;
}

// The six planes of a view's volume (Gribb and Hartmann), each as (normal, offset) with the
// inside where normal · p + offset >= 0, and the fog's end as a far limit: what lies wholly
// outside is not drawn (a level's whole course is far more than the camera sees).
struct SceneRenderer::ViewVolume {
  std::array<std::array<float, 4>, 6> planes;
  Vector3 eye;
  float farthest;

  ViewVolume(const Mat4& viewProjection, Vector3 eye_, float farthest_) : eye(eye_), farthest(farthest_) {
    for (int i = 0; i < 3; ++i)
      for (int sign = 0; sign < 2; ++sign) {
        auto& p = planes[static_cast<std::size_t>(i * 2 + sign)];
        for (int c = 0; c < 4; ++c)
          p[static_cast<std::size_t>(c)] = viewProjection.at(3, c) + (sign ? -1.0f : 1.0f) * viewProjection.at(i, c);
        float length = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
        if (length > 0)
          for (float& v : p) v /= length;
      }
  }
  bool Sees(Vector3 centre, float radius) const {
    if ((centre - eye).Magnitude() - radius > farthest) return false;
    for (const auto& p : planes)
      if (p[0] * centre.x + p[1] * centre.y + p[2] * centre.z + p[3] < -radius) return false;
    return true;
  }
};

void SceneRenderer::CollectMeshes(Engine& engine, const ViewVolume& volume, const Sightline* sight, const Mat4& view,
                                  float pixelsPerUnit, bool orthographic, std::vector<MeshDraw>& opaque,
                                  std::vector<MeshDraw>& translucent) {
  auto add = [&](const Renderer& r, const Mesh& mesh, float swell, Color color) {
    if (mesh.kind == PrimitiveType::None) return;
    const Transform& t = r.transform();
    Vector3 size = Vector3::Scale(mesh.size, t.lossyScale()) * swell;
    Vector3 extent{std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)};
    float radius = extent.Magnitude() * 0.5f;
    if (!volume.Sees(t.position(), radius)) return;
    Vector3 meshSize = mesh.size;
    // A plane or quad has no third axis: keep it flat whatever its size says.
    if (mesh.kind == PrimitiveType::Plane) meshSize.y = 1;
    if (mesh.kind == PrimitiveType::Quad) meshSize.z = 1;
    Vector3 scale = Vector3::Scale(meshSize, t.lossyScale()) * swell;
    Vector3 p = t.position();
    float depth = view.at(2, 0) * p.x + view.at(2, 1) * p.y + view.at(2, 2) * p.z + view.at(2, 3);
    // A round mesh a few dozen pixels across looks the same with half the slices.
    float pixels = orthographic ? radius * pixelsPerUnit : depth > 0 ? radius * pixelsPerUnit / depth : 1e9f;
    bool small = pixels < 24;
    MeshDraw draw{&MeshFor(mesh.kind, size, small ? kCoarseDetail : kFullDetail), Faces::Both, {}, depth};
    draw.instance.model = Mat4::TRS(p, t.rotation(), scale);
    auto inverse2 = [](float s) { return std::fabs(s) > 1e-6f ? 1 / (s * s) : 1e12f; };
    float* inverse = draw.instance.inverseScale2;
    inverse[0] = inverse2(scale.x), inverse[1] = inverse2(scale.y), inverse[2] = inverse2(scale.z);
    bool seeThrough = color.a < 0.999f;
    // A faded closed mesh keeps to its front faces: its far side would double the veil.
    bool faded = sight && sight->HiddenBy(t, extent, look_.occluderMargin);
    if (faded) color.a *= look_.occluderAlpha;
    float* c = draw.instance.color;
    c[0] = color.r, c[1] = color.g, c[2] = color.b, c[3] = color.a;
    if (draw.mesh->closed && !seeThrough) draw.faces = scale.x * scale.y * scale.z < 0 ? Faces::FrontMirrored : Faces::Front;
    (seeThrough || faded ? translucent : opaque).push_back(draw);
  };
  for (auto* r : engine.FindObjectsOfType<MeshRenderer>())
    if (r->enabled())
      if (auto* filter = r->GetComponent<MeshFilter>()) add(*r, filter->mesh(), 1, MaterialColor(*r));
  for (auto* r : engine.FindObjectsOfType<SkinnedMeshRenderer>())
    if (r->enabled()) add(*r, r->sharedMesh(), BlendSwell(*r), SkinColor(*r));
}

void SceneRenderer::AddRibbon(const std::vector<Vector3>& points, const std::vector<Color>& colors,
                              const std::vector<float>& widths, Vector3 eye) {
  // Two vertices per point, spread across the line and across the view, as triangles.
  auto side = [&](std::size_t i) {
    Vector3 along = points[std::min(i + 1, points.size() - 1)] - points[i == 0 ? 0 : i - 1];
    Vector3 across = Vector3::Cross(along, eye - points[i]).Normalized();
    return across * (widths[i] * 0.5f);
  };
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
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
  float inner = look_.markerRadius - look_.markerWidth * 0.5f, outer = look_.markerRadius + look_.markerWidth * 0.5f;
  auto at = [&](int i, float radius) {
    float angle = 2 * Mathf::PI * static_cast<float>(i) / kSegments;
    return ColorVertex{{centre.x + radius * std::cos(angle), centre.y + kLift, centre.z + radius * std::sin(angle)},
                       {c.r, c.g, c.b, c.a},
                       1};
  };
  for (int i = 0; i < kSegments; ++i) {
    ColorVertex a = at(i, inner), b = at(i, outer), d = at(i + 1, outer), e = at(i + 1, inner);
    for (const ColorVertex& x : {a, b, d, a, d, e}) ribbonVertices_.push_back(x);
  }
}

// `draws` in drawing order; each run of one mesh with the same faces is one instanced draw.
void SceneRenderer::DrawMeshes(const std::vector<MeshDraw>& draws, const Mat4& viewProjection, Vector3 eye) {
  if (draws.empty()) return;
  instances_.clear();
  for (const MeshDraw& d : draws) instances_.push_back(d.instance);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)), instances_.data(), GL_STREAM_DRAW);

  glUseProgram(meshProgram_);
  SetCommonUniforms(meshProgram_, viewProjection, eye, look_);
  glUniform3f(Uniform(meshProgram_, "uSun"), look_.sunDirection.x, look_.sunDirection.y, look_.sunDirection.z);
  glUniform1f(Uniform(meshProgram_, "uAmbient"), look_.ambient);
  GLint twoSided = Uniform(meshProgram_, "uTwoSided");
  for (std::size_t first = 0; first < draws.size();) {
    const MeshDraw& d = draws[first];
    std::size_t end = first + 1;
    while (end < draws.size() && draws[end].mesh == d.mesh && draws[end].faces == d.faces) ++end;
    if (d.faces == Faces::Both) {
      glDisable(GL_CULL_FACE);
    } else {
      glEnable(GL_CULL_FACE);
      glFrontFace(d.faces == Faces::Front ? GL_CW : GL_CCW);
    }
    glUniform1i(twoSided, d.faces == Faces::Both);
    glBindVertexArray(d.mesh->vao);
    auto at = [&](std::size_t offset) { return reinterpret_cast<void*>(first * sizeof(Instance) + offset); };
    for (GLuint column = 0; column < 4; ++column)
      glVertexAttribPointer(2 + column, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), at(offsetof(Instance, model) + column * 4 * sizeof(float)));
    glVertexAttribPointer(6, 3, GL_FLOAT, GL_FALSE, sizeof(Instance), at(offsetof(Instance, inverseScale2)));
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), at(offsetof(Instance, color)));
    glDrawElementsInstanced(GL_TRIANGLES, d.mesh->count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(end - first));
    first = end;
  }
  glBindVertexArray(0);
  glDisable(GL_CULL_FACE);
}

void SceneRenderer::DrawColored(const std::vector<ColorVertex>& vertices, unsigned mode, const Mat4& viewProjection,
                                Vector3 eye, float pointScale) {
  if (vertices.empty()) return;
  glUseProgram(colorProgram_);
  SetCommonUniforms(colorProgram_, viewProjection, eye, look_);
  glUniform1f(Uniform(colorProgram_, "uPointScale"), pointScale);
  glUniform1i(Uniform(colorProgram_, "uRound"), mode == GL_POINTS);
  glBindVertexArray(colorVao_);
  glBindBuffer(GL_ARRAY_BUFFER, colorVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(ColorVertex)), vertices.data(), GL_STREAM_DRAW);
  glDrawArrays(mode, 0, static_cast<GLsizei>(vertices.size()));
  glBindVertexArray(0);
}

void SceneRenderer::DrawSky(const Mat4& viewProjection, Vector3 eye, Quaternion rotation) {
  // The horizon is where a far point straight ahead at eye height lands on the screen; the sky
  // deepens from it to the top of the view. Drawn in clip space, before anything else.
  Vector3 ahead = rotation * Vector3{0, 0, 1};
  ahead.y = 0;
  if (ahead.Magnitude() < 1e-3f) return;
  Vector3 far = eye + ahead.Normalized() * 1000.0f;
  float clip[4];
  for (int row = 0; row < 4; ++row)
    clip[row] = viewProjection.at(row, 0) * far.x + viewProjection.at(row, 1) * far.y + viewProjection.at(row, 2) * far.z +
                viewProjection.at(row, 3);
  if (clip[3] <= 0) return;
  float horizon = std::clamp(clip[1] / clip[3], -1.0f, 1.0f);
  if (horizon >= 1) return;
  const Color &low = look_.sky, &high = look_.skyTop;
  auto at = [](float x, float y, const Color& c) { return ColorVertex{{x, y, 0}, {c.r, c.g, c.b, 1}, 0}; };
  skyVertices_ = {at(-1, horizon, low), at(1, horizon, low), at(1, 1, high),
                  at(-1, horizon, low), at(1, 1, high),      at(-1, 1, high)};
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  // Identity projection and an eye on the quad: no fog.
  DrawColored(skyVertices_, GL_TRIANGLES, Mat4{}, {0, 0, 0}, 0);
}

void SceneRenderer::Draw(Engine& engine, int width, int height) {
  stats_ = {};
  glViewport(0, 0, width, height);
  glClearColor(look_.sky.r, look_.sky.g, look_.sky.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  Camera* camera = Camera::main();
  if (!camera || width <= 0 || height <= 0) return;

  const Transform& ct = camera->transform();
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

  // A particle of size 1 at distance d spans the pixels a 1-unit object would there.
  DrawSky(viewProjection, eye, seen.rotation);

  float pixelsPerUnit = camera->orthographic() ? static_cast<float>(height) / (2 * camera->orthographicSize())
                                               : static_cast<float>(height) * 0.5f * projection.at(1, 1);
  const Transform* racer = focus_ ? focus_() : nullptr;
  std::optional<Sightline> sight;
  if (racer) sight.emplace(eye, *racer);
  std::vector<MeshDraw> opaque, translucent;
  CollectMeshes(engine, ViewVolume(viewProjection, eye, look_.fogEnd), sight ? &*sight : nullptr, view, pixelsPerUnit,
                camera->orthographic(), opaque, translucent);
  std::sort(translucent.begin(), translucent.end(), [](const MeshDraw& a, const MeshDraw& b) { return a.depth > b.depth; });
  // Opaque meshes in runs of one shape: the runs in the order of their nearest mesh, each run
  // near to far, so that most hidden parts fail the depth test before they are shaded.
  std::sort(opaque.begin(), opaque.end(), [](const MeshDraw& a, const MeshDraw& b) { return a.depth < b.depth; });
  std::map<std::pair<const GpuMesh*, Faces>, std::size_t> runOrder;
  for (const MeshDraw& d : opaque) runOrder.emplace(std::pair{d.mesh, d.faces}, runOrder.size());
  std::stable_sort(opaque.begin(), opaque.end(), [&](const MeshDraw& a, const MeshDraw& b) {
    return runOrder[{a.mesh, a.faces}] < runOrder[{b.mesh, b.faces}];
  });
  stats_.meshes = static_cast<int>(opaque.size() + translucent.size());

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  DrawMeshes(opaque, viewProjection, eye);

  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  DrawMeshes(translucent, viewProjection, eye);

  ribbonVertices_.clear();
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
      float age = trail->time() > 0 ? Mathf::Clamp01(static_cast<float>((now - time) / trail->time())) : 1;
      points.push_back(p);
      colors.push_back(Times(Color::Lerp(trail->startColor(), trail->endColor(), age), tint));
      widths.push_back(Mathf::Lerp(trail->startWidth(), trail->endWidth(), age));
    };
    for (const auto& p : recorded) addPoint(p.position, p.time);
    if (trail->emitting()) addPoint(trail->transform().position(), now);
    if (points.size() < 2) continue;
    AddRibbon(points, colors, widths, eye);
    ++stats_.ribbons;
  }
  if (racer) AddRing(racer->position());
  DrawColored(ribbonVertices_, GL_TRIANGLES, viewProjection, eye, 0);

  pointVertices_.clear();
  for (auto* system : engine.FindObjectsOfType<ParticleSystem>()) {
    if (!system->enabled()) continue;
    bool local = system->simulationSpace() == ParticleSystemSimulationSpace::Local;
    for (const auto& p : system->particles()) {
      Vector3 w = local ? system->transform().TransformPoint(p.position) : p.position;
      pointVertices_.push_back({{w.x, w.y, w.z}, {p.color.r, p.color.g, p.color.b, p.color.a}, p.size});
    }
  }
  stats_.particles = static_cast<int>(pointVertices_.size());
  glEnable(GL_PROGRAM_POINT_SIZE);
  DrawColored(pointVertices_, GL_POINTS, viewProjection, eye, pixelsPerUnit);

  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);
  glUseProgram(0);
}

}  // namespace Frontend
