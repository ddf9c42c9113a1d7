#include "anim/CMotGfxData.h"

#include "anim/MotGfxJson.h"
#include "engine/platform/Content.h"

#include <map>

namespace
{
// Loaded assets by content name; main thread only.
std::map<std::string, std::shared_ptr<CMotGfxData>, std::less<>>& Cache()
{
    static std::map<std::string, std::shared_ptr<CMotGfxData>, std::less<>> cache;
    return cache;
}
} // namespace

std::shared_ptr<CMotGfxData> CMotGfxData::FromJson(std::string_view assetName, std::string_view text,
                                                   std::string* error)
{
    auto data = std::make_shared<CMotGfxData>();
    if (!MotGfxJson::Parse(assetName, text, false, *data, nullptr, error))
        return nullptr;
    return data;
}

std::shared_ptr<CMotGfxData> CMotGfxData::Load(std::string_view name, std::string* error)
{
    auto& cache = Cache();
    if (auto it = cache.find(name); it != cache.end())
        return it->second;
    std::string text;
    std::string readError;
    if (!engine::Content::ReadText(name, text, &readError))
    {
        if (error)
            *error = std::string(name) + ": " + readError;
        return nullptr;
    }
    auto data = FromJson(name, text, error);
    if (data)
        cache.emplace(std::string(name), data);
    return data;
}

void CMotGfxData::ClearCache()
{
    Cache().clear();
}

int CMotGfxData::sAnimationBnk::GetKeyframeHeader(std::string_view nodeName, int32_t hash) const
{
    const int n = static_cast<int>(m_NodeKeyframeHeaderArray.size());
    for (int i = 0; i < n; ++i)
    {
        const sNodeKeyframeHeader& h = m_NodeKeyframeHeaderArray[i];
        if (hash != 0 && h.m_Hash != hash)
            continue;
        if (h.m_NodeName == nodeName)
            return i;
    }
    return -1;
}
