#pragma once

#include "core/Singleton.h"

// The skill-tree board. Its scene "skilltreemenu" has a root object of the same name.
class CSkillTreeMenu : public lib::Singleton<CSkillTreeMenu>
{
public:
    // Destroys the screen's root object and unloads its scene; nothing when it is not shown.
    static void Term();

    void OnDestroy() override { ClearInstance(); }
};
