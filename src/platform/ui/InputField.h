// A one-line text field. Its text is always valid UTF-8 (malformed bytes become U+FFFD) and
// never longer than characterLimit characters (0 = no limit), counted per character and
// cut between characters, so a name in any script fits the same way.
//
// SetTextFromUser is what typing does (ignored while the field takes no input) and EndEdit
// what leaving the field does; SetText is for code. The label (textComponent) shows the
// text, or a single zero-width space (kEmptyLabel) while the field is empty, as the
// engine's text input does; the placeholder is shown only while the field is empty.
// Authored fields: those of Selectable, "text", "characterLimit", "textComponent",
// "placeholder".
#pragma once

#include <string>
#include <string_view>

#include "platform/core/Object.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEvent.h"

namespace Platform {

class InputField final : public Selectable {
 public:
  static constexpr std::string_view kEmptyLabel = "\u200B";
  using TextEvent = UiEvent<const std::string&>;

  std::string_view TypeName() const override { return "InputField"; }

  const std::string& text() const { return text_; }
  // Sets the text (limited and cleaned) and tells onValueChanged if it changed.
  void SetText(std::string_view text);
  void SetTextWithoutNotify(std::string_view text);
  // The user typed: as SetText when the field takes input; returns whether it did.
  bool SetTextFromUser(std::string_view text);
  // The user left the field: onEndEdit hears the text, when the field takes input.
  bool EndEdit();

  int characterLimit() const { return characterLimit_; }
  // Applies at once to the current text. Negative values are taken as 0 (no limit).
  void SetCharacterLimit(int limit);

  TextEvent& onValueChanged() { return onValueChanged_; }
  TextEvent& onEndEdit() { return onEndEdit_; }

  Text* textComponent() const { return textComponent_.Get(); }
  void SetTextComponent(Text* t);
  Graphic* placeholder() const { return placeholder_.Get(); }
  void SetPlaceholder(Graphic* g);

  void Reflect(FieldReader& fields) override;
  void Awake() override;

 private:
  // The text as it may be stored: cleaned and within the limit.
  std::string Fit(std::string_view text) const;
  void UpdateLabel();

  std::string text_;
  int characterLimit_ = 0;
  TextEvent onValueChanged_;
  TextEvent onEndEdit_;
  Ref<Text> textComponent_;
  Ref<Graphic> placeholder_;
};

}  // namespace Platform
