#pragma once

#include "core/CGameManager.h"
#include "core/KorvoUtil.h"
#include "stage/CSoundIds.h"
#include "stage/CSoundManager.h"

#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace engine
{
class GameObject;
}

// What every menu screen and the common dialog share: the menu sound, a string-table text and the
// first component of a kind on a named object.
namespace MenuUi
{
// A menu sound at the origin: volume rate 1, no loop, no same-frame check, the same-id volume
// rule on. NONE plays nothing.
inline void PlaySE(eSoundID se)
{
    if (se != eSoundID::NONE)
        CSoundManager::PlaySE(se, glm::vec3(0.0f), 1.0f, false, false, true);
}

// The string table's text of id in the current language (a CStringParam::eSTRING converts).
inline const std::string& Str(int id)
{
    return CGameManager::StringParam().GetString(id);
}

// The T on the first object named name under `under` (searched through its whole tree), or null.
template <class T>
T* FindNamed(engine::GameObject* under, const std::string& name)
{
    std::vector<T*> found;
    KorvoUtil::ui::GetComponentArray(under, found, {name});
    return found.empty() ? nullptr : found[0];
}
} // namespace MenuUi
