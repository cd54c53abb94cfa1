/*
 * Draws the UI elements through ImGui's draw lists in the order given, so later elements cover
 * earlier ones. Draw sends each element by the type of its graphic to the backdrop, text, image or
 * stage routine. Images and backdrops take a Look and meet in DrawLook, which tries the picture,
 * falls back to a plain shape and then adds the mark. All text shares one font atlas;
 * PrepareGlyphs grows it and must run before the drawing that needs the new glyphs. Quads run
 * bottom left, top left, top right, bottom right, in screen coordinates with y growing downwards.
 */
#include "frontend/UiRenderer.h"

#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <system_error>
#include <vector>

#include "frontend/RichText.h"
#include "frontend/UiLook.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace Frontend {

using namespace Platform;

namespace {

// Glyphs are drawn from an atlas of this pixel size and scaled to each text's size.
constexpr float kAtlasPixels = 40;

// The colour's own alpha is ignored and `alpha` takes its place, so a caller that wants both
// multiplies them first.
ImU32 ToImColor(Color c, float alpha) {
  return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, std::clamp(alpha, 0.0f, 1.0f)));
}

Color Times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Code points of UTF-8 text (malformed bytes skipped; Text already keeps text well formed).
std::vector<unsigned> CodePoints(const std::string& s) {
  std::vector<unsigned> out;
  for (std::size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte's top bits give the number of bytes that follow, 0 to 3; -1 marks a
    // continuation byte or an invalid lead.
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    // A sequence cut off by the end of the string is skipped byte by byte too, which keeps the
    // loop below from reading past the end.
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size()) {
      ++i;
      continue;
    }
    // The mask keeps the lead byte's payload bits, one fewer per following byte. For C3 A9 that
    // leaves 3, and (3 << 6) | 0x29 gives E9.
    unsigned cp = extra == 0 ? c : c & (0x3Fu >> extra);
    for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0x3Fu);
    out.push_back(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

// The part of a quad between u0..u1 (left to right) and v0..v1 (bottom to top).
ScreenQuad SubQuad(const ScreenQuad& q, float u0, float v0, float u1, float v1) {
  // Built from three corners, q[0], q[1] and q[3], so it is exact for any parallelogram, a rotated
  // rectangle included. Values outside 0..1 land outside the quad.
  auto place = [&q](float u, float v) { return q[0] + (q[3] - q[0]) * u + (q[1] - q[0]) * v; };
  return {place(u0, v0), place(u0, v1), place(u1, v1), place(u1, v0)};
}

// The upright box around the quad: lo is its top left on the screen and hi its bottom right. For a
// rotated quad it is larger than the quad itself.
void Bounds(const ScreenQuad& q, Vector2& lo, Vector2& hi) {
  lo = hi = q[0];
  for (const Vector2& p : q) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
}

}  // namespace

// The first candidate that exists wins, so the order is the preference. The error_code overload
// makes an unreadable path count as absent instead of throwing, and an empty result means none was
// found.
std::filesystem::path FindUiFont() {
  static const char* kCandidates[] = {
      "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
      "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
      "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
  };
  std::error_code ec;
  for (const char* c : kCandidates)
    if (std::filesystem::exists(c, ec)) return c;
  return {};
}

// BuildAtlas at the end uses ImGui's IO and its OpenGL backend, so both must be initialised before
// a renderer is constructed. An empty sprite folder selects the content library's own "sprites".
UiRenderer::UiRenderer(std::filesystem::path fontFile, std::filesystem::path spriteFolder)
    : fontFile_(std::move(fontFile)),
      art_(std::make_unique<SpriteArt>(spriteFolder.empty() ? ContentLibrary::DefaultRoot() / "sprites"
                                                            : std::move(spriteFolder))) {
  std::error_code ec;
  if (fontFile_.empty() || !std::filesystem::exists(fontFile_, ec)) {
    Log::Warning("Frontend: no CJK font found (install fonts-wqy-microhei); texts use the built-in Latin font");
    // An empty path is the sign, here and in the methods below, that the built-in font is in use.
    fontFile_.clear();
  }
  BuildAtlas();
}

