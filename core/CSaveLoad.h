#pragma once

#include "core/Singleton.h"

// Saves and loads the three slot files. Lives on "CSaveLoad" under the game manager.
class CSaveLoad : public lib::Singleton<CSaveLoad>
{
public:
    void Awake() override { ms_Instance = this; }
    void OnDestroy() override { ClearInstance(); }
};
