#include "enemies/CChara_Enemy012.h"
#include "enemies/EnemyFixture.h"

#include <string>
#include <vector>

namespace
{
class Enemy012Test : public EnemyTest
{
protected:
    static constexpr int FWD = static_cast<int>(ePAD::FORWARD), DIRLOCK = static_cast<int>(ePAD::DIRLOCK);
    using DMG = CChara::DMG_FLAG;

    CChara_Enemy012* Enemy(glm::vec3 pos = glm::vec3(0.0f), int id = 200, const std::string& code = "enemy012a")
    {
        CChara_Enemy012* e = MakeEnemy<CChara_Enemy012>("puppets/enemy/enemy012.json", code, pos, id);
        e->m_DefaultArrangementPos = pos;
        return e;
    }
    // A stand-in for boss 005: a registered character of its resource code.
    CChara* Boss(const char* resCode, int id = 400)
    {
        CChara* b = Registered(glm::vec3(12, 0, 0), id, 1);
        b->m_BaseParam.m_ResCode = resCode;
        return b;
    }
    static std::string Clip(CChara* c) { return c->Body()->GetPlayAnimName(0); }
};

TEST_F(Enemy012Test, TheRowsSpheresAndVariants)
{
    for (const auto& [code, index] : {std::pair{"enemy012a", 0}, std::pair{"enemy012b", 1}, std::pair{"enemy012c", 2},
                                      std::pair{"enemy012d", 3}, std::pair{"enemy012x", 0}})
    {
        CChara_Enemy012* e = Enemy(glm::vec3(0.0f), 200, code);
        EXPECT_EQ(e->m_CodeTypeIndex, index) << code;
        EXPECT_EQ(e->m_BodyCollision.size(), 4u);
        EXPECT_EQ(e->m_DamageCollision.size(), 4u);
        if (index != 0 || code == std::string("enemy012a"))
            for (const auto& [press, act] : {std::pair{ePAD::X, A::ATTACK1}, std::pair{ePAD::X | ePAD::DOWN, A::STARTUP1},
                                         std::pair{ePAD::Y, A::SHOT1}})
            {
                e->m_ActNo = A::KAMAE;
                e->m_ActFlag = AF::STAND;
                e->m_PrgFlag = PRG::DEFAULT;
                e->m_Pad.normal = e->m_Pad.trigger = press;
                EXPECT_EQ(e->CheckAttack(), act) << code;
            }
        engine::GameObject::Destroy(e->GetGameObject());
    }
}

// Three minions near the player: the nearest lunges, the second shoots, the third roars without a
// slot. With two slots already taken, neither of the first two attacks.
TEST_F(Enemy012Test, TheNearestLungesTheSecondShootsTheThirdRoars)
{
    Player(glm::vec3(0, 0, 0));
    // From 5 on: it closes in (4 in 10 to short range, else to middle range, where it shoots).
    CChara_Enemy012* far = Enemy(glm::vec3(12, 0, 0), 210);
    Face(far, 180.0f);
    EXPECT_EQ(Turn(far), FWD);
    EXPECT_TRUE(far->m_AI.m_ActionType == PLAN::MOVE_S || far->m_AI.m_ActionType == PLAN::MOVE_M);
    far->SetPos(glm::vec3(40, 0, 0)); // out of the way

    std::vector<CChara_Enemy012*> minions;
    for (int i = 0; i < 3; ++i)
    {
        minions.push_back(Enemy(glm::vec3(1.5f + i, 0, 0), 200 + i));
        Face(minions.back(), 180.0f);
    }
    const int pads[] = {X, Y, X | DOWN};
    const int slots[] = {1, 2, 2};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(Turn(minions[static_cast<size_t>(i)]), pads[i]) << i;
        EXPECT_EQ(minions[static_cast<size_t>(i)]->m_AI.m_ActionType, PLAN::ATTACK_S);
        EXPECT_EQ(CChara::GetAIAttackCharaNum(), slots[i]) << i;
    }
    for (CChara* m : minions)
        CChara::ClearAIAttackChara(m);
    CChara* busy[] = {Registered(glm::vec3(20, 0, 0), 300, 1), Registered(glm::vec3(21, 0, 0), 301, 1)};
    for (CChara* b : busy)
        CChara::SetAIAttackChara(b);
    EXPECT_EQ(Turn(minions[0]), 0);
    EXPECT_EQ(Turn(minions[1]), 0);
    EXPECT_EQ(Turn(minions[2]), X | DOWN) << "the roar is no attack";
    EXPECT_EQ(CChara::GetAIAttackCharaNum(), 2);

