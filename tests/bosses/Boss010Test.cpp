#include "BossFixture.h"

#include "anim/CMotGfx2.h"
#include "bosses/CChara_Boss010.h"
#include "chara/actions/CShotInstance.h"
#include "chara/actions/CShotManager.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{
constexpr int PX = static_cast<int>(ePAD::X), PY = static_cast<int>(ePAD::Y), UP = static_cast<int>(ePAD::UP),
              PDOWN = static_cast<int>(ePAD::DOWN), RIGHT = static_cast<int>(ePAD::RIGHT);
constexpr int ROAR = PX | RIGHT, SLAM = PX | PDOWN, SWEEP = PX | UP, RAY = PX, RISE = PY, SPIT = PY | PDOWN,
              MECHS = PY | UP, MINES = PY | RIGHT;
using AIT = CChara::eAITYPE;
constexpr int BOSS_ID = 100;

class Boss010Test : public BossTest
{
protected:
    // The creature where its fields place it: x 0, facing +x.
    CChara_Boss010* Boss010(const char* puppet = "puppets/boss/boss010.json", int id = BOSS_ID)
    {
        auto* b = MakeEnemy<CChara_Boss010>(puppet, "boss010", glm::vec3(0.0f), id);
        b->m_bBoss = true;
        b->m_DestroyAttack = static_cast<int>(CChara::eACT::DESTROYATTACK5);
        b->InitCharaCallback();
        return b;
    }
    // A captive with the scene id id, waiting (inactive) or out (active).
    CChara* Captive(int id, bool active)
    {
        CChara* c = Registered(glm::vec3(-2.0f, 0.0f, 0.0f), id, 1);
        c->SetActive(active);
        return c;
    }
    // The boss's life set to life exactly, as one change of life.
    static void SetLife(CChara* c, int life) { Hit(c, c->m_Life - life); }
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
    std::vector<int> Requested() const
    {
        std::vector<int> ids;
        for (const auto& d : m_Sm->m_CharaActReqDescList)
        {
            EXPECT_EQ(d.m_Act, static_cast<int>(A::EVENT3));
            ids.push_back(d.m_Id);
        }
        return ids;
    }
};

TEST_F(Boss010Test, TheRowsTheHeadAndTheGaugeNode)
{
    CChara_Boss010* b = Boss010();
    struct Press
    {
        ePAD held;
        A act;
    };
    for (const Press p :
         {Press{ePAD::X, A::ATTACK1}, Press{ePAD::X | ePAD::DOWN, A::ATTACK2}, Press{ePAD::X | ePAD::UP, A::ATTACK3},
          Press{ePAD::X | ePAD::RIGHT, A::STARTUP1}, Press{ePAD::Y, A::ATTACK4}, Press{ePAD::Y | ePAD::DOWN, A::ATTACK5},
          Press{ePAD::Y | ePAD::UP, A::ATTACK6}, Press{ePAD::Y | ePAD::RIGHT, A::ATTACK7}})
    {
        b->m_ActNo = A::KAMAE;
        b->m_ActFlag = AF::STAND;
        b->m_PrgFlag = PRG::DEFAULT;
        b->m_Pad.normal = b->m_Pad.trigger = p.held;
        EXPECT_EQ(b->CheckAttack(), p.act) << static_cast<int>(p.held);
    }
    // No row without the stance.
    b->m_ActFlag = AF::FLOAT;
    b->m_Pad.normal = b->m_Pad.trigger = ePAD::X;
    EXPECT_NE(b->CheckAttack(), A::ATTACK1);
    ASSERT_EQ(b->m_DamageCollision.size(), 1u);
    const CChara::CCollision& head = *b->m_DamageCollision[0];
    EXPECT_FLOAT_EQ(head.m_Radius, 5.0f);
    EXPECT_TRUE(head.m_bHitPosUseResult);
    EXPECT_EQ(head.m_NodeIdx, b->Body()->GetNodeIndexFromName("head", 0));
    EXPECT_TRUE(b->m_BodyCollision.empty()) << "none of the core's default spheres";
    EXPECT_STREQ(b->GetAddEffectAttachNode(), "r_eye");
    EXPECT_EQ(b->GetAddEffectStringPos(), b->GetNodePos("r_eye"));
    for (const char* node : {"head", "mouth", "r_eye", "gauge", "l_tentacle", "l_tentacle_top", "r_tentacle"})
        EXPECT_GE(b->Body()->GetNodeIndexFromName(node, 0), 0) << node;
}

