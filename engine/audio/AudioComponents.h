#pragma once

namespace engine
{
// Lets scene files name "AudioSource", "AudioListener" and "AudioReverbZone". Call once at start-up.
void RegisterAudioComponents();
} // namespace engine
