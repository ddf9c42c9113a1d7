#pragma once

#include "engine/base/Random.h"

#include <cstdint>
#include <deque>
#include <gtest/gtest.h>

// The draws a rule makes, scripted: while it lives it is the global source, and each queued draw
// answers the next call in the order queued. A draw past the script fails the test.
class ScriptedRandom : public engine::Random
{
public:
    ScriptedRandom() : m_Prev(engine::Random::SetGlobal(this)) {}
    ~ScriptedRandom() override
    {
        engine::Random::SetGlobal(m_Prev);
        EXPECT_TRUE(m_Draws.empty()) << m_Draws.size() << " scripted draw(s) not made";
    }
    ScriptedRandom(const ScriptedRandom&) = delete;
    ScriptedRandom& operator=(const ScriptedRandom&) = delete;

    // The next Range(min, maxExclusive) of integers answers v (min <= v < maxExclusive).
    ScriptedRandom& Int(int min, int maxExclusive, int v)
    {
        const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
        const uint64_t k = static_cast<uint64_t>(static_cast<int64_t>(v) - min);
        EXPECT_LT(k, span) << "scripted " << v << " outside [" << min << ", " << maxExclusive << ")";
        // The middle of v's bucket, far from the rejection zone.
        m_Draws.push_back(static_cast<uint32_t>(((k << 32) + (1ull << 31)) / span));
        return *this;
    }
    // The next Value() answers t; a Range(lo, hi) of floats lo + (hi - lo) * t.
    ScriptedRandom& Fraction(double t)
    {
        m_Draws.push_back(static_cast<uint32_t>(t * 4294967295.0 + 0.5));
        return *this;
    }
    size_t Left() const { return m_Draws.size(); }

    uint32_t NextUInt() override
    {
        if (m_Draws.empty())
        {
            ADD_FAILURE() << "a draw past the script";
            // Not 0: an integer range rejects 0 for most spans and would draw again for ever.
            return UINT32_MAX;
        }
        const uint32_t u = m_Draws.front();
        m_Draws.pop_front();
        return u;
    }

private:
    engine::Random* m_Prev;
    std::deque<uint32_t> m_Draws;
};
