#pragma once

// Shared state of the audio module; not for use outside engine/audio.
#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>

#include <vector>

namespace engine
{
class AudioClip;
class AudioListener;
class AudioReverbZone;
class AudioSource;

namespace AudioInternal
{
// True while an OpenAL context is current.
bool HasContext();
// The auxiliary slot the reverb zone feeds, or 0 without EFX.
ALuint ReverbSlot();

void AddSource(AudioSource* source);
void RemoveSource(AudioSource* source);
void AddClip(AudioClip* clip);
void RemoveClip(AudioClip* clip);
void AddListener(AudioListener* listener);
void RemoveListener(AudioListener* listener);
void AddZone(AudioReverbZone* zone);
void RemoveZone(AudioReverbZone* zone);
} // namespace AudioInternal
} // namespace engine
