/*
 * Checks the arithmetic helpers of libdef and the CPoint3F mover against numbers worked out by
 * hand. Tests that depend on frame time use the TickTest fixture: a World step sets the frame's
 * length, and libdef turns it into tick counts that CPoint3F then consumes. A pause is made by
 * setting the time scale to 0 before the step, which stops the scaled count but not the unscaled
 * one. The remaining tests call libdef directly and need no world.
 */
#include "core/CPoint3F.h"
#include "core/libdef.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

#include <cmath>
#include <gtest/gtest.h>

using lib::libdef;

namespace
{
// Runs one frame of dt seconds so the time counts see it.
class TickTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Both flags are static and outlive the world, so one left set would change the counts
        // seen by the next test.
        libdef::ms_bNextGetDeltaTimeCountNormal = false;
        libdef::ms_bNextGetDeltaTimeCountNormalPrev = false;
    }
    engine::World m_World;
};
} // namespace

TEST_F(TickTest, FrameOfOneSixtiethCountsSinglePrecisionTicks)
{
    m_World.Step(1.0f / 60.0f);
    // A frame of 1/60 s comes out a few millionths above one tick, so a caller must not compare
    // the scaled count with 1 exactly.
    EXPECT_FLOAT_EQ(libdef::GetDeltaTimeCount(), 1.000004f);
    EXPECT_NE(libdef::GetDeltaTimeCount(), 1.0f);
    EXPECT_EQ(libdef::GetUnscaledTimeCount(), libdef::GetDeltaTimeCount());
}

TEST_F(TickTest, PauseGivesZeroScaledAndOneUnscaled)
{
    engine::Time::SetTimeScale(0.0f);
    // The frame is twice 1/60 s, yet the unscaled count is expected to be 1 and not 2: while
    // paused it does not follow the frame length.
    m_World.Step(1.0f / 30.0f);
    EXPECT_EQ(libdef::GetDeltaTimeCount(), 0.0f);
    EXPECT_EQ(libdef::GetUnscaledTimeCount(), 1.0f);
}

TEST_F(TickTest, FrameAfterCaptureCountsExactlyOne)
{
    engine::Time::SetTimeScale(0.0f);
    m_World.Step(0.05f);
    // With the flag set both counts read 1, although the scale of 0 would make the scaled one 0
    // and the frame lasted 0.05 s.
    libdef::ms_bNextGetDeltaTimeCountNormal = true;
    EXPECT_EQ(libdef::GetDeltaTimeCount(), 1.0f);
    EXPECT_EQ(libdef::GetUnscaledTimeCount(), 1.0f);
    libdef::ms_bNextGetDeltaTimeCountNormal = false;
    // Clearing the flag takes effect at once, without another step.
    EXPECT_EQ(libdef::GetDeltaTimeCount(), 0.0f);
}

TEST(Libdef, FlagOperations)
{
    int32_t w = 0b0101;
    // The first four calls change w in place and return the new value, so each line starts from
    // the one before: 0101 or 0010 is 0111, and 0110 is 0110, xor 0011 is 0101, clearing 0100
    // leaves 0001.
    EXPECT_EQ(libdef::orFLG(w, 0b0010), 0b0111u);
    EXPECT_EQ(libdef::andFLG(w, 0b0110), 0b0110u);
    EXPECT_EQ(libdef::xorFLG(w, 0b0011), 0b0101u);
    EXPECT_EQ(libdef::clrFLG(w, 0b0100), 0b0001u);
    EXPECT_EQ(w, 0b0001);
    // tstFLG returns the masked bits, not a bool, and leaves w alone.
    EXPECT_EQ(libdef::tstFLG(w, 0b0011), 0b0001u);
    EXPECT_EQ(libdef::tstFLG(w, 0b0010), 0u);
    int32_t top = 0;
    // The result is unsigned, so the sign bit comes back as 0x80000000 and not as a negative
    // number.
    EXPECT_EQ(libdef::orFLG(top, INT32_MIN), 0x80000000u);
}

TEST(Libdef, ClosenessAndHash)
{
    // The tolerance of IsDelta lies between 0.005 and 0.02, that of IsDelta2 between about
    // 0.0000005 and 0.00001.
    EXPECT_TRUE(libdef::IsDelta(1.0f, 1.005f));
    EXPECT_FALSE(libdef::IsDelta(1.0f, 1.02f));
    EXPECT_TRUE(libdef::IsDelta2(1.0f, 1.0000005f));
    EXPECT_FALSE(libdef::IsDelta2(1.0f, 1.00001f));
    // The hash is the plain sum of the code units, 97 + 98 + 99 = 294, so strings with the same
    // letters in another order collide, as "ab" and "ba" do below.
    EXPECT_EQ(libdef::MakeHash("abc"), 294);
    EXPECT_EQ(libdef::MakeHash("ab"), 195);
    EXPECT_EQ(libdef::MakeHash("ba"), 195);
    EXPECT_EQ(libdef::MakeHash(""), 0);
    // counted in UTF-16 code units: U+3042 is one unit, U+1F600 two surrogates
    EXPECT_EQ(libdef::MakeHash("\xE3\x81\x82"), 0x3042);
    // The sum, 112189, does not fit in 16 bits, so the total must be kept in a wider type than the
    // units.
    EXPECT_EQ(libdef::MakeHash("\xF0\x9F\x98\x80"), 0xD83D + 0xDE00);
    EXPECT_EQ(libdef::MakeHash(std::u16string_view(u"ab")), 195);
}

