#pragma once

// The radio messages: the conditions the character core raises, no-ops until the messages exist.
class CGIndCommuMessage
{
public:
    enum class eCHECKFLAG : int
    {
        LVUP = 0,
        LIFERECOVER,
        LIFE50PAR,
        LIFE30PAR,
    };
    // Whether a message fired for the condition; none does yet.
    static bool SetCheckFlag(eCHECKFLAG) { return false; }
};
