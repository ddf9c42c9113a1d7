// Playback control and node parameter evaluation of the runtime puppet.
#include "anim/CMotGfx2.h"

#include "anim/MotGfxMath.h"
#include "core/libdef.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>
#include <type_traits>

using lib::libdef;

// ---- Entries and playback ----

void CMotGfx2::ClearAnim(int id)
{
    if (CAnimationEntry* e = GetAnimationEntry(id))
        e->m_Index = -1;
}

bool CMotGfx2::IsAnimation(std::string_view animName) const
{
    if (const CMotGfxData* anim = AnimAsset())
        for (const auto& bnk : anim->m_AnimationBnk)
            if (bnk.m_Name == animName)
                return true;
    return false;
}

const CMotGfxData::sAnimationBnk* CMotGfx2::EntryBank(const CAnimationEntry& entry) const
{
    // An index set without a check (SetAnimationEntryIndex) that names no bank plays nothing.
    const CMotGfxData* anim = AnimAsset();
    if (!anim || entry.m_Index < 0 || entry.m_Index >= static_cast<int>(anim->m_AnimationBnk.size()))
        return nullptr;
    return &anim->m_AnimationBnk[entry.m_Index];
}

void CMotGfx2::ResolveNode(int nodeIdx, int bnkIdx)
{
    const CMotGfxData* anim = AnimAsset();
    sMotGfxNode& node = m_NodeList[nodeIdx];
    const CMotGfxData::sNode& layout = m_Data->m_NodeArray[nodeIdx];
    node.m_AnimNodeHeaderIdx = anim->m_AnimationBnk[bnkIdx].GetKeyframeHeader(layout.m_Name, layout.m_Hash);
    node.m_KeyframeCacheIdx = 0;
    node.m_bDirty = true;
    node.m_AnimBnkIdx = bnkIdx;
    node.m_AnimAsset = anim;
    ++m_DriveVersion;
}

void CMotGfx2::ResetKeyframeCache()
{
    for (sMotGfxNode& node : m_NodeList)
        node.m_KeyframeCacheIdx = 0;
}

bool CMotGfx2::Play(int id, std::string_view animName, float startTime, bool bLoop, bool bRev)
{
    CAnimationEntry* entry = BeginPlay(id);
    if (!entry)
        return false;
    const CMotGfxData* anim = AnimAsset();
    if (!anim)
        return false;
    int bnkIdx = -1;
    for (int i = 0; i < static_cast<int>(anim->m_AnimationBnk.size()); ++i)
        if (anim->m_AnimationBnk[i].m_Name == animName)
        {
            bnkIdx = i;
            break;
        }
    if (bnkIdx < 0)
        return false;
    entry->m_Index = bnkIdx;
    anim->PrepareCurves(bnkIdx);
    entry->m_MaxTime = _CalcCurrentAnimationMaxTime(*entry);
    if (bRev)
        startTime = GetCurrentAnimationMaxTime(id) - startTime;
    entry->m_Time = startTime;
    entry->m_bRev = bRev;
    entry->m_bLoop = bLoop;
    entry->m_bEnd = false;
    if (HasNodes())
        for (int i = 0; i < GetNodeNum(); ++i)
            if (FilterFollows(m_NodeFilter[i], entry->m_Id))
                ResolveNode(i, bnkIdx);
    return true;
}

bool CMotGfx2::IsAnimEnd(int id) const
{
    const CAnimationEntry* e = GetAnimationEntry(id);
    return e && (e->m_bEnd || e->m_Index == -1);
}

std::string CMotGfx2::GetPlayAnimName(int id) const
{
    const CAnimationEntry* e = GetAnimationEntry(id);
    if (!e)
        return {};
    const CMotGfxData::sAnimationBnk* bnk = EntryBank(*e);
    return bnk ? bnk->m_Name : std::string();
}

float CMotGfx2::GetCurrentAnimationMaxTime(int id) const
{
    const CAnimationEntry* e = GetAnimationEntry(id);
    return e ? GetCurrentAnimationMaxTime(*e) : 0.0f;
}

float CMotGfx2::GetCurrentAnimationMaxTime(const CAnimationEntry& entry) const
{
    return entry.m_MaxTime + (m_AddKeyframeTimeIndex != -1 ? m_AddKeyframeTime : 0.0f);
}

float CMotGfx2::_CalcCurrentAnimationMaxTime(const CAnimationEntry& entry) const
{
    const CMotGfxData::sAnimationBnk* bnk = EntryBank(entry);
    float len = 0.0f;
    if (bnk)
        for (const auto& h : bnk->m_NodeKeyframeHeaderArray)
            if (!h.m_Keyframe.empty())
                len = std::max(len, h.m_Keyframe.back().m_Time);
    return len;
}

void CMotGfx2::SetAnimationTime(int id, float time)
{
    if (CAnimationEntry* e = GetAnimationEntry(id))
    {
        e->m_Time = time;
        ResetKeyframeCache();
    }
}

float CMotGfx2::GetAnimationTime(int id) const
{
    const CAnimationEntry* e = GetAnimationEntry(id);
    return e ? e->m_Time : 0.0f;
}

float CMotGfx2::EntryLoopTime(const CAnimationEntry& e) const
{
    const CMotGfxData::sAnimationBnk* bnk = EntryBank(e);
    return bnk ? bnk->m_LoopTime : 0.0f;
}

void CMotGfx2::SetAddKeyframeTime(int idx, float time)
{
    m_AddKeyframeTimeIndex = idx;
    m_AddKeyframeTime = time;
    ResetKeyframeCache();
}

// ---- Node parameters ----

