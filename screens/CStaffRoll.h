#pragma once

#include "core/Singleton.h"

// The staff roll. Its scene "staffroll" has a root object of the same name.
class CStaffRoll : public lib::Singleton<CStaffRoll>
{
public:
    // Destroys the screen's root object and unloads its scene; nothing when it is not shown.
    static void Term();

    void OnDestroy() override { ClearInstance(); }
};