// Rebuilds the whole atlas from the font file and the glyphs gathered so far. Clearing the atlas
// frees its fonts, so any font pointer held from before is dead afterwards; font_ is set again on
// both branches.
void UiRenderer::BuildAtlas() {
  ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  atlas.Clear();
  if (fontFile_.empty()) {
    ImFontConfig config;
    config.SizePixels = kAtlasPixels;
    font_ = atlas.AddFontDefault(&config);
  } else {
    ImFontGlyphRangesBuilder builder;
    builder.AddRanges(atlas.GetGlyphRangesDefault());
    // The default ranges are always included, and glyphs_ only grows, so a rebuild never loses a
    // character that was already available.
    for (unsigned g : glyphs_) builder.AddChar(static_cast<ImWchar>(g));
    ImVector<ImWchar> built;
    builder.BuildRanges(&built);
    ranges_.assign(built.begin(), built.end());  // the atlas reads them until it is rebuilt
    ImFontConfig config;
    config.OversampleH = 2;
    font_ = atlas.AddFontFromFileTTF(fontFile_.c_str(), kAtlasPixels, &config, ranges_.data());
    if (!font_) {
      Log::Warning("Frontend: cannot read the font " + fontFile_.string() + "; texts use the built-in Latin font");
      // With the path cleared, the nested call takes the built-in branch and uploads the texture
      // itself; the recursion is therefore one level deep and this call must return at once.
      fontFile_.clear();
      BuildAtlas();
      return;
    }
  }
  atlas.Build();
  // The texture on the GPU still holds the old glyph layout, so it is replaced together with the
  // atlas; otherwise text would sample the wrong places.
  ImGui_ImplOpenGL3_DestroyFontsTexture();
  ImGui_ImplOpenGL3_CreateFontsTexture();
}

// Gathers the characters the atlas lacks and rebuilds it at most once per call, however many are
// new. ImGui locks the atlas during a frame, so this belongs before ImGui::NewFrame.
void UiRenderer::PrepareGlyphs(const std::vector<UiElement>& elements) {
  // The built-in font has no further glyphs to load, so there is nothing to gather.
  if (fontFile_.empty()) return;
  bool grew = false;
  for (const UiElement& e : elements) {
    auto* text = dynamic_cast<const Text*>(e.graphic);
    if (!text) continue;
    // Characters up to 0xFF are in the default ranges, and those above 0xFFFF do not fit a 16-bit
    // ImWchar. The insert comes last and succeeds once per character, so one that the font itself
    // lacks causes a single rebuild and not one on every call.
    for (unsigned cp : CodePoints(text->text()))
      if (cp > 0xFF && cp <= 0xFFFF && !font_->FindGlyphNoFallback(static_cast<ImWchar>(cp)) && glyphs_.insert(cp).second)
        grew = true;
  }
  if (grew) BuildAtlas();
}

void UiRenderer::Draw(const std::vector<UiElement>& elements, const UiState& state) const {
  // Found once for the whole list, so at most one control is shown as hovered.
  const Selectable* hovered = UiHitTest::ControlAt(elements, state.pointer);
  // Null unless a field is being edited and the caret is in the visible half of its blink; the
  // comparison below then matches no text.
  const Text* caretLabel = state.editing && state.caretOn ? state.editing->textComponent() : nullptr;
  for (const UiElement& e : elements) {
    // An element without a graphic can still be given a backdrop by its name. A graphic of a type
    // not listed here draws nothing.
    if (!e.graphic) DrawBackdrop(e);
    else if (dynamic_cast<const Text*>(e.graphic)) DrawText(e, e.graphic == caretLabel);
    else if (dynamic_cast<const Image*>(e.graphic)) DrawImage(e, state, hovered);
    else if (dynamic_cast<const ModelStage*>(e.graphic)) DrawStage(e, state);
  }
  ImDrawList& list = *ImGui::GetBackgroundDrawList();
  // A control without a RectTransform has no place on the screen; the empty result skips its mark
  // or frame.
  auto quadOf = [](const Selectable& c) {
    auto* rect = c.GetComponent<RectTransform>();
    return rect ? UiHitTest::QuadOf(*rect) : std::nullopt;
  };
  // Key marks and the focus frame come after all elements, so no element can cover them.
  for (const auto& [control, key] : state.keyMarks)
    if (std::optional<ScreenQuad> quad = quadOf(*control)) DrawKeyMark(*quad, key);
  // The field being edited takes the frame from the focused control, so at most one frame is
  // drawn.
  const Selectable* framed = state.editing ? state.editing : state.focused;
  if (std::optional<ScreenQuad> quad = framed ? quadOf(*framed) : std::nullopt) {
    Vector2 lo, hi;
    Bounds(*quad, lo, hi);
    float pad = 6;
    list.AddRect(ImVec2(lo.x - pad, lo.y - pad), ImVec2(hi.x + pad, hi.y + pad), ToImColor({1, 0.85f, 0.2f, 1}, 1), 8, 0, 4);
  }
}

void UiRenderer::DrawStage(const UiElement& e, const UiState& state) const {
  // Pictures are matched to the stage by pointer. A stage without a picture in the state draws
  // nothing here.
  for (const StagePicture& picture : state.stagePictures) {
    if (picture.stage != e.graphic) continue;
    Vector2 lo, hi;
    Bounds(e.quad, lo, hi);
    // GL textures start at the bottom row. The stage's colour is already the picture's backdrop.
    ImGui::GetBackgroundDrawList()->AddImage(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(picture.texture)),
                                             ImVec2(lo.x, lo.y), ImVec2(hi.x, hi.y), ImVec2(0, 1), ImVec2(1, 0),
                                             ToImColor(Color::White(), CanvasGroup::AlphaAt(e.graphic->gameObject())));
  }
}

