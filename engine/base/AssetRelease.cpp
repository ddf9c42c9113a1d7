/*
 * Holds the release functions in a function-local static, so a cache can register even while other
 * globals are still being initialised.
 */
#include "engine/base/AssetRelease.h"

#include <vector>

namespace engine
{
namespace
{
std::vector<AssetReleaseFn>& Releases()
{
    static std::vector<AssetReleaseFn> releases;
    return releases;
}
} // namespace

void RegisterAssetCache(AssetReleaseFn release) { Releases().push_back(std::move(release)); }

size_t ReleaseUnusedAssets()
{
    size_t n = 0;
    for (const AssetReleaseFn& release : Releases())
        n += release();
    return n;
}
} // namespace engine
