#pragma once

#include "core/Singleton.h"

// The mission-failed screen. Its scene "missionfaild" has a root object of the same name.
class CMissionFaild : public lib::Singleton<CMissionFaild>
{
public:
    // Destroys the screen's root object and unloads its scene; nothing when it is not shown.
    static void Term();

    void OnDestroy() override { ClearInstance(); }
};
