// The desktop window: SDL2 with an OpenGL 3.3 core context and Dear ImGui on top (its SDL2
// and OpenGL 3 backends). Opening fails with a clear message when there is no display.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

union SDL_Event;
struct SDL_Window;

namespace Frontend {

struct WindowOptions {
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool vsync = true;
  std::string title = "Capeline";
};

class Window {
 public:
  // Null with `error` set when there is no display or no OpenGL 3.3.
  static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Drawable size in pixels.
  int width() const;
  int height() const;
  // Window size in the desktop's coordinates (mouse positions come in these).
  void Size(int& width, int& height) const;
  // Swaps wait for the display's refresh.
  bool vsync() const { return vsync_; }
  // SDL's id of the window, which its window events carry.
  unsigned id() const;
  // Between a window and the whole screen.
  void ToggleFullscreen();

  // False when no event is waiting. Events go to ImGui too.
  bool Poll(SDL_Event& event);
  void BeginFrame();  // a new ImGui frame
  void EndFrame();    // ImGui's draw data onto the picture
  void Present();
  // The picture drawn since BeginFrame, RGBA, top row first.
  std::vector<std::uint8_t> ReadPixels() const;

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool vsync_ = false;
  bool sdlStarted_ = false;
  bool imguiStarted_ = false;
};

}  // namespace Frontend