namespace
{
// The keyframe pair enclosing time, searched forward from the cache. Keys from addFrom on count
// add ticks later (the inserted hold); Hold false says there is none, and saves the test per key.
template <class KeyTime>
[[gnu::always_inline]] inline void FindPairBy(KeyTime keyTime, int n, float time, int& cache, int& key1, int& key2,
                                              float& keytime1, float& keytime2)
{
    int c = cache < 0 ? 0 : cache;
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
    // The search only moves forward; a time before the cached keyframe (reversed play) starts over.
    if (c > 0 && c < n && time < keyTime(c))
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

// One channel between two keys: linear, accelerating (InterAcc) or braking (InterBrk), written
// out here so the per-node path makes no calls.
[[gnu::always_inline]] inline glm::vec3 Curve(const glm::vec3& a, const glm::vec3& b, float d, float rest, int32_t flag,
                                              int32_t acc, int32_t brk)
{
    if (flag & acc)
        return a + (b - a) * (d * d);
    if (flag & brk)
        return b + (a - b) * (rest * rest);
    return a + (b - a) * d;
}
} // namespace

void CMotGfxData::sNodeKeyframeHeader::GetKeyframe(const CMotGfx2& mg, int& key1, int& key2, float time,
                                                   float& keytime1, float& keytime2, int& cacheIdx) const
{
    const int addFrom = mg.m_AddKeyframeTimeIndex == -1 ? INT32_MAX : mg.m_AddKeyframeTimeIndex;
    FindPair(m_Keyframe.data(), static_cast<int>(m_Keyframe.size()), time, addFrom, mg.m_AddKeyframeTime, cacheIdx,
             key1, key2, keytime1, keytime2);
}

[[gnu::always_inline]] inline void CMotGfx2::EvalDefault(int nodeIdx, sEval& out) const
{
    const sNodeParam& lp = m_Data->m_NodeArray[nodeIdx].m_Param;
    out.m_Flag = lp.m_Flag;
    out.m_Pos = glm::vec3(0.0f);
    out.m_Rot = glm::vec3(0.0f);
    out.m_Scale = lp.m_Scale;
    out.m_Color = lp.m_Color;
    out.m_Prw = lp.m_Prw;
    out.m_AtlasName = &lp.m_AtlasName;
    out.m_VertexRef = nullptr;
    out.m_VertexA = nullptr;
}

[[gnu::always_inline]] inline void CMotGfx2::EvalNode(int nodeIdx, const CAnimationEntry& entry,
                                                      const CMotGfxData::sAnimationBnk* bnk, sEval& out)
{
    sMotGfxNode& node = m_NodeList[nodeIdx];
    const int hdr = node.m_AnimNodeHeaderIdx;
    // A header index from another bank or asset (a bank set without Play, an exchanged animation
    // asset) would read another node's keys: it counts as no keyframes.
    if (!bnk || hdr < 0 || node.m_AnimBnkIdx != entry.m_Index || node.m_AnimAsset != AnimAsset() ||
        hdr >= static_cast<int>(bnk->m_NodeKeyframeHeaderArray.size()))
    {
        EvalDefault(nodeIdx, out);
        return;
    }
    const CMotGfxData::sNodeKeyframeHeader& header = bnk->m_NodeKeyframeHeaderArray[hdr];
    int k1, k2;
    float t1, t2;
    const float time = entry.m_Time;
    const int addFrom = m_AddKeyframeTimeIndex == -1 ? INT32_MAX : m_AddKeyframeTimeIndex;
    FindPair(header.m_Keyframe.data(), static_cast<int>(header.m_Keyframe.size()), time, addFrom, m_AddKeyframeTime,
             node.m_KeyframeCacheIdx, k1, k2, t1, t2);
    if (k1 == -1 || k2 == -1)
    {
        EvalDefault(nodeIdx, out);
        return;
    }
    const sNodeParam& a = header.m_Keyframe[k1].m_Param;
    const sNodeParam& b = header.m_Keyframe[k2].m_Param;
    out.m_VertexA = nullptr;
    if (time == t1 || time == t2)
    {
        const sNodeParam& k = time == t1 ? a : b;
        out.m_Flag = k.m_Flag;
        out.m_Pos = k.m_Pos;
        out.m_Rot = k.m_Rot;
        out.m_Scale = k.m_Scale;
        out.m_Color = k.m_Color;
        out.m_Prw = k.m_Prw;
        out.m_AtlasName = &k.m_AtlasName;
        out.m_VertexRef = &k.m_VertexParam;
        return;
    }
    const float span = t2 - t1;
    const float u = time - t1;
    const float d = span > 0.0f ? u / span : 1.0f;
    const float rest = 1.0f - d;
    const int32_t flag = a.m_Flag;
    out.m_Flag = flag;
    out.m_Prw = a.m_Prw;
    out.m_AtlasName = &a.m_AtlasName;
    out.m_Pos = Curve(a.m_Pos, b.m_Pos, d, rest, flag, POSACC, POSBRK);
    out.m_Scale = Curve(a.m_Scale, b.m_Scale, d, rest, flag, SCALEACC, SCALEBRK);
    out.m_Rot = Curve(a.m_Rot, b.m_Rot, d, rest, flag, ROTACC, ROTBRK);
    if (flag & FIXEDROTY)
        out.m_Rot.y = a.m_Rot.y;
    out.m_Color = a.m_Color + (b.m_Color - a.m_Color) * d;
    out.m_VertexRef = nullptr;
    if (a.m_VertexParam && b.m_VertexParam) [[unlikely]]
    {
        out.m_VertexA = a.m_VertexParam.get();
        out.m_VertexB = b.m_VertexParam.get();
        out.m_VertexRate = d;
        out.m_NodeIdx = nodeIdx;
        out.m_Bnk = bnk;
    }
}

CMotGfxData::VertexParamArray CMotGfx2::BlendVertices(const sEval& r) const
{
    const auto& va = *r.m_VertexA;
    const auto& vb = *r.m_VertexB;
    if (va.size() != vb.size())
    {
        engine::Log::Warning("MotGfxVertexParam Count Not Eql" + m_Data->m_NodeArray[r.m_NodeIdx].m_Name + ":" +
                             r.m_Bnk->m_Name);
        return nullptr;
    }
    if (va.empty())
        return nullptr;
    auto list = std::make_shared<std::vector<sVertexKeyframeParam>>(va.size());
    for (size_t n = 0; n < va.size(); ++n)
        (*list)[n].m_Pos = va[n].m_Pos + (vb[n].m_Pos - va[n].m_Pos) * r.m_VertexRate;
    return list;
}

void CMotGfx2::CalcNodeParam(int nodeIdx, const CAnimationEntry& entry)
{
    if (!HasNodes() || nodeIdx < 0 || nodeIdx >= GetNodeNum())
        return;
    sEval r{};
    EvalNode(nodeIdx, entry, EntryBank(entry), r);
    sNodeParam& p = s_tmpParam;
    p.m_Flag = r.m_Flag;
    p.m_Pos = r.m_Pos;
    p.m_Scale = r.m_Scale;
    p.m_Rot = r.m_Rot;
    p.m_Color = r.m_Color;
    p.m_Prw = r.m_Prw;
    p.m_AtlasName = *r.m_AtlasName;
    p.m_VertexParam = r.m_VertexA ? BlendVertices(r) : (r.m_VertexRef ? *r.m_VertexRef : nullptr);
}

void CMotGfx2::CalcNodeDefaultParam(int nodeIdx)
{
    if (!HasNodes() || nodeIdx < 0 || nodeIdx >= GetNodeNum())
        return;
    sEval r{};
    EvalDefault(nodeIdx, r);
    sNodeParam& p = s_tmpParam;
    p.m_Flag = r.m_Flag;
    p.m_Pos = r.m_Pos;
    p.m_Scale = r.m_Scale;
    p.m_Rot = r.m_Rot;
    p.m_Color = r.m_Color;
    p.m_Prw = r.m_Prw;
    p.m_AtlasName = *r.m_AtlasName;
    p.m_VertexParam.reset();
}

[[gnu::always_inline]] inline CMotGfx2::sEntryNodes& CMotGfx2::EntryNodes(size_t pos, const CAnimationEntry& entry,
                                                                          const CMotGfxData::sAnimationBnk* bnk)
{
    // UpdateTSR sizes the lists for every entry.
    sEntryNodes& list = m_EntryNodes[pos];
    const CMotGfxData* anim = AnimAsset();
    const int hdrCount = bnk ? static_cast<int>(bnk->m_NodeKeyframeHeaderArray.size()) : 0;
    // Curves made for the bank's keys as they stand (Play makes them); without, the key records.
    const CMotGfxData::sBankCurves* curves = bnk ? anim->Curves(entry.m_Index) : nullptr;
    if (curves && curves->m_Header.size() != static_cast<size_t>(hdrCount))
        curves = nullptr;
    if (list.m_Version != m_DriveVersion || list.m_Id != entry.m_Id || list.m_Index != entry.m_Index ||
        list.m_Curves != curves || list.m_Asset != anim || list.m_HdrCount != hdrCount ||
        list.m_NodeBase != m_NodeList.data() || list.m_LayoutBase != m_Data->m_NodeArray.data()) [[unlikely]]
        MakeEntryNodes(list, entry, curves, hdrCount);
    return list;
}

void CMotGfx2::MakeEntryNodes(sEntryNodes& list, const CAnimationEntry& entry, const CMotGfxData::sBankCurves* curves,
                              int hdrCount)
{
    const CMotGfxData* anim = AnimAsset();
    list.m_NodeBase = m_NodeList.data();
    list.m_LayoutBase = m_Data->m_NodeArray.data();
    list.m_Id = entry.m_Id;
    list.m_Index = entry.m_Index;
    list.m_Asset = anim;
    list.m_HdrCount = hdrCount;
    list.m_Version = m_DriveVersion;
    list.m_Curves = curves;
    list.m_Nodes.clear();
    list.m_Layout.clear();
    static_assert(offsetof(sNodeParam, m_Scale) == offsetof(sNodeParam, m_Pos) + 12 &&
                      offsetof(sNodeParam, m_Color) == offsetof(sNodeParam, m_Rot) + 12,
                  "the layout copies take four floats from each vector");
    for (int i = 0; i < GetNodeNum(); ++i)
    {
        const sMotGfxNode& node = m_NodeList[i];
        if (!FilterFollows(m_NodeFilter[i], entry.m_Id))
            continue;
        // A header index from another bank or asset would read another node's keys: it counts as
        // no keyframes (see EvalNode).
        const int hdr = node.m_AnimNodeHeaderIdx;
        const bool valid = static_cast<uint32_t>(hdr) < static_cast<uint32_t>(hdrCount) &&
                           node.m_AnimBnkIdx == entry.m_Index && node.m_AnimAsset == anim;
        sEntryNodes::sDriven& d = list.m_Nodes.emplace_back();
        d.m_Node = &m_NodeList[i];
        d.m_Layout = &m_Data->m_NodeArray[i].m_Param;
        d.m_Idx = i;
        d.m_Header = valid ? hdr : -1;
        if (valid && curves)
        {
            d.m_Keys = curves->m_Header[hdr].m_Keys;
            d.m_KeyNum = curves->m_Header[hdr].m_KeyNum;
            d.m_First = curves->m_Header[hdr].m_First;
        }
        sEntryNodes::sLayout& l = list.m_Layout.emplace_back();
        std::memcpy(l.m_Pos, &d.m_Layout->m_Pos, sizeof l.m_Pos);
        std::memcpy(l.m_Rot, &d.m_Layout->m_Rot, sizeof l.m_Rot);
    }
    const size_t padded = (list.m_Nodes.size() + 3) & ~size_t(3);
    list.m_T1.assign(padded, std::numeric_limits<float>::quiet_NaN());
    list.m_T2.assign(padded, std::numeric_limits<float>::quiet_NaN());
    list.m_Cur.assign(padded, -1);
    list.m_Seg.assign(padded, nullptr);
}

#if defined(__SSE2__)
// The per-node path of UpdateTSR for one entry: the same steps as EvalNode and the apply step,
// four lanes at a time. This runs for every animated node of every puppet each frame.
void CMotGfx2::AnimateNodes(const CAnimationEntry& entry, const CMotGfxData::sAnimationBnk* bnk, sEntryNodes& list,
                            bool blend)
{
    // One loop for each case, so that the inserted hold and the colour blend cost nothing per node
    // when they are off. The curves hold the key times without the hold.
    const bool hold = m_AddKeyframeTimeIndex != -1;
    if (hold)
        blend ? AnimateNodesT<true, true, false>(entry, bnk, list)
              : AnimateNodesT<true, false, false>(entry, bnk, list);
    else if (!list.m_Curves)
        blend ? AnimateNodesT<false, true, false>(entry, bnk, list)
              : AnimateNodesT<false, false, false>(entry, bnk, list);
    else
        blend ? AnimateCurvesT<true>(entry, bnk, list) : AnimateCurvesT<false>(entry, bnk, list);
}

template <bool Hold, bool Blend, bool Curves>
void CMotGfx2::AnimateNodesT(const CAnimationEntry& entry, const CMotGfxData::sAnimationBnk* bnk,
                             const sEntryNodes& list)
{
    using namespace MotGfxMath;
    static_assert(offsetof(sNodeParam, m_Scale) == offsetof(sNodeParam, m_Pos) + 12 &&
                      offsetof(sNodeParam, m_Rot) == offsetof(sNodeParam, m_Scale) + 12 &&
                      offsetof(sNodeParam, m_Color) == offsetof(sNodeParam, m_Rot) + 12,
                  "Load3 reads one float past each vector");
    using sBankCurves = CMotGfxData::sBankCurves;
    const float time = entry.m_Time;
    const int addFrom = m_AddKeyframeTimeIndex == -1 ? INT32_MAX : m_AddKeyframeTimeIndex;
    const float add = m_AddKeyframeTime;
    const __m128 baseColor = Load4(m_BaseColor);
    const __m128 maskY = _mm_castsi128_ps(_mm_setr_epi32(0, -1, 0, 0));
    const float* curveTime = Curves ? list.m_Curves->m_Time.data() : nullptr;
    const sBankCurves::sSegment* curveSeg = Curves ? list.m_Curves->m_Segment.data() : nullptr;
    for (const sEntryNodes::sDriven& driven : list.m_Nodes)
    {
        const int i = driven.m_Idx;
        const int hdr = driven.m_Header;
        sMotGfxNode& node = *driven.m_Node;
        const sNodeParam& lp = *driven.m_Layout;
        sNodeParam& p = node.m_Param;
        int k1 = -1, k2 = -1;
        float t1 = 0.0f, t2 = 0.0f;
        const CMotGfxData::sNodeKeyframe* keys = nullptr;
        int first = 0;
        bool inside = false;
        if (hdr >= 0)
        {
            if constexpr (Curves)
            {
                keys = driven.m_Keys;
                first = driven.m_First;
                const float* times = curveTime + first;
                // Usually strictly inside the cached segment: FindPair's first test, and neither key's time.
                const int c = node.m_KeyframeCacheIdx < 0 ? 0 : node.m_KeyframeCacheIdx;
                if (c + 1 < driven.m_KeyNum && times[c] < time && time < times[c + 1]) [[likely]]
                {
                    k1 = c;
                    k2 = c + 1;
                    t1 = times[c];
                    t2 = times[c + 1];
                    inside = true;
                }
                else
                    FindPairBy([times](int k) { return times[k]; }, driven.m_KeyNum, time, node.m_KeyframeCacheIdx, k1,
                               k2, t1, t2);
            }
            else
            {
                const CMotGfxData::sNodeKeyframeHeader& header = bnk->m_NodeKeyframeHeaderArray[hdr];
                keys = header.m_Keyframe.data();
                FindPair<Hold>(keys, static_cast<int>(header.m_Keyframe.size()), time, addFrom, add,
                               node.m_KeyframeCacheIdx, k1, k2, t1, t2);
            }
        }
        __m128 pos, rot, scl, col;
        int32_t flag, prw;
        const std::string* atlas;
        // A segment between two keys, from its curves made at load.
        auto fromSegment = [&](const sBankCurves::sSegment& g, float d) __attribute__((always_inline))
        {
            const float rest = 1.0f - d;
            const float factor[3] = {d, d * d, rest * rest};
            auto curve = [&](int ch) {
                return _mm_add_ps(Load4(g.m_Base[ch]),
                                  _mm_mul_ps(Load4(g.m_Delta[ch]), _mm_set1_ps(factor[g.m_Factor[ch]])));
            };
            pos = curve(0);
            scl = curve(1);
            rot = curve(2);
            flag = g.m_Flag;
            if (g.m_bFixedRotY)
                rot = _mm_or_ps(_mm_and_ps(maskY, _mm_set1_ps(g.m_FixedRotY)), _mm_andnot_ps(maskY, rot));
            col = _mm_add_ps(Load4(g.m_Base[3]), _mm_mul_ps(Load4(g.m_Delta[3]), _mm_set1_ps(d)));
            prw = g.m_Prw;
            atlas = g.m_AtlasName;
            return g.m_bBlendVertex;
        };
        // Interpolated offsets when both keys have them, else none.
        auto settleVertices = [&](bool blendVertex, float d) __attribute__((always_inline))
        {
            if (blendVertex) [[unlikely]]
            {
                sEval blendVtx;
                blendVtx.m_VertexA = keys[k1].m_Param.m_VertexParam.get();
                blendVtx.m_VertexB = keys[k2].m_Param.m_VertexParam.get();
                blendVtx.m_VertexRate = d;
                blendVtx.m_NodeIdx = i;
                blendVtx.m_Bnk = bnk;
                p.m_VertexParam = BlendVertices(blendVtx);
            }
            else if (p.m_VertexParam)
                p.m_VertexParam.reset();
        };
        // The vertex offsets are settled in each case below: the interpolated one, the usual, knows
        // it needs at most one test when no key has offsets.
        if (inside)
        {
            // t1 < time < t2, so the span is above 0.
            const float d = (time - t1) / (t2 - t1);
            settleVertices(fromSegment(curveSeg[first + k1], d), d);
        }
        else if (k1 == -1 || k2 == -1)
        {
            pos = _mm_setzero_ps();
            rot = _mm_setzero_ps();
            scl = Load3(lp.m_Scale);
            col = Load4(lp.m_Color);
            flag = lp.m_Flag;
            prw = lp.m_Prw;
            atlas = &lp.m_AtlasName;
            if (p.m_VertexParam)
                p.m_VertexParam.reset();
        }
        else if (time == t1 || time == t2)
        {
            const sNodeParam& k = time == t1 ? keys[k1].m_Param : keys[k2].m_Param;
            pos = Load3(k.m_Pos);
            rot = Load3(k.m_Rot);
            scl = Load3(k.m_Scale);
            col = Load4(k.m_Color);
            flag = k.m_Flag;
            prw = k.m_Prw;
            atlas = &k.m_AtlasName;
            if (p.m_VertexParam != k.m_VertexParam)
                p.m_VertexParam = k.m_VertexParam;
        }
        else
        {
            const float span = t2 - t1;
            const float d = span > 0.0f ? (time - t1) / span : 1.0f;
            const float rest = 1.0f - d;
            const __m128 vd = _mm_set1_ps(d);
            bool blendVertex;
            if (Curves && k2 == k1 + 1)
                blendVertex = fromSegment(curveSeg[first + k1], d);
            else
            {
                // Before the first key or after the last (both keys the same), or without curves.
                const sNodeParam& a = keys[k1].m_Param;
                const sNodeParam& b = keys[k2].m_Param;
                const __m128 vd2 = _mm_set1_ps(d * d);
                const __m128 vr2 = _mm_set1_ps(rest * rest);
                flag = a.m_Flag;
                auto curve = [&](const glm::vec3& ka, const glm::vec3& kb, int32_t acc, int32_t brk) {
                    const __m128 va = Load3(ka);
                    const __m128 vb = Load3(kb);
                    if (flag & acc)
                        return _mm_add_ps(va, _mm_mul_ps(_mm_sub_ps(vb, va), vd2));
                    if (flag & brk)
                        return _mm_add_ps(vb, _mm_mul_ps(_mm_sub_ps(va, vb), vr2));
                    return _mm_add_ps(va, _mm_mul_ps(_mm_sub_ps(vb, va), vd));
                };
                pos = curve(a.m_Pos, b.m_Pos, POSACC, POSBRK);
                scl = curve(a.m_Scale, b.m_Scale, SCALEACC, SCALEBRK);
                rot = curve(a.m_Rot, b.m_Rot, ROTACC, ROTBRK);
                if (flag & FIXEDROTY)
                    rot = _mm_or_ps(_mm_and_ps(maskY, Load3(a.m_Rot)), _mm_andnot_ps(maskY, rot));
                const __m128 ca = Load4(a.m_Color);
                col = _mm_add_ps(ca, _mm_mul_ps(_mm_sub_ps(Load4(b.m_Color), ca), vd));
                prw = a.m_Prw;
                atlas = &a.m_AtlasName;
                blendVertex = a.m_VertexParam && b.m_VertexParam;
            }
            settleVertices(blendVertex, d);
        }
        // Keyed positions and rotations are offsets from the layout; scales are absolute.
        pos = _mm_add_ps(pos, Load3(lp.m_Pos));
        rot = _mm_add_ps(rot, Load3(lp.m_Rot));
        p.m_Flag = flag;
        const __m128 differ =
            _mm_or_ps(_mm_or_ps(_mm_cmpneq_ps(pos, Load3(p.m_Pos)), _mm_cmpneq_ps(rot, Load3(p.m_Rot))),
                      _mm_cmpneq_ps(scl, Load3(p.m_Scale)));
        col = _mm_mul_ps(col, baseColor);
        if constexpr (Blend)
            col = _mm_mul_ps(Load4(p.m_Color), col);
        if (_mm_movemask_ps(differ) & 7)
        {
            // Four floats a store: each one's fourth is the next one's first, written right after
            // (the rotation's by the colour below).
            _mm_storeu_ps(&p.m_Pos.x, pos);
            _mm_storeu_ps(&p.m_Scale.x, scl);
            _mm_storeu_ps(&p.m_Rot.x, rot);
            node.m_bDirty = true;
        }
        Store4(p.m_Color, col);
        p.m_Prw = prw;
        if (!SameText(p.m_AtlasName, *atlas))
            p.m_AtlasName = *atlas;
    }
}

namespace
{
using sSegment = CMotGfxData::sBankCurves::sSegment;

// SameText of a node's atlas name and a segment's.
[[gnu::always_inline]] inline bool SameAtlas(const std::string& s, const sSegment& g)
{
    // A length of -1 matches no size: those names are compared as text.
    if (s.size() != static_cast<size_t>(g.m_AtlasLen))
        return g.m_AtlasLen < 0 && SameText(s, *g.m_AtlasName);
    // 16 bytes can always be read at a string's text: its own 16-byte buffer, or a block of more.
    const __m128i text = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data()));
    const auto same = static_cast<uint32_t>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(text, _mm_load_si128(reinterpret_cast<const __m128i*>(g.m_Atlas16)))));
    return (~same & g.m_AtlasMask) == 0;
}

