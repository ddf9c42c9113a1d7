#include "mission/CCombatEvalManager.h"

#include "core/CGameManager.h"
#include "core/data/CDataLink.h"
#include "core/data/CGameTables.h"
#include "core/libdef.h"
#include "engine/base/Log.h"
#include "hud/CGIndExtra.h"
#include "mission/CSceneManager.h"

#include <algorithm>

namespace
{
int AccuracyTerm(int attacks, int hits)
{
    if (attacks <= 0)
        return 0;
    const float rate = std::clamp(static_cast<float>(hits) / static_cast<float>(attacks), 0.0f, 1.5f);
    return static_cast<int>(rate * 1000.0f);
}

int ComboTerm(float combo) { return static_cast<int>(std::clamp(combo, 0.0f, 10000.0f) * 25.0f); }
int DamageTerm(int damage) { return std::clamp(damage, 0, 20) * 100; }
} // namespace

void CCombatEvalManager::Awake()
{
    ms_Instance = this;
    m_Param = CDataLink::Tables().m_MissionBonusParam;
}

void CCombatEvalManager::Update() { m_AreaTime += lib::libdef::GetDeltaTimeCount(); }

void CCombatEvalManager::Clear()
{
    CCombatEvalManager* m = Self();
    if (!m)
        return;
    m->m_AreaTime = 0.0f;
    m->m_TimeBonus = 0;
    m->m_AreaScoreTotal = m->m_AreaBaseScoreTotal = 0;
    m->m_bDamage = m->m_bGroundAttack = m->m_bAirAttack = m->m_bBackAttack = false;
    m->m_bLeftHandAttack = m->m_bRightHandAttack = m->m_bExceedUnit = m->m_bOffset = m->m_bThrow = false;
    m->m_bRecoveredItem = m->m_bRecoveredGassCrystal = m->m_bAddEftEnemyDestroy = m->m_bOneKill = false;
    m->m_DANum = m->m_DestroyEnemyNum = m->m_BoostCancelNum = m->m_MaxFShotHitCount = 0;
    m->m_ComboMax = m->m_MaxFHit = m->m_AreaComboMax = 0.0f;
    m->m_AreaDANum = m->m_AreaDestroyEnemyNum = m->m_AreaAttackNum = m->m_AreaHitNum = m->m_AreaDamageNum = 0;
    m->m_bFirstAttack = false;
    m->m_FirstAttackCharaId = 0;
    m->m_ActUseCountTbl.fill(0);
}

void CCombatEvalManager::ResetAreaEval()
{
    CCombatEvalManager* m = Self();
    if (!m)
        return;
    m->m_AreaTime = 0.0f;
    m->m_AreaComboMax = 0.0f;
    m->m_AreaDANum = m->m_AreaDestroyEnemyNum = m->m_AreaAttackNum = m->m_AreaHitNum = m->m_AreaDamageNum = 0;
}

void CCombatEvalManager::UpdateMaxCombo(int no, float hit, float fHit, int fShotHitCount)
{
    CCombatEvalManager* m = Self();
    if (!m || no != 0)
        return;
    m->m_AreaComboMax = std::max(m->m_AreaComboMax, hit);
    m->m_ComboMax = std::max(m->m_ComboMax, m->m_AreaComboMax);
    m->m_MaxFHit = std::max(m->m_MaxFHit, fHit);
    m->m_MaxFShotHitCount = std::max(m->m_MaxFShotHitCount, fShotHitCount);
}

void CCombatEvalManager::AddDestroyEnemyNum(int no, float rePopTimeMax, bool bDeadNotDestroy)
{
    CCombatEvalManager* m = Self();
    if (!m || no == 0 || rePopTimeMax > 0.0f || bDeadNotDestroy)
        return;
    ++m->m_AreaDestroyEnemyNum;
    ++m->m_DestroyEnemyNum;
}

void CCombatEvalManager::AddDANum()
{
    if (CCombatEvalManager* m = Self())
    {
        ++m->m_AreaDANum;
        ++m->m_DANum;
    }
}
void CCombatEvalManager::AddAttackNum()
{
    if (CCombatEvalManager* m = Self())
        ++m->m_AreaAttackNum;
}
void CCombatEvalManager::AddHitNum()
{
    if (CCombatEvalManager* m = Self())
        ++m->m_AreaHitNum;
}
void CCombatEvalManager::AddAreaDamageNum()
{
    if (CCombatEvalManager* m = Self())
        ++m->m_AreaDamageNum;
}
void CCombatEvalManager::AddBoostCancelNum()
{
    if (CCombatEvalManager* m = Self())
        ++m->m_BoostCancelNum;
}

