/*
 * Sums frame counters and times until the frame times reach a second, then logs the averages per
 * frame and starts afresh.
 */
#include "engine/render/FrameStats.h"

#include "engine/base/Log.h"

#include <cstdio>

namespace engine
{

bool FrameStatsReporter::AddFrame(const FrameStats& stats, double cpuSeconds, double frameSeconds)
{
    m_Sum.drawCalls += stats.drawCalls;
    m_Sum.batches += stats.batches;
    m_Sum.triangles += stats.triangles;
    m_Sum.vertices += stats.vertices;
    m_Sum.submissions += stats.submissions;
    m_Sum.culled += stats.culled;
    m_Sum.merged += stats.merged;
    m_CpuSeconds += cpuSeconds;
    m_Seconds += frameSeconds;
    ++m_Frames;
    // The period ends with the frame that reaches one second, so it can run over: frames of 0.4 s
    // report after the third, averaged over 1.2 s.
    if (m_Seconds < 1.0)
        return false;
    const double n = m_Frames;
    char line[256];
    std::snprintf(line, sizeof line,
                  "frame stats: %d frames, a frame %.1f draw calls, %.0f triangles, %.0f vertices, %.1f submissions "
                  "(%.1f merged, %.1f culled), cpu %.2f ms",
                  m_Frames, m_Sum.drawCalls / n, static_cast<double>(m_Sum.triangles) / n,
                  static_cast<double>(m_Sum.vertices) / n, m_Sum.submissions / n, m_Sum.merged / n, m_Sum.culled / n,
                  1000.0 * m_CpuSeconds / n);
    m_LastLine = line;
    Log::Info(m_LastLine);
    *this = FrameStatsReporter{};
    // The reset above also empties m_LastLine, so it is set again from the local buffer.
    m_LastLine = line;
    return true;
}

} // namespace engine
