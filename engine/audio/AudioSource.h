#pragma once

#include "engine/scene/Component.h"

#include <memory>
#include <span>

namespace engine
{

class AudioClip;

// Plays a clip at its object's position. The spatial blend mixes a flat part (heard the same in
// both ears, no distance roll-off) with a positioned part (inverse distance, clamped at the
// minimum distance): 0 is flat, 1 fully positioned. Without an open audio device every call is
// accepted and nothing plays.
class AudioSource : public Component
{
public:
    AudioSource();
    // A copy takes the settings and the clip, not the playback.
    AudioSource(const AudioSource& other);
    ~AudioSource() override;
    std::unique_ptr<Component> Clone() const override { return std::make_unique<AudioSource>(*this); }

    // Setting a clip stops the source.
    void SetClip(std::shared_ptr<AudioClip> clip);
    const std::shared_ptr<AudioClip>& GetClip() const { return m_Clip; }

    void SetVolume(float volume); // clamped to 0..1
    float GetVolume() const { return m_Volume; }
    void SetLoop(bool loop);
    bool GetLoop() const { return m_bLoop; }
    void SetSpatialBlend(float blend); // clamped to 0..1
    float GetSpatialBlend() const { return m_SpatialBlend; }
    void SetMinDistance(float distance);
    float GetMinDistance() const { return m_MinDistance; }
    void SetMaxDistance(float distance);
    float GetMaxDistance() const { return m_MaxDistance; }
    void SetBypassReverbZones(bool bypass);
    bool GetBypassReverbZones() const { return m_bBypassReverbZones; }

    // Starts from the beginning, or resumes a paused source. Does nothing while disabled.
    void Play();
    void Pause();
    void Stop();
    bool IsPlaying() const;
    bool IsPaused() const;
    // Playback position in seconds and in sample frames of the clip.
    float GetTime() const;
    void SetTime(float seconds);
    int64_t GetTimeSamples() const;

    // The magnitude spectrum of one channel of the clip at the playback position, read from the
    // decoded PCM (not from the mixer): out.size() bins (a power of two, 64..8192), a window of
    // twice that many samples, Blackman-Harris windowed. Zeros while not playing.
    void GetSpectrumData(std::span<float> out, int channel) const;
    // The same at a position the caller keeps (sample frames of the clip), playing or not.
    void GetSpectrumData(std::span<float> out, int channel, int64_t samplePos) const;

    void OnDisable() override;
    void OnDestroy() override;

    // Pushes the object's position and the settings to the mixer (the audio update calls it).
    void Sync();
    // Forgets the mixer's sources (the device is closing).
    void ReleaseAl();

private:
    bool EnsureAl();
    void ApplySettings();
    void ApplyPosition();
    void ApplyReverbSend();

    std::shared_ptr<AudioClip> m_Clip;
    float m_Volume = 1.0f;
    bool m_bLoop = false;
    float m_SpatialBlend = 0.0f;
    float m_MinDistance = 1.0f;
    float m_MaxDistance = 500.0f;
    bool m_bBypassReverbZones = false;
    // [0] the flat part, [1] the positioned part; both play the same buffer in step.
    unsigned m_Al[2] = {0, 0};
    unsigned m_BoundBuffer = 0;
};

} // namespace engine
