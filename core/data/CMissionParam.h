#pragma once

#include "core/data/CTableReader.h"

#include <string>
#include <vector>

// One mission. A value: lookups copy it.
class CMissionParamData
{
public:
    enum eTYPE : int
    {
        NONE = -1,
        KEY = 0,
        FREE = 1,
        NUM = 2,
    };

    int m_Id = 0;
    int m_CounterAttackCount = 0;
    int m_Type = 0;
    int m_Rank = 0;
    int m_RespawnMax = 0;
    int m_SSEnemyApp = 0;
    int m_ExceedLv = 0;
    std::string m_TargetNameJP, m_TargetNameUS, m_TargetNameSP, m_TargetNameGM, m_TargetNameFR, m_TargetNamePR;
    int m_BattleLine = 0;
    std::string m_NameJP, m_NameUS, m_NameSP, m_NameGM, m_NameFR, m_NamePR;
    std::string m_StoryTextJP, m_StoryTextUS, m_StoryTextSP, m_StoryTextGM, m_StoryTextFR, m_StoryTextPR;
    std::string m_SummaryJP, m_SummaryUS, m_SummarySP, m_SummaryGM, m_SummaryFR, m_SummaryPR;
    std::string m_StartField;
    int m_StartDemoNo = 0;
    int m_BonusEasy1 = 0, m_BonusEasy2 = 0, m_BonusEasy3 = 0;
    int m_BonusNormal1 = 0, m_BonusNormal2 = 0, m_BonusNormal3 = 0;
    int m_BonusHard1 = 0, m_BonusHard2 = 0, m_BonusHard3 = 0;
    int m_CondMission = 0;
    int m_CondMission2 = 0;
    int m_CondFlag = 0;
    int m_RestTime = 0;
    int m_MinusTime = 0;
    int m_OnFlag = 0;
    int m_BgmNo = 0;
    int m_TimeBonus = 0;
    float m_GameProgress = 0.0f;
    int m_SaveDataIdx = 0;

    std::string GetName(bool bDelEnter) const;
    const std::string& GetStoryText() const;
    const std::string& GetTargetName() const;
    const std::string& GetSummary() const;
    int GetRespawnMax() const;
    // Cleared on any difficulty, on the linked score board.
    bool IsClear() const;
    // Unlocked: both condition missions cleared and the condition flag set (-1: no condition).
    bool IsAppend() const;

    void ReadRow(CTableRow& r);
};

// The mission table. A row's index is the mission's save index on the score board: rows may only be
// appended, and each row's m_SaveDataIdx must equal its index (checked at load).
class CMissionParam
{
public:
    static constexpr size_t ROW_MAX = 256; // the score board's columns

    std::vector<CMissionParamData> m_Param;

    CMissionParamData Get(int id) const;
    CMissionParamData GetIdx(int idx) const;
    int GetIdxFromId(int id) const;
    int GetSaveDataIdx(int id) const { return GetIdxFromId(id); }
    CMissionParamData GetCounterAttackMission(int count) const;
    int GetId(int idx) const;
    int GetNum() const { return static_cast<int>(m_Param.size()); }
    std::string GetName(int id, bool bDelEnter) const;
    std::string GetNameUS(int id) const;
    bool IsAppend(int id) const;

    bool Load(std::string& error) { return LoadTableFromContent(*this, error); }
    bool LoadText(std::string_view text, std::string& error);
    static constexpr const char* FILE = "tables/mission.json";

    static CMissionParamData Missing();
};

class CMissionBonusParamData
{
public:
    std::string m_NameJP, m_NameUS, m_NameSP, m_NameGM, m_NameFR, m_NamePR;
    int m_Score = 0;

    const std::string& GetName() const;
    void ReadRow(CTableRow& r);
};

// The bonuses of the combat evaluation, addressed by bonus kind.
class CMissionBonusParam
{
public:
    std::vector<CMissionBonusParamData> m_Param;

    CMissionBonusParamData Get(int idx) const;
    int GetNum() const { return static_cast<int>(m_Param.size()); }

    bool Load(std::string& error) { return LoadTableFromContent(*this, error); }
    bool LoadText(std::string_view text, std::string& error);
    static constexpr const char* FILE = "tables/mission_bonus.json";
};
