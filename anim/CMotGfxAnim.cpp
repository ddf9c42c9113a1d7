// Playback, node parameters and matrices of the editable puppet.
#include "anim/CMotGfx.h"

#include "anim/MotGfxCurve.h"
#include "anim/MotGfxMath.h"
#include "core/libdef.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"

using lib::libdef;
using MotGfxMath::MulAffine;

// ---- Entries and playback ----

bool CMotGfx::IsAnimation(std::string_view animName) const
{
    for (const auto& b : m_AnimationBnk)
        if (b->m_Name == animName)
            return true;
    return false;
}

// Null when the id has no entry or the entry's index lies outside the banks, as the -1 of an entry
// with no animation does. The bank stays owned by m_AnimationBnk, so don't keep the pointer across
// a change of that list.
CMotGfx::CAnimationBnk* CMotGfx::GetCurrentAnimationBnk(int id) const
{
    const CAnimationEntry* e = GetAnimationEntry(id);
    if (!e || e->m_Index < 0 || e->m_Index >= static_cast<int>(m_AnimationBnk.size()))
        return nullptr;
    return m_AnimationBnk[e->m_Index].get();
}

// The length is the latest last key among all nodes, which relies on each key list being sorted by
// time. Last keys at 1.5 and 2.0 give 2.0, and with an added key time of 0.5 the result is 2.5.
float CMotGfx::_GetCurrentAnimationMaxTime(const CAnimationBnk* anim) const
{
    float len = 0.0f;
    if (anim)
        for (const auto& h : anim->m_NodeKeyframeHeaderList)
            if (!h->m_Keyframe.empty())
                len = std::max(len, h->m_Keyframe.back()->m_Time);
    return len + (m_AddKeyframeTimeIndex != -1 ? m_AddKeyframeTime : 0.0f);
}

float CMotGfx::GetCurrentAnimationMaxTime(int id) const
{
    // Tested here because the helper returns the added key time even for a null bank; an unknown
    // id must give 0.
    if (!GetAnimationEntry(id))
        return 0.0f;
    return _GetCurrentAnimationMaxTime(GetCurrentAnimationBnk(id));
}

// Starts the named animation on the entry of this id. If two banks share a name, the first one
// plays.
bool CMotGfx::Play(int id, std::string_view animName, float startTime, bool bLoop, bool bRev)
{
    CAnimationEntry* entry = BeginPlay(id);
    if (!entry)
        return false;
    int bnkIdx = -1;
    for (int i = 0; i < static_cast<int>(m_AnimationBnk.size()); ++i)
        if (m_AnimationBnk[i]->m_Name == animName)
        {
            bnkIdx = i;
            break;
        }
    if (bnkIdx < 0)
        return false;
    entry->m_Index = bnkIdx;
    // In reverse the start time counts back from the end: with a length of 2.0, a start of 0.5
    // becomes 1.5 and a start of 0 becomes 2.0.
    if (bRev)
        startTime = _GetCurrentAnimationMaxTime(m_AnimationBnk[bnkIdx].get()) - startTime;
    entry->m_Time = startTime;
    entry->m_bRev = bRev;
    entry->m_bLoop = bLoop;
    entry->m_bEnd = false;
    // CalcNodeParam marks only nodes that have keys. Without this, a node moved by the last
    // animation but absent from the new one would keep its old local matrix.
    for (const auto& node : m_NodeList)
        node->m_bDirty = true;
    return true;
}

// An id without an entry gives false, the same answer as one still playing.
bool CMotGfx::IsAnimEnd(int id) const
{
    const CAnimationEntry* e = GetAnimationEntry(id);
    return e && e->m_bEnd;
}

std::string CMotGfx::GetPlayAnimName(int id) const
{
    const CAnimationBnk* b = GetCurrentAnimationBnk(id);
    return b ? b->m_Name : std::string();
}

// The time is stored as given: no clamp to the length, and m_bEnd isn't touched.
void CMotGfx::SetAnimationTime(int id, float time)
{
    if (CAnimationEntry* e = GetAnimationEntry(id))
        e->m_Time = time;
}

