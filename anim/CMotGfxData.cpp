#include "anim/CMotGfxData.h"

#include "anim/MotGfxJson.h"
#include "engine/platform/Content.h"

#include <algorithm>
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

void CMotGfxData::WriteAtlasUV(int bnkIdx, int atlasIdx, const glm::vec2* uv4) const
{
    if (bnkIdx < 0 || bnkIdx >= static_cast<int>(m_TextureAtlasBnk.size()) || atlasIdx < 0 ||
        atlasIdx >= static_cast<int>(m_TextureAtlasBnk[bnkIdx].m_TextureAtlasArray.size()))
        return;
    // Assets are made non-const (FromJson); puppets see them const.
    auto& r = const_cast<sTextureAtlas&>(m_TextureAtlasBnk[bnkIdx].m_TextureAtlasArray[atlasIdx]);
    for (int c = 0; c < 4; ++c)
        r.m_UV[c] = uv4[c];
}

int CMotGfxData::WriteTextCapacity(bool bAscii, int optIdx, int textLength) const
{
    int32_t* buff = nullptr;
    if (bAscii && optIdx >= 0 && optIdx < static_cast<int>(m_ASCIINodeOption.size()))
        buff = const_cast<int32_t*>(&m_ASCIINodeOption[optIdx].m_BuffNum);
    else if (!bAscii && optIdx >= 0 && optIdx < static_cast<int>(m_FontNodeOption.size()))
        buff = const_cast<int32_t*>(&m_FontNodeOption[optIdx].m_BuffNum);
    if (!buff)
        return textLength;
    const int n = std::max(*buff, textLength);
    if (*buff == 0)
        *buff = n;
    return n;
}