#define COMBATEVAL_MARK(Name, field)                                                                                   \
    void CCombatEvalManager::Name()                                                                                    \
    {                                                                                                                  \
        if (CCombatEvalManager* m = Self())                                                                            \
            m->field = true;                                                                                           \
    }
COMBATEVAL_MARK(EnableDamge, m_bDamage)
COMBATEVAL_MARK(EnableGroundAttack, m_bGroundAttack)
COMBATEVAL_MARK(EnableAirAttack, m_bAirAttack)
COMBATEVAL_MARK(EnableBackAttack, m_bBackAttack)
COMBATEVAL_MARK(EnableOneKill, m_bOneKill)
COMBATEVAL_MARK(EnableLeftHandAttack, m_bLeftHandAttack)
COMBATEVAL_MARK(EnableRightHandAttack, m_bRightHandAttack)
COMBATEVAL_MARK(EnableExceedUnit, m_bExceedUnit)
COMBATEVAL_MARK(EnableOffset, m_bOffset)
COMBATEVAL_MARK(EnableThrow, m_bThrow)
COMBATEVAL_MARK(EnableRecoveredItem, m_bRecoveredItem)
COMBATEVAL_MARK(EnableRecoveredGassCrystal, m_bRecoveredGassCrystal)
COMBATEVAL_MARK(EnableAddEffEnemyDestroy, m_bAddEftEnemyDestroy)
#undef COMBATEVAL_MARK

void CCombatEvalManager::EnableFirstAttack(int id)
{
    if (CCombatEvalManager* m = Self())
    {
        m->m_bFirstAttack = true;
        m->m_FirstAttackCharaId = id;
    }
}

void CCombatEvalManager::EnableAttackActNo(int act)
{
    CCombatEvalManager* m = Self();
    if (m && act >= 0 && act < ACT_NUM)
        ++m->m_ActUseCountTbl[static_cast<size_t>(act)];
}

void CCombatEvalManager::SetTimeBonus(int time)
{
    CCombatEvalManager* m = Self();
    if (!m)
        return;
    const CMissionParamData row = CDataLink::Tables().m_MissionParam.Get(CSceneManager::GetMissionId());
    if (row.m_TimeBonus != 0)
        m->m_TimeBonus = static_cast<int>(static_cast<float>(time) * 0.5f);
}

int CCombatEvalManager::_CalcAreaScore() const
{
    const int combo = ComboTerm(m_AreaComboMax);
    const int time = static_cast<int>(std::clamp(3600.0f - m_AreaTime, 0.0f, 3600.0f) * 0.25f);
    const int da = m_AreaDANum * 300;
    const int remain = static_cast<int>(static_cast<float>(CGIndExtra::GetTime()) * 0.25f);
    const int sum = combo + time + da + remain + AccuracyTerm(m_AreaAttackNum, m_AreaHitNum) - DamageTerm(m_AreaDamageNum);
    return std::max(sum, 0);
}

int CCombatEvalManager::CalcAreaScore()
{
    const CCombatEvalManager* m = Self();
    return m ? m->_CalcAreaScore() : 0;
}

int CCombatEvalManager::CalcAreaBaseScore() const
{
    return m_AreaDestroyEnemyNum > 0 ? 450 + 300 * m_AreaDestroyEnemyNum : 1350;
}

void CCombatEvalManager::AddAreaScoreTotal()
{
    if (CCombatEvalManager* m = Self())
    {
        m->m_AreaScoreTotal += m->_CalcAreaScore();
        m->m_AreaBaseScoreTotal += m->CalcAreaBaseScore();
    }
}

int CCombatEvalManager::GetAreaScoreTotal()
{
    const CCombatEvalManager* m = Self();
    return m ? m->m_AreaScoreTotal : 0;
}

std::string CCombatEvalManager::CalcAreaRank()
{
    const CCombatEvalManager* m = Self();
    return m ? CalcRank(m->_CalcAreaScore(), m->CalcAreaBaseScore()) : std::string();
}

int CCombatEvalManager::CalcNoAreaScore() const
{
    const int sum = ComboTerm(m_AreaComboMax) + std::clamp(m_AreaDANum, 0, 30) * 300 +
                    AccuracyTerm(m_AreaAttackNum, m_AreaHitNum) - DamageTerm(m_AreaDamageNum);
    return std::max(sum, 0);
}

int CCombatEvalManager::BonusScore(int kind) const
{
    if (kind < 0 || kind >= m_Param.GetNum())
    {
        engine::Log::Warning("CCombatEvalManager: no bonus row " + std::to_string(kind) + ": score 0");
        return 0;
    }
    return m_Param.Get(kind).m_Score;
}

