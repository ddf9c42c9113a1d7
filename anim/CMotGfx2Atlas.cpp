/*
 * Finds texture regions by name in the banks of the shared asset and rewrites their corner UVs.
 * The getters go through FindAtlas, which uses the puppet's hash buckets when they exist and
 * otherwise scans the banks in order. They hand out copies, or a default region on a miss, while
 * FindAtlas returns a pointer into the asset that lives only as long as the asset's arrays. The UV
 * setter walks the same two routes but writes to the asset, so its effect reaches other puppets
 * using it.
 */
#include "anim/CMotGfx2.h"

#include "anim/CMotGfxManager.h"
#include "core/libdef.h"

const CMotGfx2::sTextureAtlas* CMotGfx2::FindAtlas(std::string_view name, int* bnkIdx) const
{
    if (bnkIdx)
        *bnkIdx = -1;
    if (!m_Data)
        return nullptr;
    const int32_t h = lib::libdef::MakeHash(name);
    const auto& banks = m_Data->m_TextureAtlasBnk;
    // The integer hash rejects most regions cheaply; the name comparison settles collisions.
    auto matches = [&](const sTextureAtlas& r) { return r.m_Hash == h && r.m_Name == name; };
    if (!m_TextureAtlasHashList.empty())
    {
        // The unsigned cast keeps the bucket index from going negative: a hash of -7 becomes
        // 4294967289 before the remainder is taken.
        for (const sTextureAtlasHash& e : m_TextureAtlasHashList[static_cast<uint32_t>(h) % ATLASHASH_NUM])
        {
            if (e.m_BnkIdx >= static_cast<int>(banks.size()))
                continue;
            const auto& regions = banks[e.m_BnkIdx].m_TextureAtlasArray;
            if (e.m_AtlasIdx >= static_cast<int>(regions.size()))
                continue;
            if (matches(regions[e.m_AtlasIdx]))
            {
                if (bnkIdx)
                    *bnkIdx = e.m_BnkIdx;
                return &regions[e.m_AtlasIdx];
            }
        }
        // Once buckets exist they are the whole truth: a region not listed in them is not searched
        // for in the banks.
        return nullptr;
    }
    for (int k = 0; k < static_cast<int>(banks.size()); ++k)
        for (const sTextureAtlas& r : banks[k].m_TextureAtlasArray)
            if (matches(r))
            {
                if (bnkIdx)
                    *bnkIdx = k;
                return &r;
            }
    return nullptr;
}

CMotGfx2::sTextureAtlas CMotGfx2::GetAtlasFromName(std::string_view name) const
{
    const sTextureAtlas* r = FindAtlas(name);
    return r ? *r : sTextureAtlas();
}

CMotGfx2::sTextureAtlas CMotGfx2::GetAtlasFromName(std::string_view name, int& idx) const
{
    // idx receives the bank, not the region's place in it; GetAtlasIndexFromName gives the latter.
    const sTextureAtlas* r = FindAtlas(name, &idx);
    return r ? *r : sTextureAtlas();
}

int CMotGfx2::GetAtlasIndexFromName(std::string_view name) const
{
    int bnk = -1;
    const sTextureAtlas* r = FindAtlas(name, &bnk);
    if (!r)
        return -1;
    // The pointer's distance from its bank's first region is the index, so the third region gives
    // 2. It means nothing without knowing the bank.
    return static_cast<int>(r - m_Data->m_TextureAtlasBnk[bnk].m_TextureAtlasArray.data());
}

CMotGfx2::sTextureAtlas CMotGfx2::SetAtlasUVFromName(std::string_view name, const glm::vec2* uv4, size_t uvCount)
{
    // The regions are shared by every puppet of the asset; fewer than four corners change nothing.
    if (!m_Data || !uv4 || uvCount < 4)
        return sTextureAtlas();
    // Puppets may be evaluated on worker threads, so this has to come before the shared regions
    // are written.
    CMotGfxManager::SyncThreads("SetAtlasUVFromName");
    const int32_t h = lib::libdef::MakeHash(name);
    const auto& banks = m_Data->m_TextureAtlasBnk;
    // Unlike FindAtlas, this does not stop at the first match: same-named regions reached by the
    // walk all get the new corners.
    auto write = [&](int bnk, int atlas) {
        const sTextureAtlas& r = banks[bnk].m_TextureAtlasArray[atlas];
        if (r.m_Hash == h && r.m_Name == name)
            m_Data->WriteAtlasUV(bnk, atlas, uv4);
    };
    if (!m_TextureAtlasHashList.empty())
    {
        for (const sTextureAtlasHash& e : m_TextureAtlasHashList[static_cast<uint32_t>(h) % ATLASHASH_NUM])
            if (e.m_BnkIdx < static_cast<int>(banks.size()) &&
                e.m_AtlasIdx < static_cast<int>(banks[e.m_BnkIdx].m_TextureAtlasArray.size()))
                write(e.m_BnkIdx, e.m_AtlasIdx);
    }
    else
    {
        for (int b = 0; b < static_cast<int>(banks.size()); ++b)
            for (int a = 0; a < static_cast<int>(banks[b].m_TextureAtlasArray.size()); ++a)
                write(b, a);
    }
    return sTextureAtlas();
}
