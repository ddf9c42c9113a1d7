/*
 * Tracks which skills are learned, switched on and linked, and derives their effects. Each object
 * has its own on bits and links, while the learned and newly learned bits are read and written on
 * the game's main skill data. A skill takes effect when it and its whole chain of parents are both
 * on and learned. After a mission, UpdateMissionClear raises the counters that some learning
 * conditions test, and a later UpdateSkillLearn turns met conditions into stored bits. Bits and
 * links are addressed by table index, so row order matters to saved data.
 */
#include "core/data/CSkillData.h"

#include "core/data/CCharaData.h"
#include "core/data/CDataLink.h"
#include "core/data/CGameTables.h"
#include "core/data/CMissionScoreBoard.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace
{
// Guards the fixed-size arrays. The table's row count is a separate limit, so an index can exist
// in the table and still have no bit or link slot.
bool ValidIdx(int idx)
{
    return idx >= 0 && idx < CSkillData::SKILL_MAX;
}

// Index 37 is bit 5 of word 1. The word is treated as unsigned so that bit 31 needs no signed
// shift. An index outside the range reads as off.
bool TestBit(const std::array<int, CSkillData::SKILL_SETFLAG_MAX>& bits, int idx)
{
    return ValidIdx(idx) && (static_cast<unsigned>(bits[static_cast<size_t>(idx / 32)]) & (1u << (idx % 32))) != 0;
}

void SetBit(std::array<int, CSkillData::SKILL_SETFLAG_MAX>& bits, int idx, bool on)
{
    if (!ValidIdx(idx))
    {
        return;
    }
    unsigned w = static_cast<unsigned>(bits[static_cast<size_t>(idx / 32)]);
    w = on ? (w | (1u << (idx % 32))) : (w & ~(1u << (idx % 32)));
    bits[static_cast<size_t>(idx / 32)] = static_cast<int>(w);
}

const CSkillParam& Table()
{
    return CDataLink::Tables().m_SkillParam;
}

using L = CSkillParamData::eLEARNTYPE;
} // namespace

// Picks the object that holds the learned bits: the game's main data, or this object when no game
// is linked. The cast lets const readers and the setters share this one lookup.
CSkillData& CSkillData::Main() const
{
    CGameDataLink* game = CDataLink::GameData();
    return game != nullptr ? game->MainSkillData() : const_cast<CSkillData&>(*this);
}

void CSkillData::_SetFlag(int idx, bool flag)
{
    SetBit(m_SetFlag, idx, flag);
}

bool CSkillData::_GetFlag(int idx) const
{
    return TestBit(m_SetFlag, idx);
}

// Switching on also switches on the parents, since IsValid() needs the whole chain. Switching off
// clears the skill and then drops whatever depended on it.
void CSkillData::SetFlag(int skillId, bool flag)
{
    const CSkillParam& table = Table();
    const int idx = table.FindIdx(skillId);
    if (idx < 0)
    {
        return;
    }
    _SetFlag(idx, flag);
    if (!flag)
    {
        UpdateParentFlag();
        return;
    }
    int parent = table.m_Param[static_cast<size_t>(idx)].m_ParentIdx;
    // The step limit ends the walk if the parent links form a loop.
    for (int steps = 0; parent >= 0 && parent < table.GetNum() && steps < table.GetNum(); ++steps)
    {
        // Stops at the first parent already on, relying on that parent's own ancestors being on as
        // well.
        if (_GetFlag(parent))
        {
            break;
        }
        _SetFlag(parent, true);
        parent = table.m_Param[static_cast<size_t>(parent)].m_ParentIdx;
    }
}

bool CSkillData::GetFlag(int skillId) const
{
    const int idx = Table().FindIdx(skillId);
    return idx >= 0 && _GetFlag(idx);
}

// Switches off skills that are on but no longer valid, because a parent is off or something in the
// chain is not learned. IsValid() walks to the root each time, so children are caught whether they
// stand before or after their parent in the table.
void CSkillData::UpdateParentFlag()
{
    const CSkillParam& table = Table();
    const int num = std::min(table.GetNum(), SKILL_MAX);
    for (int idx = 0; idx < num; ++idx)
    {
        if (_GetFlag(idx))
        {
            _SetFlag(idx, IsValid(table.m_Param[static_cast<size_t>(idx)].m_Id));
        }
    }
}

void CSkillData::SetLinkSkillId(int skillId, int linkId)
{
    const int idx = Table().FindIdx(skillId);
    if (ValidIdx(idx))
    {
        m_LinkSkillId[static_cast<size_t>(idx)] = linkId;
    }
}

int CSkillData::GetLinkSkillId(int skillId) const
{
    return GetLinkSkillIdFromIdx(Table().FindIdx(skillId));
}

