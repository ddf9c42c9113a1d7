#include "BossFixture.h"

#include "anim/CMotGfx2.h"
#include "bosses/CChara_Boss004.h"
#include "chara/actions/CShotInstance.h"
#include "chara/actions/CShotManager.h"

#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace
{
constexpr int UP = static_cast<int>(ePAD::UP), FWD = static_cast<int>(ePAD::FORWARD);
using AIT = CChara::eAITYPE;

class Boss004Test : public BossTest
{
protected:
    CChara_Boss004* Boss004(const std::string& code = "boss004a", glm::vec3 pos = glm::vec3(0.0f), int id = 200)
    {
        auto* b = MakeEnemy<CChara_Boss004>("puppets/boss/boss004.json", code, pos, id);
        b->m_bBoss = true;
        b->m_DestroyAttack = static_cast<int>(CChara::eACT::DESTROYATTACK5);
        b->InitCharaCallback();
        return b;
    }
    // A hit of a fraction of the total life.
    static void HitFraction(CChara* c, float f) { Hit(c, static_cast<int>(static_cast<float>(c->GetTotalHp()) * f)); }
    // Into phase 3 by two changes of life, the flinches taken.
    static void ToPhase3(CChara* c)
    {
        HitFraction(c, 0.35f);
        HitFraction(c, 0.4f);
        c->clrFLG(CChara::FLAG::ACTREQ);
    }
    // Runs the body while it stays the action act (at most limit ticks).
    static void RunWhile(CChara* c, A act, int limit = 400)
    {
        for (int i = 0; i < limit && c->m_ActNo == act; ++i)
            Body(c, 1);
    }
    static void RunTo(CChara* c, float time)
    {
        while (c->m_ActionTime < time)
            Body(c, 1);
    }
};

TEST_F(Boss004Test, TheRowsSpheresAndVariants)
{
    CChara_Boss004* b = Boss004();
    struct Press
    {
        ePAD held;
        A act;
    };
    for (const Press p :
         {Press{ePAD::X, A::ATTACK1}, Press{ePAD::X | ePAD::UP, A::ATTACK2}, Press{ePAD::X | ePAD::DOWN, A::ATTACK3},
          Press{ePAD::X | ePAD::RIGHT, A::ATTACK4}, Press{ePAD::Y, A::SHOT1}, Press{ePAD::Y | ePAD::UP, A::UPATTACK1},
          Press{ePAD::Y | ePAD::DOWN, A::DOWNATTACK1}, Press{ePAD::B, A::ESCAPE}})
    {
        b->m_ActNo = A::KAMAE;
        b->m_ActFlag = AF::STAND;
        b->m_PrgFlag = PRG::DEFAULT;
        b->m_Pad.normal = b->m_Pad.trigger = p.held;
        EXPECT_EQ(b->CheckAttack(), p.act) << static_cast<int>(p.held);
    }
    ASSERT_EQ(b->m_DamageCollision.size(), 6u);
    for (const auto& s : b->m_DamageCollision)
    {
        EXPECT_EQ(s->m_LifeMax, 0) << "no part breaks";
        EXPECT_FLOAT_EQ(s->m_Radius, 1.5f);
    }
    EXPECT_TRUE(b->m_BodyCollision.empty());
    int id = 300;
    for (const auto& [code, index, volleys] : std::vector<std::tuple<std::string, int, int>>{
             {"boss004a", 0, 1}, {"boss004b", 1, 2}, {"boss004c", 2, 2}, {"boss004d", 3, 2}, {"boss004e", 4, 2}})
    {
        CChara_Boss004* v = Boss004(code, glm::vec3(0.0f), id++);
        EXPECT_EQ(v->m_CodeTypeIndex, index) << code;
        EXPECT_EQ(v->GetMechAttackNum(), volleys) << code;
    }
    A act = A::KAMAE;
    EXPECT_EQ(b->GetEndContentStartAct(act), CChara::eENDCONTENTRET::BACKZ);
    EXPECT_EQ(act, A::EVENT1) << "the jump in from the background lane";
    EXPECT_FALSE(b->IsEndContentForceTakeOn());
}

// One hit from 80 % to 20 % crosses one phase; the next change of life the other, which opens
// with a missile series and a stomp. Each switch asks for the knock-down.
TEST_F(Boss004Test, OnePhaseALifeChange)
{
    CChara_Boss004* b = Boss004();
    HitFraction(b, 0.2f);
    EXPECT_EQ(b->m_AIType, AIT::TYPE1) << "80 %";
    EXPECT_FALSE(b->tstFLG(CChara::FLAG::ACTREQ));
    b->m_Boss004_AIAttackCount = 2;
    HitFraction(b, 0.6f);
    EXPECT_EQ(b->m_AIType, AIT::TYPE2) << "20 %, one phase only";
    EXPECT_EQ(b->m_ActNoReq, A::DAMAGE);
    EXPECT_TRUE(b->tstFLG(CChara::FLAG::ACTREQ));
    EXPECT_EQ(b->m_Boss004_AIAttackCount, 0);
    b->clrFLG(CChara::FLAG::ACTREQ);
    b->m_Boss004_AIAttackCount = 3;
    Hit(b, 1);
    EXPECT_EQ(b->m_AIType, AIT::TYPE3);
    EXPECT_TRUE(b->tstFLG(CChara::FLAG::ACTREQ));
    EXPECT_EQ(b->m_Boss004_AIAttackCount, 0);
    EXPECT_EQ(b->m_Boss004_MechCount, 4);
    EXPECT_EQ(b->m_Boss004_MechAttackCount, 0);
    EXPECT_EQ(b->m_Boss004_AIJumpAttackCount, 4);
    b->clrFLG(CChara::FLAG::ACTREQ);
    Hit(b, 1);
    EXPECT_EQ(b->m_AIType, AIT::TYPE3) << "the phases never go further";
    EXPECT_FALSE(b->tstFLG(CChara::FLAG::ACTREQ));
}

// Phase 1 by distance in x: under 3 the combo's next punch at once, from 3 the approach first.
TEST_F(Boss004Test, Phase1PunchesUnder3AndApproachesFrom3)
{
    struct Case
    {
        float playerX;
        int press;
        PLAN after;
    };
    const Case cases[] = {
        {2.9f, X | UP, PLAN::ATTACK_S}, // the upper opens the combo
        {3.0f, 0, PLAN::ATTACK_S},      // in the walk's range: it punches on the next tick
        {6.0f, FWD, PLAN::MOVE_S},      // it walks in
    };
    int id = 300;
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.playerX);
        CChara_Boss004* b = Boss004("boss004a", glm::vec3(0.0f), id++);
        CChara* p = Player(glm::vec3(k.playerX, 0, 0));
        Body(b, 1);
        EXPECT_EQ(Turn(b), k.press);
        EXPECT_EQ(b->m_AI.m_ActionType, k.after);
        // Gone, or it would stand between the next pair and push the walk's range out.
        CChara::RemoveObjectList(p);
        CChara::RemoveObjectList(b);
        b->ClearAIAttackChara();
    }
    // The combo in order: upper, ground slam, straight, and again.
    CChara_Boss004* b = Boss004("boss004a", glm::vec3(0.0f), id++);
    Player(glm::vec3(2.0f, 0, 0));
    Body(b, 1);
    for (const int press : {X | UP, X | DOWN, X, X | UP})
        EXPECT_EQ(Turn(b), press);
    EXPECT_EQ(b->m_Boss004_AIJumpAttackCount, 1) << "one combo completed";
}

