/*
 * Tests a volume's flag table; an empty one passes even when no game manager exists.
 */
#include "mission/CFieldPresence.h"

#include "core/CGameManager.h"

bool FieldFlagsEnabled(const std::vector<int>& flagTbl)
{
    if (flagTbl.empty())
        return true;
    if (!CGameManager::GetInstance())
        return false;
    for (int f : flagTbl)
        if (!CGameManager::GameData().GetFlag(f))
            return false;
    return true;
}