// A small square key cap in the control's top left corner, with the key's name centred in it.
void UiRenderer::DrawKeyMark(const ScreenQuad& quad, const std::string& key) const {
  Vector2 lo, hi;
  Bounds(quad, lo, hi);
  // Grows with the control between fixed limits: a control 100 pixels high gets a side of 30 and
  // text of 22.5.
  float side = std::clamp((hi.y - lo.y) * 0.3f, 14.0f, 40.0f);
  ImDrawList& list = *ImGui::GetBackgroundDrawList();
  ImVec2 a(lo.x + 3, lo.y + 3), b(lo.x + 3 + side, lo.y + 3 + side);
  list.AddRectFilled(a, b, ToImColor({0.08f, 0.08f, 0.12f, 1}, 0.8f), side * 0.2f);
  list.AddRect(a, b, ToImColor({1, 1, 1, 1}, 0.9f), side * 0.2f, 0, 1.5f);
  float size = side * 0.75f;
  ImVec2 extent = font_->CalcTextSizeA(size, FLT_MAX, 0, key.c_str());
  list.AddText(font_, size, ImVec2((a.x + b.x - extent.x) / 2, (a.y + b.y - extent.y) / 2), ToImColor({1, 1, 1, 1}, 1), key.c_str());
}

void UiRenderer::DrawPaused(float width, float height) const {
  // The foreground list is drawn above the background list that holds the UI, so the veil darkens
  // everything beneath.
  ImDrawList& list = *ImGui::GetForegroundDrawList();
  list.AddRectFilled(ImVec2(0, 0), ImVec2(width, height), ToImColor({0, 0, 0, 1}, 0.55f));
  float size = std::min(width, height) * 0.12f;
  const char* title = "PAUSED";
  ImVec2 extent = font_->CalcTextSizeA(size, FLT_MAX, 0, title);
  // The title's lower edge rests on the middle of the screen and the hint starts one hint height
  // below it, so the two cannot overlap.
  list.AddText(font_, size, ImVec2((width - extent.x) / 2, height / 2 - extent.y), ToImColor({1, 1, 1, 1}, 1), title);
  float small = size * 0.3f;
  const char* hint = "P or Start to resume";
  extent = font_->CalcTextSizeA(small, FLT_MAX, 0, hint);
  list.AddText(font_, small, ImVec2((width - extent.x) / 2, height / 2 + small), ToImColor({0.9f, 0.9f, 0.9f, 1}, 1), hint);
}

// Lays the list out in two passes: one measures the widest entry of each column at a trial size,
// the next draws at the size that fits.
void UiRenderer::DrawHelp(const std::vector<Control>& controls, float width, float height) const {
  ImDrawList& list = *ImGui::GetForegroundDrawList();
  list.AddRectFilled(ImVec2(0, 0), ImVec2(width, height), ToImColor({0.04f, 0.05f, 0.09f, 1}, 0.96f));
  // Three rows on top of the controls leave room for the heading, the mouse line and the closing
  // hint.
  float rows = static_cast<float>(controls.size()) + 3;
  // Rows are 1.5 sizes apart: 20 controls on a height of 720 give 23 rows and 720 / 37.5 = 19.2.
  float size = std::clamp(height / (rows * 1.5f + 3), 10.0f, 32.0f);
  float x = width * 0.05f, y = size;
  // Two columns, keys and what they do, shrunk together until the widest row fits.
  float keysWidth = 0, whatWidth = 0;
  for (const Control& c : controls) {
    keysWidth = std::max(keysWidth, font_->CalcTextSizeA(size, FLT_MAX, 0, Describe(c).c_str()).x);
    whatWidth = std::max(whatWidth, font_->CalcTextSizeA(size, FLT_MAX, 0, c.what.c_str()).x);
  }
  float gap = size;
  // Text width is proportional to size, so one factor shrinks both columns and the gap and no
  // second measuring is needed. It never enlarges, and the gap keeps the divisor above zero.
  float fit = std::min(1.0f, (width - 2 * x) / (keysWidth + gap + whatWidth));
  size *= fit;
  float column = (keysWidth + gap) * fit;
  list.AddText(font_, size * 1.4f, ImVec2(x, y), ToImColor({1, 0.85f, 0.3f, 1}, 1), "CONTROLS");
  y += size * 2.2f;
  list.AddText(font_, size, ImVec2(x, y), ToImColor({1, 1, 1, 1}, 1), "Mouse: click a button");
  y += size * 1.5f;
  for (const Control& c : controls) {
    std::string keys = Describe(c);
    list.AddText(font_, size, ImVec2(x, y), ToImColor({1, 0.9f, 0.5f, 1}, 1), keys.c_str());
    list.AddText(font_, size, ImVec2(x + column, y), ToImColor({1, 1, 1, 1}, 1), c.what.c_str());
    y += size * 1.5f;
  }
  list.AddText(font_, size * 0.8f, ImVec2(x, y + size * 0.5f), ToImColor({0.7f, 0.7f, 0.8f, 1}, 1), "F1 or a click closes this");
}