float CMotGfx::GetAnimationTime(int id) const
{
    const CAnimationEntry* e = GetAnimationEntry(id);
    return e ? e->m_Time : 0.0f;
}

// The bank is found through the id, not through e itself, so e should be an entry this puppet
// holds. Without a bank the result is 0, with no added key time.
float CMotGfx::EntryLength(const CAnimationEntry& e) const
{
    const CAnimationBnk* bnk = GetCurrentAnimationBnk(e.m_Id);
    return bnk ? _GetCurrentAnimationMaxTime(bnk) : 0.0f;
}

float CMotGfx::EntryLoopTime(const CAnimationEntry& e) const
{
    const CAnimationBnk* bnk = GetCurrentAnimationBnk(e.m_Id);
    return bnk ? bnk->m_LoopTime : 0.0f;
}

// Shifts every key from position idx on by this time, in each node's list, without changing the
// stored keys; -1 turns the shift off.
void CMotGfx::SetAddKeyframeTime(int idx, float time)
{
    m_AddKeyframeTimeIndex = idx;
    m_AddKeyframeTime = time;
}

// ---- Node parameters ----

CMotGfx::CNodeKeyframeHeader* CMotGfx::CAnimationBnk::GetKeyframeHeader(std::string_view nodeName, int32_t hash) const
{
    // A hash of 0 means the caller has none and only the name is compared. Otherwise the hash
    // rejects most headers cheaply and the name still decides, so two names with one hash don't
    // mix.
    for (const auto& h : m_NodeKeyframeHeaderList)
        if ((hash == 0 || h->m_Hash == hash) && h->m_NodeName == nodeName)
            return h.get();
    return nullptr;
}

// Compares floats exactly and ignores the added key time, so the caller must pass a time as the
// key stores it, not a computed one.
CMotGfx::CNodeKeyframe* CMotGfx::CAnimationBnk::GetKeyframe(std::string_view nodeName, float time) const
{
    const CNodeKeyframeHeader* h = GetKeyframeHeader(nodeName, 0);
    if (h)
        for (const auto& k : h->m_Keyframe)
            if (k->m_Time == time)
                return k.get();
    return nullptr;
}

// Finds the keys on either side of a time, with their shifted times. For keys at 0, 1 and 2, time
// 1.5 gives the keys at 1 and 2. Needs the keys sorted, since the search stops at the first one
// not before the time.
void CMotGfx::CNodeKeyframeHeader::GetKeyframe(const CMotGfx& mg, CNodeKeyframe*& key1, CNodeKeyframe*& key2,
                                               float time, float& keytime1, float& keytime2) const
{
    key1 = nullptr;
    key2 = nullptr;
    keytime1 = 0.0f;
    keytime2 = 0.0f;
    for (int i = 0; i < static_cast<int>(m_Keyframe.size()); ++i)
    {
        float t = m_Keyframe[i]->m_Time;
        // With index 1 and an added time of 0.5, keys at 0, 1 and 2 act as 0, 1.5 and 2.5.
        if (mg.m_AddKeyframeTimeIndex != -1 && i >= mg.m_AddKeyframeTimeIndex)
            t += mg.m_AddKeyframeTime;
        // A time exactly on a key makes that key the second one, so CalcNodeParam returns it
        // unblended.
        if (time <= t)
        {
            key2 = m_Keyframe[i].get();
            keytime2 = t;
            break;
        }
        key1 = m_Keyframe[i].get();
        keytime1 = t;
    }
    // At or before the first key, both results are the first key.
    if (!key1)
    {
        key1 = key2;
        keytime1 = keytime2;
    }
    // After the last key, both are the last key. With no keys both stay null, which CalcNodeParam
    // tests for.
    if (!key2)
    {
        key2 = key1;
        keytime2 = keytime1;
    }
}

