// The size and density of the screen the game draws to, as the front-end reports it.
//
// Held per engine (headless runs use the defaults, a portrait phone screen the game's
// layouts were made for). Cameras take their aspect from it and screen-space canvases
// their size.
#pragma once

namespace Platform {

struct ScreenInfo {
  int width = 1080;   // pixels
  int height = 1920;  // pixels
  float dpi = 480;    // dots per inch (density 3)
};

namespace Screen {
int width();
int height();
float dpi();
// Sizes below one pixel are taken as one.
void SetSize(int width, int height);
void SetDpi(float dpi);
}  // namespace Screen

}  // namespace Platform