    // From 5 on: it closes in (4 in 10 to short range, else to middle range, where it shoots).
}

// A wandering minion crosses to the far edge of its home area at a walk, and its run keeps a
// walk's speed and flags.
TEST_F(Enemy012Test, AWandererWalksToTheFarEdge)
{
    Player(glm::vec3(-20, 0, 0));
    struct Case
    {
        float x;
        float yaw;
        float goal;
        int pad;
    };
    int id = 200;
    for (const Case k : {Case{4.0f, 0.0f, 7.0f, FWD | DIRLOCK}, Case{4.5f, 180.0f, 1.0f, FWD | DIRLOCK},
                         Case{4.5f, 0.0f, 1.0f, BCK}, Case{6.8f, 0.0f, 7.0f, 0}})
    {
        SCOPED_TRACE(k.x);
        CChara_Enemy012* e = Enemy(glm::vec3(4, 0, 0), id++);
        e->m_AIType = CChara::eAITYPE::NPCTYPE1;
        e->m_ActiveRangeRadius = 3.0f;
        e->SetPos(glm::vec3(k.x, 0, 0));
        if (k.pad == 0)
            e->SetPos(glm::vec3(3.0f, 0, 0)); // the goal is picked from the side it stands on
        Face(e, k.yaw);
        e->m_Pad.normal = ePAD::NONE;
        e->m_AI.m_Act = AIACT::ACTION;
        e->m_AI.m_ActionType = PLAN::NONE;
        e->UpdateAI();
        EXPECT_FLOAT_EQ(e->m_AIEnemy012_AITargetPos.x, k.goal);
        EXPECT_GE(e->m_AI.m_TimeOut, 59.0f);
        EXPECT_LE(e->m_AI.m_TimeOut, 180.0f);
        if (k.pad == 0)
        {
            e->SetPos(glm::vec3(k.x, 0, 0)); // within 0.5 of it
            e->m_Pad.normal = ePAD::NONE;
            e->UpdateAI();
            EXPECT_EQ(e->m_AI.m_Act, AIACT::ACTIVEWAIT) << "arrived: the turn is over";
        }
        EXPECT_EQ(static_cast<int>(e->m_Pad.normal), k.pad);
        engine::GameObject::Destroy(e->GetGameObject());
    }
    CChara_Enemy012* e = Enemy(glm::vec3(0.0f), id++);
    Start(e, A::RUN);
    Body(e, 1);
    EXPECT_EQ(Clip(e), "e_run");
    EXPECT_FLOAT_EQ(e->m_XSpd, 0.035f);
    EXPECT_EQ(e->m_ActFlag, AF::WALK | AF::STAND);
    const int smoke = Effects(CEffectManager::SMOKE_FOOT);
    Body(e, 20);
    EXPECT_EQ(Effects(CEffectManager::SMOKE_FOOT) - smoke, 1) << "a footfall every 20 ticks";
    e->m_AIType = CChara::eAITYPE::TYPE2;
    EXPECT_EQ(Turn(e), 0) << "no routine for other types";
}

// The lunge turns into the hold in the frame it connects; the hold lasts while the victim is in
// its forced reaction, then the minion hops back.
TEST_F(Enemy012Test, TheGrabHoldsWhileTheVictimIsInItsForcedReaction)
{
    CChara* victim = Player(glm::vec3(-1, 0, 0));
    CChara_Enemy012* e = Enemy();
    Start(e, A::ATTACK1);
    Body(e, 1);
    EXPECT_NE(e->m_AtkFlag & CChara::ATK_FLAG::DMGREV, 0) << "the victim's reaction is forced";
    EXPECT_EQ(e->m_AttackCollision.size(), 1u);
    Body(e, 24);
    ASSERT_TRUE(e->tstPRGFLG(PRG::ATTACK)) << "the window opens at 21";
    EXPECT_FLOAT_EQ(e->m_XSpd, 0.1f) << "the lunge from 15";
    e->orPRGFLG(PRG::HIT);
    e->m_LastAtkUniqueId = victim->m_UniqueId;
    victim->m_DmgFlag |= DMG::DMGREV;
    EXPECT_FALSE((e->*e->m_ActionDelegateTbl[static_cast<size_t>(e->m_ActNo)])());
    EXPECT_EQ(e->m_ActNo, A::ATTACK2) << "the hold, this frame";
    Start(e, A::ATTACK2);
    Body(e, 120);
    EXPECT_EQ(e->m_ActStep, 1) << "held";
    EXPECT_EQ(Clip(e), "attack1_3");
    EXPECT_EQ(e->m_ActFlag, AF::THROW | AF::ATTACK | AF::STAND);
    EXPECT_TRUE(e->tstNOTFLG(CChara::NOT_FLAG::BODY));
    victim->m_DmgFlag &= ~DMG::DMGREV;
    Body(e, 1);
    EXPECT_EQ(Clip(e), "attack1_4");
    EXPECT_FLOAT_EQ(e->m_XSpd, -0.125f);
    EXPECT_FLOAT_EQ(e->m_XAcc, 0.0065f);
    int t = 0;
    for (; t < 100 && e->m_ActNo == A::ATTACK2; ++t)
        Body(e, 1);
    EXPECT_EQ(e->m_ActNo, A::KAMAE);

    // A lunge that never connects brakes at 53 and ends.
    e->clrPRGFLG(PRG::HIT);
    Start(e, A::ATTACK1);
    Body(e, 54);
    EXPECT_FLOAT_EQ(e->m_XAcc, -0.0045f);
    for (t = 0; t < 100 && e->m_ActNo == A::ATTACK1; ++t)
        Body(e, 1);
    EXPECT_EQ(e->m_ActNo, A::KAMAE);
}