// Gives a node's values for one entry at its current time. The result points either into a key or
// to ms_tmpParam, which the next call overwrites, so it must be used or copied before then.
const CMotGfx::CNodeParam* CMotGfx::CalcNodeParam(CMotGfxNode* node, const CAnimationEntry& entry)
{
    // No keys: the node's own layout, with position and rotation offsets of zero, so the node stands
    // at its layout (the offsets are added to the layout by UpdateTSR).
    auto layoutResult = [&]() -> const CNodeParam* {
        CNodeParam& r = ms_tmpParam;
        // Scale and colour stay as the layout has them, because UpdateTSR takes those as they are
        // instead of adding them.
        r = node->m_Param;
        r.m_Pos = glm::vec3(0.0f);
        r.m_Rot = glm::vec3(0.0f);
        r.m_VertexParam.reset();
        return &r;
    };
    const CAnimationBnk* bnk = GetCurrentAnimationBnk(entry.m_Id);
    const CNodeKeyframeHeader* header = bnk ? bnk->GetKeyframeHeader(node->m_Name, node->m_Hash) : nullptr;
    if (!header)
        return layoutResult();
    CNodeKeyframe* k1 = nullptr;
    CNodeKeyframe* k2 = nullptr;
    float t1 = 0.0f, t2 = 0.0f;
    const float time = entry.m_Time;
    header->GetKeyframe(*this, k1, k2, time, t1, t2);
    if (!k1 || !k2)
        return layoutResult();
    node->m_bDirty = true;
    if (time == t1)
        return &k1->m_Param;
    if (time == t2)
        return &k2->m_Param;
    const CNodeParam& a = k1->m_Param;
    const CNodeParam& b = k2->m_Param;
    // Outside the key range a and b are the same key and t1 equals t2, so SpanFraction can be
    // given a span of zero.
    const float d = MotGfxCurve::SpanFraction(time, t1, t2);
    CNodeParam& r = ms_tmpParam;
    // Flags, priority and atlas name can't be blended: they hold the earlier key's value until the
    // time reaches the later key.
    r.m_Flag = a.m_Flag;
    r.m_Prw = a.m_Prw;
    r.m_AtlasName = a.m_AtlasName;
    const MotGfxCurve::sBetween v = MotGfxCurve::Between(a, b, d);
    r.m_Pos = v.m_Pos;
    r.m_Scale = v.m_Scale;
    r.m_Rot = v.m_Rot;
    r.m_Color = v.m_Color;
    r.m_VertexParam.reset();
    if (a.m_VertexParam && b.m_VertexParam)
    {
        // Vertices are paired by position, so lists of different sizes can't be blended; the node
        // then gets no vertex values for this span.
        if (a.m_VertexParam->size() != b.m_VertexParam->size())
            engine::Log::Warning("MotGfxVertexParam Count Not Eql" + node->m_Name);
        else if (!a.m_VertexParam->empty())
        {
            r.m_VertexParam.emplace(a.m_VertexParam->size());
            // At d = 0.25, a vertex going from 2 to 4 stands at 2.5.
            for (size_t n = 0; n < a.m_VertexParam->size(); ++n)
                (*r.m_VertexParam)[n].m_Pos =
                    (*a.m_VertexParam)[n].m_Pos + ((*b.m_VertexParam)[n].m_Pos - (*a.m_VertexParam)[n].m_Pos) * d;
        }
    }
    return &r;
}

// The two modes don't mean the same by position and rotation: in animation they are offsets from
// the layout, otherwise the layout itself.
const CMotGfx::CNodeParam* CMotGfx::GetNodeParam(CMotGfxNode* node, const CAnimationEntry& entry, eEDITMODE mode)
{
    return mode == eEDITMODE::ANIMATION ? CalcNodeParam(node, entry) : &node->m_Param;
}

