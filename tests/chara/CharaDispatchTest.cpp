/*
 * These tests drive a character's action dispatch and the bookkeeping around it: requests,
 * fall-backs, hand-overs, timers, death, respawn and parameter set-up. CRecChara replaces a few
 * action bodies with ones that log each run, so a test can read from m_Log which bodies ran, in
 * what order and at which step. Ready brings such an enemy to its MAIN step with an empty log, and
 * Act then pushes one request through a single MainProc call. Other tests set fields by hand and
 * call one phase directly, or step the whole world with Frame when the order of the phases
 * matters.
 */
#include "CharaFixture.h"

#include "core/CGameManager.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace
{
using A = CChara::eACT;

// A character whose bodies record their runs; each body's return value is set by the test.
class CRecChara : public CChara
{
public:
    // One entry per body run, in call order. KAMAE adds the step it ran at, ATTACK1 its step and
    // action id, and the others log their name alone.
    std::vector<std::string> m_Log;
    // True keeps ATTACK1 as the running state after its run; false ends it on that same run.
    bool m_AttackReturns = true;
    A m_AttackNext = A::NONE;
    bool m_KamaeReturns = true;
    bool m_Loop = false; // ATTACK3 hands over to itself every run

    bool ActKamae() override
    {
        // The step is logged before it is raised, so KAMAE0 means a freshly entered state and
        // KAMAE1 would mean one that simply went on.
        m_Log.push_back("KAMAE" + std::to_string(m_ActStep));
        ++m_ActStep;
        return m_KamaeReturns;
    }
    bool ActAttack1() override
    {
        m_Log.push_back("ATTACK1:" + std::to_string(m_ActStep) + ":" + std::to_string(m_ActionId));
        setACTFLG(ACT_FLAG::STAND_ATTACK);
        ++m_ActStep;
        // The choice is made before the return value is given, so one run can both name a
        // successor and report its own end.
        if (m_AttackNext != A::NONE)
            NextAction(m_AttackNext);
        return m_AttackReturns;
    }
    bool ActAttack2() override
    {
        m_Log.push_back("ATTACK2");
        return true;
    }
    bool ActAttack3() override
    {
        m_Log.push_back("ATTACK3");
        setACTFLG(ACT_FLAG::STAND_ATTACK); // busy, as an attack is: no check takes over
        if (m_Loop)
            NextAction(A::ATTACK3);
        return true;
    }
    bool ActRePop() override
    {
        m_Log.push_back("REPOP");
        return true;
    }
    bool ActJump() override
    {
        m_Log.push_back("JUMP");
        return true;
    }
};

class CharaDispatchTest : public CharaTest
{
protected:
    CharaDispatchTest() { Ground(); }
    // The set-up frame already runs KAMAE once, so the log is cleared to leave only what the test
    // itself causes. That run also leaves m_ActStep at 1.
    CRecChara* Ready()
    {
        CRecChara* c = MakeEnemy<CRecChara>();
        Live();
        Frame(); // INIT to MAIN in one frame: an enemy loads nothing
        c->m_Log.clear();
        return c;
    }
    // Requests a state and runs MainProc directly, without a world step. The log is cleared
    // between the two, so it holds just the bodies of this one pass.
    void Act(CRecChara* c, A act)
    {
        c->ActNoReq(act);
        c->m_Log.clear();
        c->MainProc();
    }
};
} // namespace

TEST_F(CharaDispatchTest, ReachesMainAndRunsItsPhasesInTheFirstFrame)
{
    CRecChara* c = MakeEnemy<CRecChara>();
    Live();
    Frame();
    EXPECT_EQ(c->m_Step, CChara::eSTEP::MAIN);
    EXPECT_EQ(c->m_ObjectType, CChara::eOBJTYPE::CHARA);
    ASSERT_EQ(c->m_Log, std::vector<std::string>{"KAMAE0"}) << "KAMAE set up and run once";
    EXPECT_FLOAT_EQ(c->m_ActionTime, 1.0f);
    ASSERT_NE(c->Body(), nullptr);
    EXPECT_TRUE(c->Body()->GetAnimationEntry(1) && !c->Body()->GetAnimationEntry(1)->m_bEnable);

    // The switch is static, so it holds for all characters and not just this one.
    CChara::DisableMainUpdate();
    // PostProc2 would move this value into m_Sleep, so m_Sleep still at 0 after three frames shows
    // that the phase did not run.
    c->m_SleepRev = 5.0f;
    Frame(3);
    EXPECT_EQ(c->m_Log.size(), 1u) << "no phases without the main switch";
    EXPECT_EQ(c->m_Sleep, 0.0f) << "nor hit-stop counting";
}

