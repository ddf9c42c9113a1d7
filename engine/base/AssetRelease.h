#pragma once

#include <cstddef>
#include <functional>

namespace engine
{
// Caches of loaded assets (puppet data, textures, clips, sprites) register how they let go of what
// nothing else holds; ReleaseUnusedAssets runs every registered release, in registration order,
// and answers how many assets went. Used when a scene of the game ends (a field change, a mission's
// end), so a long run does not keep every field's assets.
using AssetReleaseFn = std::function<size_t()>;
void RegisterAssetCache(AssetReleaseFn release);
size_t ReleaseUnusedAssets();

// The usual release of a name-keyed cache of shared pointers: entries only the cache holds go.
template <class Map>
size_t ReleaseUnshared(Map& cache)
{
    size_t n = 0;
    for (auto it = cache.begin(); it != cache.end();)
    {
        if (it->second.use_count() <= 1)
        {
            it = cache.erase(it);
            ++n;
        }
        else
            ++it;
    }
    return n;
}

// The same for a cache of weak pointers: entries whose asset has gone are dropped.
template <class Map>
size_t ReleaseExpired(Map& cache)
{
    size_t n = 0;
    for (auto it = cache.begin(); it != cache.end();)
    {
        if (it->second.expired())
        {
            it = cache.erase(it);
            ++n;
        }
        else
            ++it;
    }
    return n;
}
} // namespace engine