// Fills each node's current values from the playing entries or from the layout; CalcHierarchy then
// builds matrices from them. Entries apply in list order, and where two follow the same node the
// later one replaces all but a blended colour.
void CMotGfx::UpdateTSR(eEDITMODE mode)
{
    if (mode == eEDITMODE::ANIMATION)
    {
        for (const CAnimationEntry& entry : m_AnimationEntry)
        {
            if (!entry.m_bEnable)
                continue;
            const bool blend = (entry.m_Flag & CAnimationEntry::COLORBLEND) != 0;
            for (const auto& nodePtr : m_NodeList)
            {
                CMotGfxNode& node = *nodePtr;
                if (!FilterFollows(node.m_AnimIdFilter, entry.m_Id))
                    continue;
                const CNodeParam& r = *CalcNodeParam(&node, entry);
                node.m_Flag = r.m_Flag;
                // Keys hold position and rotation relative to the layout, but scale outright: a
                // key position of 10 on a layout at 100 gives 110, while a key scale of 2 replaces
                // the layout's scale.
                node.m_Pos = r.m_Pos + node.m_Param.m_Pos;
                node.m_Rot = r.m_Rot + node.m_Param.m_Rot;
                node.m_Scale = r.m_Scale;
                const glm::vec4 col = r.m_Color * m_BaseColor;
                // A COLORBLEND entry multiplies onto the colour the node already holds: 0.5 on 0.5
                // gives 0.25.
                node.m_Color = blend ? node.m_Color * col : col;
                node.m_Prw = r.m_Prw;
                node.m_AtlasName = r.m_AtlasName;
                // Vertex values are kept in the layout's own param. A node without keys brings an
                // empty set here, which clears those of an earlier animation.
                if (&r.m_VertexParam != &node.m_Param.m_VertexParam)
                    node.m_Param.m_VertexParam = r.m_VertexParam;
            }
        }
    }
    else
    {
        for (const auto& nodePtr : m_NodeList)
        {
            CMotGfxNode& node = *nodePtr;
            node.m_Flag = node.m_Param.m_Flag;
            node.m_Pos = node.m_Param.m_Pos;
            node.m_Rot = node.m_Param.m_Rot;
            node.m_Scale = node.m_Param.m_Scale;
            node.m_Color = node.m_Param.m_Color * m_BaseColor;
            node.m_Prw = node.m_Param.m_Prw;
            node.m_AtlasName = node.m_Param.m_AtlasName;
            // The layout has no vertex animation, so values left by the animation mode are
            // dropped.
            node.m_Param.m_VertexParam.reset();
            node.m_bDirty = true;
        }
    }
    // Callbacks run last so they can change the finished values, and the node is marked dirty
    // afterwards so that its local matrix picks the change up. The callback list may be shorter or
    // longer than the node list.
    for (int i = 0; i < GetNodeNum() && i < static_cast<int>(m_NodeUpdateCallback.size()); ++i)
        if (m_NodeUpdateCallback[i])
        {
            m_NodeUpdateCallback[i](this, i, m_NodeList[i].get());
            m_NodeList[i]->m_bDirty = true;
        }
}

// m_bEnd isn't looked at: an entry that has reached its end still counts, and the puppet stays in
// animation mode.
bool CMotGfx::IsAnyPlayAnimation() const
{
    for (const CAnimationEntry& e : m_AnimationEntry)
        if (e.m_Index != -1)
            return true;
    return false;
}

bool CMotGfx::IsVertexAnimation() const
{
    // Each node's first key speaks for its whole list.
    for (const auto& bnk : m_AnimationBnk)
        for (const auto& h : bnk->m_NodeKeyframeHeaderList)
            if (!h->m_Keyframe.empty() && h->m_Keyframe.front()->m_Param.m_VertexParam &&
                !h->m_Keyframe.front()->m_Param.m_VertexParam->empty())
                return true;
    return false;
}

// ---- Matrices ----

int CMotGfx::CMotGfxNode::GetParentIdx(const CMotGfx& mg) const
{
    // The stored index counts only once the puppet is created; until then each call searches by
    // the parent's name.
    if (mg.m_bCreated)
        return m_ParentIdx;
    return mg.GetNodeIndexFromName(m_ParentName, 0);
}

