#include "mission/CItemManager.h"

#include "engine/base/Log.h"

#include <string>

void CItemManager::Create(int id, int element, const glm::vec3& pos, bool bMissionTarget)
{
    if (ms_CreateHook)
        ms_CreateHook(id, element, pos, bMissionTarget);
    else
        engine::Log::Info("item drop " + std::to_string(id));
}
