/*
 * Fades one music track by writing its source's volume each frame. SetFade starts the clock and
 * Update runs it: a fade in ends at full volume, a fade out stops the source and frees the channel
 * or destroys the whole object. Destruction also releases the clip's audio data.
 */
#include "stage/CSoundBgmInstance.h"

#include "core/libdef.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "stage/CSoundManager.h"

#include <algorithm>

void CSoundBgmInstance::Awake()
{
    m_AudioSource = GetComponent<engine::AudioSource>();
}

void CSoundBgmInstance::SetFade(eTYPE type, float time)
{
    m_MaxTime = time <= 0.0f ? 1.0f : time;
    m_Type = type;
    m_Time = 0.0f;
}

float CSoundBgmInstance::GetFullVolume() const
{
    return m_Vol * m_TmpVol * CSoundManager::GetBgmVolRate();
}

void CSoundBgmInstance::Update()
{
    if (m_Type == eTYPE::NONE)
        return;
    const float dt = m_bNotPause ? lib::libdef::GetUnscaledTimeCount() : lib::libdef::GetDeltaTimeCount();
    engine::AudioSource* source = m_AudioSource.Get();
    m_Time += dt;
    if (m_Type == eTYPE::FADEIN)
    {
        if (m_Time >= m_MaxTime)
            m_Type = eTYPE::NONE;
        // Clamped so that the last frame lands on exactly the full volume: 32 of 30 ticks counts
        // as 30.
        m_Time = std::clamp(m_Time, 0.0f, m_MaxTime);
        if (source)
            source->SetVolume(GetFullVolume() * m_Time / m_MaxTime);
        return;
    }
    if (m_Time >= m_MaxTime)
    {
        if (m_Type == eTYPE::FADEOUT_DEL)
        {
            engine::GameObject::Destroy(GetGameObject());
            return;
        }
        m_Type = eTYPE::NONE;
        m_Id = eBgmID::NONE;
        if (source)
            source->Stop();
        return;
    }
    // Ten of 40 ticks leave three quarters of the full volume.
    if (source)
        source->SetVolume(GetFullVolume() * (1.0f - m_Time / m_MaxTime));
}

void CSoundBgmInstance::OnDestroy()
{
    CSoundManager::UnloadClipData(m_AudioSource.Get());
}