// Draws a look without a picture from the visible outline. `fan` says the outline may be concave,
// with every part reachable from its first point, as in a radial fill.
void UiRenderer::DrawShape(const std::vector<Vector2>& shape, bool fan, const Look& look, ImU32 colour) const {
  ImDrawList& list = *ImGui::GetBackgroundDrawList();
  std::vector<ImVec2> points;
  for (Vector2 p : shape) points.emplace_back(p.x, p.y);
  // Only a four-cornered outline becomes an ellipse; a partly filled one keeps its own points, or
  // the cut would be lost.
  if (look.round && shape.size() == 4) {
    // The ellipse inside the quad.
    Vector2 centre = (shape[0] + shape[2]) * 0.5f;
    Vector2 u = (shape[3] - shape[0]) * 0.5f, v = (shape[1] - shape[0]) * 0.5f;
    points.clear();
    for (int i = 0; i < 32; ++i) {
      float a = static_cast<float>(i) / 32 * 2 * Mathf::PI;
      Vector2 p = centre + u * std::cos(a) + v * std::sin(a);
      points.emplace_back(p.x, p.y);
    }
  }
  if (look.outline) {
    // Four per cent of the left side's length, but at least two pixels, so the edge stays visible
    // on small shapes.
    float thickness = std::max(2.0f, (shape[0] - shape[1]).Magnitude() * 0.04f);
    list.AddPolyline(points.data(), static_cast<int>(points.size()), colour, ImDrawFlags_Closed, thickness);
  } else if (fan) {
    // The flags belong to the shared draw list, so they are saved here and put back after the fan;
    // shapes drawn later keep their smooth edges.
    ImDrawListFlags flags = list.Flags;
    list.Flags &= ~ImDrawListFlags_AntiAliasedFill;  // no seams between the fan's triangles
    for (std::size_t i = 1; i + 1 < points.size(); ++i) list.AddTriangleFilled(points[0], points[i], points[i + 1], colour);
    list.Flags = flags;
  } else {
    // ImGui's convex fill is correct only for convex outlines, which is why the fan has a branch
    // of its own.
    list.AddConvexPolyFilled(points.data(), static_cast<int>(points.size()), colour);
  }
}

// The star is laid out in the whole quad and then clipped to the box around `shown`, so a partial
// fill cuts it and does not squeeze it.
void UiRenderer::DrawStar(const ScreenQuad& quad, const std::vector<Vector2>& shown, unsigned colour) const {
  Vector2 lo, hi;
  Bounds(quad, lo, hi);
  Vector2 centre = (lo + hi) * 0.5f;
  float outer = 0.5f * std::min(hi.x - lo.x, hi.y - lo.y), inner = outer * 0.45f;
  ImVec2 points[10];
  for (int i = 0; i < 10; ++i) {
    // Starts at minus a quarter turn, which points up as y grows downwards, and goes round in
    // steps of 36 degrees, outer points at even indices.
    float a = Mathf::PI * (static_cast<float>(i) / 5 - 0.5f), r = i % 2 ? inner : outer;
    points[i] = ImVec2(centre.x + r * std::cos(a), centre.y + r * std::sin(a));
  }
  Vector2 from{FLT_MAX, FLT_MAX}, to{-FLT_MAX, -FLT_MAX};
  for (Vector2 p : shown) from = {std::min(from.x, p.x), std::min(from.y, p.y)}, to = {std::max(to.x, p.x), std::max(to.y, p.y)};
  ImDrawList& list = *ImGui::GetBackgroundDrawList();
  // The true argument intersects with the clip rectangle already in force, so a clip set by the
  // caller still holds.
  list.PushClipRect(ImVec2(from.x, from.y), ImVec2(to.x, to.y), true);
  ImVec2 middle(centre.x, centre.y);
  // A star is concave, so it is filled as ten triangles about its centre; the modulo joins the
  // last point to the first.
  for (int i = 0; i < 10; ++i) list.AddTriangleFilled(middle, points[i], points[(i + 1) % 10], colour);
  list.PopClipRect();
}

