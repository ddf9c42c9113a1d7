/*
 * Keeps the audio module's lists of listeners and reverb zones in step with the objects'
 * lifetimes. Entries are raw addresses, so a copy must register itself too, and each destructor
 * must take its own address out again.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioInternal.h"

namespace engine
{

AudioListener::AudioListener()
{
    AudioInternal::AddListener(this);
}
AudioListener::AudioListener(const AudioListener& other) : Cloneable(other)
{
    AudioInternal::AddListener(this);
}
AudioListener::~AudioListener()
{
    AudioInternal::RemoveListener(this);
}

AudioReverbZone::AudioReverbZone()
{
    AudioInternal::AddZone(this);
}
AudioReverbZone::AudioReverbZone(const AudioReverbZone& other) : Cloneable(other), m_Preset(other.m_Preset)
{
    AudioInternal::AddZone(this);
}
AudioReverbZone::~AudioReverbZone()
{
    AudioInternal::RemoveZone(this);
}

} // namespace engine
