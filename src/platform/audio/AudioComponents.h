// Registers the audio components that content can name: AudioSource, AudioListener.
#pragma once

namespace Platform {
void RegisterAudioComponents();
}
