#pragma once

#include "core/Singleton.h"

// The mission-select world map. Its scene "missionselectmenu" has a root object of the same name.
class CMissionSelectMenu : public lib::Singleton<CMissionSelectMenu>
{
public:
    // Destroys the screen's root object and unloads its scene; nothing when it is not shown.
    static void Term();

    void OnDestroy() override { ClearInstance(); }
};
