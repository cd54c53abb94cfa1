/*
 * Reads and writes the current engine's ScreenInfo, looking it up afresh on every call.
 */
#include "platform/render/Screen.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/render/RenderSystem.h"

namespace Platform::Screen {

namespace {
ScreenInfo& Info() { return RenderSystem::Of(Engine::Current()).screen(); }
}  // namespace

int width() { return Info().width; }
int height() { return Info().height; }
float dpi() { return Info().dpi; }

void SetSize(int w, int h) {
  Info().width = std::max(w, 1);
  Info().height = std::max(h, 1);
}

// Zero, negative and NaN densities fail the test and give the default, 480.
void SetDpi(float d) { Info().dpi = d > 0 ? d : ScreenInfo{}.dpi; }

}  // namespace Platform::Screen