// The last step of every node of the curve pass: layout offsets, change test, colour, priority
// and atlas, as AnimateNodesT does them. With seg, the atlas is the segment's.
template <bool Blend>
[[gnu::always_inline]] inline void ApplyNode(CMotGfx2::sMotGfxNode& node, const float* layoutPos,
                                             const float* layoutRot, __m128 pos, __m128 scl, __m128 rot, __m128 col,
                                             __m128 baseColor, int32_t flag, int32_t prw, const std::string* atlas,
                                             const sSegment* seg = nullptr)
{
    using namespace MotGfxMath;
    CMotGfxData::sNodeParam& p = node.m_Param;
    // Keyed positions and rotations are offsets from the layout; scales are absolute.
    pos = _mm_add_ps(pos, _mm_load_ps(layoutPos));
    rot = _mm_add_ps(rot, _mm_load_ps(layoutRot));
    p.m_Flag = flag;
    const __m128 differ = _mm_or_ps(_mm_or_ps(_mm_cmpneq_ps(pos, Load3(p.m_Pos)), _mm_cmpneq_ps(rot, Load3(p.m_Rot))),
                                    _mm_cmpneq_ps(scl, Load3(p.m_Scale)));
    col = _mm_mul_ps(col, baseColor);
    if constexpr (Blend)
        col = _mm_mul_ps(Load4(p.m_Color), col);
    if (_mm_movemask_ps(differ) & 7)
    {
        // Four floats a store: each one's fourth is the next one's first, written right after
        // (the rotation's by the colour below).
        _mm_storeu_ps(&p.m_Pos.x, pos);
        _mm_storeu_ps(&p.m_Scale.x, scl);
        _mm_storeu_ps(&p.m_Rot.x, rot);
        node.m_bDirty = true;
    }
    Store4(p.m_Color, col);
    p.m_Prw = prw;
    if (seg ? !SameAtlas(p.m_AtlasName, *seg) : !SameText(p.m_AtlasName, *atlas))
        p.m_AtlasName = *atlas;
}

