// The vector form of the runtime puppet's key pass: the usual entry (curves made for its bank,
// no inserted hold) four nodes a step. Each node gives the same bits as the plain form
// (CMotGfx2Keys.cpp), which a test holds node by node; the cases it does not settle here it hands
// to the plain form's steps.
#include "anim/CMotGfx2.h"

#include "anim/MotGfxKeys.h"
#include "anim/MotGfxMath.h"

#if MOTGFX_SIMD

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>

using MotGfxKeys::FindPairBy;
using MotGfxKeys::SameText;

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

// The last step of a node of the vector pass: layout offsets, change test, colour, priority and
// atlas, as ApplyEval does them. With seg, the atlas is the segment's.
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

// The lists of the entry at position pos: checked, and remade when stale.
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
    list.m_Defaults.clear();
    static_assert(offsetof(sNodeParam, m_Scale) == offsetof(sNodeParam, m_Pos) + 12 &&
                      offsetof(sNodeParam, m_Color) == offsetof(sNodeParam, m_Rot) + 12,
                  "the layout copies take four floats from each vector");
    for (int i = 0; i < GetNodeNum(); ++i)
    {
        const sMotGfxNode& node = m_NodeList[i];
        if (!FilterFollows(m_NodeFilter[i], entry.m_Id))
            continue;
        // A header index from another bank or asset would read another node's keys: it counts as
        // no keyframes (as EvalNode has it).
        const int hdr = node.m_AnimNodeHeaderIdx;
        const bool valid = static_cast<uint32_t>(hdr) < static_cast<uint32_t>(hdrCount) &&
                           node.m_AnimBnkIdx == entry.m_Index && node.m_AnimAsset == anim;
        // Each node is written once an entry, so the nodes without keys can go apart (with curves:
        // the plain pass takes them in node order, with the same bits).
        if (!valid && curves)
        {
            const sNodeParam& lp = m_Data->m_NodeArray[i].m_Param;
            sEntryNodes::sDefault& df = list.m_Defaults.emplace_back();
            std::memcpy(df.m_Layout.m_Pos, &lp.m_Pos, sizeof df.m_Layout.m_Pos);
            std::memcpy(df.m_Layout.m_Rot, &lp.m_Rot, sizeof df.m_Layout.m_Rot);
            df.m_Values.m_Base[1] = glm::vec4(lp.m_Scale, 0.0f);
            df.m_Values.m_Base[3] = lp.m_Color;
            df.m_Values.m_Flag = lp.m_Flag;
            df.m_Values.m_Prw = lp.m_Prw;
            df.m_Values.SetAtlas(lp.m_AtlasName);
            df.m_Node = &m_NodeList[i];
            continue;
        }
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
    list.m_Seg.assign(padded, nullptr);
    // m_Cur holds the hints' keys, then from the padded size on each driven node's key cache for
    // this entry (where its search starts), so a node that two entries drive keeps its place in
    // both.
    list.m_Cur.assign(2 * padded, -1);
    std::fill(list.m_Cur.begin() + static_cast<ptrdiff_t>(padded), list.m_Cur.end(), 0);
}

// One pass of an entry with curves, four nodes a step. The usual node stands strictly inside the
// segment it stood in the frame before (its hint): four such tests, and four fractions divided,
// at once. A node at its hint's later key takes that key; any other takes the search. Everything
// but the search is inlined into AnimateCurves, so the pass's pointers stay in registers.
template <bool Blend>
struct CMotGfx2::sCurvePass
{
    CMotGfx2& m_Mg;
    const CMotGfxData::sAnimationBnk* const m_Bnk;
    sEntryNodes& m_List;
    const float m_TimeOne;
    const size_t m_N;
    const sEntryNodes::sDriven* const m_Driven;
    const sEntryNodes::sLayout* const m_Layout;
    // The hints (CMotGfx2.h), by driven node.
    float* const m_T1;
    float* const m_T2;
    int32_t* const m_Cur;
    const sSegment** const m_Seg;
    int32_t* const m_Cache;
    const float* const m_CurveTime;
    const __m128 m_Time;
    const __m128 m_BaseColor;

    [[gnu::always_inline]] sCurvePass(CMotGfx2& mg, const CMotGfxData::sAnimationBnk* bnk, float time,
                                      sEntryNodes& list)
        : m_Mg(mg), m_Bnk(bnk), m_List(list), m_TimeOne(time), m_N(list.m_Nodes.size()), m_Driven(list.m_Nodes.data()),
          m_Layout(list.m_Layout.data()), m_T1(list.m_T1.data()), m_T2(list.m_T2.data()), m_Cur(list.m_Cur.data()),
          m_Seg(list.m_Seg.data()), m_Cache(list.m_Cur.data() + list.m_Cur.size() / 2),
          m_CurveTime(list.m_Curves->m_Time.data()), m_Time(_mm_set1_ps(time)),
          m_BaseColor(MotGfxMath::Load4(mg.m_BaseColor))
    {}

