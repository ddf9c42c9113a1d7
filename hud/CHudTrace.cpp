/*
 * Writes one line stamped with the frame, or nothing without a stream.
 */
#include "hud/CHudTrace.h"

#include "engine/scene/Time.h"

void CHudTrace::Line(const std::string& what)
{
    if (ms_Trace)
        *ms_Trace << engine::Time::FrameCount() << ": " << what << '\n';
}
