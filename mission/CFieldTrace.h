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

// A volume's refusing gate for the trace: a refusal is written when its reason changes, not on
// every report of a body standing at a closed gate.
struct CFieldTraceGate
{
    std::string m_Last;
    void Refuse(const std::string& name, const char* why)
    {
        if (m_Last == why)
            return;
        m_Last = why;
        CFieldTrace::Line(name + " refused: " + why);
    }
    void Open() { m_Last.clear(); }
};
