#include "mission/CSceneManager.h"

#include "core/CGameManager.h"
#include "core/libdef.h"

void CSceneManager::InitScene()
{
    CGameManager* gm = CGameManager::Instance();
    if (!gm)
        return;
    gm->m_bNpc = true;
    gm->mb_MissionClear = false;
}

void CSceneManager::TermScene()
{
    if (!GetInstance())
        return;
    CGameManager::SetPause(false);
}

void CSceneManager::Update()
{
    lib::libdef::m_bNextGetDeltaTimeCountNormal = lib::libdef::m_bNextGetDeltaTimeCountNormalPrev;
    lib::libdef::m_bNextGetDeltaTimeCountNormalPrev = false;
}
