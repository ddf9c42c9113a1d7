#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"
#include "stage/CSoundIds.h"

#include <cstdint>
#include <glm/glm.hpp>

namespace engine
{
class AudioSource;
}

// Follows one playing sound effect or voice on its own object: fades it, ties it to a character
// and destroys the object when the sound is over.
class CSoundSeInstance : public engine::Component
{
public:
    enum class eTYPE : int
    {
        NONE = -1, // in bulk operations: every type
        SE = 0,
        VOICE = 1,
    };
    enum eLINKFLAG : int
    {
        DAMAGE = 1, // destroyed when the character is hit or down
    };
    enum class eFADETYPE : int
    {
        NONE = 0,
        FADEIN = 1,
        FADEOUT = 2,
        FADEOUT_STOP = 3,
    };

    // The character link asks the character layer through this: false when no character has the
    // unique id; else its position, and whether it is being hit or is down. Unset: no characters.
    using CharaQuery = bool (*)(uint32_t uniqueId, glm::vec3& pos, bool& bDamaged);
    static CharaQuery ms_CharaQuery;

    eSoundID m_Id = eSoundID::START; // voices keep START
    uint32_t m_CharaUniqueId = 0;    // 0: no character
    eTYPE m_Type = eTYPE::NONE;
    int64_t m_FrameCount = 0; // frame the sound started (voices keep 0)
    bool m_bVolumeDown = false;
    int m_LinkFlag = 0;
    float m_Vol = 1.0f;
    float m_TmpVol = 1.0f;
    eFADETYPE m_FadeType = eFADETYPE::NONE;
    float m_Time = 0.0f;
    float m_MaxTime = 0.0f;
    // A voice's clock: it lasts its clip's length in the game's ticks (real time, held while the game
    // is paused), not until the sound device says it stopped, so a voice wait ends on the same frame
    // headless and in a window.
    float m_VoiceLength = 0.0f;
    float m_VoiceTicks = 0.0f;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void SetFade(eFADETYPE type, float time);
    // The user's volume factor: sound effects or voices.
    float GetVolRate() const;
    engine::AudioSource* GetAudioSource() const { return m_AudioSource.Get(); }
    // True once the instance or its object is on the way out.
    bool IsGone() const;
    // Where a voice stands in its clip by its own clock, in sample frames.
    int64_t GetVoiceSamples() const;

private:
    engine::WeakRef<engine::AudioSource> m_AudioSource;
};
