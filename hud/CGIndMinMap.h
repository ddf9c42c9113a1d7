#pragma once

#include "engine/base/Log.h"

#include <string>

// The minimap: the calls of the character core, no-ops until the HUD map exists.
class CGIndMinMap
{
public:
    enum class eICONTYPE : int
    {
        BOSS = 0,
        AREA = 1,
        ITEM = 2,
        TARGET = 3,
        HUMAN = 4,
        TEKUTEKU = 5,
    };
    static void Open() {}
    static void Close() {}
    static void DelIcon(eICONTYPE, const std::string&) {}
    // Moves the player icon to a point of the field: logged once until the map exists.
    static void SetPointId(int)
    {
        static bool once = (engine::Log::Info("CGIndMinMap.SetPointId: no map yet"), true);
        (void)once;
    }
};