// A player behind it twice: two turns, then the lariat, the turn count back to 0.
TEST_F(Boss004Test, TwoTurnsBringTheLariat)
{
    CChara_Boss004* b = Boss004();
    Player(glm::vec3(-2.0f, 0, 0));
    Body(b, 1);
    EXPECT_EQ(Turn(b), BCK);
    EXPECT_EQ(Turn(b), BCK);
    EXPECT_EQ(b->m_Boss004_TurnCount, 2);
    EXPECT_EQ(Turn(b), X | FWD);
    EXPECT_EQ(b->m_Boss004_TurnCount, 0);
}

// Phase 2 asks nothing of the player: next to it and behind, the cycle of centre jump, two geyser
// slams and the stomp goes on.
TEST_F(Boss004Test, Phase2IsDeafToThePlayer)
{
    CChara_Boss004* b = Boss004();
    HitFraction(b, 0.35f);
    b->clrFLG(CChara::FLAG::ACTREQ);
    ASSERT_EQ(b->m_AIType, AIT::TYPE2);
    Player(glm::vec3(-0.5f, 0, 0));
    Body(b, 1);
    for (const int press : {B, Y | DOWN, Y | DOWN, Y | UP, B})
        EXPECT_EQ(Turn(b), press);
    EXPECT_EQ(b->m_Boss004_TurnCount, 0);
}