// Read from the right: scale and flip into layout units, base rotation, object transform, then the
// turn towards the camera.
glm::mat4 CMotGfx::CalcBaseMtx() const
{
    glm::mat4 t(1.0f);
    if (const engine::Transform* tr = GetTransform())
        t = MotGfxMath::TRS(tr->GetPosition(), tr->GetRotation(), tr->GetLocalScale());
    sCamView view;
    if (m_bUsedBuildboardMtx && ms_GetCamView && ms_GetCamView(view))
    {
        glm::mat4 look(1.0f);
        libdef::LookAtLH(view.m_Pos, view.m_Pos + view.m_Forward, glm::vec3(0.0f, 1.0f, 0.0f), look);
        glm::mat4 b = glm::inverse(look);
        // The inverse of the view matrix holds the camera's rotation and position; with the
        // position cleared only the rotation is left.
        b[3] = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
        t = b * t;
    }
    const float s = ms_BaseScale;
    // The minus turns the y axis over: with a scale of 0.01 and no base rotation, y = 10 ends at
    // -0.1.
    return t * MotGfxMath::TRS(glm::vec3(0.0f), m_BaseRot, glm::vec3(s, -s, s));
}

// UpdateTSR has to come first, since CalcHierarchy builds the local matrices from the values it
// sets.
void CMotGfx::UpdateMtx()
{
    const glm::mat4 base = CalcBaseMtx();
    UpdateTSR(IsAnyPlayAnimation() ? eEDITMODE::ANIMATION : eEDITMODE::LAYOUT);
    CalcHierarchy(base);
}

void CMotGfx::UpdateMtx(const glm::mat4& baseMtx, eEDITMODE mode)
{
    UpdateTSR(mode);
    CalcHierarchy(baseMtx);
}

// Leaves the node values alone, so changes made by hand since the last UpdateTSR survive; only
// nodes marked dirty get a new local matrix.
void CMotGfx::UpdateHierarchyMtx()
{
    CalcHierarchy(CalcBaseMtx());
}

// Works in four passes that need this order: local matrices, world matrices, inherited alpha, then
// the puppets on callback nodes, which hang from the finished world matrices.
void CMotGfx::CalcHierarchy(const glm::mat4& baseMtx)
{
    const int n = GetNodeNum();
    auto parentOf = [&](int i) {
        const int p = m_NodeList[i]->GetParentIdx(*this);
        return (p >= 0 && p < n) ? p : -1;
    };
    for (const auto& node : m_NodeList)
        if (node->m_bDirty)
        {
            MotGfxMath::BuildTRS(node->m_LocalMtx, node->m_Pos, node->m_Rot, node->m_Scale);
            // Without this, a child earlier in the list would take this node's world matrix from
            // the last pass; now it goes through the new local matrix.
            node->m_bCalcWorldMtx = false;
            node->m_bDirty = false;
        }
    // LAYPRIM nodes are left out only while the game runs; otherwise they get matrices like the
    // rest.
    auto skipped = [&](const CMotGfxNode& node) { return ms_bGameRunning && (node.m_Flag & LAYPRIM); };
    for (int i = 0; i < n; ++i)
    {
        CMotGfxNode& node = *m_NodeList[i];
        if (skipped(node))
            continue;
        // Collects matrices from the node upwards, each ancestor multiplied on the left, until one
        // with a finished world matrix ends the climb. MulAffine writes into its own right operand
        // here, so it has to allow that.
        glm::mat4 w = node.m_LocalMtx;
        int p = parentOf(i);
        bool reachedComputed = false;
        for (int steps = 0; p != -1 && steps < n; ++steps)
        {
            const CMotGfxNode& parent = *m_NodeList[p];
            if (parent.m_bCalcWorldMtx)
            {
                MulAffine(w, parent.m_WorldMtx, w);
                reachedComputed = true;
                break;
            }
            MulAffine(w, parent.m_LocalMtx, w);
            p = parentOf(p);
        }
        // A computed ancestor already contains the base; applying it again would place the node
        // twice.
        if (!reachedComputed)
            MulAffine(w, baseMtx, w);
        node.m_WorldMtx = w;
        node.m_bCalcWorldMtx = true;
    }
    for (int j = 0; j < n; ++j)
    {
        CMotGfxNode& node = *m_NodeList[j];
        // Set before the skip, so a skipped node doesn't keep a factor from an earlier pass.
        node.m_InheritAlpha = 1.0f;
        if (skipped(node))
            continue;
        // An ancestor earlier in the list passes on the alpha it is drawn with, a later one its own.
        float factor = 1.0f;
        int p = parentOf(j);
        for (int steps = 0; p != -1 && steps < n; ++steps)
        {
            const CMotGfxNode& parent = *m_NodeList[p];
            // The ancestor's flag decides, not the node's own, and an unflagged ancestor doesn't
            // stop the climb: above a parent without the flag, a flagged grandparent still counts.
            if (parent.m_Flag & ALPHAINHERITANCE)
                factor *= p < j ? parent.DrawColor().a : parent.m_Color.a;
            p = parentOf(p);
        }
        node.m_InheritAlpha = factor;
    }
    for (int i = 0; i < n && i < static_cast<int>(m_NodeOverrider.size()); ++i)
    {
        if (m_NodeList[i]->m_Type != eNODETYPE::CALLBACK)
            continue;
        CMotGfx* child = m_NodeOverrider[i].m_MotGfx.Get();
        // A puppet bound to its own node would recurse without end.
        if (!child || child == this)
            continue;
        child->UpdateTSR(child->IsAnyPlayAnimation() ? eEDITMODE::ANIMATION : eEDITMODE::LAYOUT);
        // The callback node's world matrix takes the place of the child's own base matrix.
        child->CalcHierarchy(m_NodeList[i]->m_WorldMtx);
    }
}

