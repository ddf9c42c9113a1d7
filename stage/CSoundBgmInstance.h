#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"
#include "stage/CSoundIds.h"

namespace engine
{
class AudioSource;
}

// One music channel's track on its own object ("PlayBGM_<channel>"): the track, its volumes and
// its fade. A replaced track fades out on its instance and destroys itself (FADEOUT_DEL).
class CSoundBgmInstance : public engine::Component
{
public:
    enum class eTYPE : int
    {
        NONE = 0,
        FADEIN = 1,
        FADEOUT = 2,
        FADEOUT_DEL = 3,
    };

    eBgmID m_Id = eBgmID::NONE; // NONE: the channel is free
    float m_Vol = 1.0f;
    float m_TmpVol = 1.0f;
    eTYPE m_Type = eTYPE::NONE;
    float m_Time = 0.0f;
    float m_MaxTime = 0.0f;
    bool m_bNotPause = false; // the fade runs on unscaled time, through a pause

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // A length of 0 or less fades over 1 tick.
    void SetFade(eTYPE type, float time);
    bool IsFade() const { return m_Type != eTYPE::NONE; }
    engine::AudioSource* GetAudioSource() const { return m_AudioSource.Get(); }
    // m_Vol x m_TmpVol x the music setting.
    float GetFullVolume() const;

private:
    engine::WeakRef<engine::AudioSource> m_AudioSource;
};
