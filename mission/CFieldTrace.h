#pragma once

#include <iosfwd>
#include <string>

// The field gimmicks' trace (--trace-field): by frame, each prompt, press, refusal, break, switch
// step, treasure given, volume event and battery phase. Off while no stream is set.
class CFieldTrace
{
public:
    static inline std::ostream* ms_Trace = nullptr;
    static void Line(const std::string& what);
};
