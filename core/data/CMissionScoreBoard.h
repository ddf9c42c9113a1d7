#pragma once

#include "core/CMemoryStream.h"

#include <array>

// Best score and rank per mission and difficulty, and two skill counters per mission, indexed by the
// mission's save index. A mission counts as cleared once it has a stored score. 8192 bytes.
class CMissionScoreBoard
{
public:
    static constexpr int MISSION_MAX = 256;
    static constexpr int NONE_VALID = -2;
    static constexpr int DIFFICULT_NUM = 3;
    static constexpr int SKILLGETNUM_BUFF = 2;
    static constexpr int CLEARNUM_MAX = 1000;

    struct sScoreData
    {
        int m_Score = -1;
        int m_Rank = -1;
        int m_ClearNum = 0;
        int m_Time = 0; // kept at 0

        bool IsValid() const { return m_Score != NONE_VALID; }
        bool IsMissionClear() const { return m_Score != -1; }
        void Clear() { *this = sScoreData(); }
        void SaveReadorWrite(lib::CMemoryStream& stream, lib::CMemoryStream::eTYPE type);
    };

    std::array<std::array<sScoreData, MISSION_MAX>, DIFFICULT_NUM> m_Data{};
    std::array<std::array<int, MISSION_MAX>, SKILLGETNUM_BUFF> m_SkillGetNumBuff{};

    CMissionScoreBoard() = default;
    void Init();

    sScoreData GetScoreData(int difficult, int id) const;
    bool IsMissionClear(int id) const;
    bool IsMissionClear(int difficult, int id) const;
    bool IsMissionClearFromSaveDataIdx(int idx) const;
    int GetRank(int id) const;
    void SetMissionParam(int difficult, int id, int score, int rank);
    void IncClearNum(int difficult, int id);
    int GetClearNum(int id) const;
    void IncSkillGetNum(int id, int buffIdx);
    void SetSkillGetNum(int id, int buffIdx, int value);
    int GetSkillGetNum(int id, int buffIdx) const;
    bool IsFreeMissionAllClear() const;
    int GetRankNum(int rank) const;

    void SaveReadorWrite(lib::CMemoryStream& stream, lib::CMemoryStream::eTYPE type);

private:
    // Save index of a mission id; -1 when the table lacks it or the board has no column for it.
    static int Index(int id);
    static bool ValidDifficult(int difficult) { return difficult >= 0 && difficult < DIFFICULT_NUM; }
    static bool ValidBuff(int buffIdx) { return buffIdx >= 0 && buffIdx < SKILLGETNUM_BUFF; }
};
