/*
 * Keeps mission results per difficulty and answers questions about clears, ranks and counters.
 * Most calls take a mission id, which Index() turns into a column through the mission table, so
 * that table must be loaded first; ids without a column are ignored on writes and give a fallback
 * on reads. Queries without a difficulty combine the three difficulty rows. Saving and loading run
 * through one routine, whose order of values is the save layout.
 */
#include "core/data/CMissionScoreBoard.h"

#include "core/data/CDataLink.h"
#include "core/data/CGameTables.h"

#include <algorithm>
#include <climits>

namespace
{
constexpr int SPMISSIONID = 180; // the endless-wave mission never counts as a free mission
// Larger than a real rank is expected to be, so a mission without a rank fails an "at most this
// rank" test.
constexpr int RANK_NONE = 9999;
} // namespace

// Streams score and rank but not m_ClearNum or m_Time, so reading leaves those two as they were.
void CMissionScoreBoard::sScoreData::SaveReadorWrite(lib::CMemoryStream& stream, lib::CMemoryStream::eTYPE type)
{
    stream.ReadorWrite(m_Score, type);
    stream.ReadorWrite(m_Rank, type);
}

int CMissionScoreBoard::Index(int id)
{
    const int idx = CDataLink::Tables().m_MissionParam.GetSaveDataIdx(id);
    // The table lookup alone is not enough: the index must also fit the board's 256 columns.
    return idx >= 0 && idx < MISSION_MAX ? idx : -1;
}

void CMissionScoreBoard::Init()
{
    *this = CMissionScoreBoard();
}

CMissionScoreBoard::sScoreData CMissionScoreBoard::GetScoreData(int difficult, int id) const
{
    const int idx = Index(id);
    if (idx < 0 || !ValidDifficult(difficult))
    {
        sScoreData none;
        // NONE_VALID makes IsValid() false. Test that before IsMissionClear(), which only compares
        // the score with -1.
        none.m_Score = NONE_VALID;
        none.m_Rank = 0;
        return none;
    }
    return m_Data[static_cast<size_t>(difficult)][static_cast<size_t>(idx)];
}

bool CMissionScoreBoard::IsMissionClear(int id) const
{
    // An unknown id arrives as -1, which the callee's range test turns into false.
    return IsMissionClearFromSaveDataIdx(Index(id));
}

bool CMissionScoreBoard::IsMissionClear(int difficult, int id) const
{
    const int idx = Index(id);
    return idx >= 0 && ValidDifficult(difficult) &&
           m_Data[static_cast<size_t>(difficult)][static_cast<size_t>(idx)].IsMissionClear();
}

bool CMissionScoreBoard::IsMissionClearFromSaveDataIdx(int idx) const
{
    if (idx < 0 || idx >= MISSION_MAX)
    {
        return false;
    }
    for (const auto& difficulty : m_Data)
    {
        if (difficulty[static_cast<size_t>(idx)].IsMissionClear())
        {
            return true;
        }
    }
    return false;
}

// Lower ranks are better, so the smallest one wins: stored ranks 3, -1 and 1 give 1. An unknown id
// gives 0, while a known mission with no rank gives RANK_NONE.
int CMissionScoreBoard::GetRank(int id) const
{
    const int idx = Index(id);
    if (idx < 0)
    {
        return 0;
    }
    int best = RANK_NONE;
    for (const auto& difficulty : m_Data)
    {
        const int rank = difficulty[static_cast<size_t>(idx)].m_Rank;
        if (rank != -1)
        {
            best = std::min(best, rank);
        }
    }
    return best;
}

// Overwrites score and rank without comparing them, so keeping the best result is up to the
// caller. A score other than -1 also marks the mission as cleared.
void CMissionScoreBoard::SetMissionParam(int difficult, int id, int score, int rank)
{
    const int idx = Index(id);
    if (idx < 0 || !ValidDifficult(difficult))
    {
        return;
    }
    sScoreData& data = m_Data[static_cast<size_t>(difficult)][static_cast<size_t>(idx)];
    data.m_Score = score;
    data.m_Rank = rank;
}