// 0 means no link, and a bad index gives the same answer.
int CSkillData::GetLinkSkillIdFromIdx(int idx) const
{
    return ValidIdx(idx) ? m_LinkSkillId[static_cast<size_t>(idx)] : 0;
}

// Removes the skill from all slots that link to it, including slots beyond the table's current
// rows.
void CSkillData::ClearBoostSkill(int skillId)
{
    for (int& link : m_LinkSkillId)
    {
        if (link == skillId)
        {
            link = 0;
        }
    }
}

int CSkillData::GetBoostSkillLinkNum(int skillId) const
{
    const int num = std::min(Table().GetNum(), SKILL_MAX);
    int count = 0;
    for (int i = 0; i < num; ++i)
    {
        count += m_LinkSkillId[static_cast<size_t>(i)] == skillId ? 1 : 0;
    }
    return count;
}

// Counts skills that are on, whether or not they are learned or their parents are on.
int CSkillData::CalcTotalCost() const
{
    int cost = 0;
    for (const CSkillParamData& row : Table().m_Param)
    {
        if (_GetFlag(row.m_Idx))
        {
            cost += row.m_Cost;
        }
    }
    return cost;
}

// Writes both bits, so forgetting a skill also removes its new mark. To learn one without the
// mark, call SetNewLearnFlag(idx, false) afterwards.
void CSkillData::SetLearnFlag(int idx, bool flag)
{
    CSkillData& main = Main();
    SetBit(main.m_LearnFlag, idx, flag);
    SetBit(main.m_NewLearnFlag, idx, flag);
}

bool CSkillData::GetLearnFlag(int idx) const
{
    return TestBit(Main().m_LearnFlag, idx);
}

void CSkillData::SetNewLearnFlag(int idx, bool flag)
{
    SetBit(Main().m_NewLearnFlag, idx, flag);
}

bool CSkillData::GetNewLearnFlag(int idx) const
{
    return TestBit(Main().m_NewLearnFlag, idx);
}

bool CSkillData::_IsLearn(const CSkillParamData& param)
{
    CGameDataLink* game = CDataLink::GameData();
    if (game == nullptr)
    {
        // Without a game there is no progress to measure, so only default skills count as learned.
        return param.m_LearnType == static_cast<int>(L::DEFAULT);
    }
    CSkillData& main = game->MainSkillData();
    // A stored bit settles the question, so a skill stays learned even if its condition later
    // stops being true.
    if (TestBit(main.m_LearnFlag, param.m_Idx))
    {
        return true;
    }
    const int p1 = param.m_LearnParam1;
    const int type = param.m_LearnType;
    // These types map to counters by offset: SWORDATKNUM is counter 0, the next type counter 1,
    // and so on. The two enums must keep the same order.
    if (type >= static_cast<int>(L::SWORDATKNUM) && type <= static_cast<int>(L::DEFDOWNHITNUM))
    {
        const auto counter = static_cast<CCharaData::eCOUNTLIST>(type - static_cast<int>(L::SWORDATKNUM));
        return game->CharaData().GetCountTbl(counter) >= p1;
    }
    switch (static_cast<L>(type))
    {
    case L::DEFAULT: return true;
    // Tests the stored bit of the other skill instead of evaluating its condition, so that skill
    // must have been recorded first.
    case L::SKILL: return TestBit(main.m_LearnFlag, Table().FindIdx(p1));
    case L::LV: return game->CharaData().m_Lv >= p1;
    case L::FLAG: return game->GetFlag(p1);
    case L::MISSIONCLEAR:
    {
        const CMissionScoreBoard& board = game->MissionScoreBoard();
        // The clear test must stay: GetRank() gives 0 for an unknown mission, which could pass the
        // rank test. A lower rank is better.
        return board.IsMissionClear(p1) && board.GetRank(p1) <= param.m_LearnRank;
    }
    // Skills further down a tree need a higher count: a root needs 1, its child 2, its grandchild
    // 3.
    case L::MISSIONCLEAR2: return game->GetVal(param.m_LearnParam2) >= GetIndexToRoot(param) + 1;
    default: return false;
    }
}

bool CSkillData::IsLearn(int skillId) const
{
    return _IsLearn(Table().Get(skillId));
}

bool CSkillData::IsLearnFromIdx(int skillIdx) const
{
    return _IsLearn(Table().GetFromIdx(skillIdx));
}

// Climbs by parent id, where 0 marks the root. It fails at the first skill that is off or not
// learned, and the step limit makes a loop of parents end as false.
bool CSkillData::IsValid(int skillId) const
{
    const CSkillParam& table = Table();
    for (int steps = 0; steps <= table.GetNum(); ++steps)
    {
        const int idx = table.FindIdx(skillId);
        if (idx < 0 || !_GetFlag(idx))
        {
            return false; // also a missing row: its on-bit reads false
        }
        const CSkillParamData& row = table.m_Param[static_cast<size_t>(idx)];
        if (!_IsLearn(row))
        {
            return false;
        }
        skillId = row.m_ParentId;
        if (skillId == 0)
        {
            return true;
        }
    }
    return false;
}