// The thresholds in double precision: a life whose float ratio is 0.7 switches (0.7f < 0.7), one
// whose float ratio is 0.4 does not yet (0.4f > 0.4); each change moves one phase at most.
TEST_F(Boss010Test, ThresholdsInDoublePrecisionOnePhaseAChange)
{
    struct Case
    {
        AIT from;
        double ratio; // the life to set, as a share of the total
        AIT to;
    };
    const Case cases[] = {
        {AIT::TYPE1, 0.71, AIT::TYPE1}, {AIT::TYPE1, 0.7, AIT::TYPE2},  {AIT::TYPE1, 0.1, AIT::TYPE2},
        {AIT::TYPE2, 0.41, AIT::TYPE2}, {AIT::TYPE2, 0.4, AIT::TYPE2},  {AIT::TYPE2, 0.39, AIT::TYPE3},
        {AIT::TYPE3, 0.05, AIT::TYPE3}, {AIT::TYPE4, 0.05, AIT::TYPE4},
    };
    int id = 300;
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.ratio);
        CChara_Boss010* b = Boss010("puppets/boss/boss010.json", id);
        id += 10;
        b->m_AIType = k.from;
        b->m_bBoss010_AttackS = true;
        const int total = b->GetTotalHp();
        const int life = static_cast<int>(std::lround(k.ratio * total));
        if (k.ratio == 0.7 || k.ratio == 0.4)
        {
            ASSERT_EQ(static_cast<float>(life) / static_cast<float>(total), static_cast<float>(k.ratio));
        }
        SetLife(b, life);
        EXPECT_EQ(b->m_AIType, k.to);
        const bool moved = k.to != k.from;
        EXPECT_EQ(b->tstFLG(CChara::FLAG::ACTREQ) != 0, moved);
        if (moved)
        {
            EXPECT_EQ(b->m_ActNoReq, A::DAMAGE) << "the long reaction";
            EXPECT_FALSE(b->m_bBoss010_AttackS);
        }
        else
        {
            EXPECT_TRUE(b->m_bBoss010_AttackS);
        }
        EXPECT_EQ(b->m_Boss010_AttackCount2, k.from == AIT::TYPE1 && moved ? 4 : 0);
    }
}