// Multiplies local matrices only, so the result is relative to the puppet and lacks the base
// matrix that m_WorldMtx includes. It uses the local matrices as last built; a null node gives
// identity.
glm::mat4 CMotGfx::CalcWorldMatrix(const CMotGfxNode* node) const
{
    glm::mat4 w(1.0f);
    const CMotGfxNode* cur = node;
    for (int steps = 0; cur && steps <= GetNodeNum(); ++steps)
    {
        MulAffine(w, cur->m_LocalMtx, w);
        cur = GetNodeFromIndex(cur->GetParentIdx(*this));
    }
    return w;
}

glm::mat4 CMotGfx::GetLocalMatrix(int idx) const
{
    const CMotGfxNode* n = GetNodeFromIndex(idx);
    return n ? n->m_LocalMtx : glm::mat4(1.0f);
}

glm::mat4 CMotGfx::GetWorldMatrix(int idx) const
{
    const CMotGfxNode* n = GetNodeFromIndex(idx);
    return n ? n->m_WorldMtx : glm::mat4(1.0f);
}

// Changes this one matrix and no child's. The next CalcHierarchy writes over it unless it skips
// the node.
void CMotGfx::SetWorldMatrix(int idx, const glm::mat4& mtx)
{
    if (CMotGfxNode* n = GetNodeFromIndex(idx))
        n->m_WorldMtx = mtx;
}

// The fourth column is the translation, with the base matrix included. An unknown name gives zero,
// which looks the same as a node at the origin.
glm::vec3 CMotGfx::GetNodePos(std::string_view nodeName) const
{
    const CMotGfxNode* n = GetNodeFromName(nodeName);
    return n ? glm::vec3(n->m_WorldMtx[3]) : glm::vec3(0.0f);
}

// The search starts at the node's parent, so a node isn't its own ancestor. The step limit ends it
// if the parents form a loop.
bool CMotGfx::CheckHierarchyParent(const CMotGfxNode* node, const CMotGfxNode* parentNode) const
{
    if (!node || !parentNode)
        return false;
    const CMotGfxNode* cur = GetNodeFromIndex(node->GetParentIdx(*this));
    for (int steps = 0; cur && steps < GetNodeNum(); ++steps)
    {
        if (cur == parentNode)
            return true;
        cur = GetNodeFromIndex(cur->GetParentIdx(*this));
    }
    return false;
}

// Depth in the hierarchy: 0 for a root or null, 1 for a root's child. A loop of parents stops at
// the number of nodes.
int CMotGfx::GetHierarchyCount(const CMotGfxNode* node) const
{
    int count = 0;
    if (!node)
        return 0;
    const CMotGfxNode* cur = GetNodeFromIndex(node->GetParentIdx(*this));
    while (cur && count < GetNodeNum())
    {
        ++count;
        cur = GetNodeFromIndex(cur->GetParentIdx(*this));
    }
    return count;
}
