#include "chara/actions/CShotInstance.h"
#include "chara/actions/CShotManager.h"

#include "enemies/CChara_Enemy010.h"
#include "enemies/EnemyFixture.h"
#include "engine/base/Random.h"

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace
{
class Enemy010Test : public EnemyTest
{
protected:
    using AI = CChara::eAITYPE;

    CChara_Enemy010* Serpent(glm::vec3 pos = glm::vec3(0, 4, 0), int id = 200)
    {
        CChara_Enemy010* e = MakeEnemy<CChara_Enemy010>("puppets/enemy/enemy010.json", "enemy010a", pos, id);
        e->m_FloorY = 0.0f;
        Face(e, 180.0f); // toward the player at the origin
        return e;
    }
    CChara* Rider(int id, glm::vec3 pos)
    {
        CChara* r = Registered(pos, id, 1);
        r->m_bRide = true;
        r->m_SuperArmMaxDmg = -1;
        r->m_BaseParam.m_Spa = 40;
        return r;
    }
    // The new projectiles of each frame of a body run for n ticks, by the tick they came out at.
    std::vector<std::pair<int, const CShotInstance*>> Shots(CChara* c, A act, int n)
    {
        std::vector<std::pair<int, const CShotInstance*>> out;
        std::set<const CShotInstance*> seen;
        Start(c, act);
        for (int t = 0; t < n; ++t)
        {
            Body(c, 1);
            for (const CShotInstance* s : LiveComponents<CShotInstance>(m_World))
                if (seen.insert(s).second)
                    out.emplace_back(t, s);
        }
        return out;
    }
    void ShotManager()
    {
        std::string error;
        ASSERT_NE(CreateGameShotManager(error), nullptr) << error;
    }
};

// The mount holds the characters just above its id on its saddles; one rider gone, it carries the
// other on; both gone, it roars and fights alone.
TEST_F(Enemy010Test, TheMountCarriesWhatRidersAreLeft)
{
    Player(glm::vec3(0, 0, 0));
    CChara_Enemy010* e = Serpent(glm::vec3(6, 4, 0));
    CChara* front = Rider(201, glm::vec3(20, 0, 0));
    CChara* back = Rider(202, glm::vec3(-20, 0, 0));
    e->Body()->Update();
    e->UpdateMtxAfterCallback();
    EXPECT_NEAR(glm::distance(front->GetPos(), e->GetNodePos("ridepoint0")), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(back->GetPos(), e->GetNodePos("ridepoint1")), 0.0f, 1e-4f);

    CChara::RemoveObjectList(front);
    Turn(e);
    EXPECT_EQ(e->m_AIType, AI::TYPE1) << "one rider left";
    back->SetPos(glm::vec3(-20, 0, 0));
    e->UpdateMtxAfterCallback();
    EXPECT_NEAR(glm::distance(back->GetPos(), e->GetNodePos("ridepoint1")), 0.0f, 1e-4f) << "still carried";

    CChara::RemoveObjectList(back);
    e->m_Pad.normal = ePAD::NONE;
    e->m_AI.m_Act = AIACT::ACTION;
    EXPECT_FALSE(e->UpdateAIAction());
    EXPECT_EQ(e->m_AIType, AI::TYPE2);
    EXPECT_EQ(e->m_ActNoReq, A::STARTUP1) << "the roar";
    EXPECT_EQ(e->m_Pad.normal, ePAD::NONE);
}

// The half-life break, from the mount only: at exactly 50 % the riders drop off with their super
// armour back and it roars; above it, or in any other AI type, nothing.
TEST_F(Enemy010Test, TheBreakComesAtHalfLifeFromTheMountOnly)
{
    struct Case
    {
        AI type;
        int lifeOf1000;
        bool breaks;
    };
    CChara* player = Player(glm::vec3(-8, 0, 0));
    int id = 200;
    for (const Case k : {Case{AI::TYPE1, 501, false}, Case{AI::TYPE1, 500, true}, Case{AI::TYPE1, 120, true},
                         Case{AI::TYPE2, 500, false}, Case{AI::TYPE3, 100, false}})
    {
        SCOPED_TRACE(std::to_string(static_cast<int>(k.type)) + " at " + std::to_string(k.lifeOf1000));
        CChara_Enemy010* e = Serpent(glm::vec3(0, 4, 0), id);
        CChara* r1 = Rider(id + 1, glm::vec3(0));
        CChara* r2 = Rider(id + 2, glm::vec3(0));
        id += 10;
        e->m_AIType = k.type;
        e->m_Life = (e->GetTotalHp() * k.lifeOf1000 + 999) / 1000;
        const int items = player->Param().GetCountTbl(CCharaData::ITEMGETNUM);
        e->UpdateLifeCallback();
        if (!k.breaks)
        {
            EXPECT_EQ(e->m_AIType, k.type);
            EXPECT_TRUE(r1->m_bRide);
            EXPECT_EQ(e->m_ActNoReq, A::NONE);
            EXPECT_EQ(player->Param().GetCountTbl(CCharaData::ITEMGETNUM), items);
            continue;
        }
        EXPECT_EQ(e->m_AIType, AI::TYPE2);
        EXPECT_EQ(e->m_ActNoReq, A::STARTUP1);
        for (CChara* r : {r1, r2})
        {
            EXPECT_FALSE(r->m_bRide);
            EXPECT_EQ(r->m_SuperArmMaxDmg, 40);
            EXPECT_EQ(r->m_ActNoReq, A::FALL);
        }
        EXPECT_EQ(player->Param().GetCountTbl(CCharaData::ITEMGETNUM), items + 1) << "the break's item";
        e->m_ActNoReq = A::NONE;
        e->UpdateLifeCallback();
        EXPECT_EQ(e->m_ActNoReq, A::NONE) << "once";
    }
}

// The height band: under 3.5 it climbs to 4.5, over 6 it comes down to 5; 3.5 and 6 themselves are in
// the band. Alone, with four attacks counted, a choice in the band is the missile volley.
TEST_F(Enemy010Test, ItKeepsItsHeightAndFiresTheVolleyAfterFourAttacks)
{
    Player(glm::vec3(0, 0, 0));
    CChara_Enemy010* e = Serpent(glm::vec3(5, 4, 0));
    Rider(201, glm::vec3(0));
    struct Case
    {
        float height;
        PLAN plan;
    };
    for (const Case k : {Case{3.49f, PLAN::MOVE_UP}, Case{3.5f, PLAN::NONE}, Case{6.0f, PLAN::NONE},
                         Case{6.01f, PLAN::MOVE_DOWN}})
    {
        SCOPED_TRACE(k.height);
        e->SetPos(glm::vec3(5, k.height, 0));
        Turn(e);
        if (k.plan != PLAN::NONE)
            EXPECT_EQ(e->m_AI.m_ActionType, k.plan);
        else
            EXPECT_TRUE(e->m_AI.m_ActionType == PLAN::MOVE_S || e->m_AI.m_ActionType == PLAN::MOVE_M);
    }
    // The climb ends at 4.5, the descent at 5.
    struct End
    {
        PLAN plan;
        float height;
        bool goesOn;
    };
    for (const End k : {End{PLAN::MOVE_UP, 4.49f, true}, End{PLAN::MOVE_UP, 4.5f, false},
                        End{PLAN::MOVE_DOWN, 5.01f, true}, End{PLAN::MOVE_DOWN, 5.0f, false}})
    {
        SCOPED_TRACE(std::to_string(k.height));
        e->SetPos(glm::vec3(5, k.height, 0));
        e->m_Pad.normal = ePAD::NONE;
        e->m_AI.SetActionType(k.plan);
        EXPECT_EQ(e->UpdateAIAction(), k.goesOn);
        if (k.goesOn)
        {
            EXPECT_NE(static_cast<int>(e->m_Pad.normal) & static_cast<int>(ePAD::FORWARD), 0);
            const float sy = k.plan == PLAN::MOVE_UP ? 1.0f : -1.0f;
            const float len = std::sqrt(25.0f + 1.0f);
            EXPECT_NEAR(e->m_Pad.analogx, -5.0f / len, 1e-5f);
            EXPECT_NEAR(e->m_Pad.analogy, -sy / len, 1e-5f);
        }
    }
    // The mount never attacks; alone, four counted attacks bring the volley.
    e->SetPos(glm::vec3(5, 4.5f, 0));
    e->m_Enemy010_MechCount = 4;
    Turn(e);
    EXPECT_NE(e->m_AI.m_ActionType, PLAN::ATTACK_SP_0) << "the mount";
    CChara::RemoveObjectList(CChara::GetObjectFromId(201));
    e->m_AIType = AI::TYPE2;
    EXPECT_EQ(Turn(e), Y);
    EXPECT_EQ(e->m_AI.m_ActionType, PLAN::ATTACK_SP_0);
    EXPECT_EQ(e->m_Enemy010_MechCount, 0);
    EXPECT_EQ(CChara::GetAIAttackCharaNum(), 1);
    e->m_Enemy010_MechCount = 3;
    Turn(e);
    EXPECT_NE(e->m_AI.m_ActionType, PLAN::ATTACK_SP_0) << "three are not enough";
}

// At short range it sweeps with the tail or throws grenades, at middle range breathes or fires
// bullets, each counted; a guard (the target thrown) ends the turn without a press or a count.
TEST_F(Enemy010Test, AloneItAttacksByRangeAndCountsEachAttack)
{
    CChara* player = Player(glm::vec3(0, 0, 0));
    CChara_Enemy010* e = Serpent(glm::vec3(5, 4.5f, 0));
    e->m_AIType = AI::TYPE2;
    std::set<int> shortPresses, middlePresses;
    for (int seed = 1; seed <= 40; ++seed)
    {
        engine::Random::Global().Seed(static_cast<uint32_t>(seed));
        for (const PLAN plan : {PLAN::ATTACK_S, PLAN::ATTACK_M})
        {
            CChara::ClearAIAttackChara(e);
            e->m_Pad.normal = ePAD::NONE;
            e->m_AI.SetActionType(plan);
            const int before = e->m_Enemy010_MechCount;
            EXPECT_FALSE(e->UpdateAIAction());
            EXPECT_EQ(e->m_Enemy010_MechCount, before + 1);
            (plan == PLAN::ATTACK_S ? shortPresses : middlePresses).insert(static_cast<int>(e->m_Pad.normal));
        }
    }
    EXPECT_EQ(shortPresses, (std::set<int>{X | DOWN, Y | static_cast<int>(ePAD::UP)}));
    EXPECT_EQ(middlePresses, (std::set<int>{Y | DOWN, Y | static_cast<int>(ePAD::RIGHT)}));

    player->setACTFLG(AF::THROW);
    e->m_Pad.normal = ePAD::NONE;
    e->m_AI.SetActionType(PLAN::ATTACK_S);
    const int before = e->m_Enemy010_MechCount;
    EXPECT_FALSE(e->UpdateAIAction());
    EXPECT_EQ(e->m_Pad.normal, ePAD::NONE);
    EXPECT_EQ(e->m_Enemy010_MechCount, before);
}

// The idle bob fades in over 20 ticks while it is not busy; a busy frame, or a run with the pad's
// vertical axis off centre, puts its strength back to 0.
TEST_F(Enemy010Test, TheIdleBobFadesInAndResetsWhenBusy)
{
    CChara_Enemy010* e = Serpent();
    for (int t = 1; t <= 25; ++t)
    {
        e->UpdateAnySpd();
        EXPECT_NEAR(e->m_FloatRate, std::min(1.0f, 0.05f * static_cast<float>(t)), 1e-5f) << t;
    }
    EXPECT_FLOAT_EQ(e->m_FloatFlyDeg, 25.0f) << "a degree a tick";
    e->orPRGFLG(PRG::ACTIVE);
    e->UpdateAnySpd();
    EXPECT_FLOAT_EQ(e->m_FloatRate, 0.0f);
    EXPECT_FLOAT_EQ(e->m_FloatFlyDeg, 25.0f) << "the phase waits";
    e->clrPRGFLG(PRG::ACTIVE);
    e->m_ActNo = A::RUN;
    struct Case
    {
        float analogy, rate;
    };
    for (const Case k : {Case{0.005f, 0.05f}, Case{0.5f, 0.0f}})
    {
        e->m_Pad.analogy = k.analogy;
        e->UpdateAnySpd();
        EXPECT_FLOAT_EQ(e->m_FloatRate, k.rate) << k.analogy;
    }
}

// The pad's rows: X with DOWN sweeps; Y alone, with DOWN, UP and RIGHT the four shots.
TEST_F(Enemy010Test, ThePadRowsGiveTheSweepAndTheFourShots)
{
    CChara_Enemy010* e = Serpent();
    struct Case
    {
        int buttons;
        A act;
    };
    for (const Case k : {Case{X | DOWN, A::ATTACK2}, Case{Y, A::SHOT1}, Case{Y | DOWN, A::SHOT2},
                         Case{Y | static_cast<int>(ePAD::UP), A::SHOT3}, Case{Y | static_cast<int>(ePAD::RIGHT), A::SHOT4},
                         Case{X, A::NONE}})
    {
        SCOPED_TRACE(k.buttons);
        e->setACTFLG(AF::FLOAT);
        e->m_Pad.normal = static_cast<ePAD>(k.buttons);
        e->m_Pad.trigger = static_cast<ePAD>(k.buttons);
        EXPECT_EQ(e->CheckAttack(), k.act);
    }
}

// The volley: two missiles at 25 (one drawn behind the serpent), one at 45 and one at 65, each
// launched straight up and reflectable.
TEST_F(Enemy010Test, TheVolleyLaunchesFourMissilesFromTheScales)
{
    ShotManager();
    Player(glm::vec3(0, 0, 0));
    CChara_Enemy010* e = Serpent();
    const auto shots = Shots(e, A::SHOT1, 80);
    std::vector<int> at;
    for (const auto& [t, s] : shots)
    {
        at.push_back(t);
        EXPECT_TRUE(s->m_bReflect);
    }
    EXPECT_EQ(at, (std::vector<int>{25, 25, 45, 65}));
    EXPECT_EQ(Sounds(eSoundID::MISSILE).size(), 3u);
}

// The grenades: ten from tick 58 (the timer starts full, so the second comes at 60), then one every
// 3 ticks, all on the play plane whatever the tail's depth.
TEST_F(Enemy010Test, TheTailThrowsTenGrenadesOnThePlayPlane)
{
    ShotManager();
    CChara_Enemy010* e = Serpent(glm::vec3(0, 4, 2.0f));
    const auto shots = Shots(e, A::SHOT3, 96);
    ASSERT_EQ(shots.size(), 10u);
    for (size_t i = 0; i < shots.size(); ++i)
    {
        EXPECT_EQ(shots[i].first, i == 0 ? 58 : 57 + 3 * static_cast<int>(i));
        EXPECT_FLOAT_EQ(shots[i].second->GetTransform()->GetPosition().z, 0.0f) << i;
        EXPECT_FLOAT_EQ(shots[i].second->GetTransform()->GetLocalScale().x, 1.5f);
    }
    EXPECT_EQ(e->m_ActStep, 2) << "waits for the clip";
}

// The breath: a puff each emission interval from 56, its attack id renewed every 10 ticks, the last
// puff before 290; then it only waits for the clip's end.
TEST_F(Enemy010Test, TheBreathEndsItsPuffsBefore290)
{
    ShotManager();
    CChara_Enemy010* e = Serpent();
    const auto shots = Shots(e, A::SHOT2, 300);
    ASSERT_FALSE(shots.empty());
    EXPECT_EQ(shots.front().first, 56);
    EXPECT_LT(shots.back().first, 290);
    EXPECT_GE(shots.back().first, 290 - 4) << "puffs go on to the end";
    std::set<unsigned int> ids;
    for (const auto& [t, s] : shots)
        ids.insert(s->m_AttackId);
    EXPECT_GE(ids.size(), static_cast<size_t>((290 - 56) / 10)) << "renewed every 10 ticks";
    EXPECT_EQ(Sounds(eSoundID::ICEBREATH).size(), 1u);
    EXPECT_TRUE(e->m_ActStep == 4 || e->m_ActNo == A::KAMAE);
}

// The bullets: from 55 every 6 ticks until 91, the gun sound on every other one.
TEST_F(Enemy010Test, TheTailFiresBulletsFrom55To91)
{
    ShotManager();
    Player(glm::vec3(0, 0, 0));
    CChara_Enemy010* e = Serpent();
    const auto shots = Shots(e, A::SHOT4, 100);
    std::vector<int> at;
    for (const auto& [t, s] : shots)
    {
        at.push_back(t);
        EXPECT_FLOAT_EQ(s->m_AddMoveAngle, 2.5f);
        EXPECT_FLOAT_EQ(s->m_TimeMax, 120.0f);
    }
    EXPECT_EQ(at, (std::vector<int>{55, 61, 67, 73, 79, 85}));
    EXPECT_EQ(Sounds(eSoundID::ENGUN).size(), 3u);
}

// The ride finisher: the player held on "ridepoint0" from its start, five cuts, and one blast with
// one item, however long the body runs after it.
TEST_F(Enemy010Test, TheRideFinisherHoldsThePlayerAndDropsOneItem)
{
    CChara* player = Player(glm::vec3(-3, 1, 0));
    CChara_Enemy010* e = Serpent(glm::vec3(0, 4, 0));
    Start(e, A::DESTROYDAMAGE);
    Body(e, 1);
    EXPECT_EQ(e->m_AIType, AI::TYPE3);
    EXPECT_TRUE(e->tstACTFLG(AF::FLOAT | AF::DAMAGE | AF::TDOWN));
    e->UpdateMtxAfterCallback();
    EXPECT_NEAR(glm::distance(player->GetPos(), e->GetNodePos("ridepoint0")), 0.0f, 1e-4f);
    const int items = player->Param().GetCountTbl(CCharaData::ITEMGETNUM);
    int destroyedAt = -1;
    for (int t = 1; t < 220; ++t)
    {
        Body(e, 1);
        if (destroyedAt < 0 && e->tstFLG(CChara::FLAG::DESTROY))
            destroyedAt = t;
    }
    EXPECT_EQ(Effects(CEffectManager::HIT_SLASH1), 5);
    EXPECT_EQ(Effects(CEffectManager::EXPLOSION_B), 1);
    EXPECT_GE(destroyedAt, 136) << "at the clip's end";
    EXPECT_EQ(player->Param().GetCountTbl(CCharaData::ITEMGETNUM), items + 1) << "one item";
}

// Every body that ends of itself plays to its end on the puppet's clips; each clip runs 10 ticks past
// the last tick its body waits for.
TEST_F(Enemy010Test, EveryBodyPlaysToItsEnd)
{
    int id = 200;
    for (const A act : {A::KAMAE, A::BACK, A::TURN, A::STARTUP1, A::EVENT1, A::ATTACK1, A::ATTACK2, A::SHOT1,
                        A::SHOT2, A::SHOT3, A::SHOT4})
    {
        SCOPED_TRACE(static_cast<int>(act));
        CChara_Enemy010* e = Serpent(glm::vec3(0, 4, 0), id++);
        Start(e, act);
        int t = 0;
        for (; t < 600; ++t)
        {
            e->Body()->Update();
            if (!(e->*e->m_ActionDelegateTbl[static_cast<size_t>(e->m_ActNo)])())
                break;
            e->m_ActionTime += 1.0f;
            e->UpdateAttackTime();
            e->m_XSpd += e->m_XAcc;
            // The dive's landing, as the base would see it.
            if (act == A::ATTACK1 && e->m_ActStep == 5)
                e->orPRGFLG(PRG::GROUNDHIT);
        }
        EXPECT_LT(t, 600) << "it ends";
        engine::GameObject::Destroy(e->GetGameObject());
    }
    CChara_Enemy010* e = Serpent(glm::vec3(0, 4, 0), id++);
    for (const char* node : {"head", "body", "body1", "body2", "body3", "hip", "mouth", "tail", "tailcoll_1",
                             "tailcoll_2", "tailcoll_3", "tail_top", "scale1", "scale2", "scale3", "bwing1",
                             "ridepoint0", "ridepoint1"})
        EXPECT_GE(e->Body()->GetNodeIndexFromName(node, 0), 0) << node;
    struct Clip
    {
        const char* name;
        float atLeast;
    };
    for (const Clip c : {Clip{"stand", 1}, Clip{"run_start", 1}, Clip{"run", 1}, Clip{"run_end", 1}, Clip{"back", 1},
                         Clip{"turn", 1}, Clip{"startup1", 46}, Clip{"attack1", 70}, Clip{"attack1_1", 15},
                         Clip{"attack2", 70}, Clip{"shot1", 75}, Clip{"shot2", 300}, Clip{"shot3", 95},
                         Clip{"shot4", 101}, Clip{"destroydamage", 136}, Clip{"damage", 1}, Clip{"fdamage", 1},
                         Clip{"down", 1}, Clip{"wakeup", 1}, Clip{"dead", 1}})
    {
        ASSERT_TRUE(e->Body()->IsAnimation(c.name)) << c.name;
        e->Body()->Play(0, c.name, 0.0f, false, false);
        EXPECT_GE(e->Body()->GetCurrentAnimationMaxTime(0), c.atLeast) << c.name;
    }
}
} // namespace
