#pragma once

#include <cstdint>

// The virtual pad bits every reader of input is written against (the player, the AI, menus).
enum class ePAD : int32_t
{
    NONE = 0,
    LEFT = 1,
    RIGHT = 2,
    UP = 4,
    DOWN = 8,
    A = 16,
    B = 32,
    X = 64,
    Y = 128,
    L = 256,
    R = 512,
    L2 = 1024,
    R2 = 2048,
    PAUSE = 4096,
    START = 4096,
    SELECT = 8192,
    R_LEFT = 16384,
    R_RIGHT = 32768,
    R_UP = 65536,
    R_DOWN = 131072,
    TOUCH = 1048576,
    DIRLOCK = 1073741824,
    BACK = 1,
    FORWARD = 2,
    R_BACK = 16384,
    R_FORWARD = 32768,
    OK = 16,
    CANCEL = 32,
    LEVER = 15,
    BUTTON = 4080,
    R_LEVER = 245760,
};

constexpr ePAD operator|(ePAD a, ePAD b)
{
    return static_cast<ePAD>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr ePAD operator&(ePAD a, ePAD b)
{
    return static_cast<ePAD>(static_cast<int32_t>(a) & static_cast<int32_t>(b));
}
constexpr ePAD operator^(ePAD a, ePAD b)
{
    return static_cast<ePAD>(static_cast<int32_t>(a) ^ static_cast<int32_t>(b));
}
constexpr ePAD operator~(ePAD a)
{
    return static_cast<ePAD>(~static_cast<int32_t>(a));
}
constexpr ePAD& operator|=(ePAD& a, ePAD b)
{
    return a = a | b;
}
constexpr ePAD& operator&=(ePAD& a, ePAD b)
{
    return a = a & b;
}
// True when any bit of mask is in word.
constexpr bool TstPad(ePAD word, ePAD mask)
{
    return static_cast<int32_t>(word & mask) > 0;
}

// Which word of a pad record a command step tests.
enum class ePADTYPE : int32_t
{
    NORMAL = 0,
    TRIG = 1,
    ENDT = 2,
    ALLT = 3,
};

// One pad record: this frame's bits, last frame's, the edges, the key repeat and the sticks.
struct sPAD
{
    ePAD low = ePAD::NONE;     // the raw word, before any per-character transform
    ePAD normal = ePAD::NONE;  // held this frame
    ePAD old = ePAD::NONE;     // held last frame
    ePAD trigger = ePAD::NONE; // went down this frame
    ePAD endt = ePAD::NONE;    // went up this frame
    ePAD allt = ePAD::NONE;    // changed this frame
    ePAD rep = ePAD::NONE;     // key repeat
    float analogx = 0.0f;      // left stick, -1 left .. 1 right
    float analogy = 0.0f;      // left stick, -1 up .. 1 down
    float r_analogx = 0.0f;
    float r_analogy = 0.0f;   // negative is up
    float repCnt = 0.0f;      // ticks some bit has been held without a frame of none
    float repInterval = 0.0f; // ticks to the next repeat

    // The word a command step of that type reads.
    ePAD Get(ePADTYPE type) const
    {
        switch (type)
        {
        case ePADTYPE::TRIG: return trigger;
        case ePADTYPE::ENDT: return endt;
        case ePADTYPE::ALLT: return allt;
        case ePADTYPE::NORMAL: break;
        }
        return normal;
    }
};
