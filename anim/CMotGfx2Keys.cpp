// The key pass of the runtime puppet (UpdateTSR): each node's parameters from the keys of the
// entries that drive it. The plain form here is the reference of the vector form
// (CMotGfx2KeysFast.cpp), the fallback without it, and the path of the rare cases (an inserted
// hold, a bank without curves).
#include "anim/CMotGfx2.h"

#include "anim/MotGfxCurve.h"
#include "anim/MotGfxKeys.h"
#include "anim/MotGfxMath.h"
#include "engine/base/Log.h"

#include <cstdint>

using MotGfxKeys::FindPair;

// INT32_MAX stands for no inserted hold, since no key index reaches it. The cache index is the
// caller's and is handed to the search by reference.
void CMotGfxData::sNodeKeyframeHeader::GetKeyframe(const CMotGfx2& mg, int& key1, int& key2, float time,
                                                   float& keytime1, float& keytime2, int& cacheIdx) const
{
    const int addFrom = mg.m_AddKeyframeTimeIndex == -1 ? INT32_MAX : mg.m_AddKeyframeTimeIndex;
    FindPair(m_Keyframe.data(), static_cast<int>(m_Keyframe.size()), time, addFrom, mg.m_AddKeyframeTime, cacheIdx,
             key1, key2, keytime1, keytime2);
}

// Position and rotation are zero because ApplyEval adds the layout's to them; the layout's own
// values here would count twice. Scale and colour are absolute and come straight from the layout.
// With both vertex pointers null, ApplyEval clears the node's vertex offsets.
void CMotGfx2::EvalDefault(int nodeIdx, sEval& out) const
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

// Turns a key pair into values: the layout's defaults without a pair, one key's record at its
// exact time, a mix in between. The result only borrows the atlas name and vertex arrays from the
// keys or the layout, so it must not outlive the asset.
void CMotGfx2::EvalPair(int nodeIdx, const CMotGfxData::sNodeKeyframe* keys, int k1, int k2, float t1, float t2,
                        float time, const CMotGfxData::sAnimationBnk* bnk, sEval& out) const
{
    if (k1 == -1 || k2 == -1)
    {
        EvalDefault(nodeIdx, out);
        return;
    }
    const sNodeParam& a = keys[k1].m_Param;
    const sNodeParam& b = keys[k2].m_Param;
    out.m_VertexA = nullptr;
    // On a key's own time the whole record is taken, vertex array included, with no rounding from
    // a mix. This also keeps a pair with t1 == t2 == time away from the fraction below.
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
    const float d = MotGfxCurve::SpanFraction(time, t1, t2);
    const MotGfxCurve::sBetween v = MotGfxCurve::Between(a, b, d);
    // Flags, priority and atlas cannot be mixed, so they hold the earlier key's values until the
    // later key is reached: with keys at 10 and 20, time 19 still has those of 10, and time 20
    // those of 20.
    out.m_Flag = a.m_Flag;
    out.m_Prw = a.m_Prw;
    out.m_AtlasName = &a.m_AtlasName;
    out.m_Pos = v.m_Pos;
    out.m_Scale = v.m_Scale;
    out.m_Rot = v.m_Rot;
    out.m_Color = v.m_Color;
    out.m_VertexRef = nullptr;
    // Only the two arrays and the rate are noted here; BlendVertices makes the mixed array when
    // the result is used. If just one key has vertices, both pointers stay null and the node loses
    // its offsets until a key with an array is hit.
    if (a.m_VertexParam && b.m_VertexParam) [[unlikely]]
    {
        out.m_VertexA = a.m_VertexParam.get();
        out.m_VertexB = b.m_VertexParam.get();
        out.m_VertexRate = d;
        out.m_NodeIdx = nodeIdx;
        out.m_Bnk = bnk;
    }
}

void CMotGfx2::EvalNode(int nodeIdx, const CAnimationEntry& entry, const CMotGfxData::sAnimationBnk* bnk, sEval& out)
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
    // The search starts from the node's cached key and may move it. The plain form has one cache
    // per node, so two entries that drive the same node share it.
    FindPair(header.m_Keyframe.data(), static_cast<int>(header.m_Keyframe.size()), time, addFrom, m_AddKeyframeTime,
             node.m_KeyframeCacheIdx, k1, k2, t1, t2);
    EvalPair(nodeIdx, header.m_Keyframe.data(), k1, k2, t1, t2, time, bnk, out);
}

