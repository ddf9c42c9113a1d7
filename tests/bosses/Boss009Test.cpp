#include "BossFixture.h"

#include "anim/CMotGfx2.h"
#include "bosses/CChara_Boss009.h"
#include "chara/actions/CShotInstance.h"
#include "chara/actions/CShotManager.h"
#include "core/CGameData.h"

#include <set>
#include <string>
#include <vector>

namespace
{
using AIT = CChara::eAITYPE;
using B9 = CChara_Boss009;

class Boss009Test : public BossTest
{
protected:
    CChara_Boss009* Boss009(const std::string& code = "boss009a", glm::vec3 pos = glm::vec3(0.0f), int id = 200,
                            bool floors = true)
    {
        auto* b = MakeEnemy<CChara_Boss009>("puppets/boss/boss009.json", code, pos, id);
        b->m_bBoss = true;
        b->m_DestroyAttack = static_cast<int>(CChara::eACT::DESTROYATTACK23);
        b->m_AIType = AIT::TYPE1;
        if (floors)
            for (const char* n : {"coll0", "coll1"})
            {
                engine::GameObject* c = engine::GameObject::Create(n);
                c->GetTransform().SetParent(b->GetTransform(), false);
            }
        return b;
    }
    static engine::GameObject* Floor(CChara* b, const char* name)
    {
        return b->GetTransform()->Find(name)->GetGameObject();
    }
    // A character with a body standing on (or jumping off) a floor of the boss.
    CChara* Rider(CChara* b, const char* floor, glm::vec3 pos, bool airborne = false, int id = 300)
    {
        CChara* r = MakeEnemy<CChara>("puppets/chara/enemy001.json", "enemy001", pos, id);
        r->m_FloorTransform = Floor(b, floor);
        if (airborne)
            r->orPRGFLG(PRG::FLOAT);
        return r;
    }
    static void HitFraction(CChara* c, float f) { Hit(c, static_cast<int>(static_cast<float>(c->GetTotalHp()) * f)); }
    static void ToLife(CChara* c, float f)
    {
        c->m_Life = static_cast<int>(static_cast<float>(c->GetTotalHp()) * f);
    }
    // One AI frame that carries on the action type chosen before.
    static int Continue(CChara* c)
    {
        c->m_Pad.normal = ePAD::NONE;
        c->m_AI.m_Act = AIACT::ACTION;
        c->m_AI.m_TimeOut = 180.0f;
        c->UpdateAI();
        return static_cast<int>(c->m_Pad.normal);
    }
    static void RunWhile(CChara* c, A act, int limit = 600)
    {
        for (int i = 0; i < limit && c->m_ActNo == act; ++i)
            Body(c, 1);
    }
    static void RunTo(CChara* c, float time)
    {
        while (c->m_ActionTime < time)
            Body(c, 1);
    }
    static void RunToStep(CChara* c, int step, int limit = 600)
    {
        for (int i = 0; i < limit && c->m_ActStep < step; ++i)
            Body(c, 1);
        ASSERT_EQ(c->m_ActStep, step);
    }
};

TEST_F(Boss009Test, TheRowsSpheresAndVariants)
{
    CChara_Boss009* b = Boss009();
    struct Press
    {
        int held;
        A act;
    };
    for (const Press p : {Press{B9::PAD_COMBO4_V, A::ATTACK1}, Press{B9::PAD_HAMMERKNUCKLE_V, A::ATTACK2},
                          Press{B9::PAD_UPCOMBO2_V, A::UPATTACK1}, Press{B9::PAD_DOWNCOMBO2_V, A::DOWNATTACK1},
                          Press{B9::PAD_BACKSTEP_V, A::ESCAPE}, Press{B9::PAD_HEADATTACK_V, A::ATTACK3},
                          Press{B9::PAD_STANP_V, A::ATTACK4}, Press{B9::PAD_BACKATTACK_V, A::ATTACK5},
                          Press{B9::PAD_SHOTLASER_V, A::SHOT1}, Press{B9::PAD_SHOTMECH_V, A::SHOT2},
                          Press{B9::PAD_SHOTGEYSER_V, A::SHOT3}, Press{B9::PAD_JUMPRETURN_V, A::SHOT4}})
    {
        b->m_ActNo = A::KAMAE;
        b->m_ActFlag = AF::STAND;
        b->m_PrgFlag = PRG::DEFAULT;
        b->m_Pad.normal = b->m_Pad.trigger = static_cast<ePAD>(p.held);
        EXPECT_EQ(b->CheckAttack(), p.act) << p.held;
    }
    ASSERT_EQ(b->m_DamageCollision.size(), 17u);
    int big = 0;
    for (const auto& s : b->m_DamageCollision)
    {
        EXPECT_EQ(s->m_LifeMax, 0) << "nothing breaks off in the fight";
        big += s->m_Radius == 1.5f ? 1 : 0;
    }
    EXPECT_EQ(big, 7);
    int id = 300;
    for (const auto& [code, index] : std::vector<std::pair<std::string, int>>{
             {"boss009a", 0}, {"boss009b", 1}, {"boss009c", 2}, {"boss009d", 3}, {"boss009e", 4}, {"boss009x", 0}})
        EXPECT_EQ(Boss009(code, glm::vec3(0.0f), id++, false)->m_CodeTypeIndex, index) << code;
}

// A rider on "coll1" goes with the boss's move and with the floor's own motion after the matrices;
// one in the air, or on a floor the boss does not have, stays where it is.
TEST_F(Boss009Test, TheFloorsCarryTheirRidersNotTheAirborne)
{
    CChara_Boss009* b = Boss009();
    CChara* rider = Rider(b, "coll1", glm::vec3(-1.0f, 3.0f, 0.0f));
    CChara* jumper = Rider(b, "coll1", glm::vec3(-2.0f, 4.0f, 0.0f), true, 301);
    EXPECT_TRUE(b->IsRideOn());
    b->UpdateMoveCallback(glm::vec3(0.25f, 0.0f, 0.0f));
    EXPECT_NEAR(rider->GetPos().x, -0.75f, 1e-5f);
    EXPECT_NEAR(jumper->GetPos().x, -2.0f, 1e-5f);
    // The stance breathes: each frame the floor follows its node and the rider by as much.
    Body(b, 1);
    for (int frame = 0; frame < 40; frame += 10)
    {
        SCOPED_TRACE(frame);
        const glm::vec3 floor = Floor(b, "coll1")->GetTransform().GetPosition();
        const glm::vec3 before = rider->GetPos(), jumperBefore = jumper->GetPos();
        b->UpdateMtxAfterCallback();
        const glm::vec3 node = b->GetNodePos("coll1");
        EXPECT_NEAR(glm::length(Floor(b, "coll1")->GetTransform().GetPosition() - node), 0.0f, 1e-5f);
        EXPECT_NEAR(glm::length(rider->GetPos() - (before + node - floor)), 0.0f, 1e-4f);
        EXPECT_EQ(jumper->GetPos(), jumperBefore);
        Body(b, 10);
    }
    rider->orPRGFLG(PRG::FLOAT);
    EXPECT_FALSE(b->IsRideOn()) << "nobody stands on it";
    CChara_Boss009* bare = Boss009("boss009a", glm::vec3(0.0f), 201, false);
    EXPECT_FALSE(bare->IsRideOn());
    bare->UpdateMtxAfterCallback();
    bare->UpdateMoveCallback(glm::vec3(1.0f, 0.0f, 0.0f));
}

// Riders first, then the arena bound, before every other rule: the head attack on either floor and
// in either routine, also past x 46; without a rider, past 46 the jump return at any distance.
TEST_F(Boss009Test, RidersThenTheBoundComeFirst)
{
    struct Case
    {
        AIT phase;
        float bossX, playerX;
        const char* floor; // the rider's, or none
        int press;
    };
    const Case cases[] = {
        {AIT::TYPE1, 0.0f, 2.0f, "coll0", B9::PAD_HEADATTACK_V},
        {AIT::TYPE1, 50.0f, 51.0f, "coll1", B9::PAD_HEADATTACK_V},
        {AIT::TYPE2, 0.0f, 20.0f, "coll1", B9::PAD_HEADATTACK_V},
        {AIT::TYPE3, 0.0f, 4.0f, "coll0", B9::PAD_HEADATTACK_V}, // before the laser it owes
        {AIT::TYPE1, 50.0f, 51.0f, nullptr, B9::PAD_JUMPRETURN_V},
        {AIT::TYPE1, 50.0f, 10.0f, nullptr, B9::PAD_JUMPRETURN_V},
        {AIT::TYPE2, -50.0f, -49.0f, nullptr, B9::PAD_JUMPRETURN_V},
        {AIT::TYPE3, 50.0f, 30.0f, nullptr, B9::PAD_JUMPRETURN_V},
    };
    int id = 300;
    for (const Case& k : cases)
    {
        SCOPED_TRACE(id);
        CChara_Boss009* b = Boss009("boss009a", glm::vec3(k.bossX, 0, 0), id++);
        b->m_AIType = k.phase;
        b->m_Boss009_LaserCount = 5;
        CChara* p = Player(glm::vec3(k.playerX, 0, 0));
        CChara* r = k.floor ? Rider(b, k.floor, glm::vec3(k.bossX, 3.0f, 0.0f), false, id++) : nullptr;
        Body(b, 1);
        EXPECT_EQ(Turn(b), k.press);
        for (CChara* c : {p, r, static_cast<CChara*>(b)})
            if (c)
                CChara::RemoveObjectList(c);
        b->ClearAIAttackChara();
    }
}

// One phase a change of life: 100 % to 30 % in one hit is TYPE2, the next change TYPE3; each with
// the break reaction and its preset counters, and never further.
TEST_F(Boss009Test, OnePhaseALifeChange)
{
    CChara_Boss009* b = Boss009();
    b->m_Boss009_TurnCount = 1;
    HitFraction(b, 0.7f);
    EXPECT_EQ(b->m_AIType, AIT::TYPE2) << "30 %, one phase only";
    EXPECT_EQ(b->m_ActNoReq, A::DAMAGE);
    EXPECT_TRUE(b->tstFLG(CChara::FLAG::ACTREQ));
    EXPECT_EQ(b->m_Boss009_AttackCount, 3);
    EXPECT_EQ(b->m_Boss009_TurnCount, 0);
    b->clrFLG(CChara::FLAG::ACTREQ);
    b->m_Boss009_TurnCount = 1;
    Hit(b, 1);
    EXPECT_EQ(b->m_AIType, AIT::TYPE3);
    EXPECT_TRUE(b->tstFLG(CChara::FLAG::ACTREQ));
    EXPECT_EQ(b->m_Boss009_AttackCount, 0);
    EXPECT_EQ(b->m_Boss009_LaserCount, 5);
    EXPECT_EQ(b->m_Boss009_TurnCount, 0);
    b->clrFLG(CChara::FLAG::ACTREQ);
    Hit(b, 1);
    EXPECT_EQ(b->m_AIType, AIT::TYPE3);
    EXPECT_FALSE(b->tstFLG(CChara::FLAG::ACTREQ));
    // Spawned in TYPE3 it never changes.
    CChara_Boss009* late = Boss009("boss009a", glm::vec3(0.0f), 201, false);
    late->m_AIType = AIT::TYPE3;
    HitFraction(late, 0.9f);
    EXPECT_EQ(late->m_AIType, AIT::TYPE3);
    EXPECT_FALSE(late->tstFLG(CChara::FLAG::ACTREQ));
}

// 66 % hit to 64 %: TYPE2 with the attack counter at 3, so the mech volley comes next: at once up
// to 5 away, after the long approach (8 to 8.5) from farther.
TEST_F(Boss009Test, From66To64TheMechsComeNext)
{
    int id = 300;
    for (const float px : {4.0f, 20.0f})
    {
        SCOPED_TRACE(px);
        CChara_Boss009* b = Boss009("boss009a", glm::vec3(0.0f), id++, false);
        ToLife(b, 0.66f);
        Hit(b, 1);
        EXPECT_EQ(b->m_AIType, AIT::TYPE1) << "still above 65 %";
        HitFraction(b, 0.02f);
        ASSERT_EQ(b->m_AIType, AIT::TYPE2);
        EXPECT_EQ(b->m_Boss009_AttackCount, 3);
        b->clrFLG(CChara::FLAG::ACTREQ);
        CChara* p = Player(glm::vec3(px, 0, 0));
        Body(b, 1);
        if (px <= 5.0f)
        {
            EXPECT_EQ(Turn(b), B9::PAD_SHOTMECH_V);
        }
        else
        {
            EXPECT_EQ(Turn(b), static_cast<int>(ePAD::FORWARD));
            EXPECT_EQ(b->m_AI.m_ActionType, PLAN::MOVE_L);
            p->SetPos(glm::vec3(8.2f, 0, 0));
            EXPECT_EQ(Continue(b), 0) << "arrived";
            EXPECT_EQ(Continue(b), B9::PAD_SHOTMECH_V);
        }
        EXPECT_EQ(b->m_Boss009_AttackCount, 0);
        CChara::RemoveObjectList(p);
        CChara::RemoveObjectList(b);
        b->ClearAIAttackChara();
    }
}

// Entering TYPE3 owes the laser; after it the count restarts from 0 and the attacks add to it, the
// combo and the backstep not.
TEST_F(Boss009Test, TheLaserOpensTYPE3)
{
    CChara_Boss009* b = Boss009("boss009a", glm::vec3(0.0f), 200, false);
    HitFraction(b, 0.5f);
    b->clrFLG(CChara::FLAG::ACTREQ);
    HitFraction(b, 0.2f);
    b->clrFLG(CChara::FLAG::ACTREQ);
    ASSERT_EQ(b->m_AIType, AIT::TYPE3);
    CChara* p = Player(glm::vec3(4.0f, 0, 0));
    Body(b, 1);
    EXPECT_EQ(Turn(b), B9::PAD_SHOTLASER_V);
    EXPECT_EQ(b->m_Boss009_LaserCount, 0);
    EXPECT_EQ(Turn(b), B9::PAD_DOWNCOMBO2_V) << "4 away: the close attack, the player under its body";
    EXPECT_EQ(b->m_Boss009_LaserCount, 1);
    p->SetPos(glm::vec3(4.0f, 10.0f, 0.0f));
    EXPECT_EQ(Turn(b), B9::PAD_UPCOMBO2_V) << "above it";
    EXPECT_EQ(b->m_Boss009_LaserCount, 2);
    // The long approach's combo resets the attack count and leaves the laser's.
    b->m_Boss009_AttackCount = 4;
    p->SetPos(glm::vec3(10.2f, 0, 0));
    EXPECT_EQ(Turn(b), 0);
    EXPECT_EQ(b->m_AI.m_ActionType, static_cast<PLAN>(B9::AI_COMBO));
    EXPECT_EQ(Continue(b), B9::PAD_COMBO4_V);
    EXPECT_EQ(b->m_Boss009_AttackCount, 0);
    EXPECT_EQ(b->m_Boss009_LaserCount, 2);
}

// A target behind: two turns, then the forced pair (the back attack, it being still behind) and the
// turn count back to 0, in either routine.
TEST_F(Boss009Test, TwoTurnsForceTheStompOrTheBackAttack)
{
    int id = 300;
    for (const AIT phase : {AIT::TYPE1, AIT::TYPE2})
    {
        SCOPED_TRACE(static_cast<int>(phase));
        CChara_Boss009* b = Boss009("boss009a", glm::vec3(0.0f), id++, false);
        b->m_AIType = phase;
        CChara* p = Player(glm::vec3(-4.0f, 0, 0));
        Body(b, 1);
        EXPECT_EQ(Turn(b), BCK);
        EXPECT_EQ(Turn(b), BCK);
        EXPECT_EQ(b->m_Boss009_TurnCount, 2);
        EXPECT_EQ(Turn(b), B9::PAD_BACKATTACK_V);
        EXPECT_EQ(b->m_Boss009_TurnCount, 0);
        // In front the forced attack is the stomp; an attack between two turns does not reset them.
        EXPECT_EQ(Turn(b), BCK);
        p->SetPos(glm::vec3(4.0f, 0, 0));
        Turn(b);
        p->SetPos(glm::vec3(-4.0f, 0, 0));
        EXPECT_EQ(Turn(b), BCK);
        p->SetPos(glm::vec3(4.0f, 0, 0));
        EXPECT_EQ(Turn(b), B9::PAD_STANP_V);
        CChara::RemoveObjectList(p);
        CChara::RemoveObjectList(b);
        b->ClearAIAttackChara();
    }
}

// TYPE1 with the target 2 away: a roll of 1 to 4 the close attack, 5 to 10 the backstep.
TEST_F(Boss009Test, TwoAwayTheRollPicksTheBackstep)
{
    std::set<int> seen;
    int id = 300;
    for (int seed = 1; seed <= 30 && seen.size() < 2; ++seed)
    {
        engine::Random::Global().Seed(static_cast<uint32_t>(seed));
        const int roll = CChara::RANDAI(10);
        CChara_Boss009* b = Boss009("boss009a", glm::vec3(0.0f), id++, false);
        CChara* p = Player(glm::vec3(2.0f, 0, 0));
        Body(b, 1);
        engine::Random::Global().Seed(static_cast<uint32_t>(seed));
        const int press = Turn(b);
        EXPECT_EQ(press, roll <= 4 ? B9::PAD_DOWNCOMBO2_V : B9::PAD_BACKSTEP_V) << "roll " << roll;
        seen.insert(roll <= 4 ? 0 : 1);
        CChara::RemoveObjectList(p);
        CChara::RemoveObjectList(b);
        b->ClearAIAttackChara();
    }
    EXPECT_EQ(seen.size(), 2u);
}

// The run: its first footfall on its first running frame, then one every 30 ticks.
TEST_F(Boss009Test, TheFirstFootfallComesAtOnce)
{
    CChara_Boss009* b = Boss009();
    Start(b, A::RUN);
    Body(b, 1);
    EXPECT_EQ(Effects(CEffectManager::SMOKE_DOWN), 1) << "the start's smoke";
    RunToStep(b, 2);
    EXPECT_FLOAT_EQ(b->m_XSpd, 0.15f);
    std::vector<int> footfalls;
    for (int t = 0; t < 70; ++t)
    {
        const int before = Effects(CEffectManager::SMOKE_DOWN);
        Body(b, 1);
        if (Effects(CEffectManager::SMOKE_DOWN) > before)
            footfalls.push_back(t);
    }
    EXPECT_EQ(footfalls, (std::vector<int>{0, 30, 60}));
    EXPECT_EQ(b->m_ActNo, A::RUN) << "it never ends by itself";
}

// The defeat: the head off at 320 and the body blown the frame after, the boss done at 471.
TEST_F(Boss009Test, TheDefeatTakesItApartTo471)
{
    CChara_Boss009* b = Boss009();
    Start(b, A::DESTROYDAMAGE);
    RunTo(b, 320.0f);
    EXPECT_TRUE(b->Body()->IsNodeVisibilityFromName("head"));
    EXPECT_FALSE(b->Body()->IsNodeVisibilityFromName("front_head")) << "off at 304";
    EXPECT_FALSE(b->Body()->IsNodeVisibilityFromName("l_hand")) << "off at 249";
    Body(b, 1);
    EXPECT_FALSE(b->Body()->IsNodeVisibilityFromName("head"));
    EXPECT_TRUE(b->Body()->IsNodeVisibilityFromName("body"));
    Body(b, 1);
    EXPECT_FALSE(b->Body()->IsNodeVisibilityFromName("body"));
    EXPECT_TRUE(b->tstNOTFLG(CChara::NOT_FLAG::DAMAGE));
    RunTo(b, 471.0f);
    EXPECT_FALSE(b->Body()->IsNodeVisibilityFromName("tail2"));
    EXPECT_FALSE(b->tstFLG(CChara::FLAG::DESTROY));
    EXPECT_EQ(b->m_ActStep, 16);
    Body(b, 1);
    EXPECT_TRUE(b->tstFLG(CChara::FLAG::DESTROY));
}

// The combo: b is the tick "attack1" starts; the hits set up at b + 52, 79, 108 and 135 (the last
// into a window from b + 132), each landing 3 ticks later.
TEST_F(Boss009Test, TheComboWindowsAndLandings)
{
    CChara_Boss009* b = Boss009();
    Start(b, A::ATTACK1);
    RunToStep(b, 3);
    const float base = b->m_ScripteFTmp[0];
    EXPECT_GT(base, 48.0f);
    struct Window
    {
        float tick, start, end;
    };
    std::vector<Window> windows;
    std::vector<float> landings;
    while (b->m_ActNo == A::ATTACK1 && b->m_ActionTime < base + 150.0f)
    {
        const float tick = b->m_ActionTime, start = b->m_AttackTime;
        const int breaks = Effects(CEffectManager::GROUND_BREAK);
        Body(b, 1);
        if (b->m_AttackTime != start)
            windows.push_back({tick - base, b->m_AttackTime - base, b->m_AttackTimeEnd - base});
        if (Effects(CEffectManager::GROUND_BREAK) > breaks)
            landings.push_back(tick - base);
    }
    ASSERT_EQ(windows.size(), 4u);
    const Window expected[] = {{52, 52, 56}, {79, 79, 83}, {108, 108, 112}, {135, 132, 136}};
    for (size_t i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(windows[i].tick, expected[i].tick);
        EXPECT_FLOAT_EQ(windows[i].start, expected[i].start);
        EXPECT_FLOAT_EQ(windows[i].end, expected[i].end);
    }
    EXPECT_EQ(landings, (std::vector<float>{55, 82, 111, 138}));
    EXPECT_EQ(b->m_AttackCollision.size(), 1u);
    EXPECT_FLOAT_EQ(b->m_AtkPowRate, 1.5f);
}

// The hammer knuckle's leap, 64 to 91: 5 short of a player ahead, 10 at the most, none for one close
// or behind.
TEST_F(Boss009Test, TheHammerKnuckleLeapsShortOfThePlayer)
{
    struct Case
    {
        float playerX, speed;
    };
    int id = 300;
    for (const Case& k : {Case{8.0f, 3.0f / 26.0f}, Case{12.0f, 10.0f / 26.0f}, Case{4.0f, 0.0f}, Case{-4.0f, 0.0f}})
    {
        SCOPED_TRACE(k.playerX);
        CChara_Boss009* b = Boss009("boss009a", glm::vec3(0.0f), id++, false);
        CChara* p = Player(glm::vec3(k.playerX, 0, 0));
        Start(b, A::ATTACK2);
        RunTo(b, 64.0f);
        EXPECT_FLOAT_EQ(b->m_XSpd, 0.0f);
        std::set<float> speeds;
        while (b->m_ActionTime < 91.0f)
        {
            Body(b, 1);
            speeds.insert(b->m_XSpd);
        }
        EXPECT_EQ(speeds, (std::set<float>{k.speed})) << "27 ticks at one speed";
        Body(b, 1);
        EXPECT_FLOAT_EQ(b->m_XSpd, 0.0f) << "the slam at 91";
        CChara::RemoveObjectList(p);
        CChara::RemoveObjectList(b);
    }
}

// The laser's jump lands 20 past the nearer of player and boss, away from the player; the landing
// turns it to the player, and "shot1" sets flag 517 in mission 11 only.
TEST_F(Boss009Test, TheLaserJumpsAwayAndSetsItsFlag)
{
    struct Case
    {
        float bossX, playerX, yaw;
        int mission;
        float speed; // along the facing
    };
    const Case cases[] = {
        {5.0f, -10.0f, 0.0f, 11, 20.0f / 61.0f},    // lands at 25
        {5.0f, -10.0f, 180.0f, 0, -20.0f / 61.0f},  // the same facing the other way
        {-5.0f, 10.0f, 0.0f, 0, -20.0f / 61.0f},    // lands at -25
        {30.0f, 10.0f, 0.0f, 11, -40.0f / 61.0f},   // lands at -10
    };
    int id = 300;
    for (const Case& k : cases)
    {
        SCOPED_TRACE(id);
        m_Sm->m_MissionId = k.mission;
        CGameManager::GameData().SetFlag(B9::LASER_FLAG, false);
        CChara_Boss009* b = Boss009("boss009a", glm::vec3(k.bossX, 0, 0), id++, false);
        Face(b, k.yaw);
        CChara* p = Player(glm::vec3(k.playerX, 0, 0));
        Start(b, A::SHOT1);
        RunToStep(b, 4);
        EXPECT_NEAR(b->m_XSpd, k.speed, 1e-6f);
        EXPECT_FLOAT_EQ(b->m_YSpd, 0.395f);
        EXPECT_FLOAT_EQ(b->m_YAcc, -0.01286f);
        EXPECT_EQ(b->m_ActTakeOnRev, A::SHOT1);
        Body(b, 5);
        EXPECT_EQ(b->m_ActStep, 4) << "in the air";
        b->clrPRGFLG(PRG::FLOAT);
        b->SetPos(glm::vec3(k.bossX + 61.0f * k.speed * (k.yaw == 0.0f ? 1.0f : -1.0f), 0.0f, 0.0f));
        Body(b, 2); // the turn shows in the pose of the frame after
        EXPECT_EQ(b->IsRev(), b->GetPos().x > k.playerX) << "turned to the player";
        RunToStep(b, 6);
        EXPECT_EQ(CGameManager::GameData().GetFlag(B9::LASER_FLAG), k.mission == 11);
        CChara::RemoveObjectList(p);
        CChara::RemoveObjectList(b);
    }
    // Without a player it jumps straight up.
    CChara_Boss009* b = Boss009("boss009a", glm::vec3(5.0f, 0, 0), id++, false);
    Start(b, A::SHOT1);
    RunToStep(b, 4);
    EXPECT_FLOAT_EQ(b->m_XSpd, 0.0f);
    m_Sm->m_MissionId = 0;
}

// The geyser line, 3 apart from the left hand: +3 .. +24 facing +x, -3 .. -24 the other way; four
// with delays 0 to 3T, four a frame later with 4T to 7T less that frame.
TEST_F(Boss009Test, TheGeyserLineMarchesAheadEitherFacing)
{
    std::string error;
    CShotManager* shots = CreateGameShotManager(error);
    ASSERT_NE(shots, nullptr) << error;
    shots->m_GeyserGenerateOffsetX = 3.0f;
    const float t = shots->m_GeyserGenerateTime;
    int id = 300;
    for (const float yaw : {0.0f, 180.0f})
    {
        SCOPED_TRACE(yaw);
        CChara_Boss009* b = Boss009("boss009a", glm::vec3(0.0f), id++, false);
        Face(b, yaw);
        const float side = yaw == 0.0f ? 1.0f : -1.0f;
        Start(b, A::SHOT3);
        std::set<const CShotInstance*> seen;
        for (CShotInstance* s : shots->m_InstanceList)
            seen.insert(s);
        struct Made
        {
            float tick, dx, delay;
        };
        std::vector<Made> made;
        while (b->m_ActNo == A::SHOT3 && b->m_ActionTime < 80.0f)
        {
            const float tick = b->m_ActionTime;
            Body(b, 1);
            const float hx = b->GetNodePos("l_hand_top").x;
            for (CShotInstance* s : shots->m_InstanceList)
                if (s->m_Type == CShotManager::GEYSER && seen.insert(s).second)
                    made.push_back({tick, s->GetTransform()->GetPosition().x - hx, s->m_Delay});
        }
        ASSERT_EQ(made.size(), 8u);
        for (size_t i = 0; i < 8; ++i)
        {
            SCOPED_TRACE(i);
            const float fi = static_cast<float>(i);
            EXPECT_FLOAT_EQ(made[i].tick, i < 4 ? 71.0f : 72.0f);
            EXPECT_NEAR(made[i].dx, side * 3.0f * (fi + 1.0f), 0.01f);
            EXPECT_FLOAT_EQ(made[i].delay, fi * t - (i < 4 ? 0.0f : 1.0f));
        }
    }
}

// The backstep: untouchable from its first frame to 30; variants c to e then raise two geysers,
// one o behind the right foot and one under the left, each 31 ticks late.
TEST_F(Boss009Test, TheBackstepsGeysersByVariant)
{
    std::string error;
    CShotManager* shots = CreateGameShotManager(error);
    ASSERT_NE(shots, nullptr) << error;
    const float o = shots->m_GeyserGenerateOffsetX;
    int id = 300;
    for (const auto& [code, geysers] : std::vector<std::pair<std::string, size_t>>{
             {"boss009a", 0}, {"boss009b", 0}, {"boss009c", 2}, {"boss009d", 2}, {"boss009e", 2}})
    {
        SCOPED_TRACE(code);
        CChara_Boss009* b = Boss009(code, glm::vec3(0.0f), id++, false);
        std::set<const CShotInstance*> seen;
        for (CShotInstance* s : shots->m_InstanceList)
            seen.insert(s);
        Start(b, A::ESCAPE);
        Body(b, 1);
        EXPECT_TRUE(b->tstNOTFLG(CChara::NOT_FLAG::DAMAGE));
        RunTo(b, 6.0f);
        EXPECT_FLOAT_EQ(b->m_XSpd, -0.425f);
        RunTo(b, 30.0f);
        EXPECT_TRUE(b->tstNOTFLG(CChara::NOT_FLAG::DAMAGE));
        Body(b, 1);
        const float rx = b->GetNodeGroundPos("r_foot").x, lx = b->GetNodeGroundPos("l_foot").x;
        EXPECT_FALSE(b->tstNOTFLG(CChara::NOT_FLAG::DAMAGE));
        EXPECT_FLOAT_EQ(b->m_XSpd, -0.15f);
        std::vector<CShotInstance*> made;
        for (CShotInstance* s : shots->m_InstanceList)
            if (s->m_Type == CShotManager::GEYSER && seen.insert(s).second)
                made.push_back(s);
        ASSERT_EQ(made.size(), geysers);
        if (geysers == 2)
        {
            EXPECT_NEAR(made[0]->GetTransform()->GetPosition().x, rx - o, 0.01f);
            EXPECT_NEAR(made[1]->GetTransform()->GetPosition().x, lx, 0.01f);
            for (const CShotInstance* s : made)
                EXPECT_FLOAT_EQ(s->m_Delay, 31.0f);
        }
        CChara::RemoveObjectList(b);
    }
}
} // namespace
