/*
 * Pins the number generator's contract: equal seeds give equal sequences, integer ranges leave out
 * their maximum and float ranges include it. The later tests cover the global generator, which is
 * process-wide state that SetGlobal can redirect to another Random and hand back.
 */
#include "engine/base/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>

using namespace engine;

TEST(Random, SameSeedSameSequence)
{
    Random a(1234);
    Random b(1234);
    for (int i = 0; i < 100; ++i)
    {
        // Mixing the two overloads shows that they advance both generators in step.
        EXPECT_EQ(a.Range(0, 1000), b.Range(0, 1000));
        EXPECT_EQ(a.Range(-1.0f, 1.0f), b.Range(-1.0f, 1.0f));
    }
    a.Seed(5);
    b.Seed(5);
    EXPECT_EQ(a.NextUInt(), b.NextUInt());
    Random c(6);
    EXPECT_NE(Random(5).NextUInt(), c.NextUInt());
}

TEST(Random, IntRangeExcludesMaximum)
{
    Random random(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i)
    {
        const int v = random.Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    // The five values are -2 to 2.
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(random.Range(4, 4), 4);
    // An empty or reversed integer range gives its first argument.
    EXPECT_EQ(random.Range(4, 1), 4);
    EXPECT_EQ(random.Range(9, 10), 9);
    for (int i = 0; i < 100; ++i)
    {
        // This span is 4294967295, too wide for an int.
        const int v = random.Range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
    }
}

TEST(Random, FloatRangeIsInclusive)
{
    Random random(8);
    float lowest = 1.0f;
    float highest = 0.0f;
    for (int i = 0; i < 2000; ++i)
    {
        const float v = random.Range(0.1f, 0.7f);
        ASSERT_GE(v, 0.1f);
        ASSERT_LE(v, 0.7f);
        // Reversed float bounds still cover the whole interval, unlike integer ones.
        const float r = random.Range(5.0f, -5.0f);
        ASSERT_GE(r, -5.0f);
        ASSERT_LE(r, 5.0f);
        const float u = random.Value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
        lowest = std::min(lowest, u);
        highest = std::max(highest, u);
    }
    EXPECT_LT(lowest, 0.01f);
    EXPECT_GT(highest, 0.99f);
    EXPECT_EQ(random.Range(2.0f, 2.0f), 2.0f);
}

TEST(Random, GlobalIsOneSeedableGenerator)
{
    Random::Global().Seed(42);
    const int first = Random::Global().Range(0, 1 << 30);
    Random::Global().Seed(42);
    EXPECT_EQ(Random::Global().Range(0, 1 << 30), first);
    EXPECT_EQ(&Random::Global(), &Random::Global());
}

TEST(Random, AGlobalSourceTakesEveryDrawAndGivesBackTheBuiltInOne)
{
    // Overriding NextUInt is enough to steer Range and Value, since both draw through it.
    struct Fixed : Random
    {
        uint32_t m_Next = 0;
        uint32_t NextUInt() override { return m_Next; }
    };
    Random& builtIn = Random::Global();
    builtIn.Seed(42);
    const int first = Random(42).Range(0, 100);

    Fixed fixed;
    EXPECT_EQ(Random::SetGlobal(&fixed), nullptr);
    EXPECT_EQ(&Random::Global(), &fixed);
    fixed.m_Next = 0xffffffffu;
    // The largest draw lands on the last allowed integer, 99, while Value reaches exactly 1.
    EXPECT_EQ(Random::Global().Range(0, 100), 99);
    EXPECT_EQ(Random::Global().Value(), 1.0f);
    fixed.m_Next = 0;
    EXPECT_EQ(Random::Global().Range(-3.0f, 5.0f), -3.0f);

    // Must happen before fixed goes out of scope, or the global would point at a dead object. The
    // call returns the source it replaces, null standing for the built-in one.
    EXPECT_EQ(Random::SetGlobal(nullptr), &fixed);
    EXPECT_EQ(&Random::Global(), &builtIn);
    EXPECT_EQ(Random::Global().Range(0, 100), first) << "the built-in generator drew nothing meanwhile";
}
