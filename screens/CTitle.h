#pragma once

#include "core/Singleton.h"

// The title screen and its save slots. Its scene "title" has a root object of the same name.
class CTitle : public lib::Singleton<CTitle>
{
public:
    // Destroys the screen's root object and unloads its scene; nothing when it is not shown.
    static void Term();

    void OnDestroy() override { ClearInstance(); }
};
