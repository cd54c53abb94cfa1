/*
 * Turns service calls into overlay state. The constructor's observers store the latest toast text
 * and a real-time deadline for each effect, and Draw shows whatever has not expired. A new request
 * replaces the one before; nothing is queued.
 */
#include "frontend/DeviceFeedback.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"
#include "platform/services/DesktopServices.h"

namespace Frontend {

using namespace Platform;

namespace {
// Null when the registered service is not the desktop implementation; callers then skip it.
DesktopToast* Toasts() { return dynamic_cast<DesktopToast*>(&Services::Get<Toast>()); }
DesktopVibration* Vibrations() { return dynamic_cast<DesktopVibration*>(&Services::Get<Vibration>()); }
}  // namespace

DeviceFeedback::DeviceFeedback() {
  if (auto* t = Toasts())
    t->SetObserver([this](std::string_view text, bool longDuration) {
      toast_ = std::string(text);
      toastUntil_ = Time::realtimeSinceStartup() + (longDuration ? 3.5 : 2.0);
    });
  if (auto* v = Vibrations())
    v->SetObserver([this](int ms) { shakeUntil_ = Time::realtimeSinceStartup() + ms / 1000.0; });
}

DeviceFeedback::~DeviceFeedback() {
  // The observers capture this, so they must be cleared before the object goes.
  if (auto* t = Toasts()) t->SetObserver(nullptr);
  if (auto* v = Vibrations()) v->SetObserver(nullptr);
}

void DeviceFeedback::Draw(float w, float h) const {
  ImDrawList& list = *ImGui::GetForegroundDrawList();
  double now = Time::realtimeSinceStartup();
  // Sizes follow the window height but stop at 12 pixels: 27 at height 1080, 12 rather than 10 at
  // 400.
  float unit = std::max(12.0f, h / 40);
  if (now < toastUntil_ && !toast_.empty()) {
    ImVec2 size = ImGui::GetFont()->CalcTextSizeA(unit, w * 0.8f, w * 0.8f, toast_.c_str());
    ImVec2 at((w - size.x) * 0.5f, h * 0.85f);
    list.AddRectFilled(ImVec2(at.x - unit, at.y - unit * 0.5f), ImVec2(at.x + size.x + unit, at.y + size.y + unit * 0.5f),
                       IM_COL32(30, 30, 30, 200), unit);
    list.AddText(ImGui::GetFont(), unit, at, IM_COL32(255, 255, 255, 255), toast_.c_str(), nullptr, w * 0.8f);
  }
  if (now < shakeUntil_) {
    // About 14 swings a second, a quarter unit to either side.
    float dx = static_cast<float>(std::sin(now * 90)) * unit * 0.25f;
    ImVec2 a(w - unit * 2.5f + dx, unit), b(w - unit * 1.2f + dx, unit * 3.2f);
    list.AddRect(a, b, IM_COL32(255, 255, 255, 230), unit * 0.2f, 0, std::max(2.0f, unit * 0.12f));
  }
}

}  // namespace Frontend
