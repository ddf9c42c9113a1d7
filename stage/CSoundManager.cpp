#include "stage/CSoundManager.h"

#include <algorithm>

void CSoundManager::SetBGMTmpVolumeAll(float vol)
{
    CSoundManager* sm = GetInstance();
    if (!sm)
        return;
    sm->m_BGMTmpVolume.fill(std::clamp(vol, 0.0f, 1.0f));
}

void CSoundManager::SetVoicePause(bool pause)
{
    CSoundManager* sm = GetInstance();
    if (!sm)
        return;
    sm->m_bVoicePause = pause;
}

float CSoundManager::GetBGMTmpVolume(int channel) const
{
    if (channel < 0 || channel >= BGM_CHANNEL_NUM)
        return 0.0f;
    return m_BGMTmpVolume[static_cast<size_t>(channel)];
}
