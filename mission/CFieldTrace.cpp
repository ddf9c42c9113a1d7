/*
 * Writes a trace line headed by the frame count, if a stream is set.
 */
#include "mission/CFieldTrace.h"

#include "engine/scene/Time.h"

#include <ostream>

void CFieldTrace::Line(const std::string& what)
{
    if (ms_Trace)
        *ms_Trace << engine::Time::FrameCount() << ": " << what << '\n';
}