TEST_F(CharaDispatchTest, AnEndingBodyFallsBackToKamaeInTheSameFrame)
{
    CRecChara* c = Ready();
    c->m_AttackReturns = false;
    Act(c, A::ATTACK1);
    // The fall-back to KAMAE has already given out a new action id by now, so the id ATTACK1
    // logged is found in m_PrevActionId.
    EXPECT_EQ(c->m_Log, (std::vector<std::string>{"ATTACK1:0:" + std::to_string(c->m_PrevActionId), "KAMAE0"}));
    EXPECT_EQ(c->m_ActNo, A::KAMAE);
    EXPECT_FALSE(c->tstFLG(CChara::FLAG::REACT));

    // m_AttackReturns is still false here, so ATTACK1 ends and names a successor in the same run.
    c->m_AttackNext = A::ATTACK2;
    Act(c, A::ATTACK1);
    EXPECT_EQ(c->m_Log.back(), "ATTACK2") << "NextAction's choice stands over the fall-back";
    EXPECT_EQ(c->m_ActNo, A::ATTACK2);
}

TEST_F(CharaDispatchTest, OnlyOneHandOverPerFrame)
{
    CRecChara* c = Ready();
    c->m_Loop = true;
    Act(c, A::ATTACK3);
    // The first run hands over once and the second run asks again, but that request starts no
    // third run. Without this limit a state that names itself would never let the pass end.
    EXPECT_EQ(c->m_Log, (std::vector<std::string>{"ATTACK3", "ATTACK3"}));
    EXPECT_FALSE(c->tstFLG(CChara::FLAG::REACT));
}

TEST_F(CharaDispatchTest, RequestsRestartAndWinOverTheRunningState)
{
    CRecChara* c = Ready();
    Act(c, A::ATTACK1);
    const unsigned first = c->m_ActionId;
    // Puts the state well into its run, so the step of 0 logged next can only come from a restart.
    c->m_ActionTime = 30.0f;
    Act(c, A::ATTACK1);
    EXPECT_EQ(c->m_Log, (std::vector<std::string>{"ATTACK1:0:" + std::to_string(first + 1)}))
        << "requesting the running state restarts it with a new action id";

    // Marks the character as busy attacking; the explicit request for KAMAE must still be taken.
    c->m_ActFlag = CChara::ACT_FLAG::STAND_ATTACK;
    Act(c, A::KAMAE);
    EXPECT_EQ(c->m_ActNo, A::KAMAE);
    EXPECT_EQ(c->m_Log, std::vector<std::string>{"KAMAE0"});

    Act(c, A::FJUMP);
    EXPECT_EQ(c->m_Log, std::vector<std::string>{"JUMP"}) << "FJUMP runs the jump body";
}

TEST_F(CharaDispatchTest, StatesWithoutABodyRefuseIntoKamae)
{
    CRecChara* c = Ready();
    for (A a : {A::EXCEED_LEVER, A::BUFF8, A::ATTACKSKILL5, A::DESTROYATTACK13, A::SKILL, A::THROW7, A::TDOWN3,
                A::DESTROYATTACK14})
    {
        Act(c, a);
        // KAMAE was already running at step 1, so an ignored request would log KAMAE1. KAMAE0
        // shows that the state was entered anew within the same pass.
        EXPECT_EQ(c->m_Log, std::vector<std::string>{"KAMAE0"}) << static_cast<int>(a);
        EXPECT_EQ(c->m_ActNo, A::KAMAE);
    }
    // The bodies are called through this table, and calling through a null member pointer is
    // undefined, so states without a body of their own need an entry too.
    for (auto body : c->m_ActionDelegateTbl)
        EXPECT_NE(body, nullptr) << "every state has a body to call";
}