// Needs both vertex pointers set, as EvalPair leaves them between two keys. Each offset moves
// linearly: from 0 to 8 at rate 0.25 gives 2. Different counts or empty arrays give null, which
// DrawPrim draws as a plain quad.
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
    // A new array for each call, because the keys' arrays are shared with the nodes standing on
    // them and must not change.
    auto list = std::make_shared<std::vector<sVertexKeyframeParam>>(va.size());
    for (size_t n = 0; n < va.size(); ++n)
        (*list)[n].m_Pos = va[n].m_Pos + (vb[n].m_Pos - va[n].m_Pos) * r.m_VertexRate;
    return list;
}

// Leaves the node's keyed values in m_tmpParam, which the next call of this or
// CalcNodeDefaultParam overwrites. Unlike ApplyEval it adds no layout offset and no base colour,
// and leaves the node's own parameters alone; only its key cache may move.
void CMotGfx2::CalcNodeParam(int nodeIdx, const CAnimationEntry& entry)
{
    if (!HasNodes() || nodeIdx < 0 || nodeIdx >= GetNodeNum())
        return;
    sEval r{};
    EvalNode(nodeIdx, entry, EntryBank(entry), r);
    sNodeParam& p = m_tmpParam;
    p.m_Flag = r.m_Flag;
    p.m_Pos = r.m_Pos;
    p.m_Scale = r.m_Scale;
    p.m_Rot = r.m_Rot;
    p.m_Color = r.m_Color;
    p.m_Prw = r.m_Prw;
    p.m_AtlasName = *r.m_AtlasName;
    p.m_VertexParam = r.m_VertexA ? BlendVertices(r) : (r.m_VertexRef ? *r.m_VertexRef : nullptr);
}

// The same for a node taken as having no keys: position and rotation come out as zero offsets, not
// as the layout's values.
void CMotGfx2::CalcNodeDefaultParam(int nodeIdx)
{
    if (!HasNodes() || nodeIdx < 0 || nodeIdx >= GetNodeNum())
        return;
    sEval r{};
    EvalDefault(nodeIdx, r);
    sNodeParam& p = m_tmpParam;
    p.m_Flag = r.m_Flag;
    p.m_Pos = r.m_Pos;
    p.m_Scale = r.m_Scale;
    p.m_Rot = r.m_Rot;
    p.m_Color = r.m_Color;
    p.m_Prw = r.m_Prw;
    p.m_AtlasName = *r.m_AtlasName;
    p.m_VertexParam.reset();
}

// Writes one entry's result into the node. With several entries the last one to drive the node
// decides everything but the colour, which can build up through blend.
void CMotGfx2::ApplyEval(int nodeIdx, const sEval& r, bool blend)
{
    sMotGfxNode& node = m_NodeList[nodeIdx];
    const sNodeParam& lp = m_Data->m_NodeArray[nodeIdx].m_Param;
    sNodeParam& p = node.m_Param;
    p.m_Flag = r.m_Flag;
    // Keyed positions and rotations are offsets from the layout; scales are absolute. A node
    // whose values compare equal keeps them (and its matrix).
    const glm::vec3 pos = r.m_Pos + lp.m_Pos;
    const glm::vec3 rot = r.m_Rot + lp.m_Rot;
    // The flag is only raised here, so a change made by an earlier entry still counts when a later
    // one finds its values already in place.
    if (pos != p.m_Pos || rot != p.m_Rot || r.m_Scale != p.m_Scale)
    {
        p.m_Pos = pos;
        p.m_Rot = rot;
        p.m_Scale = r.m_Scale;
        node.m_bDirty = true;
    }
    const glm::vec4 col = r.m_Color * m_BaseColor;
    // A blended entry multiplies the colour already on the node, so the order of the entries
    // matters: 0.8 from the entry before and 0.5 here give 0.4.
    p.m_Color = blend ? p.m_Color * col : col;
    p.m_Prw = r.m_Prw;
    if (p.m_AtlasName != *r.m_AtlasName)
        p.m_AtlasName = *r.m_AtlasName;
    if (r.m_VertexA) [[unlikely]]
        p.m_VertexParam = BlendVertices(r);
    else if (r.m_VertexRef)
    {
        // Compares which array is held, not its contents; a node resting on the same key keeps its
        // pointer untouched.
        if (p.m_VertexParam != *r.m_VertexRef)
            p.m_VertexParam = *r.m_VertexRef;
    }
    else if (p.m_VertexParam)
        p.m_VertexParam.reset();
}