// A segment's channels at the factors d (factor[0]), d x d (factor[4]) and (1 - d) x (1 - d)
// (factor[8]).
[[gnu::always_inline]] inline void SegmentChannels(const sSegment& g, const float* factor, __m128& pos, __m128& scl,
                                                   __m128& rot, __m128& col)
{
    const char* const f = reinterpret_cast<const char*>(factor);
    auto curve = [&g, f](int ch) {
        return _mm_add_ps(_mm_load_ps(&g.m_Base[ch].x),
                          _mm_mul_ps(_mm_load_ps(&g.m_Delta[ch].x),
                                     _mm_load1_ps(reinterpret_cast<const float*>(f + g.m_FactorByte[ch]))));
    };
    pos = curve(0);
    scl = curve(1);
    rot = curve(2);
    if (g.m_bFixedRotY)
    {
        const __m128 maskY = _mm_castsi128_ps(_mm_setr_epi32(0, -1, 0, 0));
        rot = _mm_or_ps(_mm_and_ps(maskY, _mm_set1_ps(g.m_FixedRotY)), _mm_andnot_ps(maskY, rot));
    }
    col = _mm_add_ps(_mm_load_ps(&g.m_Base[3].x), _mm_mul_ps(_mm_load_ps(&g.m_Delta[3].x), _mm_load1_ps(factor)));
}
} // namespace