// Writes a short white text with a shadow into the quad. A positive maxSize makes it a title, set
// at that size at the top; zero picks a size from the quad and centres it.
void UiRenderer::DrawMark(const std::string& mark, const ScreenQuad& quad, float alpha, float maxSize) const {
  if (mark.empty() || alpha <= 0) return;
  Vector2 lo, hi;
  Bounds(quad, lo, hi);
  float width = hi.x - lo.x, height = hi.y - lo.y;
  // A mark of a character or two (a badge's "!", a close "X", a skin's number), or in a band, stands tall.
  float natural = mark.size() <= 2 || width > 2.5f * height ? height * 0.6f : std::min(height * 0.4f, width * 0.25f);
  // Never above 80 per cent of the height. A longer mark in a 200 by 100 quad gets min(40, 50) =
  // 40, well under that limit.
  float wanted = std::min(maxSize > 0 ? maxSize : natural, height * 0.8f);
  auto widthAt = [&](std::string_view line, float size) { return font_->CalcTextSizeA(size, FLT_MAX, 0, line.data(), line.data() + line.size()).x; };
  std::vector<std::string_view> lines{mark};
  // Shrinks in proportion until the line takes at most 90 per cent of the width: a mark 180 wide
  // at size 25 in a quad 100 wide drops to 12.5.
  float size = std::min(wanted, wanted * width * 0.9f / widthAt(mark, wanted));
  // A name of two words shrunk below two thirds of its size reads larger on two lines.
  std::size_t space = mark.find(' ');
  // Titles stay on one line. Only the first space breaks the mark, so a third word stays on the
  // second line.
  if (maxSize <= 0 && size < wanted * 0.66f && space != std::string::npos) {
    std::string_view whole = mark, first = whole.substr(0, space), second = whole.substr(space + 1);
    float wider = std::max(widthAt(first, wanted), widthAt(second, wanted));
    // Each line is held to 40 per cent of the height, so both fit. Two halves no wider than 90 in
    // that 100 by 100 quad would go back to size 25.
    float twoLines = std::min({wanted, wanted * width * 0.9f / wider, height * 0.4f});
    if (twoLines > size) lines = {first, second}, size = twoLines;
  }
  // Too small to read, so nothing is drawn.
  if (size < 4) return;
  float top = (lo.y + hi.y - size * static_cast<float>(lines.size())) * 0.5f;
  if (maxSize > 0) top = lo.y + size * 0.4f;  // a title sits at the top
  ImDrawList& list = *ImGui::GetBackgroundDrawList();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const char *begin = lines[i].data(), *end = begin + lines[i].size();
    ImVec2 at((lo.x + hi.x - widthAt(lines[i], size)) * 0.5f, top + size * static_cast<float>(i));
    // Three passes: a shadow below and to the right, the text, and the text again slightly to the
    // right to make it bolder.
    list.AddText(font_, size, ImVec2(at.x + size / 16, at.y + size / 16), ToImColor({0, 0, 0, 1}, alpha * 0.6f), begin, end);
    list.AddText(font_, size, at, ToImColor({1, 1, 1, 1}, alpha), begin, end);
    list.AddText(font_, size, ImVec2(at.x + std::max(1.0f, size / 28), at.y), ToImColor({1, 1, 1, 1}, alpha), begin, end);
  }
}

// Draws the visible part of a picture over the quad. False means nothing was drawn, and the caller
// then chooses its fallback; all the checks come before the draw list is touched.
bool UiRenderer::DrawArt(const std::string& art, Color artColor, const ScreenQuad& q, const std::vector<Vector2>& shown,
                         Color tint) const {
  Vector2 across = q[3] - q[0], up = q[1] - q[0];
  float width = across.Magnitude(), height = up.Magnitude();
  if (shown.size() < 3 || width < 1 || height < 1) return false;
  // The size on the screen is passed along, so the picture can be rendered for the size it is
  // shown at.
  unsigned texture = art_->Texture(art, artColor, width, height);
  if (!texture) return false;
  // Each point's place in the picture: solve p - q0 = u·across + v·up.
  float det = across.x * up.y - across.y * up.x;
  // A quad whose sides are parallel has no area, and the division below would blow up.
  if (std::fabs(det) < 1e-6f) return false;
  ImDrawList& list = *ImGui::GetBackgroundDrawList();
  ImU32 colour = ToImColor(tint, tint.a);
  list.PushTextureID(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(texture)));
  int count = static_cast<int>(shown.size());
  // The counts must match what is written below exactly: an outline of 5 points takes 5 vertices
  // and (5 - 2) * 3 = 9 indices.
  list.PrimReserve((count - 2) * 3, count);
  // Read after PrimReserve, which may restart the numbering when 16-bit indices run out, and
  // before the vertices are written, as each one advances it.
  auto first = static_cast<ImDrawIdx>(list._VtxCurrentIdx);
  for (Vector2 p : shown) {
    Vector2 d = p - q[0];
    float u = (d.x * up.y - d.y * up.x) / det, v = (across.x * d.y - across.y * d.x) / det;
    list.PrimWriteVtx(ImVec2(p.x, p.y), ImVec2(u, 1 - v), colour);  // the picture's rows run top down
  }
  // Triangles all share the first point, so the outline must be convex or a fan about that point.
  for (int i = 1; i + 1 < count; ++i) {
    list.PrimWriteIdx(first);
    list.PrimWriteIdx(static_cast<ImDrawIdx>(first + i));
    list.PrimWriteIdx(static_cast<ImDrawIdx>(first + i + 1));
  }
  list.PopTextureID();
  return true;
}

