#pragma once

#include <cstdint>
#include <random>

namespace engine
{

// Seedable pseudo-random numbers. The same seed gives the same sequence on every
// platform: the ranges are mapped by our own code, not by std distributions.
// Not thread-safe; give each thread its own generator.
class Random
{
public:
    explicit Random(uint32_t seed = 0);

    void Seed(uint32_t seed);
    uint32_t NextUInt();
    // min <= result < maxExclusive; min when maxExclusive <= min.
    int Range(int minInclusive, int maxExclusive);
    // min <= result <= max (either order of the bounds).
    float Range(float minInclusive, float maxInclusive);
    // 0 <= result <= 1.
    float Value();

    // The main thread's generator; the app seeds it from --seed.
    static Random& Global();

private:
    std::mt19937 m_Engine;
};

} // namespace engine
