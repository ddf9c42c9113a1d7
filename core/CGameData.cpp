#include "core/CGameData.h"

CGameData::CGameData() = default;

void CGameData::Init(bool /*bLoad*/)
{
    m_PlayTime = 0;
    m_CurrentSkillDataSlotNo = 0;
}