// The gun's first window opens without a flash; each later one, every 4 ticks from 32 to 60, with the
// flash of the variant: b electric, d icy, a and c plain.
TEST_F(Enemy012Test, EachBurstFlashesTheVariantsMuzzle)
{
    struct Case
    {
        const char* code;
        CEffectManager::eEFTID flash;
    };
    int id = 200;
    for (const Case k : {Case{"enemy012a", CEffectManager::MUZUL_NORMAL}, Case{"enemy012b", CEffectManager::MUZUL_ELEC},
                         Case{"enemy012c", CEffectManager::MUZUL_NORMAL}, Case{"enemy012d", CEffectManager::MUZUL_ICE}})
    {
        SCOPED_TRACE(k.code);
        const int before = Effects(k.flash);
        CChara_Enemy012* e = Enemy(glm::vec3(0.0f), id++, k.code);
        Start(e, A::SHOT1);
        std::vector<int> at;
        for (int i = 0; i < 80; ++i)
        {
            const int n = Effects(k.flash);
            const int t = static_cast<int>(e->m_ActionTime);
            Body(e, 1);
            if (Effects(k.flash) > n)
                at.push_back(t);
        }
        EXPECT_EQ(at, (std::vector<int>{32, 36, 40, 44, 48, 52, 56, 60}));
        EXPECT_EQ(Effects(k.flash) - before, 8);
        EXPECT_EQ(static_cast<int>(e->m_AtkHitSeRev), static_cast<int>(eSoundID::SHOTHIT));
        engine::GameObject::Destroy(e->GetGameObject());
    }
}

// A minion's death flinches a live boss 005, unless the boss is being finished or about to be.
TEST_F(Enemy012Test, ItsDeathFlinchesALiveBossNotOneBeingFinished)
{
    struct Case
    {
        A bossAct;
        A pending;
        bool active;
        bool flinch;
    };
    int id = 200;
    for (const Case k : {Case{A::KAMAE, A::NONE, true, true}, Case{A::DESTROYDAMAGE, A::NONE, true, false},
                         Case{A::KAMAE, A::DESTROYDAMAGE, true, false}, Case{A::KAMAE, A::NONE, false, false}})
    {
        SCOPED_TRACE(static_cast<int>(k.bossAct) * 10 + static_cast<int>(k.active));
        CChara* boss = Boss("boss005c", 400 + id);
        boss->m_ActNo = k.bossAct;
        if (k.pending != A::NONE)
            boss->ActNoReq(k.pending);
        boss->m_bActive = k.active;
        CChara_Enemy012* e = Enemy(glm::vec3(0.0f), id++);
        Start(e, A::DEAD);
        Body(e, 1);
        EXPECT_TRUE(e->tstFLG(CChara::FLAG::DESTROY));
        EXPECT_FALSE(e->Body()->GetNodeVisibilityFromName("l_weapon")) << "the gun breaks off";
        EXPECT_EQ(boss->tstFLG(CChara::FLAG::ACTREQ) != 0 && boss->m_ActNoReq == A::DAMAGE, k.flinch);
        engine::GameObject::Destroy(e->GetGameObject());
        engine::GameObject::Destroy(boss->GetGameObject());
    }
    // No boss at all: nothing to flinch, and nothing breaks.
    CChara_Enemy012* e = Enemy(glm::vec3(0.0f), id++);
    Start(e, A::DEAD);
    Body(e, 1);
    EXPECT_TRUE(e->tstFLG(CChara::FLAG::DESTROY));
}

