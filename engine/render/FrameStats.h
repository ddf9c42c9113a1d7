#pragma once

#include <cstdint>
#include <string>

namespace engine
{

// What the GPU was asked for. drawCalls counts every draw (meshes and immediate mode); batches
// counts mesh draws only; submissions counts every mesh handed to Graphics::DrawMesh. triangles
// and vertices count what the draws held: a mesh's own vertices, or a merged draw's.
struct FrameStats
{
    int drawCalls = 0;
    int batches = 0;
    int64_t triangles = 0;
    int64_t vertices = 0;
    int submissions = 0;
    int culled = 0; // mesh draws skipped by a camera's view volume
    int merged = 0; // meshes drawn within an earlier mesh's draw
};

// Frame statistics as a log line once a second (of frame time): the averages of the frames of
// that second, with the CPU time the caller measured for each.
class FrameStatsReporter
{
public:
    // Adds a finished frame; logs and returns true when it completes a second.
    bool AddFrame(const FrameStats& stats, double cpuSeconds, double frameSeconds);
    const std::string& LastLine() const { return m_LastLine; }

private:
    FrameStats m_Sum;
    double m_CpuSeconds = 0.0;
    double m_Seconds = 0.0;
    int m_Frames = 0;
    std::string m_LastLine;
};

namespace Graphics
{
// The frame so far; Graphics::EndFrame moves it to LastFrameStats and starts again.
const FrameStats& Stats();
const FrameStats& LastFrameStats();
FrameStats& MutableStats(); // engine-internal
} // namespace Graphics

} // namespace engine
