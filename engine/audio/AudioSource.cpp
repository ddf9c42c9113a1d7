/*
 * Plays one clip through a pair of OpenAL sources, one flat and one positioned, whose gains share
 * the volume. The members hold the settings and the Apply methods push them to OpenAL, so setters
 * work before the pair exists. Play creates the pair on first use, loads the clip if needed and
 * binds its buffer. A source counts as a user of its clip from the moment it takes it until it
 * swaps it or is destroyed. The spectrum is read from the clip's decoded samples, not from OpenAL.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioInternal.h"
#include "engine/audio/FrequencyBins.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <vector>

namespace engine
{

AudioSource::AudioSource()
{
    AudioInternal::AddSource(this);
}

// The OpenAL ids and the bound buffer are left at 0, so the copy never shares the original's pair
// and makes its own at its first Play.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other), m_Clip(other.m_Clip), m_Volume(other.m_Volume), m_bLoop(other.m_bLoop),
      m_SpatialBlend(other.m_SpatialBlend), m_MinDistance(other.m_MinDistance), m_MaxDistance(other.m_MaxDistance),
      m_bBypassReverbZones(other.m_bBypassReverbZones)
{
    // Balances the RemoveUser that this copy's destructor will make.
    if (m_Clip)
        m_Clip->AddUser();
    AudioInternal::AddSource(this);
}

AudioSource::~AudioSource()
{
    // OpenAL refuses to delete a buffer that is still attached to a source, so the pair goes
    // before this user of the clip is given up.
    ReleaseAl();
    if (m_Clip)
        m_Clip->RemoveUser();
    AudioInternal::RemoveSource(this);
}

void AudioSource::OnDestroy()
{
    // Silent from now on; the clip is let go when the object is freed at the end of the frame,
    // so other components may still ask it to unload from their own OnDestroy.
    ReleaseAl();
}

void AudioSource::OnDisable()
{
    Stop();
}

// Creates the pair once and answers whether it exists. On failure the ids stay 0, so a later Play
// tries again.
bool AudioSource::EnsureAl()
{
    if (m_Al[0] != 0)
        return true;
    if (!AudioInternal::HasContext())
        return false;
    ALuint ids[2] = {0, 0};
    // Clears any older error, so the check below sees only what alGenSources reports.
    alGetError();
    alGenSources(2, ids);
    if (alGetError() != AL_NO_ERROR)
        return false;
    m_Al[0] = ids[0];
    m_Al[1] = ids[1];
    // Held at the listener's own position without roll-off, the flat source sounds the same
    // wherever the object is.
    alSourcei(ids[0], AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(ids[0], AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(ids[0], AL_ROLLOFF_FACTOR, 0.0f);
    alSourcei(ids[1], AL_SOURCE_RELATIVE, AL_FALSE);
    alSourcef(ids[1], AL_ROLLOFF_FACTOR, 1.0f);
    // Settings made while there was no pair reached only the members, so they are all pushed now.
    ApplySettings();
    ApplyPosition();
    ApplyReverbSend();
    return true;
}

void AudioSource::ReleaseAl()
{
    if (m_Al[0] != 0 && AudioInternal::HasContext())
    {
        ALuint ids[2] = {m_Al[0], m_Al[1]};
        alSourceStopv(2, ids);
        alSourcei(ids[0], AL_BUFFER, 0);
        alSourcei(ids[1], AL_BUFFER, 0);
        alDeleteSources(2, ids);
    }
    // The ids are forgotten even without a context, since they mean nothing once it has gone. The
    // next Play can then build a new pair.
    m_Al[0] = m_Al[1] = 0;
    m_BoundBuffer = 0;
}

void AudioSource::ApplySettings()
{
    if (m_Al[0] == 0)
        return;
    // The two gains add up to the volume: volume 0.8 with blend 0.25 gives 0.6 flat and 0.2
    // positioned.
    alSourcef(m_Al[0], AL_GAIN, m_Volume * (1.0f - m_SpatialBlend));
    alSourcef(m_Al[1], AL_GAIN, m_Volume * m_SpatialBlend);
    alSourcef(m_Al[1], AL_REFERENCE_DISTANCE, m_MinDistance);
    // Keeps the maximum from falling below the minimum: a minimum of 600 with a maximum of 500
    // sends 600.
    alSourcef(m_Al[1], AL_MAX_DISTANCE, std::max(m_MaxDistance, m_MinDistance));
    alSourcei(m_Al[0], AL_LOOPING, m_bLoop ? AL_TRUE : AL_FALSE);
    alSourcei(m_Al[1], AL_LOOPING, m_bLoop ? AL_TRUE : AL_FALSE);
}

void AudioSource::ApplyPosition()
{
    if (m_Al[1] == 0 || !GetGameObject())
        return;
    // World space is left-handed (z forward); OpenAL's is right-handed.
    const glm::vec3 p = GetGameObject()->GetTransform().GetPosition();
    alSource3f(m_Al[1], AL_POSITION, p.x, p.y, -p.z);
}

void AudioSource::ApplyReverbSend()
{
    const ALuint slot = AudioInternal::ReverbSlot();
    if (m_Al[0] == 0 || slot == 0)
        return;
    // Bypassing must send the null slot explicitly, because a send made earlier would otherwise
    // stay connected.
    const ALint target = m_bBypassReverbZones ? AL_EFFECTSLOT_NULL : static_cast<ALint>(slot);
    alSource3i(m_Al[0], AL_AUXILIARY_SEND_FILTER, target, 0, AL_FILTER_NULL);
    alSource3i(m_Al[1], AL_AUXILIARY_SEND_FILTER, target, 0, AL_FILTER_NULL);
}

void AudioSource::Sync()
{
    ApplyPosition();
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip)
{
    // Setting the same clip again returns here, so its playback goes on undisturbed.
    if (clip == m_Clip)
        return;
    if (m_Al[0] != 0)
    {
        // OpenAL rejects a buffer change on a playing or paused source, so the pair is stopped
        // before it is detached.
        ALuint ids[2] = {m_Al[0], m_Al[1]};
        alSourceStopv(2, ids);
        alSourcei(ids[0], AL_BUFFER, 0);
        alSourcei(ids[1], AL_BUFFER, 0);
        m_BoundBuffer = 0;
    }
    // The new clip gains its user before the old one loses its own. Either may be null.
    if (clip)
        clip->AddUser();
    if (m_Clip)
        m_Clip->RemoveUser();
    m_Clip = std::move(clip);
}

void AudioSource::SetVolume(float volume)
{
    m_Volume = std::clamp(volume, 0.0f, 1.0f);
    ApplySettings();
}

void AudioSource::SetLoop(bool loop)
{
    m_bLoop = loop;
    ApplySettings();
}

void AudioSource::SetSpatialBlend(float blend)
{
    m_SpatialBlend = std::clamp(blend, 0.0f, 1.0f);
    ApplySettings();
}

void AudioSource::SetMinDistance(float distance)
{
    m_MinDistance = std::max(distance, 0.0f);
    ApplySettings();
}

void AudioSource::SetMaxDistance(float distance)
{
    m_MaxDistance = std::max(distance, 0.0f);
    ApplySettings();
}

void AudioSource::SetBypassReverbZones(bool bypass)
{
    m_bBypassReverbZones = bypass;
    ApplyReverbSend();
}

void AudioSource::Play()
{
    if (!IsActiveAndEnabled() || !m_Clip || !EnsureAl())
        return;
    ALuint ids[2] = {m_Al[0], m_Al[1]};
    // A paused pair resumes from where it stood, without touching the buffer. Otherwise the pair
    // starts from the beginning, even if it is already playing.
    if (IsPaused())
    {
        alSourcePlayv(2, ids);
        return;
    }
    if (!m_Clip->IsLoaded() && !m_Clip->LoadAudioData())
        return;
    const ALuint buffer = m_Clip->GetBuffer();
    if (buffer == 0)
        return;
    // Compares buffers rather than clips, so a clip whose buffer has changed since the last Play
    // is bound afresh.
    if (buffer != m_BoundBuffer)
    {
        alSourceStopv(2, ids);
        alSourcei(ids[0], AL_BUFFER, static_cast<ALint>(buffer));
        alSourcei(ids[1], AL_BUFFER, static_cast<ALint>(buffer));
        m_BoundBuffer = buffer;
    }
    ApplySettings();
    ApplyPosition();
    ApplyReverbSend();
    // One call with both ids starts them together, which keeps the flat and positioned parts in
    // step.
    alSourcePlayv(2, ids);
}

void AudioSource::Pause()
{
    if (m_Al[0] == 0 || !IsPlaying())
        return;
    ALuint ids[2] = {m_Al[0], m_Al[1]};
    alSourcePausev(2, ids);
}

void AudioSource::Stop()
{
    if (m_Al[0] == 0)
        return;
    ALuint ids[2] = {m_Al[0], m_Al[1]};
    alSourceStopv(2, ids);
}

namespace
{
ALint State(unsigned id)
{
    ALint state = AL_INITIAL;
    if (id != 0)
        alGetSourcei(id, AL_SOURCE_STATE, &state);
    return state;
}
} // namespace

bool AudioSource::IsPlaying() const
{
    // The pair is started, paused and stopped together, so the positioned source answers for both.
    return m_Al[1] != 0 && State(m_Al[1]) == AL_PLAYING;
}

bool AudioSource::IsPaused() const
{
    return m_Al[1] != 0 && State(m_Al[1]) == AL_PAUSED;
}

float AudioSource::GetTime() const
{
    if (m_Al[1] == 0)
        return 0.0f;
    ALfloat seconds = 0.0f;
    alGetSourcef(m_Al[1], AL_SEC_OFFSET, &seconds);
    return seconds;
}

void AudioSource::SetTime(float seconds)
{
    if (m_Al[0] == 0)
        return;
    alSourcef(m_Al[0], AL_SEC_OFFSET, std::max(seconds, 0.0f));
    alSourcef(m_Al[1], AL_SEC_OFFSET, std::max(seconds, 0.0f));
}

int64_t AudioSource::GetTimeSamples() const
{
    if (m_Al[1] == 0)
        return 0;
    ALint samples = 0;
    alGetSourcei(m_Al[1], AL_SAMPLE_OFFSET, &samples);
    return samples;
}

void AudioSource::GetSpectrumData(std::span<float> out, int channel) const
{
    if (!IsPlaying())
    {
        std::fill(out.begin(), out.end(), 0.0f);
        return;
    }
    GetSpectrumData(out, channel, GetTimeSamples());
}

void AudioSource::GetSpectrumData(std::span<float> out, int channel, int64_t samplePos) const
{
    std::fill(out.begin(), out.end(), 0.0f);
    if (!m_Clip || !m_Clip->IsLoaded() || channel < 0 || channel >= m_Clip->GetChannels() || samplePos < 0)
        return;
    const std::vector<float>& pcm = m_Clip->GetPcm();
    const int64_t frames = m_Clip->GetSamples();
    const int channels = m_Clip->GetChannels();
    // Two samples are needed per bin. With 64 bins the window is 128: starting at frame 1000 of
    // 1050, it takes 50 samples, then 78 zeros, or frames 0 to 77 when looping.
    std::vector<float> window(out.size() * 2, 0.0f);
    int64_t pos = samplePos;
    for (float& s : window)
    {
        if (pos >= frames)
        {
            if (!m_bLoop || frames == 0)
                break;
            pos = 0;
        }
        // The samples are interleaved by channel: in stereo, frame 10 of channel 1 is at index 21.
        s = pcm[static_cast<size_t>(pos * channels + channel)];
        ++pos;
    }
    ComputeSpectrum(window, out);
}

} // namespace engine