TEST_F(CharaDispatchTest, AnActionChangeResetsTheFlagWords)
{
    CRecChara* c = Ready();
    using P = CChara::PRG_FLAG;
    c->m_PrgFlag = P::FLOAT | P::DAMAGE | P::EXCEED | P::HIT | P::REFLECT | P::DRAWBACK | P::NATTACK;
    c->m_NotFlag = CChara::NOT_FLAG::SHADOW;
    c->orFLG(CChara::FLAG::CANCEL);
    // The state is set by hand and UpdateAction called directly, so the flags are seen before any
    // body can change them.
    c->m_ActNo = A::ATTACK2;
    c->UpdateAction();
    // FLOAT, DAMAGE and EXCEED outlive the change, while HIT, REFLECT, DRAWBACK and NATTACK are
    // dropped. The mask leaves the two lowest bits out of the comparison.
    EXPECT_EQ(c->m_PrgFlag & ~3, P::FLOAT | P::DAMAGE | P::EXCEED);
    EXPECT_EQ(c->m_NotFlag, 0);
    // CANCEL was raised before the change, and the new action finds NOTICECANCEL set in its
    // otherwise empty word.
    EXPECT_EQ(c->m_AtkFlag2, CChara::ATK_FLAG2::NOTICECANCEL);
    EXPECT_EQ(c->m_AttackTime, -9999.0f);
}

TEST_F(CharaDispatchTest, DeathAndDamageActionRules)
{
    CRecChara* c = Ready();
    using P = CChara::PRG_FLAG;
    c->m_Life = 10;
    c->m_PrgFlag = P::DAMAGE;
    struct Case
    {
        int actFlag;
        int maxDmg, nowDmg;
        // In these cases a limit of -1 never gives way, even at 500 damage taken. Otherwise the
        // damage action starts once the damage taken reaches the limit: 40 of 100 is not enough,
        // 100 of 100 is, and a limit of 0 is reached at once.
        bool expect;
    } cases[] = {{CChara::ACT_FLAG::DOWN, -1, 0, false},    {CChara::ACT_FLAG::DOWN, 0, 0, true},
                 {CChara::ACT_FLAG::STAND, 100, 40, false}, {CChara::ACT_FLAG::STAND, 100, 100, true},
                 {CChara::ACT_FLAG::STAND, 0, 0, true},     {CChara::ACT_FLAG::STAND, -1, 500, false}};
    for (const Case& k : cases)
    {
        c->m_ActFlag = k.actFlag;
        c->m_SuperArmMaxDmg = k.maxDmg;
        c->m_SuperArmNowDmg = k.nowDmg;
        EXPECT_EQ(c->IsDamageAction(), k.expect) << k.actFlag << " " << k.maxDmg << " " << k.nowDmg;
    }
    c->m_Life = 1;
    // Life still to be added counts for an ordinary enemy: 1 - 5 = -4, so it is dead already. For
    // the boss below the same numbers leave it alive, as its remaining life of 1 decides.
    c->m_AddLife = -5;
    EXPECT_TRUE(c->IsDead());
    c->m_bBoss = true;
    EXPECT_FALSE(c->IsDead()) << "a boss with life left";
    c->m_Life = 0;
    c->m_ControlMode = CChara::AI;
    // Life is 0 at this point, so it is the AI control together with the squad type that keeps the
    // character from counting as dead.
    c->m_AIType = CChara::eAITYPE::SQUAD;
    EXPECT_FALSE(c->IsDead()) << "a squad companion is never dead";
}

TEST_F(CharaDispatchTest, OverkilledEnemyJugglesInTheAirAndDiesOnTheGround)
{
    CRecChara* c = Ready();
    c->orFLG(CChara::FLAG::OVERKILL);
    c->m_OverKill = 100.0f;
    // The two checks differ in m_PrgFlag alone: while FLOAT is set no follow-up state is chosen,
    // and once it is gone the answer is DEAD.
    c->m_PrgFlag = CChara::PRG_FLAG::FLOAT | CChara::PRG_FLAG::ACTIVE;
    EXPECT_EQ(c->CheckPostAction(), A::NONE);
    c->m_PrgFlag = CChara::PRG_FLAG::DEFAULT;
    EXPECT_EQ(c->CheckPostAction(), A::DEAD);
}

TEST_F(CharaDispatchTest, RevTimersTakeTheirValueAtTheEndOfTheLastPhase)
{
    CRecChara* c = Ready();
    c->m_SleepRev = 10.0f;
    c->m_MutekiRev = 4.0f;
    c->m_Muteki = 50.0f;
    EXPECT_EQ(c->m_Sleep, 0.0f);
    c->PostProc2();
    EXPECT_EQ(c->m_Sleep, 10.0f);
    EXPECT_EQ(c->m_Muteki, 4.0f) << "the rev value replaces the running timer";
    // The pending value is used up when it is taken over, so the next PostProc2 does not start the
    // timer again.
    EXPECT_EQ(c->m_SleepRev, 0.0f);
    c->m_Log.clear();
    Frame(); // the manager's pass counts 1 off
    EXPECT_TRUE(c->m_Log.empty()) << "hit-stop: no action pass";
    EXPECT_EQ(c->m_Sleep, 9.0f);
    EXPECT_EQ(c->m_Muteki, 3.0f);
    // Nine more frames take m_Sleep from 9 to 0, and the frame after that must run an action body
    // again.
    Frame(9);
    EXPECT_EQ(c->m_Sleep, 0.0f);
    Frame();
    EXPECT_FALSE(c->m_Log.empty());
}