// Finished: the head is gone at 38, smoke at 38 and 76, and at the clip's end it blows apart,
// flinches the boss and is removed.
TEST_F(Enemy012Test, AFinisherTakesTheHeadAt38AndEndsItAtTheClipsEnd)
{
    CChara* boss = Boss("boss005a");
    CChara_Enemy012* e = Enemy();
    Start(e, A::DESTROYDAMAGE);
    Body(e, 38);
    EXPECT_TRUE(e->Body()->GetNodeVisibilityFromName("head"));
    EXPECT_EQ(Effects(CEffectManager::SMOKE_TAKEON), 0);
    Body(e, 1);
    EXPECT_FALSE(e->Body()->GetNodeVisibilityFromName("head"));
    EXPECT_EQ(Effects(CEffectManager::SMOKE_TAKEON), 1);
    Body(e, 38);
    EXPECT_EQ(Effects(CEffectManager::SMOKE_TAKEON), 2);
    EXPECT_FALSE(e->tstFLG(CChara::FLAG::DESTROY));
    int t = 0;
    for (; t < 200 && !e->tstFLG(CChara::FLAG::DESTROY); ++t)
        Body(e, 1);
    EXPECT_TRUE(e->tstFLG(CChara::FLAG::DESTROY));
    EXPECT_EQ(Effects(CEffectManager::EXPLOSION_S), 1);
    EXPECT_FALSE(e->Body()->GetNodeVisibilityFromName("l_weapon"));
    EXPECT_EQ(boss->m_ActNoReq, A::DAMAGE);

    // A re-pop shows the head, the hand and the gun again.
    e->InitCharaCallback();
    for (const char* node : {"head", "l_hand", "l_weapon"})
        EXPECT_TRUE(e->Body()->GetNodeVisibilityFromName(node)) << node;
}

TEST_F(Enemy012Test, EveryBodyPlaysToItsEnd)
{
    Player(glm::vec3(-3, 0, 0));
    int id = 200;
    for (const A act : {A::KAMAE, A::WALK, A::RUN, A::STARTUP1, A::STARTUP2, A::REPOP, A::ATTACK1, A::SHOT1})
    {
        SCOPED_TRACE(static_cast<int>(act));
        CChara_Enemy012* e = Enemy(glm::vec3(0.0f), id++);
        Start(e, act);
        int t = 0;
        for (; t < 400; ++t)
        {
            e->Body()->Update();
            if (!(e->*e->m_ActionDelegateTbl[static_cast<size_t>(e->m_ActNo)])())
                break;
            e->m_ActionTime += 1.0f;
            e->UpdateAttackTime();
        }
        EXPECT_LT(t, 400) << "it ends";
        engine::GameObject::Destroy(e->GetGameObject());
    }
    for (const A act : {A::EVENT1, A::EVENT2, A::EVENT3})
    {
        CChara_Enemy012* e = Enemy(glm::vec3(0.0f), id++);
        Start(e, act);
        Body(e, 200);
        EXPECT_EQ(e->m_ActNo, act) << "a scripted pose holds";
        engine::GameObject::Destroy(e->GetGameObject());
    }
    CChara_Enemy012* e = Enemy(glm::vec3(0.0f), id++);
    struct Clip
    {
        const char* name;
        float atLeast;
    };
    for (const Clip c : {Clip{"stand", 1}, Clip{"e_stand", 1}, Clip{"walk", 1}, Clip{"e_run", 1}, Clip{"startup1", 36},
                         Clip{"startup2", 135}, Clip{"event1_1", 1}, Clip{"event1_2", 1}, Clip{"down", 1},
                         Clip{"fdamage", 1}, Clip{"attack1", 63}, Clip{"attack1_2", 1}, Clip{"attack1_3", 1},
                         Clip{"attack1_4", 1}, Clip{"e_shot1", 74}, Clip{"destroydamage", 86}, Clip{"turn", 1},
                         Clip{"damage", 1}, Clip{"wakeup", 1}, Clip{"dead", 1}})
    {
        ASSERT_TRUE(e->Body()->IsAnimation(c.name)) << c.name;
        e->Body()->Play(0, c.name, 0.0f, false, false);
        EXPECT_GE(e->Body()->GetCurrentAnimationMaxTime(0), c.atLeast) << c.name;
    }
}
} // namespace

