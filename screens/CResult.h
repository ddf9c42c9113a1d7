#pragma once

#include "core/Singleton.h"

// The result screen of a mission. Its scene "result" has a root object of the same name.
class CResult : public lib::Singleton<CResult>
{
public:
    // Destroys the screen's root object and unloads its scene; nothing when it is not shown.
    static void Term();

    void OnDestroy() override { ClearInstance(); }
};
