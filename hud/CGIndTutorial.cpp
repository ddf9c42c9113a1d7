#include "hud/CGIndTutorial.h"

#include "core/CGameData.h"
#include "core/CGameManager.h"
#include "core/data/CTutorialParam.h"

void CGIndTutorial::SetTutorialLookFlag(int triggerFlag)
{
    if (!CGameManager::GetInstance())
        return;
    const auto& rows = CGameManager::TutorialParam().m_Param;
    for (size_t j = 0; j < rows.size(); ++j)
        if (rows[j].m_Flag == triggerFlag)
            CGameManager::GameData().SetFlag(CTutorialParam::FLAG_START + static_cast<int>(j), true);
}