TEST_F(CharaDispatchTest, ComboCounterResetsAfterItsTimeLimit)
{
    struct Case
    {
        float hit;
        // The higher the hit count, the shorter the time allowed: 180 ticks at 50 hits, 150 at 150
        // and 120 at 250.
        int ticks;
    } cases[] = {{150.0f, 150}, {250.0f, 120}, {50.0f, 180}};
    CRecChara* c = Ready();
    for (const Case& k : cases)
    {
        c->m_Hit = k.hit;
        c->m_HitResetCounter = 0.0f;
        // Starting at 1 makes one call fewer than the limit, so the count must survive this loop
        // and fall to 0 on the very next call.
        for (int i = 1; i < k.ticks; ++i)
            c->PostProc2();
        EXPECT_EQ(c->m_Hit, k.hit) << k.hit;
        c->PostProc2();
        EXPECT_EQ(c->m_Hit, 0.0f) << k.hit;
    }
    c->m_ActNo = A::THROW1;
    c->m_Hit = 50.0f;
    // 400 calls are more than twice the 180 after which the same count of 50 was reset above.
    for (int i = 0; i < 400; ++i)
        c->PostProc2();
    EXPECT_EQ(c->m_Hit, 50.0f) << "never during a throw";
}

TEST_F(CharaDispatchTest, StuckInTheAirGetsASidewaysSpeed)
{
    CRecChara* c = Ready();
    c->m_PrgFlag = CChara::PRG_FLAG::FLOAT;
    c->m_YSpd = -0.5f;
    // With the old position equal to the present one and a downward speed set, the character
    // counts as falling without moving. Nothing moves it between the calls, so nine calls leave
    // m_XSpd at 0 and the tenth sets it.
    c->m_OldPos = c->GetPos();
    for (int i = 0; i < 9; ++i)
        c->UpdateCondition();
    EXPECT_EQ(c->m_XSpd, 0.0f);
    c->UpdateCondition();
    EXPECT_FLOAT_EQ(c->m_XSpd, 0.01f);
}

TEST_F(CharaDispatchTest, DeathBookkeepingCreditsTheLastAttacker)
{
    CRecChara* enemy = Ready();
    CChara* squad = Registered(glm::vec3(0), 100, 0);
    CChara* other = Registered(glm::vec3(0), 201, 1);
    enemy->Param().m_Lv = 3;
    enemy->m_BaseParam.m_Exp = 10;
    enemy->m_DmgHit = 11;
    // Keeps the object after its defeat, which lets the same enemy be defeated a second time
    // below.
    enemy->m_bDeadNotDestory = true;

    m_SceneManager->m_MissionId = CGameManager::SPMISSIONID;
    m_SceneManager->m_ItemGetRate = CSceneManager::ITEMGETRATE_MAX; // a sure award quarters the rate
    enemy->m_LastDmgUniqueId = squad->m_UniqueId;
    enemy->orFLG(CChara::FLAG::DESTROY);
    EXPECT_FALSE(enemy->PreProc());
    EXPECT_EQ(m_SceneManager->m_ItemGetRate, 2500) << "the wave mission's item roll follows a defeat";
    EXPECT_EQ(squad->Param().m_Exp, 21) << "10 + 2 x 5, times 1.05 for 11 hits taken";
    EXPECT_EQ(squad->Param().GetCountTbl(CCharaData::ENEMYDESTROYNUM), 1);
    EXPECT_FALSE(enemy->m_bActive) << "kept, back at its placement and inactive";
    EXPECT_FALSE(enemy->tstFLG(CChara::FLAG::DESTROY));

    // This attacker shares the enemy's m_No of 1, whereas the one credited above has 0.
    enemy->m_LastDmgUniqueId = other->m_UniqueId;
    enemy->orFLG(CChara::FLAG::DESTROY);
    enemy->PreProc();
    EXPECT_EQ(other->Param().m_Exp, 0) << "an enemy's kill gives nothing";
    EXPECT_EQ(m_SceneManager->m_ItemGetRate, 2500) << "and no roll";
}