void CMissionScoreBoard::IncClearNum(int difficult, int id)
{
    const int idx = Index(id);
    if (idx < 0 || !ValidDifficult(difficult))
    {
        return;
    }
    int& num = m_Data[static_cast<size_t>(difficult)][static_cast<size_t>(idx)].m_ClearNum;
    // Each difficulty stops at 1000 by itself, so GetClearNum() can reach 3000.
    if (num < CLEARNUM_MAX)
    {
        ++num;
    }
}

int CMissionScoreBoard::GetClearNum(int id) const
{
    const int idx = Index(id);
    if (idx < 0)
    {
        return 0;
    }
    int sum = 0;
    for (const auto& difficulty : m_Data)
    {
        sum += difficulty[static_cast<size_t>(idx)].m_ClearNum;
    }
    return sum;
}

void CMissionScoreBoard::IncSkillGetNum(int id, int buffIdx)
{
    const int idx = Index(id);
    if (idx >= 0 && ValidBuff(buffIdx))
    {
        // saturates: a saved count may be anything
        int& count = m_SkillGetNumBuff[static_cast<size_t>(buffIdx)][static_cast<size_t>(idx)];
        count += count < INT_MAX ? 1 : 0;
    }
}

void CMissionScoreBoard::SetSkillGetNum(int id, int buffIdx, int value)
{
    const int idx = Index(id);
    if (idx >= 0 && ValidBuff(buffIdx))
    {
        m_SkillGetNumBuff[static_cast<size_t>(buffIdx)][static_cast<size_t>(idx)] = value;
    }
}

int CMissionScoreBoard::GetSkillGetNum(int id, int buffIdx) const
{
    const int idx = Index(id);
    if (idx < 0 || !ValidBuff(buffIdx))
    {
        return 0;
    }
    return m_SkillGetNumBuff[static_cast<size_t>(buffIdx)][static_cast<size_t>(idx)];
}

// One uncleared free mission is enough for false; a table without free missions gives true.
bool CMissionScoreBoard::IsFreeMissionAllClear() const
{
    for (const CMissionParamData& row : CDataLink::Tables().m_MissionParam.m_Param)
    {
        if (row.m_Type == CMissionParamData::FREE && row.m_Id != SPMISSIONID &&
            !IsMissionClearFromSaveDataIdx(row.m_SaveDataIdx))
        {
            return false;
        }
    }
    return true;
}

// Counts results, not missions: a mission holding the rank on two difficulties adds 2. Passing -1
// counts the slots that have no rank.
int CMissionScoreBoard::GetRankNum(int rank) const
{
    int count = 0;
    for (const CMissionParamData& row : CDataLink::Tables().m_MissionParam.m_Param)
    {
        // The load holds m_SaveDataIdx to the row index; the range test keeps a hand-made table safe.
        if (row.m_SaveDataIdx < 0 || row.m_SaveDataIdx >= MISSION_MAX)
        {
            continue;
        }
        for (const auto& difficulty : m_Data)
        {
            count += difficulty[static_cast<size_t>(row.m_SaveDataIdx)].m_Rank == rank ? 1 : 0;
        }
    }
    return count;
}

// The order is fixed: results by difficulty and mission, then the two skill counters. With 4-byte
// ints that is 3 * 256 * 8 = 6144 bytes plus 2 * 256 * 4 = 2048, giving the 8192 of the save
// layout. Changing an array size or the order breaks existing saves.
void CMissionScoreBoard::SaveReadorWrite(lib::CMemoryStream& stream, lib::CMemoryStream::eTYPE type)
{
    for (auto& difficulty : m_Data)
    {
        for (sScoreData& data : difficulty)
        {
            data.SaveReadorWrite(stream, type);
        }
    }
    for (auto& buff : m_SkillGetNumBuff)
    {
        for (int& count : buff)
        {
            stream.ReadorWrite(count, type);
        }
    }
}
