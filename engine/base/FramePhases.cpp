/*
 * Splits each frame's time among named phases and gathers the results into a table or CSV.
 * BeginFrame starts a stack with the phase Other. Enter, Leave and Switch charge the time since
 * the last change to the top phase before altering the stack, so a nested phase's time is not
 * counted in its parent. EndFrame charges the rest and returns the seconds per phase, which
 * FramePhaseLog::Add can store. The timing state is one unguarded global, so the calls belong on
 * one thread.
 */
#include "engine/base/FramePhases.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Under callgrind (--collect-atstart=no), GAME_CALLGRIND_PHASE=<name> counts only that phase's
// instructions; elsewhere the request is a few instructions that do nothing.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define GAME_CALLGRIND_TOGGLE() CALLGRIND_TOGGLE_COLLECT
#else
#define GAME_CALLGRIND_TOGGLE() ((void)0)
#endif

namespace engine
{

namespace
{
using Clock = std::chrono::steady_clock;

// Indexed by the value of FramePhase, so the order must match the enum. GAME_CALLGRIND_PHASE is
// compared with these names too.
constexpr const char* NAMES[FramePhases::COUNT] = {"input", "chara", "puppet", "physics", "camera",
                                                   "sound", "ui",    "draw",   "present", "other"};

// A phase entered inside another is rare to nest deeper than a few levels; deeper ones are kept
// in the last slot's phase rather than overflowing.
constexpr int MAX_DEPTH = 16;

struct State
{
    bool bEnabled = false;
    bool bInFrame = false;
    FramePhases::Seconds seconds{};
    FramePhase stack[MAX_DEPTH] = {};
    int depth = 0; // stack[depth - 1] is the phase being timed
    // Counts the Enter calls that found the stack full, so that the same number of Leave calls can
    // be ignored.
    int overflow = 0;
    Clock::time_point since;
    int collectPhase = -1; // GAME_CALLGRIND_PHASE
    // Callgrind is only ever toggled here, so this flag must mirror its real state; one toggle out
    // of step would invert all later collection.
    bool bCollecting = false;
};

State g_State;

// Collection on exactly while the chosen phase is the one being timed.
void Collect()
{
    State& s = g_State;
    if (s.collectPhase < 0)
        return;
    const bool bWant = s.bInFrame && s.depth > 0 && static_cast<int>(s.stack[s.depth - 1]) == s.collectPhase;
    if (bWant != s.bCollecting)
    {
        GAME_CALLGRIND_TOGGLE();
        s.bCollecting = bWant;
    }
}

// Charges the time since the last change to the current phase.
void Charge(Clock::time_point now)
{
    State& s = g_State;
    // If ui is entered 2 ms into a frame and left at 5 ms, Other is charged 2, then ui 3, and
    // Other takes the remainder.
    if (s.depth > 0)
        s.seconds[static_cast<int>(s.stack[s.depth - 1])] += std::chrono::duration<double>(now - s.since).count();
    s.since = now;
}
} // namespace

const char* FramePhases::Name(FramePhase phase)
{
    const int i = static_cast<int>(phase);
    return i >= 0 && i < COUNT ? NAMES[i] : "?";
}

void FramePhases::SetEnabled(bool bEnabled)
{
    // Collection must be switched off before the state is wiped, or the cleared flag would say off
    // while callgrind went on counting.
    if (g_State.bCollecting)
        GAME_CALLGRIND_TOGGLE();
    g_State = State{};
    g_State.bEnabled = bEnabled;
    // An unknown name matches nothing and leaves collectPhase at -1, which makes Collect do
    // nothing.
    if (const char* name = std::getenv("GAME_CALLGRIND_PHASE"); name && bEnabled)
        for (int i = 0; i < COUNT; ++i)
            if (std::strcmp(name, NAMES[i]) == 0)
                g_State.collectPhase = i;
}

bool FramePhases::Enabled()
{
    return g_State.bEnabled;
}

void FramePhases::BeginFrame()
{
    State& s = g_State;
    if (!s.bEnabled)
        return;
    s.seconds = {};
    s.stack[0] = FramePhase::Other;
    // Resetting the depth also discards any Enter that the previous frame left without a Leave.
    s.depth = 1;
    s.overflow = 0;
    s.bInFrame = true;
    s.since = Clock::now();
    Collect();
}

FramePhases::Seconds FramePhases::EndFrame()
{
    State& s = g_State;
    if (!s.bEnabled || !s.bInFrame)
        return {};
    // Must come before the depth is cleared, because Charge finds the phase to bill at the top of
    // the stack.
    Charge(Clock::now());
    s.bInFrame = false;
    s.depth = 0;
    Collect();
    return s.seconds;
}

void FramePhases::Enter(FramePhase phase)
{
    State& s = g_State;
    if (!s.bEnabled || !s.bInFrame)
        return;
    Charge(Clock::now());
    if (s.depth == MAX_DEPTH)
    {
        // The new phase is not stored, so its time goes to the phase in the last slot. Other takes
        // one of the 16 slots, so this starts with the sixteenth nested Enter.
        ++s.overflow;
        return;
    }
    s.stack[s.depth++] = phase;
    Collect();
}

void FramePhases::Leave()
{
    State& s = g_State;
    if (!s.bEnabled || !s.bInFrame)
        return;
    // Unstored phases are the innermost, so they are left first and the stack stays as it is until
    // they are used up.
    if (s.overflow > 0)
    {
        --s.overflow;
        return;
    }
    if (s.depth <= 1) // the frame's own phase stays
        return;
    Charge(Clock::now());
    --s.depth;
    Collect();
}

void FramePhases::Switch(FramePhase phase)
{
    State& s = g_State;
    if (!s.bEnabled || !s.bInFrame || s.depth == 0 || s.stack[s.depth - 1] == phase)
        return;
    Charge(Clock::now());
    // Replaces the top in place, so the depth is unchanged and an enclosing Enter still pairs with
    // one Leave.
    s.stack[s.depth - 1] = phase;
    Collect();
}

void FramePhaseLog::Add(const FramePhases::Seconds& phases, double frameSeconds)
{
    Frame f;
    for (int i = 0; i < FramePhases::COUNT; ++i)
        f.phases[i] = static_cast<float>(phases[i] * 1000.0);
    // The total is the caller's own measurement, so it need not equal the sum of the phases.
    f.total = static_cast<float>(frameSeconds * 1000.0);
    m_Frames.push_back(f);
}

double FramePhaseLog::Percentile(std::vector<double> values, double q)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    // Takes the nearest rank, with no interpolation: for 5 values, q = 0.5 gives 2.5, rounded up
    // to rank 3, index 2. The clamp makes q = 0 pick the smallest value.
    const double rank = std::ceil(q * static_cast<double>(values.size()));
    const size_t i = static_cast<size_t>(std::clamp(rank, 1.0, static_cast<double>(values.size()))) - 1;
    return values[i];
}