void CCombatEvalManager::_CalcMissionBonus()
{
    m_MissionBonusList.clear();
    const int exceedLv = CGameManager::GetInstance() ? CGameManager::GameData().m_ExceedLv : 0;
    int usedActs = 0;
    for (int n : m_ActUseCountTbl)
        usedActs += n > 0 ? 1 : 0;
    const bool cond[NUM] = {
        m_AreaScoreTotal > 0,
        m_AreaScoreTotal == 0,
        m_TimeBonus > 0,
        !m_bDamage,
        m_bFirstAttack && m_FirstAttackCharaId == 0,
        m_DANum >= 1 && m_DANum == m_DestroyEnemyNum,
        m_bAirAttack && !m_bGroundAttack,
        m_bGroundAttack && !m_bAirAttack,
        m_BoostCancelNum > 4,
        m_ComboMax >= 30.0f,
        usedActs > 9,
        m_bBackAttack,
        m_bOffset,
        m_MaxFHit >= 10.0f,
        m_bRecoveredItem,
        m_bRecoveredGassCrystal,
        m_bThrow,
        m_bLeftHandAttack && !m_bRightHandAttack,
        m_bRightHandAttack && !m_bLeftHandAttack,
        exceedLv != 0 && !m_bExceedUnit,
        m_MaxFShotHitCount > 7,
        m_bAddEftEnemyDestroy,
        m_bOneKill,
    };
    for (int kind = 0; kind < NUM; ++kind)
    {
        if (!cond[kind])
            continue;
        int score = 0;
        switch (kind)
        {
        case START: score = m_AreaScoreTotal; break;
        case COMBATTEEVAL: score = CalcNoAreaScore(); break;
        case TIMEBONUS: score = m_TimeBonus; break;
        default: score = BonusScore(kind); break;
        }
        m_MissionBonusList.push_back({static_cast<eBONUSTYPE>(kind), score});
    }
}

void CCombatEvalManager::CalcMissionBonus()
{
    if (CCombatEvalManager* m = Self())
        m->_CalcMissionBonus();
}

int CCombatEvalManager::GetMissionBonusNum()
{
    const CCombatEvalManager* m = Self();
    return m ? static_cast<int>(m->m_MissionBonusList.size()) : 0;
}

namespace
{
const CCombatEvalManager::CMissionBonusData* BonusAt(const CCombatEvalManager* m, int idx)
{
    if (!m || idx < 0 || idx >= static_cast<int>(m->m_MissionBonusList.size()))
    {
        engine::Log::Warning("CCombatEvalManager: no bonus entry " + std::to_string(idx));
        return nullptr;
    }
    return &m->m_MissionBonusList[static_cast<size_t>(idx)];
}
} // namespace

CCombatEvalManager::eBONUSTYPE CCombatEvalManager::GetMissionBonusType(int idx)
{
    const CMissionBonusData* b = BonusAt(Self(), idx);
    return b ? b->m_Type : NONE;
}

int CCombatEvalManager::GetMissionBonusScore(int idx)
{
    const CMissionBonusData* b = BonusAt(Self(), idx);
    return b ? b->m_Score : 0;
}

int CCombatEvalManager::CalcMissionScore(int num)
{
    const CCombatEvalManager* m = Self();
    if (!m)
        return 0;
    long long sum = 0;
    int added = 0;
    for (const CMissionBonusData& b : m->m_MissionBonusList)
    {
        if (num != -1 && added >= num)
            break;
        sum += b.m_Score;
        ++added;
    }
    return static_cast<int>(std::min<long long>(sum, SCORE_MAX));
}

std::string CCombatEvalManager::CalcMissionRank()
{
    const CCombatEvalManager* m = Self();
    return m ? CalcRank(CalcMissionScore(-1), m->m_AreaBaseScoreTotal) : std::string();
}

int CCombatEvalManager::CalcMissionRankType()
{
    const CCombatEvalManager* m = Self();
    return m ? CalcRankType(CalcMissionScore(-1), m->m_AreaBaseScoreTotal) : E;
}

int CCombatEvalManager::CalcRankType(int score, int baseScore)
{
    const int d = baseScore / 5;
    if (static_cast<float>(score) >= static_cast<float>(baseScore) * 1.5f)
        return S;
    if (score >= baseScore)
        return A;
    if (score >= baseScore - d)
        return B;
    if (score >= baseScore - 2 * d)
        return C;
    if (score >= baseScore - 3 * d)
        return D;
    return E;
}

std::string CCombatEvalManager::CalcRank(int score, int baseScore) { return GetRankString(CalcRankType(score, baseScore)); }

std::string CCombatEvalManager::GetRankString(int rank)
{
    static const char* const NAMES[] = {"S", "A", "B", "C", "D", "E"};
    return rank >= 0 && rank <= E ? NAMES[rank] : std::string();
}

const CMissionBonusParam* CCombatEvalManager::BonusParam()
{
    const CCombatEvalManager* m = Self();
    return m ? &m->m_Param : nullptr;
}
