#pragma once

// The player gauge's combat log: the calls of the character core, no-ops until the log exists.
class CGIndCommandLine
{
public:
    enum class eCMDTYPE : int
    {
        MYDAMAGE = 0,
        COUNTER,
        MAXHIT,
        DESTROYATTACK,
        LIFERECOVER,
        SPRECOVER,
        BOOSTRECOVER,
        BOOSTEMPTY,
        LVUP,
        ITEMGET,
        CAPACITY,
        RELOAD_L,
        RELOAD_R,
        BACKATK,
        MONEY,
        BACKSTAB
    };
    static void SetCommandLine(eCMDTYPE, int) {}
};
