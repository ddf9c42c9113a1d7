/*
 * Serves mission data from a loaded table and works out what depends on the running game: respawn
 * count, cleared state and unlocked state. The rows hold fixed data, while progress comes from the
 * score board and flags of the game linked through CDataLink, so those answers can change without
 * a reload. Lookups by id first turn the id into a row index, and the same index addresses the
 * mission on the score board. The mission bonus table at the end follows the same pattern but is
 * addressed by index alone.
 */
#include "core/data/CMissionParam.h"

#include "core/data/CDataLink.h"
#include "core/data/CGameTables.h"
#include "core/data/CMissionScoreBoard.h"

#include <algorithm>

namespace
{
// Compared with GetDifficult(); 2 is also the last of the score board's three difficulty indexes.
constexpr int DIFFICULT_HARD = 2;
}

std::string CMissionParamData::GetName(bool bDelEnter) const
{
    std::string name = SelectTextColumn(CDataLink::Language(), m_NameJP, m_NameUS, m_NameSP, m_NameGM, m_NameFR);
    if (bDelEnter)
    {
        // Changes the local copy, so the row still has its line breaks for callers that pass
        // false.
        std::replace(name.begin(), name.end(), '\n', ' ');
    }
    return name;
}

const std::string& CMissionParamData::GetStoryText() const
{
    return SelectTextColumn(CDataLink::Language(), m_StoryTextJP, m_StoryTextUS, m_StoryTextSP, m_StoryTextGM,
                            m_StoryTextFR);
}

const std::string& CMissionParamData::GetTargetName() const
{
    return SelectTextColumn(CDataLink::Language(), m_TargetNameJP, m_TargetNameUS, m_TargetNameSP, m_TargetNameGM,
                            m_TargetNameFR);
}

const std::string& CMissionParamData::GetSummary() const
{
    return SelectTextColumn(CDataLink::Language(), m_SummaryJP, m_SummaryUS, m_SummarySP, m_SummaryGM, m_SummaryFR);
}

// Hard difficulty takes one respawn away: 3 becomes 2 and 1 becomes 0. Zero and negative values
// pass through unchanged, as does any value when no game is linked.
int CMissionParamData::GetRespawnMax() const
{
    CGameDataLink* game = CDataLink::GameData();
    if (game != nullptr && game->GetDifficult() == DIFFICULT_HARD && m_RespawnMax > 0)
    {
        return m_RespawnMax - 1;
    }
    return m_RespawnMax;
}

// Asks the score board by id, so a clear on any one difficulty is enough. Without a linked game
// nothing counts as cleared.
bool CMissionParamData::IsClear() const
{
    CGameDataLink* game = CDataLink::GameData();
    return game != nullptr && game->MissionScoreBoard().IsMissionClear(m_Id);
}

// Conditions are joined by "and", and -1 switches one off. The members default to 0, not -1, so a
// default row depends on mission 0 and flag 0.
bool CMissionParamData::IsAppend() const
{
    CGameDataLink* game = CDataLink::GameData();
    if (game == nullptr)
    {
        // With no game there is no progress to test, so the mission is open just when it has no
        // conditions at all.
        return m_CondMission == -1 && m_CondMission2 == -1 && m_CondFlag == -1;
    }
    const CMissionScoreBoard& board = game->MissionScoreBoard();
    if (m_CondMission != -1 && !board.IsMissionClear(m_CondMission))
    {
        return false;
    }
    if (m_CondMission2 != -1 && !board.IsMissionClear(m_CondMission2))
    {
        return false;
    }
    return m_CondFlag == -1 || game->GetFlag(m_CondFlag);
}

