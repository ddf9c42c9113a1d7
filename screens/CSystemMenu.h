#pragma once

#include "core/Singleton.h"

// The options screen. Its scene "systemmenu" has a root object of the same name.
class CSystemMenu : public lib::Singleton<CSystemMenu>
{
public:
    // Destroys the screen's root object and unloads its scene; nothing when it is not shown.
    static void Term();

    void OnDestroy() override { ClearInstance(); }
};
