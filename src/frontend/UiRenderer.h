// Draws the UI elements of a scene (see UiScene.h) with Dear ImGui's draw lists, over the 3D
// picture: images as their sprite's picture (UiLook.h, SpriteArt.h), or a filled shape where
// the picture cannot be had, times their colour and alpha (buttons tinted by their state,
// captioned when they have no text), backdrops,
// texts in one font at their size, wrapped in their rectangle and placed by their alignment,
// with bold, italic and strikethrough, for the whole label or per rich-text tag (RichText.h).
//
// The font atlas holds Latin text from the start and grows by the characters the scene's
// texts use (CJK captions among them), so it stays small; PrepareGlyphs runs between frames.
// Needs an ImGui context with the OpenGL 3 backend.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "frontend/Controls.h"
#include "frontend/SceneRenderer.h"
#include "frontend/SpriteArt.h"
#include "frontend/UiLook.h"
#include "frontend/UiScene.h"
#include "platform/ui/InputField.h"

struct ImFont;

namespace Frontend {

// A UI font with CJK glyphs among the Debian packages the game installs; empty when none.
std::filesystem::path FindUiFont();

// What the window's input adds to the picture of the UI.
struct UiState {
  Vector2 pointer{-1, -1};
  bool pointerDown = false;
  const Platform::Selectable* pressed = nullptr;  // the control the pointer went down on
  const Platform::Selectable* focused = nullptr;  // drawn with the focus frame
  const Platform::InputField* editing = nullptr;  // being typed into: its label shows a caret
  bool caretOn = true;                            // the caret's blink
  // Buttons with the key that presses them, shown in their top-left corner.
  std::vector<std::pair<const Platform::Selectable*, std::string>> keyMarks;
  // The pictures of the model stages (SceneRenderer::DrawStages), placed where they lie.
  std::vector<StagePicture> stagePictures;
};

class UiRenderer {
 public:
  // `fontFile` empty (or unreadable) falls back to ImGui's own Latin font, with a warning.
  // Sprite pictures come from `spriteFolder` (content/sprites when empty).
  explicit UiRenderer(std::filesystem::path fontFile, std::filesystem::path spriteFolder = {});

  // Adds missing glyphs of the elements' texts to the atlas; call outside an ImGui frame.
  void PrepareGlyphs(const std::vector<UiElement>& elements);
  // Inside an ImGui frame, as are the overlays below (the window's size in pixels).
  void Draw(const std::vector<UiElement>& elements, const UiState& state) const;
  void DrawPaused(float width, float height) const;
  // Every control with its keys and gamepad buttons.
  void DrawHelp(const std::vector<Control>& controls, float width, float height) const;

 private:
  void BuildAtlas();
  void DrawText(const UiElement& element, bool caret) const;
  void DrawBackdrop(const UiElement& element) const;
  // A filled polygon (a fan from its first point when `fan`), or the look's ellipse or edge.
  void DrawShape(const std::vector<Vector2>& shape, bool fan, const Look& look, unsigned colour) const;
  // A star filling `quad`, cut to the part of it that `shown` covers (a filled star's share).
  void DrawStar(const ScreenQuad& quad, const std::vector<Vector2>& shown, unsigned colour) const;
  // Centred on the quad; with `maxSize`, a title of at most that size at the top.
  void DrawMark(const std::string& mark, const ScreenQuad& quad, float alpha, float maxSize = 0) const;
  // The look's picture over the part `shown` of `quad` (a polygon, or a fan from its first point),
  // multiplied by `tint`; false when the picture cannot be had.
  bool DrawArt(const std::string& art, Platform::Color artColor, const ScreenQuad& quad,
               const std::vector<Vector2>& shown, Platform::Color tint) const;
  // A look's picture and mark, or its plain shape and mark; an ad button's video mark.
  void DrawLook(const Look& look, const ScreenQuad& quad, const std::vector<Vector2>& shown, bool fan,
                Platform::Color tint, float alpha, float titleSize = 0) const;
  void DrawImage(const UiElement& element, const UiState& state, const Platform::Selectable* hovered) const;
  void DrawKeyMark(const ScreenQuad& quad, const std::string& key) const;
  void DrawStage(const UiElement& element, const UiState& state) const;

  std::filesystem::path fontFile_;
  std::set<unsigned> glyphs_;  // beyond the Latin ranges
  std::vector<std::uint16_t> ranges_;
  ImFont* font_ = nullptr;
  std::unique_ptr<SpriteArt> art_;  // textures made as pictures are first shown
};

}  // namespace Frontend