void CMotGfx2::AnimateNodesPlain(const CAnimationEntry& entry, const CMotGfxData::sAnimationBnk* bnk, bool blend)
{
    const int n = GetNodeNum();
    for (int i = 0; i < n; ++i)
    {
        if (!FilterFollows(m_NodeFilter[i], entry.m_Id))
            continue;
        // Left uninitialised for speed, so each path through EvalNode must set every field that
        // ApplyEval reads. The second vertex array, rate, node index and bank count only when
        // m_VertexA is set.
        sEval r;
        EvalNode(i, entry, bnk, r);
        ApplyEval(i, r, blend);
    }
}

// Brings the parameters of all nodes up to date, from the enabled entries in list order or,
// outside ANIMATION mode, from the layout alone. A puppet that is neither drawn nor forced keeps
// its old values, and its update callbacks do not run.
void CMotGfx2::UpdateTSR(eEDITMODE mode)
{
    if (!HasNodes() || !(m_bDraw || m_bCallbackDraw || m_bForceUpdate))
        return;
    const int n = GetNodeNum();
    const CMotGfxData::sNode* layout = m_Data->m_NodeArray.data();
    sMotGfxNode* nodes = m_NodeList.data();
    if (mode == eEDITMODE::ANIMATION)
    {
        // The entries do not change during the pass.
        const size_t entryNum = m_AnimationEntry.size();
#if MOTGFX_SIMD
        // The vector form takes the usual entry: curves made for its bank and no inserted hold.
        const bool fast = !m_bPlainPose && m_AddKeyframeTimeIndex == -1;
        // EntryNodes indexes these lists by entry position without a check, so there must be one
        // for each entry before the loop.
        if (fast && m_EntryNodes.size() < entryNum) [[unlikely]]
            m_EntryNodes.resize(entryNum);
#endif
        for (size_t pos = 0; pos < entryNum; ++pos)
        {
            const CAnimationEntry& entry = m_AnimationEntry[pos];
            if (!entry.m_bEnable)
                continue;
            const CMotGfxData::sAnimationBnk* bnk = EntryBank(entry);
            const bool blend = (entry.m_Flag & CAnimationEntry::COLORBLEND) != 0;
#if MOTGFX_SIMD
            // False means the bank has no usable curves and no node has been written yet, so the
            // plain form can take the whole entry.
            if (fast && AnimateCurves(pos, entry, bnk, blend)) [[likely]]
                continue;
#endif
            AnimateNodesPlain(entry, bnk, blend);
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
            // The layout pose starts afresh: the colour is replaced, never blended, and each node
            // is marked dirty without a comparison.
            p.m_Color = lp.m_Color * m_BaseColor;
            p.m_Prw = lp.m_Prw;
            if (p.m_AtlasName != lp.m_AtlasName)
                p.m_AtlasName = lp.m_AtlasName;
            p.m_VertexParam.reset();
            nodes[i].m_bDirty = true;
        }
    }
    // The callbacks come after all entries, so what they write to a node is not overwritten in
    // this pass. What they change is not tracked, so the node is marked dirty each time.
    if (!m_NodeUpdateCallback.empty())
        for (int i = 0; i < n && i < static_cast<int>(m_NodeUpdateCallback.size()); ++i)
            if (m_NodeUpdateCallback[i])
            {
                m_NodeUpdateCallback[i](this, i);
                m_NodeList[i].m_bDirty = true;
            }
}
