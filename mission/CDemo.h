#pragma once

#include "core/Singleton.h"

#include <string>

// A cutscene demo, played in its own scene ("demo" + four digits) under a root object "demo".
class CDemo : public lib::Singleton<CDemo>
{
public:
    // Ends a running demo: destroys the object "demo" and unloads the current demo scene.
    static void Term();

    static inline std::string m_CurrentDemoName;

    void OnDestroy() override { ClearInstance(); }
};
