#pragma once

#include "core/Singleton.h"
#include "core/data/CMissionParam.h"

#include <array>
#include <string>
#include <vector>

// The combat evaluation: counters the characters feed during a mission, the area score and rank
// shown when an area closes, and the mission bonuses, score and rank of the result screen. Every
// static operation does nothing (answering 0 or none) while no manager is in the loaded scenes.
class CCombatEvalManager : public lib::Singleton<CCombatEvalManager>
{
public:
    enum eRANK : int
    {
        S = 0,
        A = 1,
        B = 2,
        C = 3,
        D = 4,
        E = 5,
    };
    enum eBONUSTYPE : int
    {
        NONE = -1,
        START = 0,
        AREAEVALTOTAL = 0,
        COMBATTEEVAL = 1,
        TIMEBONUS = 2,
        NODAMAGE = 3,
        FIRSTATTACK = 4,
        ALLDA = 5,
        AIRATTACK = 6,
        GROUNDATTACK = 7,
        BOOSTSPLENDIDLY = 8,
        MANYCOMBO = 9,
        MANYSKILL = 10,
        BACKATTACK = 11,
        OFFSETATTACK = 12,
        BRILLIANTJUGGLING = 13,
        RECOVEREDITEMS = 14,
        RECOVEREDGASSCRYSTAL = 15,
        USEDTHROW = 16,
        LEFTHANDATTACK = 17,
        RIGHTHANDATTACK = 18,
        NONEEXCEEDUNIT = 19,
        BEANBAGSSHOT = 20,
        ADDEFFENEMYDESTROY = 21,
        ONEKILL = 22,
        NUM = 23,
    };
    struct CMissionBonusData
    {
        eBONUSTYPE m_Type = NONE;
        int m_Score = 0;
    };
    static constexpr int ACT_NUM = 146;
    static constexpr int SCORE_MAX = 99999999;

    void Awake() override;
    void Update() override;
    void OnDestroy() override { ClearInstance(); }

    // Counters and marks.
    static void Clear();
    static void ResetAreaEval();
    // Characters pass themselves; only the player's side counts.
    template <class Chara>
    static void UpdateMaxCombo(const Chara* c)
    {
        if (c)
            UpdateMaxCombo(c->m_No, c->m_Hit, c->m_FHit, c->m_FShotHitCount);
    }
    static void UpdateMaxCombo(int no, float hit, float fHit, int fShotHitCount);
    template <class Chara>
    static void AddDestroyEnemyNum(const Chara* c)
    {
        if (c)
            AddDestroyEnemyNum(c->m_No, c->m_RePopTimeMax, c->m_bDeadNotDestory);
    }
    static void AddDestroyEnemyNum(int no, float rePopTimeMax, bool bDeadNotDestroy);
    static void AddDANum();
    static void AddAttackNum();
    static void AddHitNum();
    static void AddAreaDamageNum();
    static void AddBoostCancelNum();
    static void EnableDamge();
    static void EnableFirstAttack(int id);
    static void EnableGroundAttack();
    static void EnableAirAttack();
    static void EnableBackAttack();
    static void EnableOneKill();
    static void EnableLeftHandAttack();
    static void EnableRightHandAttack();
    static void EnableExceedUnit();
    static void EnableOffset();
    static void EnableThrow();
    static void EnableRecoveredItem();
    static void EnableRecoveredGassCrystal();
    static void EnableAddEffEnemyDestroy();
    static void EnableAttackActNo(int act);
    // The remaining time (ticks) when the countdown stops, for missions with a time bonus.
    static void SetTimeBonus(int time);

    // Scores and ranks.
    static int CalcAreaScore();
    int _CalcAreaScore() const;
    int CalcAreaBaseScore() const;
    static void AddAreaScoreTotal();
    static int GetAreaScoreTotal();
    static std::string CalcAreaRank();
    int CalcNoAreaScore() const;
    static void CalcMissionBonus();
    void _CalcMissionBonus();
    static int GetMissionBonusNum();
    // Past the end: none and 0, logged.
    static eBONUSTYPE GetMissionBonusType(int idx);
    static int GetMissionBonusScore(int idx);
    static int CalcMissionScore(int num);
    static std::string CalcMissionRank();
    static int CalcMissionRankType();
    static std::string CalcRank(int score, int baseScore);
    static int CalcRankType(int score, int baseScore);
    // "S" to "E"; empty outside 0..5.
    static std::string GetRankString(int rank);
    static const CMissionBonusParam* BonusParam();
    // The bonus table's score of a kind; past the table 0, logged.
    int BonusScore(int kind) const;

    CMissionBonusParam m_Param;
    std::vector<CMissionBonusData> m_MissionBonusList;
    float m_AreaTime = 0.0f;
    int m_TimeBonus = 0;
    int m_AreaScoreTotal = 0;
    int m_AreaBaseScoreTotal = 0;
    bool m_bDamage = false;
    bool m_bGroundAttack = false, m_bAirAttack = false;
    bool m_bBackAttack = false;
    bool m_bLeftHandAttack = false, m_bRightHandAttack = false;
    bool m_bExceedUnit = false;
    bool m_bOffset = false;
    bool m_bThrow = false;
    bool m_bRecoveredItem = false, m_bRecoveredGassCrystal = false;
    bool m_bAddEftEnemyDestroy = false;
    bool m_bOneKill = false;
    int m_DANum = 0;
    float m_ComboMax = 0.0f;
    int m_DestroyEnemyNum = 0;
    int m_BoostCancelNum = 0;
    float m_MaxFHit = 0.0f;
    int m_MaxFShotHitCount = 0;
    float m_AreaComboMax = 0.0f;
    int m_AreaDANum = 0;
    int m_AreaDestroyEnemyNum = 0;
    int m_AreaAttackNum = 0, m_AreaHitNum = 0;
    int m_AreaDamageNum = 0;
    bool m_bFirstAttack = false;
    int m_FirstAttackCharaId = 0;
    std::array<int, ACT_NUM> m_ActUseCountTbl{};

private:
    static CCombatEvalManager* Self() { return GetInstance(); }
};
