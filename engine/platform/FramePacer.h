#pragma once

#include <chrono>

namespace engine
{

// Holds a frame loop to a frame rate where nothing else does (no vertical sync): each frame ends no
// sooner than one period after the previous one. A loop that falls behind by more than a frame
// starts over from the present instead of hurrying to catch up.
class FramePacer
{
public:
    using Clock = std::chrono::steady_clock;

    explicit FramePacer(double framesPerSecond);
    double FramesPerSecond() const { return m_FramesPerSecond; }

    // The loop starts now.
    void Start(Clock::time_point now);
    // When the frame ending at now may hand over to the next one; advances the schedule.
    Clock::time_point Next(Clock::time_point now);
    // Sleeps until Next(Clock::now()).
    void Wait();

private:
    double m_FramesPerSecond;
    Clock::duration m_Period;
    Clock::time_point m_Due{};
};

} // namespace engine