TEST_F(CharaDispatchTest, ARespawningEnemyComesBackWithRepop)
{
    CRecChara* c = Ready();
    c->m_RePopTimeMax = 600.0f;
    c->m_DefaultArrangementPos = glm::vec3(3, 0, 0);
    // Away from the placement position, so that the return to x 3 can be seen.
    c->SetPos(glm::vec3(-5, 0, 0));
    c->orFLG(CChara::FLAG::DESTROY);
    Frame();
    EXPECT_EQ(c->m_Step, CChara::eSTEP::REPOPWAIT);
    EXPECT_FALSE(c->m_bActive);
    EXPECT_EQ(c->GetPos(), glm::vec3(3, 0, 0));
    // The 600 frames use up the whole wait but do not end it; the return to MAIN comes one frame
    // later.
    Frame(600);
    EXPECT_EQ(c->m_Step, CChara::eSTEP::REPOPWAIT) << "the wait counted down to 0";
    Frame();
    EXPECT_EQ(c->m_Step, CChara::eSTEP::MAIN);
    EXPECT_TRUE(c->m_bActive);
    EXPECT_EQ(c->m_ActNo, A::REPOP) << "requested and taken in the frame the wait ended";
    EXPECT_EQ(c->m_Log.back(), "REPOP");
}

TEST_F(CharaDispatchTest, TheSpecialMissionPlaysALevelOneCopyOfThePlayerRecord)
{
    CCharaData& saved = m_Game.m_Chara;
    saved.m_Lv = 40;
    saved.m_Exp = 77;
    CChara::UpdateLvUp(saved);
    // A copy, since saved refers to the game's own record and would show any change made to it.
    const CCharaData before = saved;
    CCharaData lv1 = saved;
    lv1.m_Lv = 1;
    CChara::UpdateLvUp(lv1);
    // If both levels had the same life, the stat comparison below could not tell them apart, so
    // the test stops here.
    ASSERT_LT(lv1.m_Hp, before.m_Hp);

    // Must be set before InitParam, which chooses the record the character plays with.
    m_SceneManager->m_MissionId = CGameManager::SPMISSIONID;
    CChara* c = Make<CChara>("human000", glm::vec3(0), 0, 0);
    c->m_ControlMode = CChara::PAD;
    c->InitParam();
    const CCharaData& run = c->Param();
    // Compares addresses: the character must hold a record of its own, or progress in the mission
    // would be written into the saved one.
    EXPECT_NE(&run, &saved);
    EXPECT_EQ(run.m_Lv, 1);
    EXPECT_EQ(run.m_Exp, 0);
    const std::array<int, 6> got = {run.m_Hp, run.m_Atk, run.m_Def, run.m_Tec, run.m_Luc, run.m_Min};
    const std::array<int, 6> want = {lv1.m_Hp, lv1.m_Atk, lv1.m_Def, lv1.m_Tec, lv1.m_Luc, lv1.m_Min};
    EXPECT_EQ(got, want) << "stats of level 1, not of the saved level";
    EXPECT_EQ(saved.m_Lv, 40);
    EXPECT_EQ(saved.m_Hp, before.m_Hp) << "the saved record is left alone";
}

// A damage shake moves the body's drawn mesh while it runs, decays, and ends back at rest.
TEST_F(CharaDispatchTest, TheCharactersOwnShakeRunsDownAndOffsetsItsBody)
{
    CRecChara* c = Ready();
    c->m_Shake.SetShake(glm::vec3(0.15f, 0.0f, 0.0f), glm::vec3(0.0f), glm::vec3(60.0f, 0.0f, 0.0f),
                        glm::vec3(0.95f, 0.0f, 0.0f), 6.0f);
    std::vector<float> x;
    // Eight frames outlast the 6.0 given to SetShake, so the last samples are taken after the
    // shake has ended.
    for (int i = 0; i < 8; ++i)
    {
        Frame();
        x.push_back(c->Body()->m_MeshDrawOffset.x);
        EXPECT_EQ(c->Body()->m_MeshDrawOffset, c->m_Shake.GetShake()) << i;
    }
    EXPECT_NEAR(x[0], 0.15f, 1e-5f) << "cos 0 of the full amplitude";
    EXPECT_LT(x[1], 0.1f);
    EXPECT_FALSE(c->m_Shake.IsShake()) << "the timer ran down";
    EXPECT_EQ(x.back(), 0.0f);
}