// Phase 3 opens with the missile series (one volley for a, two for b), then the stomp with the
// jump counter still at 4.
TEST_F(Boss004Test, Phase3OpensWithTheSeriesThenTheStomp)
{
    struct Case
    {
        const char* code;
        std::vector<int> presses;
    };
    const Case cases[] = {{"boss004a", {Y, Y | UP, X | UP}}, {"boss004b", {Y, Y, Y | UP, X | UP}}};
    int id = 300;
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.code);
        CChara_Boss004* b = Boss004(k.code, glm::vec3(0.0f), id++);
        CChara* p = Player(glm::vec3(2.0f, 0, 0));
        ToPhase3(b);
        Body(b, 1);
        for (size_t i = 0; i < k.presses.size(); ++i)
        {
            EXPECT_EQ(Turn(b), k.presses[i]) << i;
            if (k.presses[i] == Y && i + 1 < k.presses.size() && k.presses[i + 1] == (Y | UP))
            {
                EXPECT_EQ(b->m_Boss004_MechCount, 0) << "the series is over";
                EXPECT_EQ(b->m_Boss004_AIJumpAttackCount, 4);
            }
        }
        EXPECT_EQ(b->m_Boss004_AIJumpAttackCount, 0);
        EXPECT_EQ(b->m_Boss004_MechCount, 2) << "the stomp and the punch counted";
        CChara::RemoveObjectList(p);
        b->ClearAIAttackChara();
    }
}

// Every (re-)initialisation: phase 1, the counters 0 and the head shown again.
TEST_F(Boss004Test, ReinitialisationShowsTheHeadAgain)
{
    CChara_Boss004* b = Boss004();
    ToPhase3(b);
    b->m_Boss004_TurnCount = 1;
    b->m_Boss004_MechAttackCount = 1;
    b->Body()->SetNodeVisibilityFromName("head", false, false);
    ASSERT_FALSE(b->Body()->IsNodeVisibilityFromName("head"));
    b->InitCharaCallback();
    EXPECT_EQ(b->m_AIType, AIT::TYPE1);
    for (const int n : {b->m_Boss004_AIAttackCount, b->m_Boss004_AIJumpAttackCount, b->m_Boss004_TurnCount,
                        b->m_Boss004_MechCount, b->m_Boss004_MechAttackCount})
        EXPECT_EQ(n, 0);
    EXPECT_TRUE(b->Body()->IsNodeVisibilityFromName("head"));
}

// The straight: its window 82 to 87 with the lunge at 80; one that connected ends in the howl.
TEST_F(Boss004Test, AStraightThatHitsEndsInTheHowl)
{
    int id = 300;
    for (const bool hit : {true, false})
    {
        SCOPED_TRACE(hit);
        CChara_Boss004* b = Boss004("boss004a", glm::vec3(0.0f), id++);
        Start(b, A::ATTACK1);
        Body(b, 1);
        EXPECT_FLOAT_EQ(b->m_AttackTime, 82.0f);
        EXPECT_FLOAT_EQ(b->m_AttackTimeEnd, 87.0f);
        EXPECT_FLOAT_EQ(b->m_AtkPowRate, 2.5f);
        EXPECT_EQ(b->m_AttackCollision.size(), 4u) << "the column down the front arm";
        RunTo(b, 81.0f);
        EXPECT_FLOAT_EQ(b->m_XSpd, 1.0f);
        EXPECT_FLOAT_EQ(b->m_XAcc, -0.125f);
        RunTo(b, 88.0f);
        if (hit)
            b->orPRGFLG(PRG::HIT); // the window 82 to 87 connected
        RunWhile(b, A::ATTACK1);
        EXPECT_EQ(b->m_ActNo, hit ? A::STARTUP1 : A::KAMAE);
    }
}

