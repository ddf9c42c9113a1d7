#include "chara/actions/CShotInstance.h"
#include "chara/actions/CShotManager.h"

#include "enemies/CChara_Enemy011.h"
#include "enemies/EnemyFixture.h"
#include "engine/base/Random.h"

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace
{
class Enemy011Test : public EnemyTest
{
protected:
    using AI = CChara::eAITYPE;
    static constexpr int UP = static_cast<int>(ePAD::UP), RIGHT = static_cast<int>(ePAD::RIGHT),
                         A_BUTTON = static_cast<int>(ePAD::A);

    CChara_Enemy011* Lancer(glm::vec3 pos = glm::vec3(3, 0, 0), int id = 200)
    {
        CChara_Enemy011* e = MakeEnemy<CChara_Enemy011>("puppets/enemy/enemy011.json", "enemy011a", pos, id);
        Face(e, 180.0f); // toward the player at the origin
        return e;
    }
    static CChara::CCollision* Shield(CChara* c)
    {
        for (auto& d : c->m_DamageCollision)
            if (d->m_LifeMax != 0)
                return d.get();
        return nullptr;
    }
    void ShotManager()
    {
        std::string error;
        ASSERT_NE(CreateGameShotManager(error), nullptr) << error;
    }
    // The new projectiles of a body run for n ticks, by the tick they came out at.
    std::vector<std::pair<int, CShotInstance*>> Shots(CChara* c, A act, int n)
    {
        std::vector<std::pair<int, CShotInstance*>> out;
        std::set<const CShotInstance*> seen;
        Start(c, act);
        for (int t = 0; t < n; ++t)
        {
            Body(c, 1);
            for (CShotInstance* s : LiveComponents<CShotInstance>(m_World))
                if (seen.insert(s).second)
                    out.emplace_back(t, s);
        }
        return out;
    }
};

// The shield holds 35 % of the total life, truncated.
TEST_F(Enemy011Test, TheShieldHoldsItsShareOfTheLife)
{
    CChara_Enemy011* e = Lancer();
    EXPECT_EQ(e->m_DamageCollision.size(), 8u);
    struct Case
    {
        int total, shield;
    };
    for (const Case k : {Case{1000, 350}, Case{999, 349}})
    {
        e->m_DamageCollision.clear();
        e->m_SkillAddHp = 0;
        e->m_SkillAddHp = k.total - e->GetTotalHp();
        ASSERT_EQ(e->GetTotalHp(), k.total);
        e->SetupAtkOperator();
        CChara::CCollision* shield = Shield(e);
        ASSERT_NE(shield, nullptr);
        EXPECT_EQ(shield->m_LifeMax, k.shield) << k.total;
        EXPECT_EQ(shield->m_Life, k.shield);
        EXPECT_FLOAT_EQ(shield->m_Radius, 2.0f);
    }
}

// Its choices: under 5 on x it attacks (or jumps), 5 is long range and the first two long-range
// choices walk in; after a jump three short-range choices are attacks.
TEST_F(Enemy011Test, ItChoosesByRangeAndCounters)
{
    Player(glm::vec3(0, 0, 0));
    CChara_Enemy011* e = Lancer(glm::vec3(5, 0, 0));
    Turn(e);
    EXPECT_EQ(e->m_AI.m_ActionType, PLAN::ATTACK_S) << "walked in to short range at once";
    EXPECT_EQ(e->m_Enemy011_OutRangeAttackCounter, 2) << "5 away is long range";
    Turn(e);
    EXPECT_EQ(e->m_Enemy011_OutRangeAttackCounter, 4) << "the second long choice walks in too";
    EXPECT_EQ(e->m_Enemy011_DashAttackCounter, 2);

    e->SetPos(glm::vec3(4.99f, 0, 0));
    std::set<PLAN> seen;
    for (int seed = 1; seed <= 30; ++seed)
    {
        engine::Random::Global().Seed(static_cast<uint32_t>(seed));
        e->m_Enemy011_JumpCounter = 3;
        for (int k = 0; k < 3; ++k)
        {
            Turn(e);
            EXPECT_EQ(e->m_AI.m_ActionType, PLAN::ATTACK_S) << "seed " << seed << " choice " << k;
            CChara::ClearAIAttackChara(e);
        }
        EXPECT_EQ(e->m_Enemy011_JumpCounter, 0);
        const int pad = Turn(e);
        seen.insert(e->m_AI.m_ActionType);
        if (e->m_AI.m_ActionType == PLAN::MOVE_SP_0)
        {
            EXPECT_EQ(pad, A_BUTTON);
            EXPECT_EQ(e->m_Enemy011_JumpCounter, 3);
        }
        CChara::ClearAIAttackChara(e);
    }
    EXPECT_EQ(seen, (std::set<PLAN>{PLAN::ATTACK_S, PLAN::MOVE_SP_0})) << "a jump can come again";
}

// The half-life break: the second AI type, the counters reset and the throw primed, so the first
// choice after it is the throw; in the first type the count grows but never throws. A shield spent in
// the break's own life change breaks with the next one.
TEST_F(Enemy011Test, TheBreakPrimesTheThrowAndDefersTheShield)
{
    CChara* player = Player(glm::vec3(0, 0, 0));
    CChara_Enemy011* e = Lancer(glm::vec3(3, 0, 0));
    e->m_Enemy011_LanceShotCounter = 5;
    Turn(e);
    EXPECT_NE(e->m_AI.m_ActionType, PLAN::ATTACK_SP_0) << "never in the first type";
    CChara::ClearAIAttackChara(e);

    const int items = player->Param().GetCountTbl(CCharaData::ITEMGETNUM);
    e->m_Life = e->GetTotalHp() / 2;
    Shield(e)->m_Life = 0;
    e->m_Enemy011_DashAttackCounter = e->m_Enemy011_BreathCounter = e->m_Enemy011_OutRangeAttackCounter = 3;
    e->UpdateLifeCallback();
    EXPECT_EQ(e->m_AIType, AI::TYPE2);
    EXPECT_EQ(e->m_ActNoReq, A::DAMAGE);
    EXPECT_EQ(e->m_Enemy011_LanceShotCounter, 2);
    EXPECT_EQ(e->m_Enemy011_DashAttackCounter + e->m_Enemy011_BreathCounter + e->m_Enemy011_OutRangeAttackCounter +
                  e->m_Enemy011_JumpCounter,
              0);
    EXPECT_FALSE(e->m_ShieldBreak) << "the shield waits for the next change";
    EXPECT_TRUE(Shield(e)->m_bEnable);
    EXPECT_EQ(player->Param().GetCountTbl(CCharaData::ITEMGETNUM), items + 1) << "the break's item";

    e->UpdateLifeCallback();
    EXPECT_TRUE(e->m_ShieldBreak);
    EXPECT_FALSE(Shield(e)->m_bEnable);
    EXPECT_EQ(player->Param().GetCountTbl(CCharaData::ITEMGETNUM), items + 2) << "the shield's item";

    e->m_ActNoReq = A::NONE;
    EXPECT_EQ(Turn(e), Y) << "the throw first";
    EXPECT_EQ(e->m_AI.m_ActionType, PLAN::ATTACK_SP_0);
    EXPECT_EQ(e->m_Enemy011_LanceShotCounter, 0);
}

// The shield breaks once its life is under 1: the node falls off, the sphere stays off, the rewards
// and the blast come once, and the spin comes first among the next short-range attacks.
TEST_F(Enemy011Test, TheShieldBreakPrimesTheSpin)
{
    CChara* player = Player(glm::vec3(0, 0, 0));
    CChara_Enemy011* e = Lancer(glm::vec3(3, 0, 0));
    const int items = player->Param().GetCountTbl(CCharaData::ITEMGETNUM);
    Shield(e)->m_Life = 1;
    e->UpdateLifeCallback();
    EXPECT_FALSE(e->m_ShieldBreak) << "a life of 1 holds";
    Shield(e)->m_Life = 0;
    e->UpdateLifeCallback();
    EXPECT_TRUE(e->m_ShieldBreak);
    EXPECT_FALSE(Shield(e)->m_bEnable);
    EXPECT_FALSE(e->Body()->GetNodeVisibilityFromName("shield"));
    EXPECT_EQ(e->m_Enemy011_RotAttackCounter, 3);
    EXPECT_EQ(Effects(CEffectManager::EXPLOSION_S), 1);
    e->UpdateLifeCallback();
    EXPECT_EQ(Effects(CEffectManager::EXPLOSION_S), 1) << "once";
    EXPECT_EQ(player->Param().GetCountTbl(CCharaData::ITEMGETNUM), items + 1);

    // Short range, the jump spent: the spin, then the ordinary presses again.
    e->m_Enemy011_JumpCounter = 3;
    EXPECT_EQ(Turn(e), B | UP);
    EXPECT_EQ(e->m_Enemy011_RotAttackCounter, 0);
    CChara::ClearAIAttackChara(e);
    const int next = Turn(e);
    EXPECT_TRUE(next == X || next == (X | DOWN)) << next;
}

// At short range on the ground: after two presses the third is the geyser row; at a target in the
// air the rising thrust or the forward one. Turned away, it sweeps behind.
TEST_F(Enemy011Test, ShortRangePressesFollowTheTarget)
{
    CChara* player = Player(glm::vec3(0, 0, 0));
    CChara_Enemy011* e = Lancer(glm::vec3(3, 0, 0));
    e->m_Enemy011_JumpCounter = 100;
    std::set<int> ground;
    for (int k = 0; k < 2; ++k)
    {
        ground.insert(Turn(e));
        CChara::ClearAIAttackChara(e);
    }
    EXPECT_EQ(Turn(e), B | DOWN) << "the geysers after two presses";
    EXPECT_EQ(e->m_Enemy011_BreathCounter, 0);
    CChara::ClearAIAttackChara(e);
    player->orPRGFLG(PRG::FLOAT);
    std::set<int> air;
    for (int seed = 1; seed <= 20; ++seed)
    {
        engine::Random::Global().Seed(static_cast<uint32_t>(seed));
        e->m_Enemy011_BreathCounter = 5; // no geyser at a target in the air
        air.insert(Turn(e));
        CChara::ClearAIAttackChara(e);
    }
    EXPECT_EQ(air, (std::set<int>{X, X | UP}));
    Face(e, 0.0f);
    e->m_Pad.normal = ePAD::NONE;
    e->m_AI.m_Act = AIACT::ACTION;
    e->m_AI.SetActionType(PLAN::ATTACK_S);
    e->UpdateAI();
    EXPECT_EQ(static_cast<int>(e->m_Pad.normal), Y | DOWN) << "the sweep behind";
}

// The pad rows: every selector starts its action.
TEST_F(Enemy011Test, TheSelectorsStartTheirActions)
{
    CChara_Enemy011* e = Lancer();
    struct Case
    {
        void (CChara_Enemy011::*press)();
        A act;
    };
    for (const Case k :
         {Case{&CChara_Enemy011::PAD_FRONT_ATTACK, A::ATTACK1}, Case{&CChara_Enemy011::PAD_DOWN_ATTACK, A::ATTACK2},
          Case{&CChara_Enemy011::PAD_UP_ATTACK, A::ATTACK3}, Case{&CChara_Enemy011::PAD_JUMP_ATTACK, A::UPATTACK1},
          Case{&CChara_Enemy011::PAD_LANCE_SHOT, A::SHOT1}, Case{&CChara_Enemy011::PAD_DASH_ATTACK, A::ATTACK4},
          Case{&CChara_Enemy011::PAD_TURN_ATTACK, A::ATTACK5}, Case{&CChara_Enemy011::PAD_BACKSTEP, A::ESCAPE},
          Case{&CChara_Enemy011::PAD_GEYSER, A::SHOT2}, Case{&CChara_Enemy011::PAD_ROT_ATTACK, A::ATTACK6}})
    {
        SCOPED_TRACE(static_cast<int>(k.act));
        e->setACTFLG(AF::STAND);
        e->m_Pad.normal = ePAD::NONE;
        (e->*k.press)();
        e->m_Pad.trigger = e->m_Pad.normal;
        EXPECT_EQ(e->CheckAttack(), k.act);
    }
}

// The geyser row: ten geysers in ten frames from tick 71, marching ahead, their delays spacing the
// eruptions by the manager's interval.
TEST_F(Enemy011Test, TheGeyserRowComesInTenFramesSpacedByDelay)
{
    ShotManager();
    CChara_Enemy011* e = Lancer(glm::vec3(0, 0, 0));
    Face(e, 0.0f);
    const CShotManager* sm = CShotManager::GetInstance();
    const auto shots = Shots(e, A::SHOT2, 90);
    ASSERT_EQ(shots.size(), 10u);
    for (size_t i = 0; i < shots.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(shots[i].first, 71 + static_cast<int>(i)) << "one a frame";
        // Each frame after the first counts one tick off its delay: all erupt spacing apart.
        EXPECT_FLOAT_EQ(shots[i].second->m_Delay + static_cast<float>(i),
                        static_cast<float>(i) * sm->m_GeyserGenerateTime);
        if (i > 0)
        {
            EXPECT_NEAR(shots[i].second->GetTransform()->GetPosition().x -
                            shots[i - 1].second->GetTransform()->GetPosition().x,
                        sm->m_GeyserGenerateOffsetX, 0.05f);
        }
    }
}

// The throw: the lance ahead, then twenty lances falling from 16 up, 4 ticks apart from 80 (each
// marks its landing spot on the HUD, which this world has not).
TEST_F(Enemy011Test, TheThrowBringsTheRainOnMarkedSpots)
{
    ShotManager();
    CChara_Enemy011* e = Lancer(glm::vec3(0, 0, 0));
    Face(e, 180.0f);
    const auto shots = Shots(e, A::SHOT1, 60);
    ASSERT_EQ(shots.size(), 21u);
    EXPECT_EQ(shots[0].first, 51);
    EXPECT_LT(shots[0].second->m_Spd.x, 0.0f) << "thrown the way it faces";
    EXPECT_FLOAT_EQ(shots[0].second->m_AtkAngle, 80.0f);
    for (size_t i = 1; i < shots.size(); ++i)
    {
        const CShotInstance* s = shots[i].second;
        EXPECT_FLOAT_EQ(s->m_Delay, 80.0f + 4.0f * static_cast<float>(i - 1));
        EXPECT_FLOAT_EQ(s->GetTransform()->GetPosition().y, 16.0f);
        EXPECT_LE(std::abs(s->GetTransform()->GetPosition().x), 15.0f);
    }
}

// The charge gallops six times; the leap covers about 19 on x.
TEST_F(Enemy011Test, TheChargeGallopsSixTimesAndTheLeapCoversAbout19)
{
    CChara_Enemy011* e = Lancer(glm::vec3(0, 0, 0));
    Start(e, A::ATTACK4);
    int gallops = 0;
    bool wasLoop = false;
    int t = 0;
    for (; t < 1000; ++t)
    {
        e->Body()->Update();
        if (!(e->*e->m_ActionDelegateTbl[static_cast<size_t>(e->m_ActNo)])())
            break;
        const bool loop = e->m_ActStep == 4;
        if (loop && !wasLoop)
            ++gallops;
        wasLoop = loop;
        e->m_ActionTime += 1.0f;
        e->UpdateAttackTime();
    }
    EXPECT_LT(t, 1000);
    EXPECT_EQ(gallops, 6);

    CChara_Enemy011* j = Lancer(glm::vec3(0, 0, 0), 210);
    Start(j, A::JUMP);
    for (t = 0; t < 60 && !j->tstPRGFLG(PRG::FLOAT); ++t)
    {
        j->Body()->Update();
        j->ActJump();
        j->m_ActionTime += 1.0f;
    }
    ASSERT_TRUE(j->tstPRGFLG(PRG::FLOAT)) << "it leaves the ground";
    EXPECT_EQ(j->m_ActTakeOnRev, A::JUMP);
    // The flight as the base moves it: speed, then acceleration, until it is back down.
    float x = 0.0f, y = 0.0f, vy = j->m_YSpd;
    do
    {
        x += j->m_XSpd;
        y += vy;
        vy += j->m_YAcc;
    } while (y > 0.0f);
    EXPECT_NEAR(x, 19.0f, 0.5f);
    j->clrPRGFLG(PRG::FLOAT);
    Body(j, 1);
    EXPECT_EQ(j->m_ActStep, 3) << "the slam on landing";
    EXPECT_TRUE(j->tstACTFLG(AF::STAND_ATTACK));
}

// The finisher's death: the head cut off at 132 and one blast with one item at the clip's end.
TEST_F(Enemy011Test, TheFinisherCutsTheHeadAndDropsOneItem)
{
    CChara* player = Player(glm::vec3(-3, 0, 0));
    CChara_Enemy011* e = Lancer(glm::vec3(0, 0, 0));
    const int items = player->Param().GetCountTbl(CCharaData::ITEMGETNUM);
    Start(e, A::DESTROYDAMAGE);
    int destroyedAt = -1;
    for (int t = 0; t < 240; ++t)
    {
        Body(e, 1);
        if (t == 131)
        {
            EXPECT_TRUE(e->Body()->GetNodeVisibilityFromName("head")) << "whole before 132";
        }
        if (destroyedAt < 0 && e->tstFLG(CChara::FLAG::DESTROY))
            destroyedAt = t;
    }
    EXPECT_FALSE(e->Body()->GetNodeVisibilityFromName("head"));
    EXPECT_EQ(Effects(CEffectManager::EXPLOSION_B), 1);
    EXPECT_GE(destroyedAt, 148);
    EXPECT_EQ(player->Param().GetCountTbl(CCharaData::ITEMGETNUM), items + 1) << "one item";
}

// Every body that ends of itself plays to its end on the puppet's clips; each clip runs 10 ticks past
// the last tick its body waits for.
TEST_F(Enemy011Test, EveryBodyPlaysToItsEnd)
{
    int id = 200;
    for (const A act : {A::BACK, A::JUMP, A::DAMAGE, A::STARTUP1, A::EVENT1, A::EVENT2, A::ATTACK1,
                        A::ATTACK2, A::ATTACK3, A::ATTACK4, A::ATTACK5, A::ATTACK6, A::UPATTACK1, A::SHOT1, A::SHOT2,
                        A::ESCAPE})
    {
        SCOPED_TRACE(static_cast<int>(act));
        CChara_Enemy011* e = Lancer(glm::vec3(0), id++);
        Start(e, act);
        int t = 0;
        for (; t < 1200; ++t)
        {
            e->Body()->Update();
            if (!(e->*e->m_ActionDelegateTbl[static_cast<size_t>(e->m_ActNo)])())
                break;
            if (e->m_ActNo != act)
                break;
            e->m_ActionTime += 1.0f;
            e->UpdateAttackTime();
            // The landing the base would make.
            if (e->tstPRGFLG(PRG::FLOAT) && e->m_ActionTime > 60.0f)
                e->clrPRGFLG(PRG::FLOAT);
        }
        EXPECT_LT(t, 1200) << "it ends";
        engine::GameObject::Destroy(e->GetGameObject());
    }
    CChara_Enemy011* e = Lancer(glm::vec3(0), id++);
    for (const char* node : {"body", "hip", "head", "shield", "move", "l_arm", "l_weapon", "l_weapon_top",
                             "front_l_foot", "front_r_foot", "back_l_foot", "back_r_foot"})
        EXPECT_GE(e->Body()->GetNodeIndexFromName(node, 0), 0) << node;
    struct Clip
    {
        const char* name;
        float atLeast;
    };
    for (const Clip c : {Clip{"stand", 1}, Clip{"run_start", 1}, Clip{"run", 46}, Clip{"back", 1}, Clip{"turn", 1},
                         Clip{"jumpsit", 1}, Clip{"jump", 1}, Clip{"takeon", 46}, Clip{"damage", 67},
                         Clip{"startup1", 17}, Clip{"attack1", 101}, Clip{"attack2", 101}, Clip{"attack3", 101},
                         Clip{"attack4", 90}, Clip{"attack4_1", 34}, Clip{"attack5", 60}, Clip{"attack6", 176},
                         Clip{"upattack1", 92}, Clip{"shot1", 61}, Clip{"shot2", 90}, Clip{"backstep", 40},
                         Clip{"destroydamage", 148}, Clip{"fdamage", 1}, Clip{"down", 1}, Clip{"wakeup", 1},
                         Clip{"dead", 1}})
    {
        ASSERT_TRUE(e->Body()->IsAnimation(c.name)) << c.name;
        e->Body()->Play(0, c.name, 0.0f, false, false);
        EXPECT_GE(e->Body()->GetCurrentAnimationMaxTime(0), c.atLeast) << c.name;
    }
}
} // namespace