    [[gnu::always_inline]] void Run()
    {
        size_t g = 0;
        for (; g + 4 <= m_N; g += 4)
            Group<true>(g);
        if (g < m_N)
            Group<false>(g);
        if (!m_List.m_Defaults.empty()) [[unlikely]]
            Defaults(m_List, m_BaseColor);
    }

    // The nodes without keys: their layout, as EvalDefault and ApplyEval give it (keyed offsets of
    // zero added to the layout's position and rotation).
    [[gnu::noinline]] static void Defaults(const sEntryNodes& list, __m128 baseColor)
    {
        const __m128 zero = _mm_setzero_ps();
        for (const sEntryNodes::sDefault& df : list.m_Defaults)
        {
            const sSegment& v = df.m_Values;
            sMotGfxNode& node = *df.m_Node;
            ApplyNode<Blend>(node, df.m_Layout.m_Pos, df.m_Layout.m_Rot, zero, _mm_load_ps(&v.m_Base[1].x), zero,
                             _mm_load_ps(&v.m_Base[3].x), baseColor, v.m_Flag, v.m_Prw, v.m_AtlasName, &v);
            if (node.m_Param.m_VertexParam)
                node.m_Param.m_VertexParam.reset();
        }
    }

    // Nodes g to g + 3 (Full: all four exist).
    template <bool Full>
    [[gnu::always_inline]] void Group(size_t g)
    {
        const __m128 t1 = _mm_loadu_ps(m_T1 + g);
        const __m128 t2 = _mm_loadu_ps(m_T2 + g);
        const __m128 after = _mm_cmplt_ps(t1, m_Time);
        const int inside = _mm_movemask_ps(_mm_and_ps(after, _mm_cmplt_ps(m_Time, t2)));
        const int atEnd = _mm_movemask_ps(_mm_and_ps(after, _mm_cmpeq_ps(m_Time, t2)));
        const __m128 d = _mm_div_ps(_mm_sub_ps(m_Time, t1), _mm_sub_ps(t2, t1));
        const __m128 rest = _mm_sub_ps(_mm_set1_ps(1.0f), d);
        // d, d x d and (1 - d) x (1 - d) of the four nodes (an array of its own: the pass's fields
        // stay in registers).
        alignas(16) float factor[12];
        _mm_store_ps(factor, d);
        _mm_store_ps(factor + 4, _mm_mul_ps(d, d));
        _mm_store_ps(factor + 8, _mm_mul_ps(rest, rest));
        // Each lane its own call, so its place in the factors is a constant.
        Lane<Full, 0>(g, inside, atEnd, factor);
        Lane<Full, 1>(g, inside, atEnd, factor);
        Lane<Full, 2>(g, inside, atEnd, factor);
        Lane<Full, 3>(g, inside, atEnd, factor);
    }

    template <bool Full, int L>
    [[gnu::always_inline]] void Lane(size_t g, int inside, int atEnd, const float* factor)
    {
        const size_t k = g + L;
        if (!Full && k >= m_N)
            return;
        const sEntryNodes::sDriven& dn = m_Driven[k];
        const int cur = m_Cur[k];
        // The search from the cache would end on the hint when the cache is at or before it (a
        // cache below 0, which the search reads as 0, takes the search).
        const bool fromCache = static_cast<uint32_t>(m_Cache[k]) <= static_cast<uint32_t>(cur);
        if (((inside >> L) & 1) && fromCache) [[likely]]
        {
            m_Cache[k] = cur;
            Segment(m_Mg, m_Bnk, dn, m_Layout[k], *m_Seg[k], cur, factor + L, m_BaseColor);
        }
        else if (((atEnd >> L) & 1) && fromCache)
        {
            m_Cache[k] = cur;
            AtLaterKey(k, dn, cur);
        }
        else
            Search(m_Mg, m_Bnk, m_List, k, m_TimeOne);
    }