// The common path for images and backdrops. `alpha` is the final opacity and replaces the alpha of
// `tint`, so the caller must already have multiplied that in.
void UiRenderer::DrawLook(const Look& look, const ScreenQuad& quad, const std::vector<Vector2>& shown, bool fan,
                          Color tint, float alpha, float titleSize) const {
  Color artTint = Times(tint, look.artTint);
  artTint.a = alpha;
  // An empty name skips the attempt, and a failed one leads to the same plain shape.
  bool drawn = !look.art.empty() && DrawArt(look.art, look.color, quad, shown, artTint);
  if (!drawn) {
    Color colour = Times(look.color, tint);
    // The look's own alpha counts only for the plain shape; the picture is drawn at `alpha`.
    if (look.star) DrawStar(quad, shown, ToImColor(colour, alpha * look.color.a));
    else DrawShape(shown, fan, look, ToImColor(colour, alpha * look.color.a));
  }
  Color white{1, 1, 1, alpha};
  if (drawn && !look.markOverArt) {
    // A picture alone that starts an ad wears the video mark in its corner.
    ScreenQuad corner = SubQuad(quad, 0.58f, -0.06f, 1.06f, 0.42f);
    if (look.ad) DrawArt("AdMark", white, corner, {corner.begin(), corner.end()}, white);
    return;
  }
  // A filled picture's mark stands whole over it, however much of it is filled.
  ScreenQuad markQuad = quad;
  // The lowest 34 per cent of the height, with a margin of 4 per cent on either side.
  if (look.markBelow) markQuad = SubQuad(quad, 0.04f, 0.0f, 0.96f, 0.34f);
  if (look.ad) {
    // The video mark first, the caption in the rest.
    Vector2 lo, hi;
    Bounds(quad, lo, hi);
    float side = std::min(hi.y - lo.y, hi.x - lo.x) * 0.62f;
    float inset = (hi.y - lo.y - side) * 0.5f;
    // On a 200 by 80 button the side is 49.6 and the inset 15.2, so the mark runs from 0.061 to
    // 0.309 of the width.
    float u0 = std::clamp(inset * 0.8f / (hi.x - lo.x), 0.0f, 0.3f), u1 = u0 + side / (hi.x - lo.x);
    float v0 = (1 - side / (hi.y - lo.y)) * 0.5f;
    ScreenQuad icon = SubQuad(quad, u0, v0, u1, 1 - v0);
    // The caption gives up the left part only if the video mark was really drawn; otherwise it
    // keeps the whole quad.
    if (DrawArt("AdMark", white, icon, {icon.begin(), icon.end()}, white)) markQuad = SubQuad(quad, u1, 0, 1, 1);
  }
  DrawMark(look.mark, markQuad, alpha, titleSize);
}

void UiRenderer::DrawBackdrop(const UiElement& e) const {
  const GameObject* parent = e.object->parentObject();
  // An object at the root has no parent, so its parent name is empty.
  std::optional<Look> look = BackdropLook(e.object->name(), parent ? parent->name() : std::string());
  if (!look) return;
  float alpha = look->color.a * CanvasGroup::AlphaAt(*e.object);
  // The title size is in reference units and scaled to the screen here; zero tells DrawMark to
  // choose a size itself.
  DrawLook(*look, e.quad, {e.quad.begin(), e.quad.end()}, false, Color::White(), alpha, look->title ? 64 * e.scale : 0);
}

