/*
 * Reads a clip's authored fields and holds the one library through which clips are shared by name.
 */
#include "platform/audio/AudioClip.h"

#include "platform/content/AssetLibrary.h"
#include "platform/content/FieldReader.h"

namespace Platform {

void AudioClip::Reflect(FieldReader& f) {
  f.Required("length", length_)("file", file_);
  // Zero is allowed; AudioSource::Advance has a branch for it.
  if (length_ < 0) f.Fail(f.KeyPath("length"), "a length of 0 seconds or more");
}

AssetLibrary<AudioClip>& AudioClipLibrary() {
  static AssetLibrary<AudioClip> library("audio", "sound clip");
  return library;
}

}  // namespace Platform