    // What the search gives at the hint's later key (t1 < time == t2): that key's record, and the
    // cache at the earlier key; the hint moves on to the segment from the later key.
    [[gnu::always_inline]] void AtLaterKey(size_t k, const sEntryNodes::sDriven& dn, int cur)
    {
        using MotGfxMath::Load3;
        using MotGfxMath::Load4;
        sMotGfxNode& node = *dn.m_Node;
        const sNodeParam& kp = dn.m_Keys[cur + 1].m_Param;
        if (node.m_Param.m_VertexParam != kp.m_VertexParam)
            node.m_Param.m_VertexParam = kp.m_VertexParam;
        ApplyNode<Blend>(node, m_Layout[k].m_Pos, m_Layout[k].m_Rot, Load3(kp.m_Pos), Load3(kp.m_Scale),
                         Load3(kp.m_Rot), Load4(kp.m_Color), m_BaseColor, kp.m_Flag, kp.m_Prw, &kp.m_AtlasName);
        const int next = cur + 1;
        if (next + 1 < dn.m_KeyNum)
        {
            m_T1[k] = m_CurveTime[dn.m_First + next];
            m_T2[k] = m_CurveTime[dn.m_First + next + 1];
            m_Cur[k] = next;
            m_Seg[k] = m_Seg[k] + 1;
        }
        else
        {
            m_T1[k] = std::numeric_limits<float>::quiet_NaN();
            m_T2[k] = std::numeric_limits<float>::quiet_NaN();
        }
    }

    // A node strictly inside the segment g from key k1: its channels at the fractions of its lane
    // (factor[0] d, factor[4] d x d, factor[8] (1 - d) x (1 - d)).
    [[gnu::always_inline]] static void Segment(CMotGfx2& mg, const CMotGfxData::sAnimationBnk* bnk,
                                               const sEntryNodes::sDriven& dn, const sEntryNodes::sLayout& layout,
                                               const sSegment& g, int k1, const float* factor, __m128 baseColor)
    {
        sMotGfxNode& node = *dn.m_Node;
        __m128 pos, scl, rot, col;
        SegmentChannels(g, factor, pos, scl, rot, col);
        if (g.m_bBlendVertex) [[unlikely]]
            mg.BlendNodeVertices(bnk, dn, k1, k1 + 1, factor[0]);
        else if (node.m_Param.m_VertexParam)
            node.m_Param.m_VertexParam.reset();
        ApplyNode<Blend>(node, layout.m_Pos, layout.m_Rot, pos, scl, rot, col, baseColor, g.m_Flag, g.m_Prw,
                         g.m_AtlasName, &g);
    }

    // A node the four-wide test did not settle: the search from its cache, the hint for the next
    // frame, and the values: a segment's curves here, any other pair (a key's own time, before the
    // first key or after the last) by the plain form's steps.
    [[gnu::noinline]] static void Search(CMotGfx2& mg, const CMotGfxData::sAnimationBnk* bnk, sEntryNodes& list,
                                         size_t k, float time)
    {
        const sEntryNodes::sDriven& dn = list.m_Nodes[k];
        list.m_T1[k] = std::numeric_limits<float>::quiet_NaN();
        list.m_T2[k] = std::numeric_limits<float>::quiet_NaN();
        sEval r;
        if (dn.m_Header < 0)
        {
            mg.EvalDefault(dn.m_Idx, r);
            mg.ApplyEval(dn.m_Idx, r, Blend);
            return;
        }
        const int first = dn.m_First;
        const float* const times = list.m_Curves->m_Time.data() + first;
        int k1 = -1, k2 = -1;
        float t1 = 0.0f, t2 = 0.0f;
        FindPairBy([times](int i) { return times[i]; }, dn.m_KeyNum, time, list.m_Cur[list.m_Cur.size() / 2 + k], k1,
                   k2, t1, t2);
        const sSegment* const curveSeg = list.m_Curves->m_Segment.data();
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
        if (k1 >= 0 && k2 == k1 + 1 && t1 < time && time < t2)
        {
            alignas(16) float factor[12];
            const float d = (time - t1) / (t2 - t1); // the span is above 0
            const float rest = 1.0f - d;
            factor[0] = d;
            factor[4] = d * d;
            factor[8] = rest * rest;
            Segment(mg, bnk, dn, list.m_Layout[k], curveSeg[first + k1], k1, factor, MotGfxMath::Load4(mg.m_BaseColor));
            return;
        }
        mg.EvalPair(dn.m_Idx, dn.m_Keys, k1, k2, t1, t2, time, bnk, r);
        mg.ApplyEval(dn.m_Idx, r, Blend);
    }
};

bool CMotGfx2::AnimateCurves(size_t pos, const CAnimationEntry& entry, const CMotGfxData::sAnimationBnk* bnk,
                             bool blend)
{
    sEntryNodes& list = EntryNodes(pos, entry, bnk);
    if (!list.m_Curves)
        return false;
    // One loop for each case, so that the colour blend costs nothing per node when it is off.
    if (blend)
        sCurvePass<true>(*this, bnk, entry.m_Time, list).Run();
    else
        sCurvePass<false>(*this, bnk, entry.m_Time, list).Run();
    return true;
}

#endif