TEST(Libdef, Interpolations)
{
    const glm::vec3 a(0.0f), b(8.0f, 4.0f, 0.0f);
    // A duration of 0 gives the end point whatever the time is, instead of dividing by zero.
    EXPECT_EQ(libdef::InterAcc(a, b, 3.0f, 0.0f), b);
    EXPECT_EQ(libdef::InterBrk(a, b, 3.0f, 0.0f), b);
    // Half the time has passed. InterAcc uses 0.5 squared, 0.25 of the way; InterBrk uses 1 - 0.5
    // squared, 0.75 of the way.
    EXPECT_EQ(libdef::InterAcc(a, b, 1.0f, 2.0f), glm::vec3(2.0f, 1.0f, 0.0f)); // a quarter
    EXPECT_EQ(libdef::InterBrk(a, b, 1.0f, 2.0f), glm::vec3(6.0f, 3.0f, 0.0f)); // three quarters
    EXPECT_EQ(libdef::InterBrk(10, 0, 1.0f, 2.0f), 2);                          // 2.5 truncated
    const glm::vec3 v0(0.0f), v1(4.0f, 0.0f, 0.0f), v2(4.0f, 4.0f, 0.0f);
    EXPECT_EQ(libdef::BSPLINE(v0, v1, v2, 0.0f), v0);
    EXPECT_EQ(libdef::BSPLINE(v0, v1, v2, 1.0f), v2);
    // The curve meets v0 and v2 but only leans towards v1: the weights at the middle are 1, 2, 1,
    // which gives (3, 1, 0) here.
    EXPECT_EQ(libdef::BSPLINE(v0, v1, v2, 0.5f), (v0 + 2.0f * v1 + v2) / 4.0f);
}

TEST(Libdef, ModAndFallTime)
{
    struct Case
    {
        int data, max, expected;
    };
    // A negative value is raised by max just once: -1 becomes 7, but -9 + 8 is still -1, so values
    // below -max do not land in 0 to max - 1.
    for (const Case c : {Case{-1, 8, 7}, Case{-9, 8, -1}, Case{9, 8, 1}, Case{0, 8, 0}})
        EXPECT_EQ(libdef::MOD(c.data, c.max), c.expected) << c.data;
    // The speed starts at 1 and grows by 1 per tick, so 1 + 2 + 3 + 4 covers the length of 10 in
    // four ticks.
    EXPECT_EQ(libdef::CalcFallTimeFromLength(10.0f, 1.0f, 1.0f), 4.0f);
    EXPECT_EQ(libdef::CalcFallTimeFromLength(10.0f, 1.0f, 1.0f, 2.0f), 6.0f);
    EXPECT_EQ(libdef::CalcFallTimeFromLength(0.0f, 1.0f, 1.0f), 0.0f);
    // a fall that never gains ground never arrives: 0 at once, not a count to the limit
    EXPECT_EQ(libdef::CalcFallTimeFromLength(1.0f, 0.0f, 0.0f), 0.0f);
    EXPECT_EQ(libdef::CalcFallTimeFromLength(1.0f, -0.5f, 0.0f, 1.0f), 0.0f);
    // one that slows but starts forward still ends at the limit instead of hanging
    EXPECT_EQ(libdef::CalcFallTimeFromLength(10.0f, 0.1f, -0.1f), static_cast<float>(libdef::FALLTIME_LIMIT));
}