// Spits with the captives full, partly out and absent: only those waiting are asked out, each from
// the mouth at 0.25 along an angle of -50 to 10 degrees with gravity -0.00686; the others are left.
TEST_F(Boss010Test, TheSpitTakesOnlyTheWaitingCaptives)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<int, bool>> captives; // id offset, active
        std::vector<int> asked;                       // id offsets asked out, in order
    };
    const std::vector<Case> cases = {
        {"all waiting", {{1, false}, {2, false}, {3, false}, {4, false}, {5, false}}, {1, 2, 3, 4, 5}},
        {"two out", {{1, true}, {2, false}, {3, true}, {4, false}, {5, false}}, {2, 4, 5}},
        {"all out", {{1, true}, {2, true}, {3, true}, {4, true}, {5, true}}, {}},
        {"none placed", {}, {}},
        {"beyond the five", {{6, false}, {-1, false}}, {}},
    };
    int base = 300;
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.name);
        m_Sm->m_CharaActReqDescList.clear();
        CChara_Boss010* b = Boss010("puppets/boss/boss010.json", base);
        std::vector<CChara*> made;
        for (const auto& [off, active] : k.captives)
            made.push_back(Captive(base + off, active));
        Start(b, A::ATTACK5);
        RunWhile(b, A::ATTACK5);
        EXPECT_EQ(b->m_ActNo, A::KAMAE);
        std::vector<int> expected;
        for (int off : k.asked)
            expected.push_back(base + off);
        EXPECT_EQ(Requested(), expected);
        for (CChara* c : made)
        {
            const bool asked = std::find(expected.begin(), expected.end(), c->m_Id) != expected.end();
            if (!asked)
                continue;
            EXPECT_NEAR(std::hypot(c->m_XSpd, c->m_YSpd), 0.25f, 1e-5f);
            const float a = glm::degrees(std::atan2(c->m_YSpd, c->m_XSpd));
            EXPECT_GE(a, -50.0f - 1e-3f);
            EXPECT_LE(a, 10.0f + 1e-3f);
            EXPECT_FLOAT_EQ(c->m_XAcc, 0.0f);
            EXPECT_FLOAT_EQ(c->m_YAcc, -0.00686f);
            EXPECT_NEAR(c->GetPos().x, b->GetNodePos("mouth").x, 1.5f) << "out of the mouth";
        }
        for (CChara* c : made)
            CChara::RemoveObjectList(c);
        CChara::RemoveObjectList(b);
        base += 10;
    }
}

// The decision order of the last phase: the forced roar first, then the spit while no captive is
// out and one still waits, then the counters. With every captive gone it no longer spits.
TEST_F(Boss010Test, Type3SpitsWhileOneWaitsButNeverOverTheRoar)
{
    struct Case
    {
        const char* name;
        AIT type;
        int nearCount;
        float targetX;
        std::vector<bool> captives; // present ones, active or not
        int press;
    };
    const std::vector<Case> cases = {
        {"one waits", AIT::TYPE3, 0, 20.0f, {false, false}, SPIT},
        {"the roar first", AIT::TYPE3, 2, 5.0f, {false, false}, ROAR},
        {"one out", AIT::TYPE3, 0, 20.0f, {true, false}, RAY},
        {"all gone", AIT::TYPE3, 0, 20.0f, {}, RAY},
        {"the rest out", AIT::TYPE3, 0, 20.0f, {true, true, true, true, true}, RAY},
        {"not in TYPE2", AIT::TYPE2, 0, 20.0f, {false}, RAY},
    };
    int base = 300;
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.name);
        CChara_Boss010* b = Boss010("puppets/boss/boss010.json", base);
        CChara* p = Player(glm::vec3(k.targetX, 0.0f, 0.0f));
        std::vector<CChara*> made;
        for (size_t i = 0; i < k.captives.size(); ++i)
            made.push_back(Captive(base + 1 + static_cast<int>(i), k.captives[i]));
        b->m_AIType = k.type;
        b->m_Boss010_NearCount = k.nearCount;
        b->m_Boss010_AttackCount3 = 3; // the ray is due
        b->m_Boss010_AttackCount2 = 4;
        b->m_Boss010_AttackCount = 4;
        Body(b, 1);
        EXPECT_EQ(Turn(b), k.press);
        if (k.press == SPIT)
        {
            EXPECT_EQ(b->m_Boss010_AttackCount3, 3) << "the spit counts nothing";
        }
        if (k.press == RAY)
        {
            EXPECT_EQ(b->m_Boss010_AttackCount3, 0);
        }
        for (CChara* c : made)
            CChara::RemoveObjectList(c);
        CChara::RemoveObjectList(p);
        CChara::RemoveObjectList(b);
        base += 10;
    }
}

