#include "core/CGameManager.h"

void CGameManager::FlushScoreUpdate()
{
}