void CMotGfx2::BlendNodeVertices(const CMotGfxData::sAnimationBnk* bnk, const sEntryNodes::sDriven& driven, int k1,
                                 int k2, float d)
{
    sEval blendVtx;
    blendVtx.m_VertexA = driven.m_Keys[k1].m_Param.m_VertexParam.get();
    blendVtx.m_VertexB = driven.m_Keys[k2].m_Param.m_VertexParam.get();
    blendVtx.m_VertexRate = d;
    blendVtx.m_NodeIdx = driven.m_Idx;
    blendVtx.m_Bnk = bnk;
    driven.m_Node->m_Param.m_VertexParam = BlendVertices(blendVtx);
}

// A node the four-wide test did not settle: the search from its cache, as AnimateNodesT, and the
// hint for the next frame.
template <bool Blend>
void CMotGfx2::SearchCurveNode(const CMotGfxData::sAnimationBnk* bnk, sEntryNodes& list, size_t k, float time)
{
    using namespace MotGfxMath;
    const sEntryNodes::sDriven& dn = list.m_Nodes[k];
    sMotGfxNode& node = *dn.m_Node;
    const sNodeParam& lp = *dn.m_Layout;
    sNodeParam& p = node.m_Param;
    const float* const layoutPos = list.m_Layout[k].m_Pos;
    const float* const layoutRot = list.m_Layout[k].m_Rot;
    const __m128 baseColor = Load4(m_BaseColor);
    const sSegment* const curveSeg = list.m_Curves->m_Segment.data();
    list.m_T1[k] = std::numeric_limits<float>::quiet_NaN();
    list.m_T2[k] = std::numeric_limits<float>::quiet_NaN();
    if (dn.m_Header < 0)
    {
        if (p.m_VertexParam)
            p.m_VertexParam.reset();
        ApplyNode<Blend>(node, layoutPos, layoutRot, _mm_setzero_ps(), Load3(lp.m_Scale), _mm_setzero_ps(),
                         Load4(lp.m_Color), baseColor, lp.m_Flag, lp.m_Prw, &lp.m_AtlasName);
        return;
    }
    const CMotGfxData::sNodeKeyframe* const keys = dn.m_Keys;
    const int first = dn.m_First;
    const float* const times = list.m_Curves->m_Time.data() + first;
    int k1 = -1, k2 = -1;
    float t1 = 0.0f, t2 = 0.0f;
    const int c = node.m_KeyframeCacheIdx < 0 ? 0 : node.m_KeyframeCacheIdx;
    bool inside = false;
    if (c + 1 < dn.m_KeyNum && times[c] < time && time < times[c + 1])
    {
        k1 = c;
        k2 = c + 1;
        t1 = times[c];
        t2 = times[c + 1];
        inside = true;
    }
    else
        FindPairBy([times](int i) { return times[i]; }, dn.m_KeyNum, time, node.m_KeyframeCacheIdx, k1, k2, t1, t2);
    // The next frame's hint: the segment from the last key at or before the time.
    if (k1 >= 0)
    {
        const int s = time >= times[k2] ? k2 : k1;
        if (s + 1 < dn.m_KeyNum)
        {
            list.m_T1[k] = times[s];
            list.m_T2[k] = times[s + 1];
            list.m_Cur[k] = s;
            list.m_Seg[k] = &curveSeg[first + s];
        }
    }
    auto fromSegment = [&](float d) {
        const float rest = 1.0f - d;
        float factor[12];
        factor[0] = d;
        factor[4] = d * d;
        factor[8] = rest * rest;
        const sSegment& g = curveSeg[first + k1];
        __m128 pos, scl, rot, col;
        SegmentChannels(g, factor, pos, scl, rot, col);
        if (g.m_bBlendVertex) [[unlikely]]
            BlendNodeVertices(bnk, dn, k1, k1 + 1, d);
        else if (p.m_VertexParam)
            p.m_VertexParam.reset();
        ApplyNode<Blend>(node, layoutPos, layoutRot, pos, scl, rot, col, baseColor, g.m_Flag, g.m_Prw, g.m_AtlasName,
                         &g);
    };
    if (inside)
    {
        // t1 < time < t2, so the span is above 0.
        fromSegment((time - t1) / (t2 - t1));
    }
    else if (k1 == -1 || k2 == -1)
    {
        if (p.m_VertexParam)
            p.m_VertexParam.reset();
        ApplyNode<Blend>(node, layoutPos, layoutRot, _mm_setzero_ps(), Load3(lp.m_Scale), _mm_setzero_ps(),
                         Load4(lp.m_Color), baseColor, lp.m_Flag, lp.m_Prw, &lp.m_AtlasName);
    }
    else if (time == t1 || time == t2)
    {
        const sNodeParam& kp = time == t1 ? keys[k1].m_Param : keys[k2].m_Param;
        if (p.m_VertexParam != kp.m_VertexParam)
            p.m_VertexParam = kp.m_VertexParam;
        ApplyNode<Blend>(node, layoutPos, layoutRot, Load3(kp.m_Pos), Load3(kp.m_Scale), Load3(kp.m_Rot),
                         Load4(kp.m_Color), baseColor, kp.m_Flag, kp.m_Prw, &kp.m_AtlasName);
    }
    else
    {
        const float span = t2 - t1;
        const float d = span > 0.0f ? (time - t1) / span : 1.0f;
        if (k2 == k1 + 1)
        {
            fromSegment(d);
            return;
        }
        // Before the first key or after the last (both keys the same).
        const float rest = 1.0f - d;
        const sNodeParam& a = keys[k1].m_Param;
        const sNodeParam& b = keys[k2].m_Param;
        const __m128 vd = _mm_set1_ps(d);
        const __m128 vd2 = _mm_set1_ps(d * d);
        const __m128 vr2 = _mm_set1_ps(rest * rest);
        const int32_t flag = a.m_Flag;
        auto curve = [&](const glm::vec3& ka, const glm::vec3& kb, int32_t acc, int32_t brk) {
            const __m128 va = Load3(ka);
            const __m128 vb = Load3(kb);
            if (flag & acc)
                return _mm_add_ps(va, _mm_mul_ps(_mm_sub_ps(vb, va), vd2));
            if (flag & brk)
                return _mm_add_ps(vb, _mm_mul_ps(_mm_sub_ps(va, vb), vr2));
            return _mm_add_ps(va, _mm_mul_ps(_mm_sub_ps(vb, va), vd));
        };
        const __m128 pos = curve(a.m_Pos, b.m_Pos, POSACC, POSBRK);
        const __m128 scl = curve(a.m_Scale, b.m_Scale, SCALEACC, SCALEBRK);
        __m128 rot = curve(a.m_Rot, b.m_Rot, ROTACC, ROTBRK);
        if (flag & FIXEDROTY)
        {
            const __m128 maskY = _mm_castsi128_ps(_mm_setr_epi32(0, -1, 0, 0));
            rot = _mm_or_ps(_mm_and_ps(maskY, Load3(a.m_Rot)), _mm_andnot_ps(maskY, rot));
        }
        const __m128 ca = Load4(a.m_Color);
        const __m128 col = _mm_add_ps(ca, _mm_mul_ps(_mm_sub_ps(Load4(b.m_Color), ca), vd));
        if (a.m_VertexParam && b.m_VertexParam) [[unlikely]]
            BlendNodeVertices(bnk, dn, k1, k2, d);
        else if (p.m_VertexParam)
            p.m_VertexParam.reset();
        ApplyNode<Blend>(node, layoutPos, layoutRot, pos, scl, rot, col, baseColor, flag, a.m_Prw, &a.m_AtlasName);
    }
}

