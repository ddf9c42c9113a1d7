#include "engine/base/FramePhases.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

using namespace engine;

namespace
{
// Keeps the clock moving, so a phase that ran has a time above zero.
void Spin()
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::microseconds(200);
    while (std::chrono::steady_clock::now() < end)
    {}
}

double At(const FramePhases::Seconds& s, FramePhase p)
{
    return s[static_cast<int>(p)];
}

struct PhasesOn
{
    PhasesOn() { FramePhases::SetEnabled(true); }
    ~PhasesOn() { FramePhases::SetEnabled(false); }
};
} // namespace

// Time goes to the innermost phase only; phases never entered stay at exactly zero, and the outer
// phase gets its time back once the inner one is left.
TEST(FramePhases, InnerPhaseTakesItsTimeFromTheOuter)
{
    PhasesOn on;
    FramePhases::BeginFrame();
    {
        FramePhases::Scope chara(FramePhase::Chara);
        Spin();
        {
            FramePhases::Scope puppet(FramePhase::Puppet);
            Spin();
            FramePhases::Switch(FramePhase::Physics);
            Spin();
        }
        Spin();
    }
    const FramePhases::Seconds s = FramePhases::EndFrame();
    EXPECT_GT(At(s, FramePhase::Chara), 0.0);
    EXPECT_GT(At(s, FramePhase::Puppet), 0.0);
    EXPECT_GT(At(s, FramePhase::Physics), 0.0);
    EXPECT_GE(At(s, FramePhase::Chara), 2 * 150e-6); // both of its own spins, none of the inner ones
    for (FramePhase p : {FramePhase::Input, FramePhase::Camera, FramePhase::Sound, FramePhase::UI, FramePhase::Draw,
                         FramePhase::Present})
        EXPECT_EQ(At(s, p), 0.0) << FramePhases::Name(p);
}

// Off, or outside a frame (a world stepped by a test), the calls change nothing.
TEST(FramePhases, OffOrOutsideAFrameKeepsNothing)
{
    FramePhases::SetEnabled(false);
    FramePhases::BeginFrame();
    {
        FramePhases::Scope s(FramePhase::Chara);
        Spin();
    }
    for (double v : FramePhases::EndFrame())
        EXPECT_EQ(v, 0.0);

    PhasesOn on;
    FramePhases::Enter(FramePhase::Draw);
    FramePhases::Leave();
    FramePhases::Leave(); // unmatched: ignored
    FramePhases::BeginFrame();
    const FramePhases::Seconds s = FramePhases::EndFrame();
    EXPECT_EQ(At(s, FramePhase::Draw), 0.0);
    EXPECT_GE(At(s, FramePhase::Other), 0.0);
}

TEST(FramePhaseLog, PercentilesByNearestRank)
{
    struct Case
    {
        std::vector<double> values;
        double q;
        double expect;
    };
    const Case cases[] = {
        {{}, 0.5, 0.0},
        {{7.0}, 0.99, 7.0},
        {{3.0, 1.0, 2.0}, 0.5, 2.0},
        {{1.0, 2.0, 3.0, 4.0}, 0.5, 2.0},
        {{1.0, 2.0, 3.0, 4.0}, 0.0, 1.0},
        {{1.0, 2.0, 3.0, 4.0}, 1.0, 4.0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FramePhaseLog::Percentile(c.values, c.q), c.expect) << c.values.size() << " values, q " << c.q;
    // a hundred frames: p99 is the 99th, so one slow frame in a hundred does not show in it
    std::vector<double> frames(100, 5.0);
    frames[42] = 50.0;
    EXPECT_EQ(FramePhaseLog::Percentile(frames, 0.99), 5.0);
    frames[7] = 40.0;
    EXPECT_EQ(FramePhaseLog::Percentile(frames, 0.99), 40.0);
}

TEST(FramePhaseLog, SummaryAndCsv)
{
    FramePhaseLog log;
    FramePhases::Seconds a{}, b{};
    a[static_cast<int>(FramePhase::Draw)] = 0.004;
    b[static_cast<int>(FramePhase::Draw)] = 0.010;
    b[static_cast<int>(FramePhase::Chara)] = 0.001;
    log.Add(a, 0.005);
    log.Add(b, 0.012);
    const std::string summary = log.Summary();
    EXPECT_NE(summary.find("(ms, 2 frames)"), std::string::npos) << summary;
    EXPECT_NE(summary.find("draw         4.000    10.000    10.000"), std::string::npos) << summary;
    EXPECT_NE(summary.find("frame        5.000    12.000    12.000"), std::string::npos) << summary;
    EXPECT_EQ(log.Csv(), "frame,input,chara,puppet,physics,camera,sound,ui,draw,present,other,total\n"
                         "0,0.0000,0.0000,0.0000,0.0000,0.0000,0.0000,0.0000,4.0000,0.0000,0.0000,5.0000\n"
                         "1,0.0000,1.0000,0.0000,0.0000,0.0000,0.0000,0.0000,10.0000,0.0000,0.0000,12.0000\n");
}
