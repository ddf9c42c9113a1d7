// The combat evaluation: the area score and its terms, ranks against the base score, the mission
// bonuses and the mission score.
#include "core/CGameManager.h"
#include "engine/base/Log.h"
#include "engine/platform/Content.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "mission/CCombatEvalManager.h"
#include "hud/CGIndExtra.h"
#include "mission/CSceneManager.h"
#include "mission/RegisterMissionComponents.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
using CE = CCombatEvalManager;

class CombatEval : public ::testing::Test
{
protected:
    CombatEval()
    {
        engine::Content::SetRoot(GAME_CONTENT_DIR);
        m_World.CreateScene("s");
        engine::GameObject::Create("gm")->AddComponent<CGameManager>()->SetEnabled(false);
        m_Ce = engine::GameObject::Create("eval")->AddComponent<CCombatEvalManager>();
        // The objective panel, whose countdown gives the time left; stopping it hands the time
        // bonus over through the seam the mission's registration sets.
        engine::GameObject::Create("extra")->AddComponent<CGIndExtra>();
        RegisterMissionComponents();
        CGIndExtra::Clear();
        CE::Clear();
    }
    ~CombatEval() override { CGIndExtra::Clear(); }
    bool Has(CE::eBONUSTYPE type) const
    {
        return std::any_of(m_Ce->m_MissionBonusList.begin(), m_Ce->m_MissionBonusList.end(),
                           [type](const CE::CMissionBonusData& b) { return b.m_Type == type; });
    }
    engine::World m_World;
    CCombatEvalManager* m_Ce = nullptr;
};
} // namespace

TEST_F(CombatEval, AreaScoreOfTheWorkedExampleAndItsRank)
{
    // Combo 20, 1800 ticks, 2 finishers, no countdown, 30 hits of 20 attacks, 3 hits taken.
    m_Ce->m_AreaComboMax = 20.0f;
    m_Ce->m_AreaTime = 1800.0f;
    m_Ce->m_AreaDANum = 2;
    m_Ce->m_AreaHitNum = 30;
    m_Ce->m_AreaAttackNum = 20;
    m_Ce->m_AreaDamageNum = 3;
    EXPECT_EQ(CE::CalcAreaScore(), 500 + 450 + 600 + 0 + 1500 - 300);
    m_Ce->m_AreaDestroyEnemyNum = 4;
    EXPECT_EQ(m_Ce->CalcAreaBaseScore(), 1650);
    EXPECT_EQ(CE::CalcAreaRank(), "S");
    // The accuracy term stops at 150 %; a countdown adds a quarter of its ticks.
    m_Ce->m_AreaHitNum = 100;
    EXPECT_EQ(CE::CalcAreaScore(), 2750);
    CGIndExtra::Open(CGIndExtra::eTYPE::TIME, "400", "");
    EXPECT_EQ(CE::CalcAreaScore(), 2850);
    // A mess of a fight scores 0, not less.
    m_Ce->m_AreaComboMax = 0.0f;
    m_Ce->m_AreaTime = 9000.0f;
    m_Ce->m_AreaDANum = 0;
    m_Ce->m_AreaAttackNum = 0;
    m_Ce->m_AreaDamageNum = 50;
    CGIndExtra::Clear();
    EXPECT_EQ(CE::CalcAreaScore(), 0);
    m_Ce->m_AreaDestroyEnemyNum = 0;
    EXPECT_EQ(m_Ce->CalcAreaBaseScore(), 1350);
}

TEST_F(CombatEval, RanksAgainstBase1350)
{
    struct
    {
        int score;
        const char* rank;
    } const cases[] = {{2025, "S"}, {2024, "A"}, {1350, "A"}, {1349, "B"}, {1080, "B"}, {1079, "C"},
                       {810, "C"},  {809, "D"},  {540, "D"},  {539, "E"},  {0, "E"}};
    for (const auto& c : cases)
        EXPECT_EQ(CE::CalcRank(c.score, 1350), c.rank) << c.score;
    EXPECT_EQ(CE::GetRankString(6), "");
    EXPECT_EQ(CE::GetRankString(-1), "");
}

