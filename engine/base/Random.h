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
    virtual ~Random() = default;

    void Seed(uint32_t seed);
    // Every draw below comes from here: a test's source answers it to script a rule's draws.
    virtual uint32_t NextUInt();
    // min <= result < maxExclusive; min when maxExclusive <= min.
    int Range(int minInclusive, int maxExclusive);
    // min <= result <= max (either order of the bounds).
    float Range(float minInclusive, float maxInclusive);
    // 0 <= result <= 1.
    float Value();

    // The main thread's generator; the app seeds it from --seed.
    static Random& Global();
    // Puts source in the place of Global() (null: the built-in generator again) and answers the one
    // it replaces, for the caller to put back. Main thread only.
    static Random* SetGlobal(Random* source);

private:
    std::mt19937 m_Engine;
};

} // namespace engine
