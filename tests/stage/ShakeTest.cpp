/*
 * Steps CShake by hand and compares its offset with hand-worked values. SetShake takes the
 * amplitude, start angles, angle steps, decay rates and duration; each Update then derives the
 * offset from the current angle and amplitude before moving both on. GetShake gives zero once the
 * shake has ended.
 */
#include "stage/CShake.h"

#include <gtest/gtest.h>

TEST(Shake, OffsetsComeFromThePreviousFramesAnglesAndEndWithTheTime)
{
    CShake s;
    s.SetShake({1, 0, 0}, {0, 0, 0}, {90, 0, 0}, {1, 1, 1}, 4);
    // x follows the cosine: 0, 90 and 180 degrees give 1, 0 and -1. The first offset uses the
    // start angle, not the first step.
    const float expected[] = {1.0f, 0.0f, -1.0f};
    for (float x : expected)
    {
        s.Update(1.0f);
        EXPECT_NEAR(s.GetShake().x, x, 1e-5f);
        EXPECT_TRUE(s.IsShake());
    }
    // The fourth tick uses up the time of 4.
    s.Update(1.0f);
    EXPECT_FALSE(s.IsShake());
    EXPECT_EQ(s.GetShake(), glm::vec3(0.0f)) << "an ended shake gives zero";
    EXPECT_NE(s.m_Pos, glm::vec3(0.0f)) << "though it keeps its last offset";
}

TEST(Shake, YAndZRunOnTheSineAndTheAmplitudeDecays)
{
    CShake s;
    s.SetShake({0, 2, 4}, {0, 90, 30}, {0, 0, 0}, {0.5f, 0.5f, 0.5f}, 10);
    s.Update(1.0f);
    // y and z follow the sine: 2 x sin 90 = 2 and 4 x sin 30 = 2.
    EXPECT_NEAR(s.GetShake().y, 2.0f, 1e-5f);
    EXPECT_NEAR(s.GetShake().z, 2.0f, 1e-5f);
    s.Update(1.0f);
    EXPECT_NEAR(s.GetShake().y, 1.0f, 1e-5f) << "half the amplitude after a tick";
}

TEST(Shake, TheDecayEndsTheShakeWhenItOvershootsButNotAtZero)
{
    const struct
    {
        float rate, dt;
        bool bRunning;
    } cases[] = {
        {0.5f, 3.0f, false}, // A + (0.5A - A) x 3 = -0.5A: turned round
        {0.0f, 1.0f, true},  // exactly 0: the dot product is 0, not negative
        {0.9f, 2.0f, true},
    };
    // In the last case A + (0.9A - A) x 2 = 0.8A still points the same way, so the shake goes on.
    for (const auto& c : cases)
    {
        CShake s;
        s.SetShake({1, 1, 1}, {90, 90, 90}, {0, 0, 0}, glm::vec3(c.rate), 10);
        s.Update(c.dt);
        EXPECT_EQ(s.IsShake(), c.bRunning) << c.rate << " x " << c.dt;
    }
    CShake zero;
    zero.SetShake({1, 1, 1}, {90, 90, 90}, {0, 0, 0}, glm::vec3(0.0f), 10);
    zero.Update(1.0f);
    zero.Update(1.0f);
    EXPECT_TRUE(zero.IsShake());
    EXPECT_EQ(zero.GetShake(), glm::vec3(0.0f)) << "running with zero offset";
}

TEST(Shake, ANonPositiveTimeLeavesItIdleAndANewShakeReplaces)
{
    for (float time : {0.0f, -3.0f})
    {
        CShake s;
        s.SetShake({1, 1, 1}, {0, 0, 0}, {10, 10, 10}, {1, 1, 1}, time);
        EXPECT_FALSE(s.IsShake());
        s.Update(1.0f);
        EXPECT_EQ(s.GetShake(), glm::vec3(0.0f));
    }
    CShake s;
    s.SetShake({5, 5, 5}, {0, 0, 0}, {10, 10, 10}, {1, 1, 1}, 10);
    s.Update(1.0f);
    s.SetShake({1, 0, 0}, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, 10);
    // The old offset is dropped as soon as the new shake is set, before an Update. Nothing of the
    // amplitude 5 may remain in the next one.
    EXPECT_EQ(s.m_Pos, glm::vec3(0.0f));
    s.Update(1.0f);
    EXPECT_NEAR(s.GetShake().x, 1.0f, 1e-6f);
}