// The lariat drifts toward the player, 0.025 a tick up to 0.06 either way; its first window 64 to
// 74 strikes in front, the window it re-arms behind (180), for 10 ticks; the spin ends at 85.
TEST_F(Boss004Test, TheLariatDriftsAndAlternatesItsWindows)
{
    CChara_Boss004* b = Boss004();
    CChara* p = Player(glm::vec3(4.0f, 0, 0));
    Start(b, A::ATTACK4);
    Body(b, 1);
    EXPECT_FLOAT_EQ(b->m_AttackTime, 64.0f);
    EXPECT_EQ(b->m_AttackCollision.size(), 8u) << "a column down each arm";
    RunTo(b, 46.0f);
    EXPECT_FLOAT_EQ(b->m_XAcc, 0.025f);
    b->m_XSpd = 0.2f;
    Body(b, 1);
    EXPECT_FLOAT_EQ(b->m_XSpd, 0.06f);
    p->SetPos(glm::vec3(-4.0f, 0, 0));
    b->m_XSpd = -0.2f;
    Body(b, 1);
    EXPECT_FLOAT_EQ(b->m_XAcc, -0.025f);
    EXPECT_FLOAT_EQ(b->m_XSpd, -0.06f);
    b->m_XSpd = 0.0f;
    std::vector<std::pair<float, float>> windows; // (start, direction) of each window from the first
    float last = b->m_AttackTime;
    windows.emplace_back(last, b->m_AtkDir);
    while (b->m_ActStep == 2)
    {
        Body(b, 1);
        if (b->m_AttackTime != last)
        {
            last = b->m_AttackTime;
            windows.emplace_back(last, b->m_AtkDir);
            EXPECT_FLOAT_EQ(b->m_AttackTimeEnd - b->m_AttackTime, 10.0f);
        }
    }
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(windows[0], std::make_pair(64.0f, 0.0f));
    EXPECT_EQ(windows[1], std::make_pair(75.0f, 180.0f));
    EXPECT_FLOAT_EQ(b->m_ActionTime, 86.0f) << "the spin ended at 85";
    EXPECT_FLOAT_EQ(b->m_XAcc, 0.0025f) << "braking from standing still";
}

// The geyser slam facing right: the left hand's eight geysers stand at its x + G .. + 8G, the right
// hand's at its x - G .. - 8G, each row erupting one every T ticks from its hand's strike.
TEST_F(Boss004Test, TheGeyserRowsRunAheadAndBehind)
{
    std::string error;
    CShotManager* shots = CreateGameShotManager(error);
    ASSERT_NE(shots, nullptr) << error;
    CChara_Boss004* b = Boss004();
    Face(b, 0.0f);
    Start(b, A::DOWNATTACK1);
    const float g = shots->m_GeyserGenerateOffsetX, t = shots->m_GeyserGenerateTime;
    std::set<const CShotInstance*> seen;
    struct Made
    {
        float tick, x, delay, handX;
    };
    std::vector<Made> made;
    while (b->m_ActNo == A::DOWNATTACK1 && b->m_ActionTime < 95.0f)
    {
        const float tick = b->m_ActionTime;
        Body(b, 1);
        // Where the hands stood when the body made the row.
        const float lx = b->GetNodePos("l_hand_top").x, rx = b->GetNodePos("r_hand_top").x;
        for (CShotInstance* s : shots->m_InstanceList)
            if (s->m_Type == CShotManager::GEYSER && seen.insert(s).second)
                made.push_back({tick, s->GetTransform()->GetPosition().x, s->m_Delay, made.size() < 8 ? lx : rx});
    }
    ASSERT_EQ(made.size(), 16u);
    for (size_t i = 0; i < made.size(); ++i)
    {
        SCOPED_TRACE(i);
        const int k = static_cast<int>(i % 8);
        const float side = i < 8 ? 1.0f : -1.0f, strike = i < 8 ? 33.0f : 79.0f;
        EXPECT_FLOAT_EQ(made[i].tick, strike + (k < 4 ? 0.0f : 1.0f)) << "the second half a frame later";
        EXPECT_NEAR(made[i].x - made[i].handX, side * g * static_cast<float>(k + 1), 0.01f);
        EXPECT_FLOAT_EQ(made[i].tick + made[i].delay, strike + static_cast<float>(k) * t);
    }
}