// Same test as IsValid(), but climbs by index, where -1 marks the root, and so avoids an id search
// at each level.
bool CSkillData::IsValidFromIdx(int skillIdx) const
{
    const CSkillParam& table = Table();
    for (int steps = 0; steps <= table.GetNum(); ++steps)
    {
        if (skillIdx < 0 || skillIdx >= table.GetNum())
        {
            return false;
        }
        const CSkillParamData& row = table.m_Param[static_cast<size_t>(skillIdx)];
        if (!_GetFlag(skillIdx) || !_IsLearn(row))
        {
            return false;
        }
        if (row.m_ParentIdx == -1)
        {
            return true;
        }
        skillIdx = row.m_ParentIdx;
    }
    return false;
}

// Counts the ancestors: 0 for a root, 2 for a grandchild. The depth limit ends a loop of parents.
int CSkillData::GetIndexToRoot(const CSkillParamData& param)
{
    const CSkillParam& table = Table();
    int depth = 0;
    int idx = param.m_ParentIdx;
    while (idx >= 0 && idx < table.GetNum() && depth <= table.GetNum())
    {
        ++depth;
        idx = table.m_Param[static_cast<size_t>(idx)].m_ParentIdx;
    }
    if (param.m_Type == CSkillParamData::BOOST)
    {
        // Boost skills count five levels less, so one with six ancestors gives 1 and needs a count
        // of 2 in _IsLearn().
        depth -= 5;
    }
    return depth;
}

void CSkillData::Init()
{
    Init(Main());
}

// Resets this object, then switches on each skill that counts as learned and records it in base
// without the new mark. When this object is the main data, the bits are cleared before _IsLearn()
// reads them, so old learned bits cannot carry over.
void CSkillData::Init(CSkillData& base)
{
    m_SetFlag.fill(0);
    m_LearnFlag.fill(0);
    m_NewLearnFlag.fill(0);
    ClearLinkSkillId();
    for (const CSkillParamData& row : Table().m_Param)
    {
        if (_IsLearn(row))
        {
            _SetFlag(row.m_Idx, true);
            SetBit(base.m_LearnFlag, row.m_Idx, true);
            SetBit(base.m_NewLearnFlag, row.m_Idx, false);
        }
    }
}

// Records newly met conditions and returns true if at least one callback reported true. A skill
// learned here can satisfy a later row's condition in the same pass; an earlier row has to wait
// for the next call.
bool CSkillData::UpdateSkillLearn()
{
    using M = CSkillParamData::eMUTETYPE;
    bool result = false;
    for (const CSkillParamData& row : Table().m_Param)
    {
        // Skipping skills already learned keeps the callback and the capacity bonus from
        // repeating.
        if (GetLearnFlag(row.m_Idx) || !_IsLearn(row))
        {
            continue;
        }
        SetLearnFlag(row.m_Idx, true);
        SetNewLearnFlag(row.m_Idx, true);
        if (row.m_MuteType == static_cast<int>(M::MUTE))
        {
            continue;
        }
        // This kind is switched on at once and adds 100 capacity instead of calling the callback.
        if (row.m_MuteType == static_cast<int>(M::GETADDCAPA))
        {
            _SetFlag(row.m_Idx, true);
            if (CGameDataLink* game = CDataLink::GameData())
            {
                game->CharaData().AddCapacity(100);
            }
            continue;
        }
        // The callback runs before the results are combined, so one true does not suppress the
        // calls for later skills.
        const bool opened = CDataLink::ms_SkillGetOpen ? CDataLink::ms_SkillGetOpen(row.m_Id) : false;
        result = result || opened;
    }
    return result;
}

// Gives progress to skill trees tied to the running mission, at most one step per tree and call.
// The rank must be at or below the row's m_LearnRank, and the mission's counter must still be
// under m_LearnParam3.
void CSkillData::UpdateMissionClear(int currentRank)
{
    CGameDataLink* game = CDataLink::GameData();
    if (game == nullptr)
    {
        return;
    }
    const int missionId = CDataLink::ms_RunningMissionId ? CDataLink::ms_RunningMissionId() : 0;
    CMissionScoreBoard& board = game->MissionScoreBoard();
    const CSkillParam& table = Table();
    std::vector<int> roots;
    for (const CSkillParamData& row : table.m_Param)
    {
        if (row.m_LearnType != static_cast<int>(L::MISSIONCLEAR2) || row.m_LearnParam1 != missionId)
        {
            continue;
        }
        const int counter = board.GetSkillGetNum(missionId, row.m_SkillGetNumBuffIdx);
        if (row.m_LearnRank < currentRank || counter >= row.m_LearnParam3)
        {
            continue;
        }
        // Rows of one tree share a root; without this check, each matching row would raise the
        // count again.
        const int root = table.GetTopSkillId(row);
        if (std::find(roots.begin(), roots.end(), root) != roots.end())
        {
            continue;
        }
        engine::Log::Info(std::to_string(row.m_Id) + ":" + std::to_string(counter) + "<" +
                          std::to_string(row.m_LearnParam3));
        roots.push_back(root);
        const int got = game->GetVal(row.m_LearnParam2); // saved: may be anything
        game->SetVal(row.m_LearnParam2, got < INT_MAX ? got + 1 : got);
        board.IncSkillGetNum(missionId, row.m_SkillGetNumBuffIdx);
    }
}

