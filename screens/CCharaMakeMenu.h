#pragma once

#include "core/Singleton.h"

// Character creation. Its scene "charamakemenu" has a root object of the same name.
class CCharaMakeMenu : public lib::Singleton<CCharaMakeMenu>
{
public:
    // Destroys the screen's root object and unloads its scene; nothing when it is not shown.
    static void Term();

    void OnDestroy() override { ClearInstance(); }
};
