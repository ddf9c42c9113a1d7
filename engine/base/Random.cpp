/*
 * Draws seedable numbers from a Mersenne Twister and maps them to ranges with its own arithmetic.
 * Both Range overloads and Value take their raw bits from the virtual NextUInt, so an override of
 * it steers them too.
 */
#include "engine/base/Random.h"

#include <algorithm>

namespace engine
{

Random::Random(uint32_t seed) : m_Engine(seed) {}

void Random::Seed(uint32_t seed)
{
    m_Engine.seed(seed);
}

uint32_t Random::NextUInt()
{
    return static_cast<uint32_t>(m_Engine());
}

int Random::Range(int minInclusive, int maxExclusive)
{
    if (maxExclusive <= minInclusive)
    {
        return minInclusive;
    }
    // Widened to 64 bits because the difference can exceed int: from INT_MIN to INT_MAX it is
    // 4294967295, which still fits uint32_t.
    const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Multiply-shift with rejection: uniform over the span without modulo bias.
    uint64_t m = static_cast<uint64_t>(NextUInt()) * span;
    uint32_t low = static_cast<uint32_t>(m);
    if (low < span)
    {
        // This is 2^32 mod span in 32-bit arithmetic. For span 10 it is 6; rejecting those 6 low
        // halves leaves 4294967290 raw values, exactly 429496729 for each result.
        const uint32_t threshold = (0u - span) % span;
        while (low < threshold)
        {
            m = static_cast<uint64_t>(NextUInt()) * span;
            low = static_cast<uint32_t>(m);
        }
    }
    // The high half is the offset: raw 0x80000001 with span 10 gives 5 * 2^32 + 10, so min + 5.
    return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(m >> 32));
}

float Random::Range(float minInclusive, float maxInclusive)
{
    // Dividing by 2^32 - 1 makes both ends reachable: the largest raw value gives exactly 1.
    const double t = static_cast<double>(NextUInt()) / 4294967295.0;
    const double lo = std::min(minInclusive, maxInclusive);
    const double hi = std::max(minInclusive, maxInclusive);
    const double v = static_cast<double>(minInclusive) + (static_cast<double>(maxInclusive) - minInclusive) * t;
    // Rounding to float must not step outside the bounds.
    return static_cast<float>(std::clamp(v, lo, hi));
}

float Random::Value()
{
    return static_cast<float>(static_cast<double>(NextUInt()) / 4294967295.0);
}

namespace
{
Random* g_Source = nullptr;
}

Random& Random::Global()
{
    static Random s_BuiltIn;
    return g_Source ? *g_Source : s_BuiltIn;
}

Random* Random::SetGlobal(Random* source)
{
    Random* old = g_Source;
    // Only the pointer is kept, so source must outlive its time as the global generator.
    g_Source = source;
    return old;
}

} // namespace engine