// Checks up to two skills of the mission. The first one's root is passed to the second lookup
// through noId. A mission with no skill found counts as complete.
bool CSkillData::IsSkillComp(int missionId) const
{
    CGameDataLink* game = CDataLink::GameData();
    const CSkillParam& table = Table();
    int noId = -1;
    for (int pass = 0; pass < 2; ++pass)
    {
        const CSkillParamData row = table.Get(missionId, noId);
        if (row.m_Id == -1)
        {
            continue;
        }
        noId = table.GetTopSkillId(row);
        if (row.m_LearnType == static_cast<int>(L::MISSIONCLEAR2))
        {
            const int counter =
                game != nullptr ? game->MissionScoreBoard().GetSkillGetNum(missionId, row.m_SkillGetNumBuffIdx) : 0;
            if (counter < row.m_LearnParam3)
            {
                return false;
            }
        }
        else if (row.m_LearnType == static_cast<int>(L::MISSIONCLEAR))
        {
            // Asks the game's current skill data when there is one, rather than this object.
            const CSkillData& current = game != nullptr ? game->SkillData() : *this;
            if (!current.IsLearnFromIdx(row.m_Idx))
            {
                return false;
            }
        }
    }
    return true;
}

// Sums skills that are in effect. GetTotalLearnParam() also includes learned skills that are off
// or have a parent off.
int CSkillData::GetTotalParam(CSkillParamData::eTYPE type) const
{
    int sum = 0;
    for (const CSkillParamData& row : Table().m_Param)
    {
        if (row.m_Type == type && IsValid(row.m_Id))
        {
            sum += row.m_TypeParam;
        }
    }
    return sum;
}

int CSkillData::GetTotalLearnParam(CSkillParamData::eTYPE type) const
{
    int sum = 0;
    for (const CSkillParamData& row : Table().m_Param)
    {
        if (row.m_Type == type && _IsLearn(row))
        {
            sum += row.m_TypeParam;
        }
    }
    return sum;
}

bool CSkillData::IsValidSkillType(CSkillParamData::eTYPE type, CCharaData::eEQUIPWEAPONTYPE equipType) const
{
    for (const CSkillParamData& row : Table().m_Param)
    {
        // The type and equipment tests come first because IsValid() walks the parent chain.
        if (row.m_Type == type &&
            CSkillParamData::IsEquipType(static_cast<CSkillParamData::eEQUIPTYPE>(row.m_EquipType), equipType) &&
            IsValid(row.m_Id))
        {
            return true;
        }
    }
    return false;
}

bool CSkillData::IsLearnSkillType(CSkillParamData::eTYPE type) const
{
    for (const CSkillParamData& row : Table().m_Param)
    {
        if (row.m_Type == type && IsLearn(row.m_Id))
        {
            return true;
        }
    }
    return false;
}

int CSkillData::GetResistDispStatus(CSkillParamData::eTYPE type)
{
    CGameDataLink* game = CDataLink::GameData();
    // 20 points per level, held to 0..100: a total of 3 gives 60 and 6 gives 100. The wider type
    // keeps the product from overflowing before the clamp.
    const long long total = game != nullptr ? game->SkillData().GetTotalParam(type) : 0;
    return static_cast<int>(std::clamp<long long>(total * 20, 0, 100));
}

// The order of the four blocks is the save layout: on bits, learned bits, new marks, links.
// Reading must use the order used for writing.
void CSkillData::SaveReadorWrite(lib::CMemoryStream& stream, lib::CMemoryStream::eTYPE type)
{
    for (int& w : m_SetFlag)
    {
        stream.ReadorWrite(w, type);
    }
    for (int& w : m_LearnFlag)
    {
        stream.ReadorWrite(w, type);
    }
    for (int& w : m_NewLearnFlag)
    {
        stream.ReadorWrite(w, type);
    }
    for (int& id : m_LinkSkillId)
    {
        stream.ReadorWrite(id, type);
    }
}
