#pragma once

#include <string>

// The minimap: the calls of the character core, no-ops until the HUD map exists.
class CGIndMinMap
{
public:
    enum class eICONTYPE : int
    {
        TARGET = 3,
    };
    static void Open() {}
    static void DelIcon(eICONTYPE, const std::string&) {}
};
