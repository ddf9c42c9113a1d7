#pragma once

#include <string>

// The objective panel's countdown, the part of the panel the mission flow reads: opened with TIME
// it counts down in ticks while the game runs; TIME_STOP stops it and hands the remaining time to the
// combat evaluation's time bonus. The panel that draws it comes with the HUD.
class CMissionExtraTime
{
public:
    enum eTYPE : int
    {
        NONE = -1,
        TIME = 0,
        TIME_STOP = 4,
    };
    // TIME reads its ticks from text ("5400"); a text that is no number counts from 0.
    static void Open(int type, const std::string& text);
    // The frame's tick count off a running countdown, stopping at 0.
    static void Update(float ticks);
    // A time limit is shown and its time is 0 or less.
    static bool IsFaild();
    // The remaining ticks while a countdown (running or stopped) is shown, else 0.
    static int GetTime();
    static void Clear();
    static int GetType() { return ms_Type; }

private:
    static inline int ms_Type = NONE;
    static inline float ms_ParamF = 0.0f;
};
