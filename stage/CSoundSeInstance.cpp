/*
 * Steps one playing sound once a frame and decides when its object dies. Update runs in a fixed
 * order: the pause check, the voice clock, the fade, then the character link, and a branch that
 * destroys the object returns so the later steps do not run on it. SetFade only arms the fade
 * fields; the volume itself changes in the next Update that gets that far. The clip data is given
 * back in OnDestroy, whichever step ended the sound.
 */
#include "stage/CSoundSeInstance.h"

#include "core/CGameManager.h"
#include "core/libdef.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "stage/CSoundManager.h"

#include <algorithm>

CSoundSeInstance::CharaQuery CSoundSeInstance::ms_CharaQuery = nullptr;

void CSoundSeInstance::Awake()
{
    m_AudioSource = GetComponent<engine::AudioSource>();
    m_TmpVol = 1.0f;
}

bool CSoundSeInstance::IsGone() const
{
    return IsDestroyRequested() || !GetGameObject() || GetGameObject()->IsDestroyRequested();
}

// Restarts the fade from zero even if another one is running; time is in the ticks that
// GetDeltaTimeCount adds up.
void CSoundSeInstance::SetFade(eFADETYPE type, float time)
{
    m_FadeType = type;
    m_Time = 0.0f;
    m_MaxTime = time;
}

float CSoundSeInstance::GetVolRate() const
{
    return m_Type == eTYPE::SE ? CSoundManager::GetSeVolRate() : CSoundManager::GetVoiceVolRate();
}

// Ticks times TICK_DIVISOR gives seconds, and seconds times the clip's frequency gives frames:
// half a second into a 44100 Hz clip is 22050. Without a source or clip the answer is 0.
int64_t CSoundSeInstance::GetVoiceSamples() const
{
    const engine::AudioSource* source = m_AudioSource.Get();
    const engine::AudioClip* clip = source ? source->GetClip().get() : nullptr;
    return clip ? static_cast<int64_t>(m_VoiceTicks * lib::libdef::TICK_DIVISOR *
                                       static_cast<float>(clip->GetFrequency()))
                : 0;
}

void CSoundSeInstance::Update()
{
    // Leaving here holds both the clock and the fade of a paused voice; sound effects carry on.
    if (m_Type == eTYPE::VOICE && CGameManager::TstPause())
        return;
    engine::AudioSource* source = m_AudioSource.Get();
    if (m_Type == eTYPE::VOICE)
    {
        m_VoiceTicks += engine::Time::UnscaledDeltaTime() / lib::libdef::TICK_DIVISOR;
        if (!source || m_VoiceTicks >= m_VoiceLength)
        {
            engine::GameObject::Destroy(GetGameObject());
            return;
        }
    }
    // Rebuilt each frame, so a change of the user's volume during a fade is heard at once.
    const float base = m_Vol * m_TmpVol * GetVolRate();
    switch (m_FadeType)
    {
    case eFADETYPE::FADEOUT:
    case eFADETYPE::FADEOUT_STOP:
        m_Time += lib::libdef::GetDeltaTimeCount();
        // Tested before the division below, so a fade-out of zero length ends here and never
        // divides by zero. At 30 of 120 ticks the volume is 0.75 of base.
        if (m_Time >= m_MaxTime)
        {
            if (m_FadeType == eFADETYPE::FADEOUT_STOP)
            {
                engine::GameObject::Destroy(GetGameObject());
                return;
            }
            // The object outlives this frame. A sound effect that does not loop is destroyed by
            // the NONE case in the next Update.
            m_FadeType = eFADETYPE::NONE;
            if (source)
                source->Stop();
            return;
        }
        if (source)
            source->SetVolume(base * (1.0f - m_Time / m_MaxTime));
        break;
    case eFADETYPE::FADEIN:
        // A fade of no length is already over, instead of 0 / 0 in the volume.
        if (m_MaxTime <= 0.0f)
        {
            m_FadeType = eFADETYPE::NONE;
            if (source)
                source->SetVolume(base);
            break;
        }
        m_Time += lib::libdef::GetDeltaTimeCount();
        if (m_Time >= m_MaxTime)
            m_FadeType = eFADETYPE::NONE;
        // The clamp makes the last step land exactly on base, even when the frame overshoots the
        // fade's end.
        m_Time = std::clamp(m_Time, 0.0f, m_MaxTime);
        if (source)
            source->SetVolume(base * m_Time / m_MaxTime);
        break;
    case eFADETYPE::NONE:
        // Voices are left out because their clock above ends them. A looping source keeps its
        // object even while it is not playing.
        if (m_Type != eTYPE::VOICE && (!source || (!source->GetLoop() && !source->IsPlaying())))
        {
            engine::GameObject::Destroy(GetGameObject());
            return;
        }
        break;
    }

    if (m_CharaUniqueId != 0)
    {
        glm::vec3 pos(0.0f);
        bool damaged = false;
        // The tests run left to right, so damaged is read only after a query that found the
        // character.
        if (!ms_CharaQuery || !ms_CharaQuery(m_CharaUniqueId, pos, damaged) || ((m_LinkFlag & DAMAGE) != 0 && damaged))
        {
            engine::GameObject::Destroy(GetGameObject());
            return;
        }
        GetGameObject()->GetTransform().SetPosition(pos);
    }
}

void CSoundSeInstance::OnDestroy()
{
    CSoundManager::UnloadClipData(m_AudioSource.Get());
}
