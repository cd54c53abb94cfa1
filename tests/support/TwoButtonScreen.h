// A 400 x 300 screen with two overlapping buttons (the later one on top), a label over the
// top one that lets taps through, and a second canvas drawn below the first: the scene the
// hit test and the window's UI collection are tried on.
#pragma once

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Tests {

struct TwoButtonScreen : ::testing::Test {
  TwoButtonScreen() {
    using Platform::GameObject;
    Platform::Screen::SetSize(400, 300);
    canvas = GameObject::Create("Canvas")->AddComponent<Platform::Canvas>();
    canvas->SetSortingOrder(5);
    back = MakeButton("Back", &canvas->transform(), {100, 100}, {200, 100});
    front = MakeButton("Front", &canvas->transform(), {150, 100}, {100, 100});
    auto* label = Element("Label", &front->transform(), {150, 100}, {100, 40});
    label->gameObject().AddComponent<Platform::Text>()->SetRaycastTarget(false);
    lower = GameObject::Create("Lower")->AddComponent<Platform::Canvas>();
    lowerButton = MakeButton("LowerButton", &lower->transform(), {200, 150}, {400, 300});
    driver.Step();  // canvases fit the screen
  }
  static Platform::RectTransform* Element(const char* name, Platform::Transform* parent, Platform::Vector2 centreFromBottomLeft,
                                          Platform::Vector2 size) {
    auto* r = Platform::GameObject::Create(name, parent)->AddComponent<Platform::RectTransform>();
    r->SetAnchorMin({0, 0});
    r->SetAnchorMax({0, 0});
    r->SetSizeDelta(size);
    r->SetAnchoredPosition(centreFromBottomLeft);
    return r;
  }
  static Platform::Button* MakeButton(const char* name, Platform::Transform* parent, Platform::Vector2 centre,
                                      Platform::Vector2 size) {
    auto* r = Element(name, parent, centre, size);
    r->gameObject().AddComponent<Platform::Image>();
    return r->gameObject().AddComponent<Platform::Button>();
  }

  Platform::Engine engine;
  Platform::HeadlessDriver driver{engine};
  Platform::Canvas *canvas = nullptr, *lower = nullptr;
  Platform::Button *back = nullptr, *front = nullptr, *lowerButton = nullptr;
};

}  // namespace Tests
