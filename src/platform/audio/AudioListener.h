// Where the player hears from, and the master controls of all sound: the volume every
// source is multiplied by, and a pause that holds every source where it is (an
// advertisement with sound, the application in the background).
#pragma once

#include "platform/core/Component.h"

namespace Platform {

class AudioListener final : public Component {
 public:
  std::string_view TypeName() const override { return "AudioListener"; }

  static float volume();
  static void SetVolume(float v);  // limited to 0..1
  static bool pause();
  static void SetPause(bool paused);
};

}  // namespace Platform
