#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace engine
{

// Where a frame's time goes. Each moment of a frame belongs to exactly one phase: a phase entered
// inside another takes its time from the outer one, so the phases add up to the frame.
enum class FramePhase : uint8_t
{
    Input,   // devices, events, the script
    Chara,   // the characters' own update
    Puppet,  // the puppet pipeline (animation, matrices, workers)
    Physics, // the fixed steps of the physics world
    Camera,  // camera and image-effect logic, effects in the field
    Sound,   // sound logic and the mixer
    UI,      // canvases, HUD and menus, and drawing them
    Draw,    // drawing the cameras (submission; a software renderer also rasterises here)
    Present, // waiting for the GPU and presenting
    Other,   // the rest of the game's logic
    Count,
};

namespace FramePhases
{
constexpr int COUNT = static_cast<int>(FramePhase::Count);
using Seconds = std::array<double, COUNT>;

// The short name used in summaries and CSV headers ("input", "chara", ...).
const char* Name(FramePhase phase);

// Off by default; while off, the calls below do nothing. Main thread only.
void SetEnabled(bool bEnabled);
bool Enabled();

// Starts a frame's clock in phase Other.
void BeginFrame();
// Ends the frame: its seconds by phase (all zero while off).
Seconds EndFrame();

// From now on time goes to phase, until the matching Leave.
void Enter(FramePhase phase);
void Leave();
// Replaces the innermost phase (a loop that moves from one kind of work to the next).
void Switch(FramePhase phase);

class Scope
{
public:
    explicit Scope(FramePhase phase)
    {
        if (Enabled())
        {
            m_bEntered = true;
            Enter(phase);
        }
    }
    ~Scope()
    {
        if (m_bEntered)
            Leave();
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    bool m_bEntered = false;
};
} // namespace FramePhases

// Every frame's times by phase, kept for a summary at the end of a run: p50, p99 and max per phase
// and of the whole frame, and the frames as CSV.
class FramePhaseLog
{
public:
    void Add(const FramePhases::Seconds& phases, double frameSeconds);
    size_t FrameCount() const { return m_Frames.size(); }
    // Lines of "phase p50 p99 max" in milliseconds; the last one is the whole frame.
    std::string Summary() const;
    // A header line, then one line a frame: the frame's number, each phase and the total in ms.
    std::string Csv() const;
    // The same, a piece at a time: the header, and frame i's line.
    static std::string CsvHeader();
    std::string CsvRow(size_t i) const;

    // The value at or below which fraction q of the values lie (nearest rank); 0 for none.
    static double Percentile(std::vector<double> values, double q);

private:
    struct Frame
    {
        std::array<float, FramePhases::COUNT> phases{};
        float total = 0.0f;
    };
    std::vector<Frame> m_Frames;
};

} // namespace engine