TEST_F(CombatEval, MissionBonusesAtTheirThresholds)
{
    // No area closed: the combat evaluation of the whole mission stands in for the area total.
    m_Ce->m_AreaComboMax = 4.0f;
    CE::CalcMissionBonus();
    EXPECT_TRUE(Has(CE::COMBATTEEVAL));
    EXPECT_FALSE(Has(CE::START));
    EXPECT_EQ(CE::GetMissionBonusType(0), CE::COMBATTEEVAL);
    EXPECT_EQ(CE::GetMissionBonusScore(0), 100);
    EXPECT_TRUE(Has(CE::NODAMAGE));
    EXPECT_FALSE(Has(CE::NONEEXCEEDUNIT)) << "never had an exceed unit: no award";
    CGameManager::GameData().m_ExceedLv = 1;
    CE::CalcMissionBonus();
    EXPECT_TRUE(Has(CE::NONEEXCEEDUNIT));

    for (int act = 0; act < 9; ++act)
        CE::EnableAttackActNo(act);
    CE::EnableAttackActNo(500); // outside the table: ignored
    for (int i = 0; i < 4; ++i)
        CE::AddBoostCancelNum();
    CE::CalcMissionBonus();
    EXPECT_FALSE(Has(CE::MANYSKILL)) << "9 actions";
    EXPECT_FALSE(Has(CE::BOOSTSPLENDIDLY)) << "4 cancels";
    CE::EnableAttackActNo(9);
    CE::AddBoostCancelNum();
    CE::CalcMissionBonus();
    EXPECT_TRUE(Has(CE::MANYSKILL)) << "10 actions";
    EXPECT_TRUE(Has(CE::BOOSTSPLENDIDLY)) << "5 cancels";

    // Reads past the list give none and 0, and say so.
    engine::LogCapture log;
    EXPECT_EQ(CE::GetMissionBonusType(99), CE::NONE);
    EXPECT_EQ(CE::GetMissionBonusScore(-1), 0);
    EXPECT_FALSE(log.Lines().empty());
    EXPECT_EQ(m_Ce->BonusScore(40), 0);
}

TEST_F(CombatEval, MissionScoreSumsInOrderAndIsCapped)
{
    m_Ce->m_AreaScoreTotal = 120000000;
    m_Ce->m_AreaBaseScoreTotal = 1350;
    CE::CalcMissionBonus();
    EXPECT_EQ(CE::GetMissionBonusType(0), CE::START);
    EXPECT_EQ(CE::CalcMissionScore(1), CE::SCORE_MAX);
    EXPECT_EQ(CE::CalcMissionScore(-1), CE::SCORE_MAX);
    m_Ce->m_AreaScoreTotal = 1000;
    CE::CalcMissionBonus();
    EXPECT_EQ(CE::CalcMissionScore(1), 1000);
    EXPECT_EQ(CE::CalcMissionScore(0), 0);
    EXPECT_GT(CE::CalcMissionScore(-1), 1000) << "no damage and the rest";
    EXPECT_EQ(CE::CalcMissionRankType(), CE::CalcRankType(CE::CalcMissionScore(-1), 1350));
}

TEST_F(CombatEval, AreasOpenCloseAndTheCountersFeedThem)
{
    struct Chara
    {
        int m_No;
        float m_Hit, m_FHit;
        int m_FShotHitCount;
        float m_RePopTimeMax;
        bool m_bDeadNotDestory;
    };
    const Chara player{0, 12.0f, 3.0f, 2, 0.0f, false};
    const Chara enemy{1, 40.0f, 9.0f, 9, 0.0f, false};
    const Chara respawner{1, 0.0f, 0.0f, 0, 600.0f, false};
    CE::UpdateMaxCombo(&player);
    CE::UpdateMaxCombo(&enemy); // only the player's side counts
    CE::AddDestroyEnemyNum(&enemy);
    CE::AddDestroyEnemyNum(&respawner);
    CE::AddDestroyEnemyNum(&player);
    EXPECT_EQ(m_Ce->m_AreaComboMax, 12.0f);
    EXPECT_EQ(m_Ce->m_MaxFShotHitCount, 2);
    EXPECT_EQ(m_Ce->m_AreaDestroyEnemyNum, 1);
    const int score = CE::CalcAreaScore();
    CE::AddAreaScoreTotal();
    EXPECT_EQ(CE::GetAreaScoreTotal(), score);
    EXPECT_EQ(m_Ce->m_AreaBaseScoreTotal, 750);
    CE::ResetAreaEval();
    EXPECT_EQ(m_Ce->m_AreaComboMax, 0.0f);
    EXPECT_EQ(m_Ce->m_ComboMax, 12.0f) << "the mission keeps its best";
    CE::Clear();
    EXPECT_EQ(CE::GetAreaScoreTotal(), 0);
}

TEST_F(CombatEval, TimeBonusIsHalfTheRemainingTicksWhenTheMissionGivesOne)
{
    // Mission 0 (no scene manager) has no row: no time bonus.
    CGIndExtra::Open(CGIndExtra::eTYPE::TIME, "1000", "");
    CGIndExtra::Open(CGIndExtra::eTYPE::TIME_STOP, "", "");
    EXPECT_EQ(CGIndExtra::GetTime(), 1000);
    EXPECT_EQ(m_Ce->m_TimeBonus, 0);
    EXPECT_FALSE(CGIndExtra::IsFaild()) << "a stopped countdown never fails";
    // Mission 1 gives one: half of what the stopped countdown shows.
    auto* sm = engine::GameObject::Create("SceneManager")->AddComponent<CSceneManager>();
    sm->m_MissionId = 1;
    CGIndExtra::Open(CGIndExtra::eTYPE::TIME, "801", "");
    CGIndExtra::Open(CGIndExtra::eTYPE::TIME_STOP, "", "");
    EXPECT_EQ(m_Ce->m_TimeBonus, 400);
}
