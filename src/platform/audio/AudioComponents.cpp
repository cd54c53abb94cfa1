/*
 * Makes both audio component types known by name to the shared registry, before content that names
 * them is read.
 */
#include "platform/audio/AudioComponents.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/ComponentRegistry.h"

namespace Platform {

void RegisterAudioComponents() {
  auto& r = ComponentRegistry::Instance();
  r.Register<AudioSource>("AudioSource");
  r.Register<AudioListener>("AudioListener");
}

}  // namespace Platform
