// The engine's screen size for the tests that lay the game's screens out as a window would, in a
// file of its own: the screen's header and the services' Screen class cannot meet in one file.
#include "platform/render/Screen.h"

void SetScreenSize(int width, int height) { Platform::Screen::SetSize(width, height); }
