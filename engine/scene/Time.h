#pragma once

#include <cstdint>

namespace engine
{

// The frame clock of the current world.
namespace Time
{
float DeltaTime();         // scaled seconds of this frame (0 while the time scale is 0)
float UnscaledDeltaTime(); // real seconds of this frame
float TimeScale();
void SetTimeScale(float scale);
float FixedDeltaTime(); // seconds of scaled time per fixed step
float GetTime();        // scaled seconds since start
float UnscaledTime();
int64_t FrameCount();
} // namespace Time

} // namespace engine
