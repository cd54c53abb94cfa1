#include "platform/ui/UiAccess.h"

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiHitTest.h"
#include "platform/ui/UiQuery.h"

namespace Platform::UiAccess {

namespace {
// Takes input and a tap at its centre would reach it. The cheap checks come first: the race
// runner asks every frame after a race whether the panels' buttons can be pressed yet.
bool Reachable(const Selectable* control) {
  if (!control || !control->IsInteractable()) return false;
  Vector3 s = control->transform().lossyScale();
  if (s.x == 0 || s.y == 0) return false;  // a closed panel, an item not popped in yet
  return UiHitTest::Reaches(Engine::Current(), *control);
}
}  // namespace

bool Press(std::string_view path) {
  auto* button = UiQuery::Find<Button>(path);
  return Reachable(button) && button->Press();
}

bool Type(std::string_view path, std::string_view text) {
  auto* field = UiQuery::Find<InputField>(path);
  if (!Reachable(field) || !field->SetTextFromUser(text)) return false;
  return field->EndEdit();
}

bool Reachable(std::string_view path) {
  GameObject* g = UiQuery::Find(path);
  return g && Reachable(g->GetComponent<Selectable>());
}

std::optional<std::string> ReadText(std::string_view path) {
  GameObject* g = UiQuery::Find(path);
  if (!g) return std::nullopt;
  if (auto* field = g->GetComponent<InputField>()) return field->text();
  if (auto* text = g->GetComponent<Text>()) return text->text();
  return std::nullopt;
}

std::optional<float> Fill(std::string_view path) {
  auto* image = UiQuery::Find<Image>(path);
  return image ? std::optional<float>(image->fillAmount()) : std::nullopt;
}

std::optional<std::string> Sprite(std::string_view path) {
  auto* image = UiQuery::Find<Image>(path);
  return image ? std::optional<std::string>(image->sprite()) : std::nullopt;
}

std::optional<Vector3> Scale(std::string_view path) {
  GameObject* g = UiQuery::Find(path);
  return g ? std::optional<Vector3>(g->transform().localScale()) : std::nullopt;
}

bool Visible(std::string_view path) {
  GameObject* g = UiQuery::Find(path);
  return g && g->activeInHierarchy();
}

bool Interactable(std::string_view path) {
  GameObject* g = UiQuery::Find(path);
  if (!g) return false;
  if (auto* button = g->GetComponent<Button>()) return button->IsInteractable();
  if (auto* field = g->GetComponent<InputField>()) return field->IsInteractable();
  return false;
}

}  // namespace Platform::UiAccess
