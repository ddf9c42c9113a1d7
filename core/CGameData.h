#pragma once

#include "core/CConfigData.h"

#include <cstdint>

// The whole saved state of one play-through. Owned by the game manager.
class CGameData
{
public:
    // 99:59:59 in 1/3600 s.
    static constexpr int32_t PLAYTIME_MAX = 1295996400;

    CGameData();
    // Resets every record for a new game (bLoad: the reset before a slot is read into it).
    void Init(bool bLoad);

    CConfigData m_ConfigData;
    int32_t m_PlayTime = 0;
    int32_t m_CurrentSkillDataSlotNo = 0;
};