// AnimateNodesT with curves and no hold, four nodes a step. The usual node stands strictly inside
// the segment it stood in the frame before: four such tests, and four fractions divided, at once.
// Any other node takes the search from its cache, node by node, and leaves the hint for the next
// frame. The same operations in the same order as AnimateNodesT, so the same bits.
template <bool Blend>
void CMotGfx2::AnimateCurvesT(const CAnimationEntry& entry, const CMotGfxData::sAnimationBnk* bnk, sEntryNodes& list)
{
    using namespace MotGfxMath;
    const float time = entry.m_Time;
    const __m128 vtime = _mm_set1_ps(time);
    const __m128 one = _mm_set1_ps(1.0f);
    const __m128 baseColor = Load4(m_BaseColor);
    const size_t n = list.m_Nodes.size();
    const sEntryNodes::sDriven* const driven = list.m_Nodes.data();
    const sEntryNodes::sLayout* const layouts = list.m_Layout.data();
    float* const hintT1 = list.m_T1.data();
    float* const hintT2 = list.m_T2.data();
    int32_t* const hintCur = list.m_Cur.data();
    const sSegment** const hintSeg = list.m_Seg.data();
    const float* const curveTime = list.m_Curves->m_Time.data();
    alignas(16) float factor[12]; // d, d x d and (1 - d) x (1 - d) of four nodes
    // Four nodes a step (Full: all four exist).
    auto group = [&]<bool Full>(std::bool_constant<Full>, size_t g) __attribute__((always_inline))
    {
        const __m128 t1 = _mm_loadu_ps(hintT1 + g);
        const __m128 t2 = _mm_loadu_ps(hintT2 + g);
        const __m128 after = _mm_cmplt_ps(t1, vtime);
        const int inside = _mm_movemask_ps(_mm_and_ps(after, _mm_cmplt_ps(vtime, t2)));
        // At the hint's later key: that key's values.
        const int atEnd = _mm_movemask_ps(_mm_and_ps(after, _mm_cmpeq_ps(vtime, t2)));
        const __m128 d = _mm_div_ps(_mm_sub_ps(vtime, t1), _mm_sub_ps(t2, t1));
        const __m128 rest = _mm_sub_ps(one, d);
        _mm_store_ps(factor, d);
        _mm_store_ps(factor + 4, _mm_mul_ps(d, d));
        _mm_store_ps(factor + 8, _mm_mul_ps(rest, rest));
        // The four lanes written out, so each one's place in the factors is a constant.
        auto node4 = [&]<int L>(std::integral_constant<int, L>) __attribute__((always_inline))
        {
            const size_t k = g + L;
            if (!Full && k >= n)
                return;
            constexpr size_t lane = L;
            sMotGfxNode& node = *driven[k].m_Node;
            const int cur = hintCur[k];
            // The search from the cache would end on the hint when the cache is at or before it (a
            // cache below 0, which the search reads as 0, takes the search).
            const bool fromCache = static_cast<uint32_t>(node.m_KeyframeCacheIdx) <= static_cast<uint32_t>(cur);
            if (((inside >> lane) & 1) && fromCache) [[likely]]
            {
                node.m_KeyframeCacheIdx = cur;
                const sSegment& sg = *hintSeg[k];
                __m128 pos, scl, rot, col;
                SegmentChannels(sg, factor + lane, pos, scl, rot, col);
                if (sg.m_bBlendVertex) [[unlikely]]
                    BlendNodeVertices(bnk, driven[k], cur, cur + 1, factor[lane]);
                else if (node.m_Param.m_VertexParam)
                    node.m_Param.m_VertexParam.reset();
                ApplyNode<Blend>(node, layouts[k].m_Pos, layouts[k].m_Rot, pos, scl, rot, col, baseColor, sg.m_Flag,
                                 sg.m_Prw, sg.m_AtlasName, &sg);
            }
            else if (((atEnd >> lane) & 1) && fromCache)
            {
                // What the search gives there (t1 < time == t2): the later key's record, and the
                // cache at the earlier key; the hint moves on to the segment from the later key.
                node.m_KeyframeCacheIdx = cur;
                const sEntryNodes::sDriven& dn = driven[k];
                const sNodeParam& kp = dn.m_Keys[cur + 1].m_Param;
                if (node.m_Param.m_VertexParam != kp.m_VertexParam)
                    node.m_Param.m_VertexParam = kp.m_VertexParam;
                ApplyNode<Blend>(node, layouts[k].m_Pos, layouts[k].m_Rot, Load3(kp.m_Pos), Load3(kp.m_Scale),
                                 Load3(kp.m_Rot), Load4(kp.m_Color), baseColor, kp.m_Flag, kp.m_Prw, &kp.m_AtlasName);
                const int next = cur + 1;
                if (next + 1 < dn.m_KeyNum)
                {
                    hintT1[k] = curveTime[dn.m_First + next];
                    hintT2[k] = curveTime[dn.m_First + next + 1];
                    hintCur[k] = next;
                    hintSeg[k] = hintSeg[k] + 1;
                }
                else
                {
                    hintT1[k] = std::numeric_limits<float>::quiet_NaN();
                    hintT2[k] = std::numeric_limits<float>::quiet_NaN();
                }
            }
            else
                SearchCurveNode<Blend>(bnk, list, k, time);
        };
        node4(std::integral_constant<int, 0>());
        node4(std::integral_constant<int, 1>());
        node4(std::integral_constant<int, 2>());
        node4(std::integral_constant<int, 3>());
    };
    size_t g = 0;
    for (; g + 4 <= n; g += 4)
        group(std::true_type(), g);
    if (g < n)
        group(std::false_type(), g);
}
#endif