void UiRenderer::DrawImage(const UiElement& e, const UiState& state, const Selectable* hovered) const {
  const auto& image = static_cast<const Image&>(*e.graphic);
  float alpha = image.EffectiveAlpha();
  if (alpha <= 0) return;
  // A control's target graphic shows the control's state.
  auto* control = image.GetComponent<Selectable>();
  // A control colours only the graphic it names as its target, so an icon elsewhere on the same
  // object stays untinted.
  if (!control || control->targetGraphic() != &image) control = nullptr;
  // A button's picture that the game left without a sprite (the wide HUD's last hero button on
  // a level of four forms) is not drawn: the button's frame reads as an empty slot.
  const GameObject* owner = image.gameObject().parentObject();
  if (image.sprite().empty() && !control && image.gameObject().name() == "icon" && owner &&
      owner->GetComponent<Button>())
    return;
  Look look = SpriteLook(image.sprite());
  // The name-based look is for a button's bare target image. A Text child already provides the
  // caption, so such a button keeps the plain look.
  if (image.sprite().empty() && control && dynamic_cast<const Button*>(control) && !image.GetComponentInChildren<Text>()) {
    const GameObject* parent = image.gameObject().parentObject();
    look = ButtonLook(image.gameObject().name(), parent ? parent->name() : std::string());
  }
  Color tint = image.color();
  if (control) {
    const ColorBlock& tints = control->colors();
    Color stateTint = tints.normalColor;
    // Disabled wins over hovering. The pressed colour needs the pointer to be down and still over
    // the control it was pressed on, so dragging off returns it to normal.
    if (!control->IsInteractable()) stateTint = tints.disabledColor;
    else if (control == hovered)
      stateTint = state.pointerDown && state.pressed == control ? tints.pressedColor : tints.highlightedColor;
    stateTint = {stateTint.r * tints.colorMultiplier, stateTint.g * tints.colorMultiplier,
                 stateTint.b * tints.colorMultiplier, stateTint.a};
    tint = Times(tint, stateTint);
    // Folded into alpha because DrawLook overwrites the alpha of the tint.
    alpha *= stateTint.a;
  }
  // The outline of the part that is filled; an empty one means nothing of the image is visible.
  std::vector<Vector2> shape = FilledShape(image, e.quad);
  if (shape.empty()) return;
  // Horizontal and vertical fills cut a straight strip, which stays convex; the other methods
  // sweep an angle and can leave a concave outline.
  bool fan = image.type() == ImageType::Filled && image.fillMethod() != FillMethod::Horizontal &&
             image.fillMethod() != FillMethod::Vertical;
  std::optional<ScreenQuad> within;
  if (const RectTransform* bar = look.withinParent && owner ? owner->GetComponent<RectTransform>() : nullptr)
    within = UiHitTest::QuadOf(*bar);
  ImDrawList& list = *ImGui::GetBackgroundDrawList();
  if (within) {
    // From the middle of the bar's round left end, where the bar is full height.
    Vector2 lo, hi;
    Bounds(*within, lo, hi);
    list.PushClipRect(ImVec2(lo.x + (hi.y - lo.y) * 0.5f, lo.y), ImVec2(hi.x, hi.y), true);
  }
  DrawLook(look, e.quad, shape, fan, tint, alpha);
  // Popped under the same condition as the push, or the clip would cut the elements drawn after
  // this one.
  if (within) list.PopClipRect();
}

