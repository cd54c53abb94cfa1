/*
 * Keeps a ring of recent frame timings and draws them as a text panel with a bar graph, and
 * separately projects collider bounds and casts onto the picture as lines. Add feeds the ring that
 * Draw reads back newest first. DrawColliders uses none of that state: it takes everything from
 * its arguments. Both drawing methods write to ImGui's foreground list, so they must run inside an
 * ImGui frame.
 */
#include "frontend/Diagnostics.h"

#include <imgui.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>

#include "platform/physics/Collider.h"

namespace Frontend {

using namespace Platform;

// The file counts in pages, total size first and resident size second, hence the multiplication by
// the page size.
std::size_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  std::size_t size = 0, resident = 0;
  if (!(statm >> size >> resident)) return 0;
  return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// Once the ring is full, next_ is also the oldest frame, which the next call overwrites, while
// count_ stays at kFrames.
void Diagnostics::Add(const Frame& frame) {
  frames_[next_] = frame;
  next_ = (next_ + 1) % kFrames;
  count_ = std::min(count_ + 1, kFrames);
}

void Diagnostics::Draw(float width, float height) const {
  ImDrawList& list = *ImGui::GetForegroundDrawList();
  ImFont* font = ImGui::GetFont();
  // Text size follows the shorter side: 1280 by 720 gives 18 pixels.
  const float unit = std::clamp(std::min(width, height) / 40, 12.0f, 22.0f);
  const float pad = unit * 0.5f, panelWidth = std::min(width - 2 * pad, unit * 20);

  // The last second's averages for the figures; the whole record for the graph.
  Frame sum;
  double slowest = 0;
  std::size_t recent = 0;
  for (std::size_t i = 0; i < count_; ++i) {
    // i = 0 is the newest frame. Adding kFrames first keeps the unsigned index from wrapping below
    // zero: with next_ = 0 it gives slot 299.
    const Frame& f = frames_[(next_ + kFrames - 1 - i) % kFrames];
    slowest = std::max(slowest, f.frameMs);
    // Past 60 frames only the slowest is still tracked, since the graph's scale needs the whole
    // record.
    if (i >= 60) continue;
    sum.frameMs += f.frameMs, sum.logicMs += f.logicMs, sum.physicsMs += f.physicsMs;
    ++recent;
  }
  // With no frames yet, dividing by 1 gives zeros instead of NaN.
  double n = recent > 0 ? static_cast<double>(recent) : 1;
  char text[160];
  std::vector<std::string> lines;
  // The rate comes from the summed time: 60 frames taking 1200 ms show 20.00 ms and 50 fps.
  std::snprintf(text, sizeof text, "frame %.2f ms   %.0f fps", sum.frameMs / n,
                sum.frameMs > 0 ? 1000.0 * n / sum.frameMs : 0.0);
  lines.emplace_back(text);
  std::snprintf(text, sizeof text, "logic %.2f ms   physics %.2f ms", sum.logicMs / n, sum.physicsMs / n);
  lines.emplace_back(text);
  std::snprintf(text, sizeof text, "memory %.1f MB", static_cast<double>(ResidentBytes()) / (1024.0 * 1024.0));
  lines.emplace_back(text);
  // Fetched before anything is drawn, because the panel's height depends on the number of lines.
  std::vector<std::string> game = gameLines_ ? gameLines_() : std::vector<std::string>{};

  const float lineHeight = unit * 1.25f, graphHeight = unit * 4;
  float panelHeight = pad * 3 + lineHeight * static_cast<float>(lines.size() + game.size()) + graphHeight;
  ImVec2 origin(pad, pad);
  list.AddRectFilled(origin, ImVec2(origin.x + panelWidth, origin.y + panelHeight), IM_COL32(10, 14, 24, 215),
                     unit * 0.3f);
  float y = origin.y + pad;
  for (const std::string& line : lines) {
    list.AddText(font, unit, ImVec2(origin.x + pad, y), IM_COL32(235, 240, 255, 255), line.c_str());
    y += lineHeight;
  }

  // The graph: a bar per frame, newest on the right, scaled to the slowest (at least 33 ms),
  // with a line at the 16.7 ms of a 60 Hz frame.
  const float left = origin.x + pad, right = origin.x + panelWidth - pad, top = y, bottom = y + graphHeight;
  list.AddRectFilled(ImVec2(left, top), ImVec2(right, bottom), IM_COL32(0, 0, 0, 120));
  double scale = std::max(slowest, 1000.0 / 30.0);
  float barWidth = (right - left) / static_cast<float>(kFrames);
  for (std::size_t i = 0; i < count_; ++i) {
    const Frame& f = frames_[(next_ + kFrames - 1 - i) % kFrames];
    // On a small window a bar's share is under a pixel, so it is widened to one and the next older
    // bar paints over the overlap.
    float x1 = right - barWidth * static_cast<float>(i), x0 = x1 - std::max(barWidth, 1.0f);
    float h = static_cast<float>(std::min(f.frameMs / scale, 1.0)) * graphHeight;
    // The limit is about 18.2 ms, a little over the 60 Hz budget, so a 17 ms frame stays green and
    // a 19 ms one turns orange.
    ImU32 colour = f.frameMs <= 1000.0 / 55.0 ? IM_COL32(90, 220, 120, 255) : IM_COL32(240, 120, 60, 255);
    list.AddRectFilled(ImVec2(x0, bottom - h), ImVec2(x1, bottom), colour);
  }
  // Shares the bars' scale: halfway up at the minimum 33.3 ms, lower when a slow frame stretches
  // the graph.
  float budget = bottom - static_cast<float>(1000.0 / 60.0 / scale) * graphHeight;
  list.AddLine(ImVec2(left, budget), ImVec2(right, budget), IM_COL32(255, 255, 255, 160), 1);
  y = bottom + pad;
  for (const std::string& line : game) {
    list.AddText(font, unit, ImVec2(origin.x + pad, y), IM_COL32(255, 225, 150, 255), line.c_str());
    y += lineHeight;
  }
}

namespace {

// A world point in window pixels; nothing when it is behind the eye.
std::optional<ImVec2> OnScreen(const Mat4& vp, Vector3 p, float width, float height) {
  // Row 2, the depth, is skipped because nothing here is depth-tested; lines show through the
  // scene.
  float x = vp.at(0, 0) * p.x + vp.at(0, 1) * p.y + vp.at(0, 2) * p.z + vp.at(0, 3);
  float y = vp.at(1, 0) * p.x + vp.at(1, 1) * p.y + vp.at(1, 2) * p.z + vp.at(1, 3);
  float w = vp.at(3, 0) * p.x + vp.at(3, 1) * p.y + vp.at(3, 2) * p.z + vp.at(3, 3);
  // With a perspective matrix w is the distance ahead of the eye. The cut-off keeps the division
  // away from zero and stops points behind the eye from appearing mirrored.
  if (w < 0.05f) return std::nullopt;
  // Window y runs downward, so clip y = 1 lands on 0, the top edge.
  return ImVec2((x / w * 0.5f + 0.5f) * width, (0.5f - y / w * 0.5f) * height);
}

void Line(ImDrawList& list, const Mat4& vp, Vector3 a, Vector3 b, float width, float height, ImU32 colour,
          float thickness) {
  std::optional<ImVec2> pa = OnScreen(vp, a, width, height), pb = OnScreen(vp, b, width, height);
  if (pa && pb) list.AddLine(*pa, *pb, colour, thickness);
}

}  // namespace

void Diagnostics::DrawColliders(Engine& engine, const Mat4& viewProjection, float width, float height,
                                const std::vector<CastRecord>& casts) {
  ImDrawList& list = *ImGui::GetForegroundDrawList();
  const float thickness = std::max(1.0f, std::min(width, height) / 500);
  for (Collider* collider : engine.FindObjectsOfType<Collider>()) {
    if (!collider->enabled()) continue;
    Bounds b = collider->bounds();
    Vector3 lo = b.min(), hi = b.max();
    ImU32 colour = collider->isTrigger() ? IM_COL32(255, 220, 40, 230) : IM_COL32(70, 170, 255, 200);
    // Bits 0, 1 and 2 of i pick the high side in x, y and z, so corner 5 is (hi.x, lo.y, hi.z).
    // Starting only from corners whose axis bit is clear draws each edge once.
    auto corner = [&](int i) { return Vector3{i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z}; };
    // The twelve edges: corners that differ in one axis.
    for (int i = 0; i < 8; ++i)
      for (int axis : {1, 2, 4})
        if (!(i & axis)) Line(list, viewProjection, corner(i), corner(i | axis), width, height, colour, thickness);
  }
  for (const CastRecord& cast : casts) {
    ImU32 colour = cast.hit ? IM_COL32(255, 60, 60, 255) : IM_COL32(60, 240, 90, 255);
    // A cast without a finite distance is drawn 100 units long, which is also the cap for longer
    // ones.
    float reach = std::isfinite(cast.distance) ? std::min(cast.distance, 100.0f) : 100.0f;
    Vector3 end = cast.origin + cast.direction * reach;
    Line(list, viewProjection, cast.origin, end, width, height, colour, thickness * 2);
    // The dot is projected on its own, so it shows even when the cast starts behind the eye and
    // its line is dropped.
    if (std::optional<ImVec2> at = OnScreen(viewProjection, end, width, height))
      list.AddCircleFilled(*at, thickness * 3, colour);
  }
}

}  // namespace Frontend