void CMotGfx2::UpdateTSR(eEDITMODE mode)
{
    if (!HasNodes() || !(m_bDraw || m_bCallbackDraw || m_bForceUpdate))
        return;
    const int n = GetNodeNum();
    const CMotGfxData::sNode* layout = m_Data->m_NodeArray.data();
    sMotGfxNode* nodes = m_NodeList.data();
    if (mode == eEDITMODE::ANIMATION)
    {
        // The entries do not change during the pass; a list for each, made once.
        const size_t entryNum = m_AnimationEntry.size();
#if defined(__SSE2__)
        if (m_EntryNodes.size() < entryNum) [[unlikely]]
            m_EntryNodes.resize(entryNum);
#endif
        for (size_t pos = 0; pos < entryNum; ++pos)
        {
            const CAnimationEntry& entry = m_AnimationEntry[pos];
            if (!entry.m_bEnable)
                continue;
            const CMotGfxData::sAnimationBnk* bnk = EntryBank(entry);
            const bool blend = (entry.m_Flag & CAnimationEntry::COLORBLEND) != 0;
#if defined(__SSE2__)
            AnimateNodes(entry, bnk, EntryNodes(pos, entry, bnk), blend);
#else
            for (int i = 0; i < n; ++i)
            {
                sMotGfxNode& node = nodes[i];
                if (!FilterFollows(m_NodeFilter[i], entry.m_Id))
                    continue;
                sEval r;
                EvalNode(i, entry, bnk, r);
                const sNodeParam& lp = layout[i].m_Param;
                sNodeParam& p = node.m_Param;
                p.m_Flag = r.m_Flag;
                const glm::vec3 pos = r.m_Pos + lp.m_Pos;
                const glm::vec3 rot = r.m_Rot + lp.m_Rot;
                if (pos != p.m_Pos || rot != p.m_Rot || r.m_Scale != p.m_Scale)
                {
                    p.m_Pos = pos;
                    p.m_Rot = rot;
                    p.m_Scale = r.m_Scale;
                    node.m_bDirty = true;
                }
                const glm::vec4 col = r.m_Color * m_BaseColor;
                p.m_Color = blend ? p.m_Color * col : col;
                p.m_Prw = r.m_Prw;
                if (p.m_AtlasName != *r.m_AtlasName)
                    p.m_AtlasName = *r.m_AtlasName;
                if (r.m_VertexA) [[unlikely]]
                    p.m_VertexParam = BlendVertices(r);
                else if (r.m_VertexRef)
                {
                    if (p.m_VertexParam != *r.m_VertexRef)
                        p.m_VertexParam = *r.m_VertexRef;
                }
                else if (p.m_VertexParam)
                    p.m_VertexParam.reset();
            }
#endif
        }
    }
    else
    {
        for (int i = 0; i < n; ++i)
        {
            const sNodeParam& lp = layout[i].m_Param;
            sNodeParam& p = nodes[i].m_Param;
            p.m_Flag = lp.m_Flag;
            p.m_Pos = lp.m_Pos;
            p.m_Scale = lp.m_Scale;
            p.m_Rot = lp.m_Rot;
            p.m_Color = lp.m_Color * m_BaseColor;
            p.m_Prw = lp.m_Prw;
            if (p.m_AtlasName != lp.m_AtlasName)
                p.m_AtlasName = lp.m_AtlasName;
            p.m_VertexParam.reset();
            nodes[i].m_bDirty = true;
        }
    }
    if (!m_NodeUpdateCallback.empty())
        for (int i = 0; i < n && i < static_cast<int>(m_NodeUpdateCallback.size()); ++i)
            if (m_NodeUpdateCallback[i])
            {
                m_NodeUpdateCallback[i](this, i);
                m_NodeList[i].m_bDirty = true;
            }
}

bool CMotGfx2::IsAnyPlayAnimation() const
{
    for (const CAnimationEntry& e : m_AnimationEntry)
        if (e.m_Index != -1)
            return true;
    return false;
}

bool CMotGfx2::IsVertexAnimation() const
{
    const CMotGfxData* anim = AnimAsset();
    if (!anim)
        return false;
    for (const auto& bnk : anim->m_AnimationBnk)
        for (const auto& h : bnk.m_NodeKeyframeHeaderArray)
            if (!h.m_Keyframe.empty() && h.m_Keyframe.front().m_Param.m_VertexParam &&
                !h.m_Keyframe.front().m_Param.m_VertexParam->empty())
                return true;
    return false;
}

void CMotGfx2::SetNodeDirtyAll(int id)
{
    const CAnimationEntry* e = GetAnimationEntry(id);
    if (!e || !EntryBank(*e) || !HasNodes())
        return;
    for (int i = 0; i < GetNodeNum(); ++i)
        ResolveNode(i, e->m_Index);
}
