/*
 * Builds puppet assets from JSON, shares them by content name, and derives flat curve arrays from
 * their animation banks. Load reads the text, passes it to FromJson and caches only a successful
 * parse, so a failed name is read again on the next call. PrepareCurves has to run for a bank
 * before Curves can return anything for it, and again once key arrays are replaced. It and the two
 * Write methods change the asset through const, so every holder sees the result.
 */
#include "anim/CMotGfxData.h"
#include "engine/base/AssetRelease.h"

#include "anim/MotGfxCurve.h"
#include "anim/MotGfxJson.h"
#include "engine/platform/Content.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace
{
// Loaded assets by content name; main thread only.
std::map<std::string, std::shared_ptr<CMotGfxData>, std::less<>>& Cache()
{
    static std::map<std::string, std::shared_ptr<CMotGfxData>, std::less<>> cache;
    // Initialised after cache and only once. The comma expression yields true whatever the
    // registration returns, and the lambda needs no capture because cache is static.
    static const bool s_Released = (engine::RegisterAssetCache([] { return engine::ReleaseUnshared(cache); }), true);
    (void)s_Released;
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

// A linear scan in which the first match wins. Hash 0 means compare names only; a non-zero hash
// merely rejects early, so two names with equal hashes are still told apart.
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

// With a stored capacity of 0, a text of 5 stores and returns 5. Afterwards a text of 3 returns 5,
// while a text of 8 returns 8 and leaves the stored 5 alone. An index outside the options returns
// the text length and stores nothing.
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

namespace
{
// Compares the address and length of each key array, not the key values, so replaced arrays are
// noticed but edits in place are not.
bool CurvesMatch(const CMotGfxData::sBankCurves& c, const CMotGfxData::sAnimationBnk& bnk)
{
    if (c.m_Header.size() != bnk.m_NodeKeyframeHeaderArray.size())
        return false;
    for (size_t h = 0; h < c.m_Header.size(); ++h)
        if (c.m_Header[h].m_Keys != bnk.m_NodeKeyframeHeaderArray[h].m_Keyframe.data() ||
            c.m_Header[h].m_KeyNum != static_cast<int32_t>(bnk.m_NodeKeyframeHeaderArray[h].m_Keyframe.size()))
            return false;
    return true;
}

// One channel of a segment, by the one rule of the key pass (MotGfxCurve).
void MakeChannel(CMotGfxData::sBankCurves::sSegment& s, int ch, const glm::vec3& a, const glm::vec3& b, int32_t flag,
                 int32_t acc, int32_t brk)
{
    const MotGfxCurve::sChannel<glm::vec3> c = MotGfxCurve::Channel(a, b, flag, acc, brk);
    s.m_Base[ch] = glm::vec4(c.m_Base, 0.0f);
    s.m_Delta[ch] = glm::vec4(c.m_Delta, 0.0f);
    s.m_Factor[ch] = c.m_Fraction;
    // Four float lanes take 16 bytes, so factor 2 becomes byte offset 32, the start of the third
    // group of lanes.
    s.m_FactorByte[ch] = static_cast<uint8_t>(s.m_Factor[ch] * 4 * sizeof(float));
}
} // namespace

std::shared_ptr<const CMotGfxData::sBankCurves> CMotGfxData::PrepareCurves(int bnkIdx) const
{
    if (bnkIdx < 0 || bnkIdx >= static_cast<int>(m_AnimationBnk.size()))
        return nullptr;
    // Grow before taking the slot reference below, since resizing can move the slots. New slots
    // are null until their bank is prepared.
    if (m_BankCurves.size() < m_AnimationBnk.size())
        m_BankCurves.resize(m_AnimationBnk.size());
    const sAnimationBnk& bnk = m_AnimationBnk[bnkIdx];
    std::shared_ptr<const sBankCurves>& slot = m_BankCurves[bnkIdx];
    if (slot && CurvesMatch(*slot, bnk))
        return slot;
    auto c = std::make_shared<sBankCurves>();
    for (const sNodeKeyframeHeader& h : bnk.m_NodeKeyframeHeaderArray)
    {
        // Headers lie end to end: with 3 and 2 keys, their first indices are 0 and 3.
        const auto first = static_cast<int32_t>(c->m_Time.size());
        c->m_Header.push_back({h.m_Keyframe.data(), static_cast<int32_t>(h.m_Keyframe.size()), first});
        for (size_t k = 0; k < h.m_Keyframe.size(); ++k)
        {
            c->m_Time.push_back(h.m_Keyframe[k].m_Time);
            sBankCurves::sSegment& s = c->m_Segment.emplace_back();
            // The last key has no successor, yet its default segment stays so that one index
            // serves both times and segments.
            if (k + 1 == h.m_Keyframe.size())
                continue;
            const sNodeParam& a = h.m_Keyframe[k].m_Param;
            const sNodeParam& b = h.m_Keyframe[k + 1].m_Param;
            MakeChannel(s, 0, a.m_Pos, b.m_Pos, a.m_Flag, CMotGfxDefs::POSACC, CMotGfxDefs::POSBRK);
            MakeChannel(s, 1, a.m_Scale, b.m_Scale, a.m_Flag, CMotGfxDefs::SCALEACC, CMotGfxDefs::SCALEBRK);
            MakeChannel(s, 2, a.m_Rot, b.m_Rot, a.m_Flag, CMotGfxDefs::ROTACC, CMotGfxDefs::ROTBRK);
            s.m_Base[3] = a.m_Color;
            s.m_Delta[3] = b.m_Color - a.m_Color;
            // These values come from the earlier key alone and are not blended towards the next
            // one.
            s.m_Flag = a.m_Flag;
            s.m_Prw = a.m_Prw;
            s.SetAtlas(a.m_AtlasName);
            s.m_bFixedRotY = (a.m_Flag & CMotGfxDefs::FIXEDROTY) != 0;
            s.m_FixedRotY = a.m_Rot.y;
            s.m_bBlendVertex = a.m_VertexParam && b.m_VertexParam;
        }
    }
    slot = std::move(c);
    return slot;
}

// Keeps a pointer to name, not a copy, so the string must outlive the segment; PrepareCurves
// passes names held in the bank's keys.
void CMotGfxData::sBankCurves::sSegment::SetAtlas(const std::string& name)
{
    m_AtlasName = &name;
    std::memset(m_Atlas16, 0, sizeof m_Atlas16);
    m_AtlasLen = -1;
    m_AtlasMask = 0;
    // Names of up to 15 bytes fit with at least one zero after them. A three-letter name gets
    // length 3 and mask 7, and an empty name gets 0 and 0.
    if (name.size() < sizeof m_Atlas16)
    {
        std::memcpy(m_Atlas16, name.data(), name.size());
        m_AtlasLen = static_cast<int32_t>(name.size());
        m_AtlasMask = (1u << m_AtlasLen) - 1u;
    }
}