// The counter rules of TYPE2 in order, the first TYPE2 pick after the change being the rising
// tentacle; the mechs or mines clear the attack count and count the other two.
TEST_F(Boss010Test, Type2CounterRulesInOrder)
{
    struct Case
    {
        int c1, c2, c3;
        int press;
        int after1, after2, after3;
    };
    const Case cases[] = {
        {4, 4, 3, RAY, 4, 4, 0},
        {4, 4, 2, RISE, 5, 0, 3},
        {4, 3, 2, -1, 0, 4, 3}, // mechs or mines
    };
    int base = 300;
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.press);
        CChara_Boss010* b = Boss010("puppets/boss/boss010.json", base);
        CChara* p = Player(glm::vec3(20.0f, 0.0f, 0.0f));
        b->m_AIType = AIT::TYPE2;
        b->m_Boss010_AttackCount = k.c1;
        b->m_Boss010_AttackCount2 = k.c2;
        b->m_Boss010_AttackCount3 = k.c3;
        Body(b, 1);
        const int press = Turn(b);
        if (k.press < 0)
        {
            EXPECT_TRUE(press == MECHS || press == MINES) << press;
        }
        else
        {
            EXPECT_EQ(press, k.press);
        }
        EXPECT_EQ(b->m_Boss010_AttackCount, k.after1);
        EXPECT_EQ(b->m_Boss010_AttackCount2, k.after2);
        EXPECT_EQ(b->m_Boss010_AttackCount3, k.after3);
        CChara::RemoveObjectList(p);
        CChara::RemoveObjectList(b);
        base += 10;
    }
}

// Every third decision taken with the target within 13 on x (13 itself is not near), counted since
// the last roar, is a roar; far decisions count nothing. The attack count held at 4 makes every
// other decision the mechs.
TEST_F(Boss010Test, EveryThirdNearDecisionIsARoar)
{
    CChara_Boss010* b = Boss010();
    CChara* p = Player();
    struct Step
    {
        float x;
        int press;
        int nearCount;
    };
    const Step steps[] = {
        {12.9f, MECHS, 1}, {-12.9f, MECHS, 2}, {13.0f, MECHS, 2}, {30.0f, MECHS, 2}, {5.0f, ROAR, 0},
        {5.0f, MECHS, 1},  {5.0f, MECHS, 2},   {5.0f, ROAR, 0},
    };
    Body(b, 1);
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.x);
        p->SetPos(glm::vec3(s.x, 0.0f, 0.0f));
        b->m_Boss010_AttackCount = 4;
        EXPECT_EQ(Turn(b), s.press);
        EXPECT_EQ(b->m_Boss010_NearCount, s.nearCount);
    }
}

// After a random slam no slam is picked until a sweep (or a phase change) clears the lock; the
// roars between keep it.
TEST_F(Boss010Test, TheSlamLock)
{
    for (const AIT type : {AIT::TYPE1, AIT::TYPE2})
    {
        SCOPED_TRACE(static_cast<int>(type));
        CChara_Boss010* b = Boss010("puppets/boss/boss010.json", type == AIT::TYPE1 ? 300 : 310);
        CChara* p = Player(glm::vec3(30.0f, 0.0f, 0.0f));
        b->m_AIType = type;
        Body(b, 1);
        int slams = 0, sweeps = 0;
        bool locked = false;
        for (int i = 0; i < 300; ++i)
        {
            b->m_Boss010_AttackCount = b->m_Boss010_AttackCount2 = b->m_Boss010_AttackCount3 = 0;
            const int press = Turn(b);
            ASSERT_TRUE(press == SLAM || press == SWEEP || press == ROAR) << press;
            if (press == SLAM)
            {
                EXPECT_FALSE(locked) << "a second slam before a sweep, decision " << i;
                locked = true;
                ++slams;
            }
            if (press == SWEEP)
            {
                locked = false;
                ++sweeps;
            }
            EXPECT_EQ(b->m_bBoss010_AttackS, locked);
        }
        EXPECT_GT(slams, 20);
        EXPECT_GT(sweeps, 20);
        CChara::RemoveObjectList(p);
        CChara::RemoveObjectList(b);
    }
}

