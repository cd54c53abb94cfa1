#include "platform/ui/InputField.h"

#include <algorithm>

#include "platform/content/FieldReader.h"
#include "platform/core/Text.h"

namespace Platform {

std::string InputField::Fit(std::string_view text) const {
  // Cleaning comes before cutting, so replacement characters count towards the limit.
  std::string clean = Utf8::Sanitize(text);
  if (characterLimit_ > 0) clean = Utf8::Truncate(clean, static_cast<std::size_t>(characterLimit_));
  return clean;
}

void InputField::UpdateLabel() {
  if (Text* label = textComponent_.Get()) label->SetText(text_.empty() ? std::string(kEmptyLabel) : text_);
  if (Graphic* hint = placeholder_.Get()) hint->SetEnabled(text_.empty());
}

void InputField::SetTextWithoutNotify(std::string_view text) {
  text_ = Fit(text);
  UpdateLabel();
}

void InputField::SetText(std::string_view text) {
  std::string before = text_;
  SetTextWithoutNotify(text);
  // Compares the fitted text: with a limit of 3, setting "abcd" over "abc" stores "abc" again and
  // raises nothing.
  if (text_ != before) onValueChanged_.Invoke(text_);
}

bool InputField::SetTextFromUser(std::string_view text) {
  if (!IsInteractable()) return false;
  SetText(text);
  return true;
}

bool InputField::EndEdit() {
  if (!IsInteractable()) return false;
  onEndEdit_.Invoke(text_);
  return true;
}

void InputField::SetCharacterLimit(int limit) {
  characterLimit_ = std::max(limit, 0);
  // Listeners hear of a new limit only if it shortened the text. Passing text_ itself works
  // because Fit builds a new string before the assignment.
  SetText(text_);
}

void InputField::SetTextComponent(Text* t) {
  textComponent_ = t;
  UpdateLabel();
}

void InputField::SetPlaceholder(Graphic* g) {
  placeholder_ = g;
  UpdateLabel();
}

void InputField::Reflect(FieldReader& f) {
  Selectable::Reflect(f);
  std::string authored = text_;
  f("text", authored)("characterLimit", characterLimit_)("textComponent", textComponent_)("placeholder", placeholder_);
  characterLimit_ = std::max(characterLimit_, 0);
  // Fitted only now because "text" is read before the limit that applies to it.
  text_ = Fit(authored);
}

// References are linked only once the whole tree is built: the label is set up on waking.
void InputField::Awake() { UpdateLabel(); }

}  // namespace Platform
