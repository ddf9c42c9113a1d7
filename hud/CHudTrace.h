#pragma once

#include <ostream>
#include <string>

// The HUD's trace for replays (--trace-hud): indicator steps, combat-log lines, dialog answers and
// binds, the clock each second. A line is "frame: what".
class CHudTrace
{
public:
    static inline std::ostream* ms_Trace = nullptr;
    static void Line(const std::string& what);
};
