#pragma once

// The key search and the short-text compare of the runtime puppet's key pass, shared by its plain
// and its vector form (anim's own; not for other folders).
#include "anim/CMotGfxData.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace MotGfxKeys
{
// The keyframe pair enclosing time, searched forward from the cache. Keys from addFrom on count
// add ticks later (the inserted hold); Hold false says there is none, and saves the test per key.
template <class KeyTime>
[[gnu::always_inline]] inline void FindPairBy(KeyTime keyTime, int n, float time, int& cache, int& key1, int& key2,
                                              float& keytime1, float& keytime2)
{
    // A cache past the keys (left by a longer header) starts over, like one below 0.
    int c = cache < 0 || cache >= n ? 0 : cache;
    // Usually the time is still inside the cached segment, or just past it.
    if (c + 1 < n)
    {
        const float tc = keyTime(c);
        const float tn = keyTime(c + 1);
        if (tc < time && time <= tn)
        {
            key1 = c;
            key2 = c + 1;
            keytime1 = tc;
            keytime2 = tn;
            return;
        }
    }
    // The search only moves forward; a time at or before the cached keyframe (reversed play)
    // starts over, so the pair found is the same from any cache (keys sharing a time included).
    if (c > 0 && time <= keyTime(c))
        c = 0;
    key1 = -1;
    key2 = -1;
    keytime1 = 0.0f;
    keytime2 = 0.0f;
    for (int i = c; i < n; ++i)
    {
        const float t = keyTime(i);
        if (time <= t)
        {
            key2 = i;
            keytime2 = t;
            break;
        }
        key1 = i;
        keytime1 = t;
    }
    if (key1 == -1)
    {
        key1 = key2;
        keytime1 = keytime2;
    }
    if (key2 == -1)
    {
        key2 = key1;
        keytime2 = keytime1;
    }
    cache = key1 == -1 ? 0 : key1;
}

template <bool Hold = true>
[[gnu::always_inline]] inline void FindPair(const CMotGfxData::sNodeKeyframe* keys, int n, float time, int addFrom,
                                            float add, int& cache, int& key1, int& key2, float& keytime1,
                                            float& keytime2)
{
    FindPairBy([&](int i) { return Hold && i >= addFrom ? keys[i].m_Time + add : keys[i].m_Time; }, n, time, cache,
               key1, key2, keytime1, keytime2);
}

// String equality for the short names of atlases, without a library call for the common lengths.
inline bool SameText(const std::string& a, const std::string& b)
{
    const size_t n = a.size();
    if (n != b.size())
        return false;
    const char* pa = a.data();
    const char* pb = b.data();
    if (n > 16)
        return std::memcmp(pa, pb, n) == 0;
    if (n >= 8)
    {
        uint64_t x0, y0, x1, y1;
        std::memcpy(&x0, pa, 8);
        std::memcpy(&y0, pb, 8);
        std::memcpy(&x1, pa + n - 8, 8);
        std::memcpy(&y1, pb + n - 8, 8);
        return x0 == y0 && x1 == y1;
    }
    if (n >= 4)
    {
        uint32_t x0, y0, x1, y1;
        std::memcpy(&x0, pa, 4);
        std::memcpy(&y0, pb, 4);
        std::memcpy(&x1, pa + n - 4, 4);
        std::memcpy(&y1, pb + n - 4, 4);
        return x0 == y0 && x1 == y1;
    }
    for (size_t i = 0; i < n; ++i)
        if (pa[i] != pb[i])
            return false;
    return true;
}
} // namespace MotGfxKeys