void CMissionParamData::ReadRow(CTableRow& r)
{
    r.Int("m_Id", m_Id);
    r.Int("m_CounterAttackCount", m_CounterAttackCount);
    r.Int("m_Type", m_Type);
    r.Int("m_Rank", m_Rank);
    r.Int("m_RespawnMax", m_RespawnMax);
    r.Int("m_SSEnemyApp", m_SSEnemyApp);
    r.Int("m_ExceedLv", m_ExceedLv);
    r.TextColumns("m_TargetName", m_TargetNameJP, m_TargetNameUS, m_TargetNameSP, m_TargetNameGM, m_TargetNameFR,
                  m_TargetNamePR);
    r.Int("m_BattleLine", m_BattleLine);
    r.TextColumns("m_Name", m_NameJP, m_NameUS, m_NameSP, m_NameGM, m_NameFR, m_NamePR);
    r.TextColumns("m_StoryText", m_StoryTextJP, m_StoryTextUS, m_StoryTextSP, m_StoryTextGM, m_StoryTextFR,
                  m_StoryTextPR);
    r.TextColumns("m_Summary", m_SummaryJP, m_SummaryUS, m_SummarySP, m_SummaryGM, m_SummaryFR, m_SummaryPR);
    r.String("m_StartField", m_StartField);
    r.Int("m_StartDemoNo", m_StartDemoNo);
    r.Int("m_BonusEasy1", m_BonusEasy1);
    r.Int("m_BonusEasy2", m_BonusEasy2);
    r.Int("m_BonusEasy3", m_BonusEasy3);
    r.Int("m_BonusNormal1", m_BonusNormal1);
    r.Int("m_BonusNormal2", m_BonusNormal2);
    r.Int("m_BonusNormal3", m_BonusNormal3);
    r.Int("m_BonusHard1", m_BonusHard1);
    r.Int("m_BonusHard2", m_BonusHard2);
    r.Int("m_BonusHard3", m_BonusHard3);
    r.Int("m_CondMission", m_CondMission);
    r.Int("m_CondMission2", m_CondMission2);
    r.Int("m_CondFlag", m_CondFlag);
    r.Int("m_RestTime", m_RestTime);
    r.Int("m_MinusTime", m_MinusTime);
    r.Int("m_OnFlag", m_OnFlag);
    r.Int("m_BgmNo", m_BgmNo);
    r.Int("m_TimeBonus", m_TimeBonus);
    r.Float("m_GameProgress", m_GameProgress);
    r.Int("m_SaveDataIdx", m_SaveDataIdx);
    // Two score-board queries index the board by this column.
    if (r.Ok() && m_SaveDataIdx != static_cast<int>(r.Index()))
    {
        r.Fail("m_SaveDataIdx", "must equal the row's position " + std::to_string(r.Index()));
    }
}

// The shared "not found" row. Callers recognise it by m_Id -1; its other members keep their
// defaults.
CMissionParamData CMissionParam::Missing()
{
    CMissionParamData row;
    row.m_Id = -1;
    return row;
}

CMissionParamData CMissionParam::Get(int id) const
{
    const int idx = GetIdxFromId(id);
    return idx >= 0 ? m_Param[static_cast<size_t>(idx)] : Missing();
}

// Takes a row index, unlike Get(), which takes a mission id; mixing them up can return a valid but
// wrong mission.
CMissionParamData CMissionParam::GetIdx(int idx) const
{
    return idx >= 0 && idx < GetNum() ? m_Param[static_cast<size_t>(idx)] : Missing();
}

int CMissionParam::GetIdxFromId(int id) const
{
    return FindRowIdxById(m_Param, id);
}

// Returns the first match in table order. Rows default to a count of 0, so asking for 0 finds the
// first row with no count of its own.
CMissionParamData CMissionParam::GetCounterAttackMission(int count) const
{
    for (const CMissionParamData& row : m_Param)
    {
        if (row.m_CounterAttackCount == count)
        {
            return row;
        }
    }
    return Missing();
}

int CMissionParam::GetId(int idx) const
{
    // A bad index goes through Missing() and so comes back as -1.
    return GetIdx(idx).m_Id;
}

std::string CMissionParam::GetName(int id, bool bDelEnter) const
{
    const int idx = GetIdxFromId(id);
    if (idx < 0)
    {
        return CDataLink::Tables().m_StringParam.GetString(CStringParam::NONE);
    }
    return m_Param[static_cast<size_t>(idx)].GetName(bDelEnter);
}

// Gives the US name whatever the current language is, with line breaks kept. The text for an
// unknown id still comes from the string table.
std::string CMissionParam::GetNameUS(int id) const
{
    const int idx = GetIdxFromId(id);
    if (idx < 0)
    {
        return CDataLink::Tables().m_StringParam.GetString(CStringParam::NONE);
    }
    return m_Param[static_cast<size_t>(idx)].m_NameUS;
}

// An unknown id is locked. The index test must come first, as -1 would otherwise index outside the
// vector.
bool CMissionParam::IsAppend(int id) const
{
    const int idx = GetIdxFromId(id);
    return idx >= 0 && m_Param[static_cast<size_t>(idx)].IsAppend();
}

bool CMissionParam::LoadText(std::string_view text, std::string& error)
{
    return LoadTableText(FILE, text, m_Param, error, ROW_MAX);
}

const std::string& CMissionBonusParamData::GetName() const
{
    return SelectTextColumn(CDataLink::Language(), m_NameJP, m_NameUS, m_NameSP, m_NameGM, m_NameFR);
}

void CMissionBonusParamData::ReadRow(CTableRow& r)
{
    r.TextColumns("m_Name", m_NameJP, m_NameUS, m_NameSP, m_NameGM, m_NameFR, m_NamePR);
    r.Int("m_Score", m_Score);
}

CMissionBonusParamData CMissionBonusParam::Get(int idx) const
{
    // A bad index gives a default row with score 0, so adding its score changes nothing.
    return idx >= 0 && idx < GetNum() ? m_Param[static_cast<size_t>(idx)] : CMissionBonusParamData();
}

bool CMissionBonusParam::LoadText(std::string_view text, std::string& error)
{
    return LoadTableText(FILE, text, m_Param, error, 1024);
}
