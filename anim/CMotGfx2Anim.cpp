// Playback control of the runtime puppet: entries, banks and times (the key pass that reads them is
// CMotGfx2Keys.cpp).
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
    // An index of -1 is the idle state: EntryBank then finds no bank and IsAnimEnd answers true.
    // Time and flags keep their last values.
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
    // The lookup goes by the layout node's name and hash because the banks may come from another
    // asset than the nodes, so the positions need not agree. Callers must have checked HasNodes
    // and the bank index.
    node.m_AnimNodeHeaderIdx = anim->m_AnimationBnk[bnkIdx].GetKeyframeHeader(layout.m_Name, layout.m_Hash);
    node.m_KeyframeCacheIdx = 0;
    node.m_bDirty = true;
    node.m_AnimBnkIdx = bnkIdx;
    node.m_AnimAsset = anim;
    // Entry lists remember the version they were made at, so moving the counter makes them stale
    // and has them remade with the new headers.
    ++m_DriveVersion;
}

void CMotGfx2::ResetKeyframeCache()
{
    // The key search starts from the cached position, so after a jump in time it has to begin
    // again at key 0.
    for (sMotGfxNode& node : m_NodeList)
        node.m_KeyframeCacheIdx = 0;
    // The entries' own caches: the second half of each list's m_Cur (CMotGfx2KeysFast.cpp).
    for (sEntryNodes& list : m_EntryNodes)
        std::fill(list.m_Cur.begin() + static_cast<ptrdiff_t>(list.m_Cur.size() / 2), list.m_Cur.end(), 0);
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
    // With duplicate bank names the first one wins. A miss returns before any field of the entry
    // is written here.
    for (int i = 0; i < static_cast<int>(anim->m_AnimationBnk.size()); ++i)
        if (anim->m_AnimationBnk[i].m_Name == animName)
        {
            bnkIdx = i;
            break;
        }
    if (bnkIdx < 0)
        return false;
    // The index must be stored before the length is computed, since _CalcCurrentAnimationMaxTime
    // finds the bank through it.
    entry->m_Index = bnkIdx;
    anim->PrepareCurves(bnkIdx);
    entry->m_MaxTime = _CalcCurrentAnimationMaxTime(*entry);
    // For reverse play the start time counts back from the end, including any added time: length
    // 60 and start 10 begin at 50.
    if (bRev)
        startTime = GetCurrentAnimationMaxTime(id) - startTime;
    entry->m_Time = startTime;
    entry->m_bRev = bRev;
    entry->m_bLoop = bLoop;
    entry->m_bEnd = false;
    // Only nodes whose filter follows this entry are resolved, so nodes driven by other entries
    // keep their headers. Without nodes the entry still plays.
    if (HasNodes())
        for (int i = 0; i < GetNodeNum(); ++i)
            if (FilterFollows(m_NodeFilter[i], entry->m_Id))
                ResolveNode(i, bnkIdx);
    return true;
}

bool CMotGfx2::IsAnimEnd(int id) const
{
    const CAnimationEntry* e = GetAnimationEntry(id);
    // A missing entry counts as not ended, while one that exists but has no bank counts as ended.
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
    // The added time applies to whichever entry is asked about, unless the index is -1: a stored
    // 60 with 15 added gives 75.
    return entry.m_MaxTime + (m_AddKeyframeTimeIndex != -1 ? m_AddKeyframeTime : 0.0f);
}

float CMotGfx2::_CalcCurrentAnimationMaxTime(const CAnimationEntry& entry) const
{
    const CMotGfxData::sAnimationBnk* bnk = EntryBank(entry);
    float len = 0.0f;
    // Only the last key of each header is read, which relies on keys being in ascending time.
    // Headers ending at 20, 45 and 30 give 45; no bank or no keys gives 0.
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

bool CMotGfx2::IsAnyPlayAnimation() const
{
    // An entry that has reached its end still counts here, because only the index is tested.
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
    // Looks through all banks of the asset, not just the one playing, and judges each header by
    // its first key alone.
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
    // Unlike Play, this ignores the node filters: every node is resolved in this entry's bank.
    for (int i = 0; i < GetNodeNum(); ++i)
        ResolveNode(i, e->m_Index);
}