// The rising tentacle marks the fixed field points 15.9, 4, 12.5 and 21.5 with their times and
// delays and raises a geyser under the tentacle's tip at 95, 136, 177 and 218: for the creature at x
// 0 facing +x, which is where its fields stand it, each geyser comes up on its mark.
TEST_F(Boss010Test, TheGeysersComeUpOnTheirMarks)
{
    std::string error;
    CShotManager* shots = CreateGameShotManager(error);
    ASSERT_NE(shots, nullptr) << error;
    CChara_Boss010* b = Boss010();
    Start(b, A::ATTACK4);
    std::vector<std::pair<float, float>> made; // (tick, x)
    std::vector<const CShotInstance*> seen;
    std::vector<std::pair<float, float>> windows;
    float last = -1.0f;
    while (b->m_ActNo == A::ATTACK4 && b->m_ActionTime < 260.0f)
    {
        const float tick = b->m_ActionTime;
        Body(b, 1);
        if (b->m_AttackTime != last)
        {
            last = b->m_AttackTime;
            windows.emplace_back(b->m_AttackTime, b->m_AttackTimeEnd);
        }
        for (CShotInstance* s : shots->m_InstanceList)
            if (s->m_Type == CShotManager::GEYSER && std::find(seen.begin(), seen.end(), s) == seen.end())
            {
                seen.push_back(s);
                made.emplace_back(tick, s->GetTransform()->GetPosition().x);
            }
    }
    const std::vector<std::pair<float, float>> marks = {{95.0f, 15.9f}, {136.0f, 4.0f}, {177.0f, 12.5f}, {218.0f, 21.5f}};
    ASSERT_EQ(made.size(), marks.size());
    for (size_t i = 0; i < marks.size(); ++i)
    {
        EXPECT_FLOAT_EQ(made[i].first, marks[i].first) << i;
        EXPECT_NEAR(made[i].second, marks[i].second, 0.25f) << i;
    }
    const std::vector<std::pair<float, float>> expected = {{87, 95}, {128, 136}, {169, 177}, {210, 218}};
    EXPECT_EQ(windows, expected);
    EXPECT_EQ(b->m_AttackCollision.size(), 10u);
}

// The sweep: the window opens at 92 for 2 ticks and each time it closes opens again at once until
// 101; the clip follows the target's height over its floor.
TEST_F(Boss010Test, TheSweepReopensUntil101AndFollowsTheHeight)
{
    CChara_Boss010* b = Boss010();
    CChara* p = Player(glm::vec3(8.0f, 0.0f, 0.0f));
    struct Case
    {
        bool air;
        float over;
        const char* clip;
    };
    for (const Case& k : {Case{false, 0.0f, "attack3"}, Case{true, 4.9f, "attack3"}, Case{true, 5.1f, "attack3_2"},
                          Case{true, 11.0f, "attack3_2"}, Case{true, 11.1f, "attack3_1"}, Case{false, 12.0f, "attack3"}})
    {
        SCOPED_TRACE(k.over);
        p->m_FloorY = 0.0f;
        p->SetPos(glm::vec3(8.0f, k.over, 0.0f));
        if (k.air)
            p->orPRGFLG(PRG::FLOAT);
        else
            p->clrPRGFLG(PRG::FLOAT);
        Start(b, A::ATTACK3);
        Body(b, 1);
        EXPECT_EQ(b->Body()->GetPlayAnimName(0), k.clip);
    }
    Start(b, A::ATTACK3);
    std::vector<float> starts;
    float last = -1.0f;
    while (b->m_ActNo == A::ATTACK3 && b->m_ActionTime < 130.0f)
    {
        Body(b, 1);
        if (b->m_AttackTime != last)
        {
            last = b->m_AttackTime;
            starts.push_back(last);
            EXPECT_FLOAT_EQ(b->m_AttackTimeEnd - b->m_AttackTime, 2.0f);
        }
    }
    ASSERT_GE(starts.size(), 3u);
    EXPECT_FLOAT_EQ(starts.front(), 92.0f);
    for (size_t i = 1; i < starts.size(); ++i)
        EXPECT_LT(starts[i], 101.0f) << "no window opens from 101";
    EXPECT_GT(starts.back(), 97.0f) << "they run on to 101";
    EXPECT_EQ(b->m_ActNo, A::KAMAE);
}

