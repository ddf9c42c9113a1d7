#include "chara/actions/CShotInstance.h"
#include "chara/actions/CShotManager.h"

#include "enemies/CChara_Enemy009.h"
#include "enemies/EnemyFixture.h"
#include "engine/base/Random.h"
#include "mission/CSceneManager.h"

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace
{
class Enemy009Test : public EnemyTest
{
protected:
    static constexpr int FWD = static_cast<int>(ePAD::FORWARD), UP = static_cast<int>(ePAD::UP),
                         RIGHT = static_cast<int>(ePAD::RIGHT);

    CChara_Enemy009* Enemy(glm::vec3 pos = glm::vec3(0.0f), int id = 200)
    {
        CChara_Enemy009* e = MakeEnemy<CChara_Enemy009>("puppets/enemy/enemy009.json", "enemy009a", pos, id);
        e->InitCharaCallback();
        return e;
    }
    CShotManager* Shots()
    {
        std::string error;
        CShotManager* shots = CreateGameShotManager(error);
        EXPECT_NE(shots, nullptr) << error;
        return shots;
    }
    // The charge rays alive, in creation order.
    static std::vector<CShotInstance*> Rays(CShotManager* shots)
    {
        std::vector<CShotInstance*> out;
        for (CShotInstance* s : shots->m_InstanceList)
            if (s->m_Type == CShotManager::CHARGERAY)
                out.push_back(s);
        return out;
    }
    static glm::vec3 Aim(const CShotInstance* s) { return s->GetTransform()->GetRotation() * glm::vec3(1.0f, 0.0f, 0.0f); }
    // Runs the body until it leaves its state (at most n ticks); the ticks run.
    static int RunOut(CChara* c, int n)
    {
        int t = 0;
        for (; t < n; ++t)
        {
            c->Body()->Update();
            if (!(c->*c->m_ActionDelegateTbl[static_cast<size_t>(c->m_ActNo)])())
                break;
            c->m_ActionTime += 1.0f;
            c->UpdateAttackTime();
        }
        return t;
    }
};

// The break comes in the life change that reaches half (not one above it), once: the AI type moves on,
// the double ray is due next, the heavy reaction is asked for and one item drops.
TEST_F(Enemy009Test, ItBreaksOnceAtHalfLife)
{
    CChara* p = Player();
    CChara_Enemy009* e = Enemy(glm::vec3(3, 0, 0));
    const int total = e->GetTotalHp();
    ASSERT_EQ(total % 2, 0);
    e->m_Life = total / 2 + 1;
    e->UpdateLifeCallback();
    EXPECT_EQ(e->m_AIType, CChara::eAITYPE::TYPE1);
    EXPECT_EQ(e->m_ActNoReq, A::NONE);

    e->m_Life = total / 2;
    e->UpdateLifeCallback();
    EXPECT_EQ(e->m_AIType, CChara::eAITYPE::TYPE2);
    EXPECT_EQ(e->m_Enemy009_DoubleLaserCount, 4);
    EXPECT_EQ(e->m_ActNoReq, A::DAMAGE);
    EXPECT_EQ(p->Param().GetCountTbl(CCharaData::ITEMGETNUM), 1);

    e->m_ActNoReq = A::NONE;
    e->m_Enemy009_DoubleLaserCount = 0;
    for (int life : {total / 2 - 1, total / 4, 1})
    {
        e->m_Life = life;
        e->UpdateLifeCallback();
    }
    EXPECT_EQ(e->m_ActNoReq, A::NONE) << "no second break";
    EXPECT_EQ(e->m_Enemy009_DoubleLaserCount, 0);
    EXPECT_EQ(p->Param().GetCountTbl(CCharaData::ITEMGETNUM), 1);
}

// The AI's choice: the double ray (TYPE2, more than 3 counted) before the ground burst (5 counted),
// before the distance; at 4 it walks, under 4 it strikes or breathes.
TEST_F(Enemy009Test, TheAIChoosesByItsCountsThenByTheDistance)
{
    Player(glm::vec3(0, 0, 0));
    CChara_Enemy009* e = Enemy(glm::vec3(2, 0, 0));
    Face(e, 180.0f);
    struct Case
    {
        CChara::eAITYPE type;
        int ground, dbl;
        float x;
        const char* expect; // "shot3", "double", "walk", "near"
    };
    const CChara::eAITYPE T1 = CChara::eAITYPE::TYPE1, T2 = CChara::eAITYPE::TYPE2;
    for (const Case k : {Case{T1, 5, 0, 2.0f, "shot3"}, Case{T1, 5, 9, 12.0f, "shot3"}, Case{T2, 5, 4, 2.0f, "double"},
                         Case{T2, 0, 3, 2.0f, "near"}, Case{T1, 4, 0, 4.0f, "walk"}, Case{T1, 4, 0, 3.99f, "near"}})
    {
        SCOPED_TRACE(std::string(k.expect) + " " + std::to_string(k.x));
        e->m_AIType = k.type;
        e->m_Enemy009_GroundLaserCount = k.ground;
        e->m_Enemy009_DoubleLaserCount = k.dbl;
        e->m_Enemy009_TurnCount = 0;
        e->SetPos(glm::vec3(k.x, 0, 0));
        const int pad = Turn(e);
        CChara::ClearAIAttackChara(e);
        const std::string want = k.expect;
        if (want == "shot3")
        {
            EXPECT_EQ(pad, Y | DOWN);
            EXPECT_EQ(e->m_Enemy009_GroundLaserCount, 0);
            EXPECT_EQ(e->m_Enemy009_DoubleLaserCount, k.dbl + 1);
        }
        else if (want == "double")
        {
            EXPECT_TRUE(pad == (Y | UP) || pad == Y) << pad;
            EXPECT_EQ(e->m_Enemy009_DoubleLaserCount, 0);
            EXPECT_EQ(e->m_Enemy009_GroundLaserCount, k.ground + 1);
        }
        else if (want == "walk")
        {
            EXPECT_EQ(pad, FWD);
            EXPECT_EQ(e->m_Enemy009_GroundLaserCount, k.ground) << "walking counts nothing";
        }
        else
        {
            EXPECT_TRUE(pad == X || pad == (Y | RIGHT)) << pad;
            EXPECT_EQ(e->m_Enemy009_GroundLaserCount, k.ground + 1);
            EXPECT_EQ(e->m_Enemy009_DoubleLaserCount, k.dbl + 1);
        }
    }
    // Both plain choices come up: X for 1 to 9 of 15, the breath for 10 to 15.
    std::set<int> seen;
    e->m_AIType = T1;
    for (int seed = 1; seed <= 30; ++seed)
    {
        engine::Random::Global().Seed(static_cast<uint64_t>(seed));
        e->m_Enemy009_GroundLaserCount = 0;
        seen.insert(Turn(e));
        CChara::ClearAIAttackChara(e);
    }
    EXPECT_EQ(seen, (std::set<int>{X, Y | RIGHT}));
}

// Two turn presses force the turn attack: X with the target now in front, X with UP with it behind.
TEST_F(Enemy009Test, TwoTurnPressesForceTheTurnAttack)
{
    Player(glm::vec3(0, 0, 0));
    for (const bool frontAfter : {true, false})
    {
        SCOPED_TRACE(frontAfter);
        CChara_Enemy009* e = Enemy(glm::vec3(2, 0, 0), frontAfter ? 200 : 210);
        Face(e, 0.0f); // its back to the player
        EXPECT_EQ(Turn(e), BCK);
        EXPECT_EQ(Turn(e), BCK);
        EXPECT_EQ(e->m_Enemy009_TurnCount, 2);
        if (frontAfter)
            Face(e, 180.0f);
        EXPECT_EQ(Turn(e), frontAfter ? X : (X | UP));
        EXPECT_EQ(e->m_Enemy009_TurnCount, 0);
        EXPECT_EQ(e->m_Enemy009_GroundLaserCount, 1);
        CChara::ClearAIAttackChara(e);
    }
}

// Without a pad-controlled character it presses nothing.
TEST_F(Enemy009Test, WithoutAPlayerTheAIPressesNothing)
{
    CChara_Enemy009* e = Enemy(glm::vec3(2, 0, 0));
    EXPECT_EQ(Turn(e), 0);
}

// The single rays fire ahead from the right tip at B + 63 and the left at B + 123 (B: the shot clip's
// first tick), the double rays 35 up at B + 64 and 35 down at B + 97, whatever else the scratch holds.
TEST_F(Enemy009Test, TheChargeRaysFireAtTheirTicksAtTheirAngles)
{
    CShotManager* shots = Shots();
    ASSERT_NE(shots, nullptr);
    CChara_Enemy009* e = Enemy(glm::vec3(2, 0, 0));
    Face(e, 180.0f);
    struct Case
    {
        A act;
        float first, second;
        float firstY, secondY; // the aim's height
    };
    const float s35 = std::sin(glm::radians(35.0f));
    for (const Case k : {Case{A::SHOT1, 63.0f, 123.0f, 0.0f, 0.0f}, Case{A::SHOT2, 64.0f, 97.0f, s35, -s35}})
    {
        SCOPED_TRACE(static_cast<int>(k.act));
        Start(e, k.act);
        for (size_t i = 1; i < e->m_ScripteFTmp.size(); ++i)
            e->m_ScripteFTmp[i] = 77.0f;
        while (e->m_ActStep < 3)
            Body(e, 1);
        const float b = e->m_ScripteFTmp[0];
        EXPECT_GE(b, 35.0f) << "after the roar's clip";
        Body(e, static_cast<int>(b + k.first - e->m_ActionTime));
        EXPECT_TRUE(Rays(shots).empty());
        Body(e, 1);
        ASSERT_EQ(Rays(shots).size(), 1u);
        EXPECT_NEAR(Aim(Rays(shots)[0]).y, k.firstY, 1e-4f);
        EXPECT_NEAR(Rays(shots)[0]->GetTransform()->GetPosition().x, e->GetNodePos("r_tentacle1_top").x, 1e-3f);
        Body(e, static_cast<int>(b + k.second - e->m_ActionTime));
        EXPECT_EQ(Rays(shots).size(), 1u);
        Body(e, 1);
        ASSERT_EQ(Rays(shots).size(), 2u);
        EXPECT_NEAR(Aim(Rays(shots)[1]).y, k.secondY, 1e-4f);
        EXPECT_LT(RunOut(e, 200), 200);
        EXPECT_EQ(e->m_ActNo, A::KAMAE);
        CShotManager::Clear();
        Frame();
    }
}

// Sunk, the strike and the single shot play their ground clips: no attack sphere, no ray. ATTACK3
// flips the mode only as its clip ends, and the stance follows the mode.
TEST_F(Enemy009Test, SunkItStrikesAndShootsWithoutEffect)
{
    CShotManager* shots = Shots();
    ASSERT_NE(shots, nullptr);
    CChara_Enemy009* e = Enemy(glm::vec3(2, 0, 0));
    Start(e, A::ATTACK3);
    Body(e, 1);
    EXPECT_EQ(e->Body()->GetPlayAnimName(0), "ground_in");
    EXPECT_FALSE(e->m_bEnemy009_GroundMode);
    EXPECT_LT(RunOut(e, 200), 200);
    EXPECT_TRUE(e->m_bEnemy009_GroundMode);
    Start(e, A::KAMAE);
    Body(e, 1);
    EXPECT_EQ(e->Body()->GetPlayAnimName(0), "ground_stand");

    Start(e, A::ATTACK1);
    Body(e, 60);
    EXPECT_TRUE(e->m_AttackCollision.empty() || !e->m_AttackCollision.front()->m_bEnable);
    Start(e, A::SHOT1);
    Body(e, 1);
    EXPECT_EQ(e->Body()->GetPlayAnimName(0), "ground_shot1");
    EXPECT_LT(RunOut(e, 300), 300);
    EXPECT_TRUE(Rays(shots).empty());

    Start(e, A::ATTACK3);
    Body(e, 1);
    EXPECT_EQ(e->Body()->GetPlayAnimName(0), "ground_out");
    EXPECT_LT(RunOut(e, 200), 200);
    EXPECT_FALSE(e->m_bEnemy009_GroundMode);
}

// The pillars: five spots within 10 either side drawn at 50, each ray straight up from the ground
// there at 120, 150, 170, 190 and 210.
TEST_F(Enemy009Test, ThePillarsRiseOneByOneAtTheMarkedSpots)
{
    CShotManager* shots = Shots();
    ASSERT_NE(shots, nullptr);
    CChara_Enemy009* e = Enemy(glm::vec3(2, 0, 0));
    Face(e, 180.0f);
    Start(e, A::SHOT3);
    Body(e, 51);
    std::vector<float> spots(e->m_ScripteFTmp.begin(), e->m_ScripteFTmp.begin() + 5);
    for (float x : spots)
    {
        EXPECT_GE(x, -10.0f);
        EXPECT_LE(x, 10.0f);
    }
    const float ticks[] = {120.0f, 150.0f, 170.0f, 190.0f, 210.0f};
    for (size_t i = 0; i < 5; ++i)
    {
        Body(e, static_cast<int>(ticks[i] - e->m_ActionTime));
        EXPECT_EQ(Rays(shots).size(), i) << i;
        Body(e, 1);
        ASSERT_EQ(Rays(shots).size(), i + 1) << i;
        const CShotInstance* r = Rays(shots).back();
        EXPECT_NEAR(Aim(r).y, 1.0f, 1e-4f) << "straight up";
        EXPECT_NEAR(r->GetTransform()->GetPosition().x, 2.0f + spots[i], 1e-3f);
    }
    EXPECT_LT(RunOut(e, 100), 100);
}

// The breath: a puff each emission interval from 84, the reach growing by 0.25 to 5 and stopping,
// the spread by 0.1 without end, a new attack id each 10 ticks.
TEST_F(Enemy009Test, TheBreathsReachStopsAtFiveAndItsSpreadGoesOn)
{
    CShotManager* shots = Shots();
    ASSERT_NE(shots, nullptr);
    CChara_Enemy009* e = Enemy(glm::vec3(2, 0, 0));
    Face(e, 180.0f);
    Start(e, A::SHOT4);
    Body(e, 84);
    EXPECT_TRUE(shots->m_InstanceList.empty());
    std::set<unsigned int> ids;
    int puffs = 0;
    float lastSpread = 0.0f;
    for (int t = 0; t < 200 && e->m_ActNo == A::SHOT4; ++t)
    {
        const size_t before = shots->m_InstanceList.size();
        RunOut(e, 1);
        if (shots->m_InstanceList.size() > before)
        {
            ++puffs;
            const CShotInstance* s = shots->m_InstanceList.back();
            EXPECT_TRUE(s->m_bIgnoreHitZPos);
            ids.insert(s->m_AttackId);
            EXPECT_FLOAT_EQ(e->m_ScripteFTmp[3], std::min(0.25f * static_cast<float>(puffs), 5.0f)) << puffs;
            EXPECT_NEAR(e->m_ScripteFTmp[2], 0.1f * static_cast<float>(puffs), 1e-4f) << puffs;
            lastSpread = e->m_ScripteFTmp[2];
        }
    }
    EXPECT_GT(puffs, 20) << "past the reach's cap";
    EXPECT_GT(lastSpread, 2.0f);
    EXPECT_GT(ids.size(), 2u);
}

// The finisher's death: at 112 the five characters above its id lose their re-pop and die (queued while
// active, put away if not); the others are left alone. At the clip's end the blast, the one item and
// its removal, once however long the body is run after.
TEST_F(Enemy009Test, AFinisherEndsItsFiveAndDropsOneItem)
{
    CChara* p = Player();
    CChara_Enemy009* e = Enemy(glm::vec3(2, 0, 0), 300);
    std::vector<CChara*> others;
    for (int id : {299, 301, 302, 303, 304, 305, 306})
    {
        CChara* c = Registered(glm::vec3(6.0f + static_cast<float>(id - 300), 0, 0), id, 1);
        c->m_Life = 100;
        c->m_bDeadNotDestory = true;
        c->m_RePopTimeMax = 600.0f;
        others.push_back(c);
    }
    Frame(2);
    CChara* away = others[3]; // 303
    away->SetActive(false);
    Start(e, A::DESTROYDAMAGE);
    Body(e, 112);
    EXPECT_FALSE(CSceneManager::IsAddCharaActReq(301));
    Body(e, 1);
    for (CChara* c : others)
    {
        const bool linked = c->m_Id >= 301 && c->m_Id <= 305;
        SCOPED_TRACE(c->m_Id);
        EXPECT_EQ(c->m_bDeadNotDestory, !linked);
        EXPECT_FLOAT_EQ(c->m_RePopTimeMax, linked ? 0.0f : 600.0f);
        EXPECT_EQ(CSceneManager::IsAddCharaActReq(c->m_Id), linked && c->m_Id != 303);
    }
    EXPECT_FALSE(away->m_bActive);
    EXPECT_FALSE(e->tstFLG(CChara::FLAG::DESTROY));
    const int before = p->Param().GetCountTbl(CCharaData::ITEMGETNUM);
    for (int t = 0; t < 60; ++t)
        Body(e, 1);
    EXPECT_TRUE(e->tstFLG(CChara::FLAG::DESTROY));
    EXPECT_EQ(Effects(CEffectManager::EXPLOSION_B), 1);
    EXPECT_EQ(p->Param().GetCountTbl(CCharaData::ITEMGETNUM), before + 1) << "one item";
}

TEST_F(Enemy009Test, EveryBodyPlaysToItsEnd)
{
    int id = 200;
    for (const bool sunk : {false, true})
        for (const A act : {A::KAMAE, A::STARTUP1, A::EVENT1, A::ATTACK1, A::ATTACK2, A::ATTACK3, A::SHOT1, A::SHOT2,
                            A::SHOT3, A::SHOT4})
        {
            SCOPED_TRACE(std::to_string(sunk) + " " + std::to_string(static_cast<int>(act)));
            CChara_Enemy009* e = Enemy(glm::vec3(0.0f), id);
            id += 10;
            e->m_bEnemy009_GroundMode = sunk;
            Start(e, act);
            EXPECT_LT(RunOut(e, 800), 800) << "it ends";
            engine::GameObject::Destroy(e->GetGameObject());
        }
    // The heavy reaction hands over to the wake-up, the run goes on.
    CChara_Enemy009* e = Enemy(glm::vec3(0.0f), id);
    const int smoke = Effects(CEffectManager::SMOKE_BOSS);
    Start(e, A::DAMAGE);
    for (int t = 0; t < 300 && e->m_ActNo == A::DAMAGE; ++t)
        Body(e, 1);
    EXPECT_EQ(e->m_ActNo, A::WAKEUP);
    EXPECT_EQ(Effects(CEffectManager::SMOKE_BOSS), smoke + 1) << "as it hits the floor";
    struct Clip
    {
        const char* name;
        float atLeast;
    };
    for (const Clip c : {Clip{"stand", 1}, Clip{"run_start", 1}, Clip{"run", 1}, Clip{"run_end", 1},
                         Clip{"damage", 77}, Clip{"startup1", 45}, Clip{"attack1", 67}, Clip{"attack2", 33},
                         Clip{"ground_in", 1}, Clip{"ground_out", 1}, Clip{"ground_stand", 1},
                         Clip{"ground_attack1", 1}, Clip{"ground_shot1", 1}, Clip{"shot1", 133}, Clip{"shot2", 107},
                         Clip{"shot3", 240}, Clip{"shot4", 94}, Clip{"destroydamage", 122}, Clip{"wakeup", 1},
                         Clip{"fdamage", 1}, Clip{"down", 1}})
    {
        ASSERT_TRUE(e->Body()->IsAnimation(c.name)) << c.name;
        e->Body()->Play(0, c.name, 0.0f, false, false);
        EXPECT_GE(e->Body()->GetCurrentAnimationMaxTime(0), c.atLeast) << c.name;
    }
    for (const char* node : {"body", "hip", "head", "mouth", "r_tentacle1", "r_tentacle1_top", "r_tentacle2",
                             "r_tentacle2_1", "r_tentacle2_2", "r_tentacle3", "l_tentacle1_top", "l_tentacle1_2_2"})
        EXPECT_GE(e->Body()->GetNodeIndexFromName(node, 0), 0) << node;
}
} // namespace