std::string FramePhaseLog::Summary() const
{
    std::string out;
    char line[160];
    std::snprintf(line, sizeof line, "%-8s %9s %9s %9s  (ms, %zu frames)\n", "phase", "p50", "p99", "max",
                  m_Frames.size());
    out += line;
    std::vector<double> values(m_Frames.size());
    // The extra pass, with p equal to COUNT, makes the "frame" row from the totals. Rows are
    // computed independently, so the p99 values of the phases need not add up to that of the
    // frame.
    for (int p = 0; p <= FramePhases::COUNT; ++p)
    {
        for (size_t i = 0; i < m_Frames.size(); ++i)
            values[i] = p < FramePhases::COUNT ? m_Frames[i].phases[p] : m_Frames[i].total;
        const double max = values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
        std::snprintf(line, sizeof line, "%-8s %9.3f %9.3f %9.3f\n", p < FramePhases::COUNT ? NAMES[p] : "frame",
                      Percentile(values, 0.5), Percentile(values, 0.99), max);
        out += line;
    }
    return out;
}

std::string FramePhaseLog::CsvHeader()
{
    std::string out = "frame";
    for (const char* name : NAMES)
        out += std::string(",") + name;
    return out + ",total\n";
}

std::string FramePhaseLog::CsvRow(size_t i) const
{
    // An index past the end gives an empty string rather than a row.
    if (i >= m_Frames.size())
        return {};
    std::string out = std::to_string(i);
    char cell[32];
    // The cells follow the order of NAMES, which keeps them under the columns written by
    // CsvHeader.
    for (float v : m_Frames[i].phases)
    {
        std::snprintf(cell, sizeof cell, ",%.4f", static_cast<double>(v));
        out += cell;
    }
    std::snprintf(cell, sizeof cell, ",%.4f\n", static_cast<double>(m_Frames[i].total));
    return out + cell;
}

std::string FramePhaseLog::Csv() const
{
    std::string out = CsvHeader();
    for (size_t i = 0; i < m_Frames.size(); ++i)
        out += CsvRow(i);
    return out;
}

} // namespace engine