// The phase change's reaction: its own shake from 40 to 151, the second roar at 350, the stance
// after the clip.
TEST_F(Boss010Test, ThePhaseReactionShakesAndRoarsAgain)
{
    CChara_Boss010* b = Boss010();
    Start(b, A::DAMAGE);
    RunTo(b, 41.0f);
    EXPECT_GT(b->m_Shake.m_Time, 100.0f);
    RunTo(b, 152.0f);
    EXPECT_FLOAT_EQ(b->m_Shake.m_Time, 0.0f);
    EXPECT_EQ(b->m_ActNo, A::DAMAGE);
    RunWhile(b, A::DAMAGE);
    EXPECT_EQ(b->m_ActNo, A::KAMAE);
    EXPECT_GT(b->m_ActionTime, 350.0f);
}

// The defeat: its last blast past 323 puts every captive away and leaves the boss for removal; the
// camera has been handed to its mouth.
TEST_F(Boss010Test, TheDefeatPutsTheCaptivesAway)
{
    CChara_Boss010* b = Boss010();
    std::vector<CChara*> captives;
    for (int i = 1; i <= 5; ++i)
        captives.push_back(Captive(BOSS_ID + i, i % 2 == 1));
    CChara* other = Captive(BOSS_ID + 6, true);
    Start(b, A::DESTROYDAMAGE);
    for (int i = 0; i < 500 && !b->tstFLG(CChara::FLAG::DESTROY); ++i)
    {
        Body(b, 1);
        if (b->m_ActionTime < 300.0f)
        {
            ASSERT_TRUE(captives[0]->IsActive());
        }
    }
    EXPECT_TRUE(b->tstFLG(CChara::FLAG::DESTROY));
    EXPECT_GT(b->m_ActionTime, 323.0f);
    EXPECT_TRUE(b->tstNOTFLG(CChara::NOT_FLAG::DAMAGE));
    for (CChara* c : captives)
        EXPECT_FALSE(c->IsActive()) << c->m_Id;
    EXPECT_TRUE(other->IsActive()) << "not one of its five";
}

// On a puppet without its nodes (the brawler's): a log line for the gauge and for each missing
// sphere node, and every body runs to its end without a crash.
TEST_F(Boss010Test, WithoutItsNodesEveryBodyRuns)
{
    std::string error;
    ASSERT_NE(CreateGameShotManager(error), nullptr) << error;
    CChara_Boss010* b = Boss010("puppets/boss/boss004.json");
    EXPECT_EQ(b->m_DamageCollision.size(), 1u) << "head is there";
    for (const A act : {A::STARTUP1, A::ATTACK1, A::ATTACK2, A::ATTACK3, A::ATTACK4, A::ATTACK5, A::ATTACK6, A::ATTACK7})
    {
        SCOPED_TRACE(static_cast<int>(act));
        Start(b, act);
        RunWhile(b, act);
        EXPECT_EQ(b->m_ActNo, A::KAMAE) << "a missing clip ends at once";
    }
    Start(b, A::DESTROYDAMAGE);
    for (int i = 0; i < 500 && !b->tstFLG(CChara::FLAG::DESTROY); ++i)
        Body(b, 1);
    EXPECT_TRUE(b->tstFLG(CChara::FLAG::DESTROY));
}
} // namespace
