/*
 * Paces a loop by moving a due time on one period per frame and sleeping until it.
 */
#include "engine/platform/FramePacer.h"

#include <algorithm>
#include <thread>

namespace engine
{

FramePacer::FramePacer(double framesPerSecond)
    : m_FramesPerSecond(std::max(framesPerSecond, 1.0)),
      m_Period(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / m_FramesPerSecond)))
{}

void FramePacer::Start(Clock::time_point now)
{
    m_Due = now;
}

FramePacer::Clock::time_point FramePacer::Next(Clock::time_point now)
{
    m_Due += m_Period;
    // With a 10 ms period and due 110, now 115 keeps 110 and now 125 gives 125.
    if (m_Due + m_Period < now)
        m_Due = now;
    return m_Due;
}

void FramePacer::Wait()
{
    std::this_thread::sleep_until(Next(Clock::now()));
}

} // namespace engine
