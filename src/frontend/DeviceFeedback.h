// What the desktop's toast and vibration services were asked, shown over the game: a toast
// as a line of text near the bottom for two seconds (three and a half when long), a
// vibration as a phone outline shaking in the top-right corner while it lasts. Listens to the
// services while it lives. Draws into ImGui's foreground list, inside an ImGui frame.
#pragma once

#include <string>

namespace Frontend {

class DeviceFeedback {
 public:
  DeviceFeedback();
  ~DeviceFeedback();
  DeviceFeedback(const DeviceFeedback&) = delete;
  DeviceFeedback& operator=(const DeviceFeedback&) = delete;

  // The window's size in pixels.
  void Draw(float width, float height) const;

 private:
  std::string toast_;
  double toastUntil_ = 0;  // real time
  double shakeUntil_ = 0;
};

}  // namespace Frontend
