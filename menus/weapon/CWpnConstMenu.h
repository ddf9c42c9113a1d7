#pragma once

#include "core/Singleton.h"

// The weapon construction menu. Its scene "weaponconstructionmenu" has a root object of the same name.
class CWpnConstMenu : public lib::Singleton<CWpnConstMenu>
{
public:
    // Destroys the screen's root object and unloads its scene; nothing when it is not shown.
    static void Term();

    void OnDestroy() override { ClearInstance(); }
};
