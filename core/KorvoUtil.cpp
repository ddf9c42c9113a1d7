/*
 * Looks up a panel's content root among the direct children; with several named "base", the first
 * wins.
 */
#include "core/KorvoUtil.h"

namespace KorvoUtil::ui
{

engine::GameObject* GetBaseObject(engine::Transform* ts)
{
    if (!ts)
        return nullptr;
    for (engine::Transform* child : ts->GetChildren())
        if (child->GetGameObject()->GetName() == "base")
            return child->GetGameObject();
    return nullptr;
}

} // namespace KorvoUtil::ui