TEST(Libdef, AnglesAndMatrices)
{
    // The gap is first minus second, taken the short way round: 3 - (-3) = 6, less a full turn of
    // 6.2832, is -0.2832.
    EXPECT_NEAR(libdef::GapAngle(3.0f, -3.0f), -0.2832f, 1e-3f);
    EXPECT_NEAR(libdef::GapAngle(0.5f, 0.25f), 0.25f, 1e-6f);

    glm::mat4 m;
    libdef::LookAtLH({0, 0, -5}, {0, 0, 0}, {0, 1, 0}, m);
    // The eye is 5 behind the origin and a left-handed view looks along +z, so the origin gets z =
    // +5; a right-handed view would give -5.
    EXPECT_NEAR((m * glm::vec4(0, 0, 0, 1)).z, 5.0f, 1e-5f);
    EXPECT_NEAR((m * glm::vec4(1, 0, 0, 1)).x, 1.0f, 1e-5f);
    // looking straight up or down used to give NaN; it must stay a valid rotation
    for (const glm::vec3 target : {glm::vec3(0, 10, 0), glm::vec3(0, -10, 0), glm::vec3(0, 0, 0)})
    {
        // In the first two cases the up vector is parallel to the view, in the third the target is
        // the eye itself, so a plain cross product finds no side axis.
        libdef::LookAtLH({0, 0, 0}, target, {0, 1, 0}, m);
        const glm::mat3 r(m);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(glm::length(r[c]), 1.0f, 1e-5f);
        // Columns of length 1 could still be skewed or mirrored; a determinant of +1 on top of
        // that rules out both.
        EXPECT_NEAR(glm::determinant(r), 1.0f, 1e-5f);
    }

    EXPECT_EQ(libdef::Matrix2AngleZ(glm::mat4(1.0f)), 0.0f);
    const glm::mat4 rz = glm::mat4_cast(glm::angleAxis(0.5f, glm::vec3(0, 0, 1)));
    // Just the size of the angle is checked here, so the test does not fix which sign a turn about
    // z gives.
    EXPECT_NEAR(std::abs(libdef::Matrix2AngleZ(rz)), 0.5f, 1e-5f);
}

TEST(Libdef, Normal2Quaternion)
{
    const glm::vec3 up(0, 1, 0);
    const glm::quat id = libdef::Normal2Quaternion(up, up);
    EXPECT_NEAR(id.w, 1.0f, 1e-6f);
    // The result turns the second argument onto the first, here up onto +x.
    const glm::quat q = libdef::Normal2Quaternion({1, 0, 0}, up);
    const glm::vec3 turned = q * up;
    EXPECT_NEAR(turned.x, 1.0f, 1e-5f);
    EXPECT_NEAR(turned.y, 0.0f, 1e-5f);
    // straight down used to give NaN (no axis); it must turn up onto down
    const glm::vec3 down = libdef::Normal2Quaternion({0, -1, 0}, up) * up;
    EXPECT_NEAR(down.y, -1.0f, 1e-5f);
    EXPECT_FALSE(std::isnan(down.x));
}

TEST_F(TickTest, MovingPointCurves)
{
    CPoint3F p;
    // UNSCALE makes the mover consume the unscaled count, so it keeps moving while the time scale
    // is 0.
    p.SetDeltaType(CPoint3F::UNSCALE);
    engine::Time::SetTimeScale(0.0f); // one tick per update, exactly
    m_World.Step(1.0f / 60.0f);
    p.SetMove(CPoint3F::NOR, glm::vec3(0.0f), glm::vec3(10.0f, 0.0f, 0.0f), 8.0f);
    EXPECT_EQ(p.GetPoint().x, 0.0f);
    for (int t = 1; t <= 7; ++t)
    {
        EXPECT_TRUE(p.Update());
        EXPECT_FLOAT_EQ(p.GetPoint().x, 1.25f * static_cast<float>(t));
    }
    // The eighth update lands exactly on the end and still returns true, so a caller sees the
    // arrival; the move is already over by then, and the next update returns false.
    EXPECT_TRUE(p.Update());
    EXPECT_EQ(p.GetPoint().x, 10.0f);
    EXPECT_TRUE(p.IsNone());
    EXPECT_FALSE(p.Update());

    p.SetMove(CPoint3F::BRK, glm::vec3(1.1f), glm::vec3(1.0f), 8.0f);
    for (int t = 1; t < 8; ++t)
    {
        p.Update();
        // r is the share of time left. At t = 4 it is 0.5, so the point has covered 1 - 0.25 =
        // 0.75 of the way and x is 1.025.
        const float r = (8.0f - static_cast<float>(t)) / 8.0f;
        EXPECT_NEAR(p.GetPoint().x, 1.1f - 0.1f * (1.0f - r * r), 1e-6f);
    }

    // a SCALE move stands still while paused
    CPoint3F s;
    // No delta type is set, so this move relies on the default, which consumes the scaled count of
    // 0.
    s.SetMove(CPoint3F::NOR, glm::vec3(0.0f), glm::vec3(1.0f), 4.0f);
    s.Update();
    EXPECT_EQ(s.GetPoint().x, 0.0f);
    EXPECT_EQ(s.GetRate(), 0.0f);

    CPoint3F z;
    z.SetMove(CPoint3F::ACC, glm::vec3(0.0f), glm::vec3(3.0f), 0.0f);
    // A move of length 0 must not divide by zero: the rate reads 0, and the first update jumps to
    // the end even though the scaled count is 0.
    EXPECT_EQ(z.GetRate(), 0.0f);
    EXPECT_TRUE(z.Update());
    EXPECT_EQ(z.GetPoint().x, 3.0f);
    // SetPoint places the point without starting a move, so the next update returns false and
    // leaves it there.
    z.SetPoint(glm::vec3(7.0f));
    EXPECT_FALSE(z.Update());
    EXPECT_EQ(z.GetPoint().x, 7.0f);
}
