#pragma once

#include "core/Singleton.h"

#include <array>

// Music, sound effects and voices. Lives in the manager scene "snd_manager".
class CSoundManager : public lib::Singleton<CSoundManager>
{
public:
    static constexpr int BGM_CHANNEL_NUM = 3;

    // The temporary (ducking) volume of all music channels, clamped to 0..1.
    static void SetBGMTmpVolumeAll(float vol);
    // Pauses every playing voice, or plays again every paused one.
    static void SetVoicePause(bool pause);

    float GetBGMTmpVolume(int channel) const;
    bool IsVoicePaused() const { return m_bVoicePause; }

    void Awake() override { ms_Instance = this; }
    void OnDestroy() override { ClearInstance(); }

private:
    std::array<float, BGM_CHANNEL_NUM> m_BGMTmpVolume{1.0f, 1.0f, 1.0f};
    bool m_bVoicePause = false;
};