// The jump to the centre from x 10 over an arena 0..40: 10 / (2 x 0.265 / 0.01286) a tick toward
// larger x, along the facing; in mission 184 to the spawn x instead.
TEST_F(Boss004Test, TheCentreJumpLandsOnTheCentre)
{
    m_Sm->m_LockAreaMin = glm::vec3(0.0f);
    m_Sm->m_LockAreaMax = glm::vec3(40.0f, 0.0f, 0.0f);
    const float flight = 2.0f * 0.265f / 0.01286f;
    struct Case
    {
        float yaw;
        int mission;
        float expected; // world x per tick
    };
    int id = 300;
    for (const Case& k :
         {Case{0.0f, 0, 10.0f / flight}, Case{180.0f, 0, 10.0f / flight}, Case{0.0f, 184, 6.0f / flight}})
    {
        SCOPED_TRACE(k.yaw + k.mission);
        m_Sm->m_MissionId = k.mission;
        CChara_Boss004* b = Boss004("boss004a", glm::vec3(10.0f, 0, 0), id++);
        b->m_DefaultArrangementPos = glm::vec3(16.0f, 0.0f, 0.0f);
        Face(b, k.yaw);
        Start(b, A::ESCAPE);
        for (int i = 0; i < 100 && b->m_ActStep < 2; ++i)
            Body(b, 1);
        ASSERT_EQ(b->m_ActStep, 2);
        EXPECT_NEAR(b->m_XSpd * (k.yaw == 0.0f ? 1.0f : -1.0f), k.expected, 1e-5f);
        EXPECT_NEAR(10.0f / flight, 0.2426f, 1e-4f);
        EXPECT_FLOAT_EQ(b->m_YSpd, 0.265f);
        EXPECT_EQ(b->m_ActTakeOnRev, A::ESCAPE);
        b->clrPRGFLG(PRG::FLOAT);
        RunWhile(b, A::ESCAPE);
        EXPECT_EQ(b->m_ActNo, A::STARTUP1) << "the landing ends in the howl";
    }
    m_Sm->m_MissionId = 0;
}

// The jumping stomp: up at 0.6 with 0.075 forward, resumed at its landing with a 5-tick window.
TEST_F(Boss004Test, TheStompsLandingWindowLasts5Ticks)
{
    CChara_Boss004* b = Boss004();
    Start(b, A::UPATTACK1);
    for (int i = 0; i < 100 && b->m_ActStep < 2; ++i)
        Body(b, 1);
    ASSERT_EQ(b->m_ActStep, 2);
    EXPECT_EQ(b->m_ActTakeOnRev, A::UPATTACK1);
    EXPECT_FLOAT_EQ(b->m_YSpd, 0.6f);
    EXPECT_FLOAT_EQ(b->m_YAcc, -0.01986f);
    EXPECT_FLOAT_EQ(b->m_XSpd, 0.075f);
    Body(b, 3);
    EXPECT_EQ(b->m_ActStep, 2) << "in the air";
    b->clrPRGFLG(PRG::FLOAT);
    const float landed = b->m_ActionTime;
    Body(b, 1);
    EXPECT_FLOAT_EQ(b->m_AttackTime, landed);
    EXPECT_FLOAT_EQ(b->m_AttackTimeEnd, landed + 5.0f);
    EXPECT_FLOAT_EQ(b->m_AtkPowRate, 2.0f);
    EXPECT_EQ(b->m_AttackCollision.size(), 8u);
    EXPECT_FLOAT_EQ(b->m_YSpd, 0.0f);
    RunWhile(b, A::UPATTACK1);
    EXPECT_EQ(b->m_ActNo, A::KAMAE);
}

// The defeat takes the head at 133 and leaves the boss for removal at the clip's end; the head
// stays hidden until the next initialisation.
TEST_F(Boss004Test, TheDefeatTakesTheHead)
{
    CChara_Boss004* b = Boss004();
    Start(b, A::DESTROYDAMAGE);
    RunTo(b, 133.0f);
    EXPECT_TRUE(b->Body()->IsNodeVisibilityFromName("head"));
    Body(b, 1);
    EXPECT_FALSE(b->Body()->IsNodeVisibilityFromName("head"));
    EXPECT_TRUE(b->tstNOTFLG(CChara::NOT_FLAG::DAMAGE));
    for (int i = 0; i < 300 && !b->tstFLG(CChara::FLAG::DESTROY); ++i)
        Body(b, 1);
    EXPECT_TRUE(b->tstFLG(CChara::FLAG::DESTROY));
    EXPECT_GT(b->m_ActionTime, 260.0f);
    EXPECT_FALSE(b->Body()->IsNodeVisibilityFromName("head"));
    b->InitCharaCallback();
    EXPECT_TRUE(b->Body()->IsNodeVisibilityFromName("head"));
}
} // namespace