// Draws a label in three steps: parse the markup into plain text with a style for each byte, break
// it into lines, then draw each line as runs of equal style.
void UiRenderer::DrawText(const UiElement& e, bool caret) const {
  const auto& text = static_cast<const Text&>(*e.graphic);
  float alpha = text.EffectiveAlpha();
  float groupAlpha = CanvasGroup::AlphaAt(text.gameObject());  // runs may carry their own alpha
  std::optional<TextLook> look = LabelLook(text.gameObject().name());
  // The label's look can add bold but not remove it, and every style in the markup starts from
  // this base.
  TextStyle base{text.color(), text.HasStyle(FontStyles::Bold) || (look && look->bold), text.HasStyle(FontStyles::Italic),
                 text.HasStyle(FontStyles::Strikethrough)};
  StyledText styled = ParseRichText(text.text(), text.richText(), base);
  float size = TextPixels(e);
  if (alpha <= 0 || styled.text.empty() || size < 1) return;
  // Raised only after the test above, so text scaled down to nothing stays hidden while merely
  // small text is kept readable.
  size = std::max(size, kLeastTextPixels);
  Vector2 lo, hi;
  Bounds(e.quad, lo, hi);
  // At least one text size wide, so wrapping has room to work with in a collapsed rectangle.
  float width = std::max(hi.x - lo.x, size);

  // Lines: hard breaks first, then word wrap inside the rectangle's width.
  struct Line {
    const char *begin, *end;
  };
  std::vector<Line> lines;
  const char* first = styled.text.c_str();
  const char* p = first;
  const char* end = p + styled.text.size();
  float scale = size / font_->FontSize;
  while (p < end) {
    const char* hard = std::find(p, end, '\n');
    // A blank line is kept as an empty entry and takes up its height: "a\n\nb" gives three lines,
    // while a newline at the very end adds none.
    if (p == hard) lines.push_back({p, p});
    while (p < hard) {
      const char* wrap = font_->CalcWordWrapPositionA(scale, p, hard, width);
      // When not even one character fits, a step is forced, as the loop would otherwise never end.
      if (wrap <= p) wrap = p + 1;
      lines.push_back({p, wrap});
      p = wrap;
      while (p < hard && *p == ' ') ++p;
    }
    p = hard + (hard < end ? 1 : 0);
  }

  // The arithmetic relies on TextAnchor listing its values row by row, three to a row, starting at
  // the upper left.
  int align = static_cast<int>(look ? look->alignment : text.alignment());
  int column = align % 3, row = align / 3;  // left/centre/right, upper/middle/lower
  float total = size * static_cast<float>(lines.size());
  // Text taller than its rectangle is not clipped: it spills over at the bottom, at both ends or
  // at the top, depending on the row.
  float y = row == 0 ? lo.y : row == 1 ? (lo.y + hi.y - total) * 0.5f : hi.y - total;
  ImDrawList& list = *ImGui::GetBackgroundDrawList();
  // The label's icon goes before its first line, the two placed as one.
  const bool icon = look && !look->icon.empty();
  for (const Line& line : lines) {
    // One size for the icon and a fifth for the gap, so 48 pixels at size 40. It counts towards
    // the line's width, which keeps icon and text centred together.
    float iconSpace = icon && &line == &lines.front() ? size * 1.2f : 0;
    float w = font_->CalcTextSizeA(size, FLT_MAX, 0, line.begin, line.end).x + iconSpace;
    float x = column == 0 ? lo.x : column == 1 ? (lo.x + hi.x - w) * 0.5f : hi.x - w;
    if (look && look->backed) {
      float pad = size * 0.3f;
      // Drawn before the icon and the text so that it lies behind them; a radius of half its
      // height gives the round ends.
      list.AddRectFilled(ImVec2(x - pad, y - pad * 0.3f), ImVec2(x + w + pad, y + size + pad * 0.3f),
                         ToImColor({0.05f, 0.06f, 0.12f, 1}, 0.6f * alpha), (size + pad * 0.6f) * 0.5f);
    }
    if (iconSpace > 0) {
      ScreenQuad at{Vector2{x, y + size}, Vector2{x, y}, Vector2{x + size, y}, Vector2{x + size, y + size}};
      // The space is kept even if the picture cannot be drawn, so the text does not move.
      DrawArt(look->icon, SpriteLook(look->icon).color, at, {at.begin(), at.end()}, {1, 1, 1, alpha});
      x += iconSpace;
    }
    // Runs of one style each.
    for (const char* run = line.begin; run < line.end;) {
      // Styles are indexed by byte offset from the start of the whole text, not of the line.
      const TextStyle& style = styled.styles[static_cast<std::size_t>(run - first)];
      const char* runEnd = run;
      while (runEnd < line.end && styled.styles[static_cast<std::size_t>(runEnd - first)] == style) ++runEnd;
      ImU32 col = ToImColor(style.color, style.color.a * groupAlpha);
      float runWidth = font_->CalcTextSizeA(size, FLT_MAX, 0, run, runEnd).x;
      float shadow = std::max(1.0f, size / 18);  // readable over the sky and the panels alike
      list.AddText(font_, size, ImVec2(x + shadow, y + shadow), ToImColor({0, 0, 0, 1}, style.color.a * groupAlpha * 0.55f), run, runEnd);
      // Taken after the shadow is drawn, so the lean below moves the text and its bold copy and
      // leaves the shadow upright.
      int firstVertex = list.VtxBuffer.Size;
      list.AddText(font_, size, ImVec2(x, y), col, run, runEnd);
      if (style.bold) list.AddText(font_, size, ImVec2(x + std::max(1.0f, size / 28), y), col, run, runEnd);
      // The shift falls to nothing at the bottom of the line: at size 40 the top moves by 8
      // pixels.
      if (style.italic)  // lean the glyphs: the top moves right by a fifth of the height
        for (int i = firstVertex; i < list.VtxBuffer.Size; ++i) list.VtxBuffer[i].pos.x += (y + size - list.VtxBuffer[i].pos.y) * 0.2f;
      if (style.strikethrough)
        list.AddLine(ImVec2(x, y + size * 0.55f), ImVec2(x + runWidth, y + size * 0.55f), col, std::max(1.0f, size / 16));
      // By the end of the line x stands after its last run, which is where the caret goes.
      x += runWidth;
      run = runEnd;
    }
    if (caret && &line == &lines.back())  // after the last character typed
      list.AddLine(ImVec2(x + 2, y + size * 0.1f), ImVec2(x + 2, y + size * 0.95f), ToImColor(base.color, 1), std::max(2.0f, size / 14));
    y += size;
  }
}

}  // namespace Frontend
