#include "BossFixture.h"

#include "anim/CMotGfx2.h"
#include "bosses/CChara_Boss005.h"
#include "chara/actions/CShotInstance.h"
#include "chara/actions/CShotManager.h"
#include "anim/RegisterAnimComponents.h"
#include "core/RegisterCoreComponents.h"
#include "core/data/CEquipData.h"
#include "engine/scene/SceneManager.h"
#include "hud/CGIndNumber.h"
#include "hud/RegisterHudComponents.h"
#include "stage/CEffectManager.h"
#include "stage/RegisterStageComponents.h"
#include "support/StandIns.h"

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace
{
constexpr int UP = static_cast<int>(ePAD::UP), FWD = static_cast<int>(ePAD::FORWARD);
constexpr int LEVER_LR = static_cast<int>(ePAD::LEFT | ePAD::RIGHT);
using AIT = CChara::eAITYPE;

class Boss005Test : public BossTest
{
protected:
    CChara_Boss005* Boss005(const std::string& code = "boss005a", glm::vec3 pos = glm::vec3(0.0f), int id = 100)
    {
        auto* b = MakeEnemy<CChara_Boss005>("puppets/boss/boss005.json", code, pos, id);
        b->m_bBoss = true;
        b->m_bMissionTarget = true; // counted, as the field's spawn makes it
        b->m_DestroyAttack = static_cast<int>(CChara::eACT::DESTROYATTACK5);
        return b;
    }
    static void HitFraction(CChara* c, float f) { Hit(c, static_cast<int>(static_cast<float>(c->GetTotalHp()) * f)); }
    static void RunTo(CChara* c, float time)
    {
        while (c->m_ActionTime < time)
            Body(c, 1);
    }
};

TEST_F(Boss005Test, TheRowsAndSpheres)
{
    CChara_Boss005* b = Boss005();
    struct Press
    {
        ePAD held;
        A act;
    };
    for (const Press p :
         {Press{ePAD::X, A::ATTACK1}, Press{ePAD::X | ePAD::UP, A::ATTACK2}, Press{ePAD::X | ePAD::DOWN, A::ATTACK3},
          Press{ePAD::Y, A::SHOT1}, Press{ePAD::Y | ePAD::DOWN, A::ATTACK4}, Press{ePAD::Y | ePAD::UP, A::FSHOT1},
          Press{ePAD::Y | ePAD::RIGHT, A::FSHOT2}})
    {
        b->m_ActNo = A::KAMAE;
        b->m_ActFlag = AF::STAND;
        b->m_PrgFlag = PRG::DEFAULT;
        b->m_Pad.normal = b->m_Pad.trigger = p.held;
        EXPECT_EQ(b->CheckAttack(), p.act) << static_cast<int>(p.held);
    }
    ASSERT_EQ(b->m_DamageCollision.size(), 7u);
    for (const auto& s : b->m_DamageCollision)
        EXPECT_EQ(s->m_LifeMax, 0);
    EXPECT_TRUE(b->m_BodyCollision.empty());
    EXPECT_EQ(b->GetTorchLightFliterHeadPos(), b->GetNodePos("mask"));
}

// Shots pass through the invisible boss; any flinch (a minion's death asks for it as the phase
// switch does) makes it visible again with its body light fading back in.
TEST_F(Boss005Test, TheFlinchEndsTheInvisibleMode)
{
    CChara_Boss005* b = Boss005();
    EXPECT_TRUE(b->IsDamageCheck());
    Start(b, A::ATTACK3);
    Body(b, 1);
    EXPECT_FALSE(b->m_TorchLigthRateEnabel) << "the body light fades out";
    EXPECT_TRUE(b->tstNOTFLG(CChara::NOT_FLAG::DAMAGE));
    for (int i = 0; i < 200 && b->m_ActNo == A::ATTACK3; ++i)
        Body(b, 1);
    ASSERT_TRUE(b->m_bBoss005_InvisibleMode);
    EXPECT_FALSE(b->IsDamageCheck()) << "projectiles are not tested against it";
    // What a dying minion asks of it.
    b->ActNoReq(A::DAMAGE);
    EXPECT_EQ(b->m_ActNoReq, A::DAMAGE);
    Start(b, A::DAMAGE);
    Body(b, 1);
    EXPECT_FALSE(b->m_bBoss005_InvisibleMode);
    EXPECT_TRUE(b->m_TorchLigthRateEnabel);
    EXPECT_TRUE(b->IsDamageCheck());
}

// The mask breaks once, at 65 %: the flinch asked for, the attack count back to 0, phase two. A
// boss spawned in phase two never breaks it by life.
TEST_F(Boss005Test, TheMaskBreaksOnceAt65)
{
    CChara_Boss005* b = Boss005();
    b->m_Boss005_AttackCount = 2;
    HitFraction(b, 0.3f);
    EXPECT_EQ(b->m_AIType, AIT::TYPE1) << "70 %";
    EXPECT_TRUE(b->Body()->IsNodeVisibilityFromName("mask"));
    HitFraction(b, 0.05f);
    EXPECT_EQ(b->m_AIType, AIT::TYPE2);
    EXPECT_EQ(b->m_ActNoReq, A::DAMAGE);
    EXPECT_TRUE(b->tstFLG(CChara::FLAG::ACTREQ));
    EXPECT_EQ(b->m_Boss005_AttackCount, 0);
    EXPECT_FALSE(b->Body()->IsNodeVisibilityFromName("mask")) << "broken off";
    b->clrFLG(CChara::FLAG::ACTREQ);
    b->m_Boss005_AttackCount = 2;
    HitFraction(b, 0.2f);
    EXPECT_FALSE(b->tstFLG(CChara::FLAG::ACTREQ)) << "once";
    EXPECT_EQ(b->m_Boss005_AttackCount, 2);

    CChara_Boss005* late = Boss005("boss005b", glm::vec3(0.0f), 101);
    late->m_AIType = AIT::TYPE2;
    HitFraction(late, 0.5f);
    EXPECT_EQ(late->m_AIType, AIT::TYPE2);
    EXPECT_TRUE(late->Body()->IsNodeVisibilityFromName("mask"));
    EXPECT_FALSE(late->tstFLG(CChara::FLAG::ACTREQ));
}

// TYPE1 waits 90 to 119, 50 to 59 and 10 to 29 ticks by difficulty; TYPE2 the core's 40 to 79,
// 20 to 39 and 5 to 9.
TEST_F(Boss005Test, WaitsByDifficultyAndType)
{
    CChara_Boss005* b = Boss005();
    const int type1[3][2] = {{90, 120}, {50, 60}, {10, 30}};
    const int type2[3][2] = {{40, 80}, {20, 40}, {5, 10}};
    for (int level = 0; level < 3; ++level)
        for (int idx = 0; idx < 2; ++idx)
        {
            b->m_AIType = AIT::TYPE1;
            EXPECT_EQ(b->GetAIWaitTime(level, idx), type1[level][idx]) << level << idx;
            b->m_AIType = AIT::TYPE2;
            EXPECT_EQ(b->GetAIWaitTime(level, idx), type2[level][idx]) << level << idx;
        }
}

// Visible in phase one: alone it calls its minions (with a long time-out) and vanishes once the call
// is over; with another counted enemy it vanishes at once. Phase two calls only while a minion is
// still hidden.
TEST_F(Boss005Test, TheCallAloneAndNot)
{
    CChara_Boss005* b = Boss005();
    CChara* p = Player(glm::vec3(8.0f, 0, 0));
    Body(b, 1);
    EXPECT_EQ(Turn(b), X | UP) << "alone";
    EXPECT_FLOAT_EQ(b->m_AI.m_TimeOut, 600.0f);
    b->setACTFLG(AF::STAND_ATTACK); // the call plays
    b->m_Pad.normal = ePAD::NONE;
    EXPECT_TRUE(b->UpdateAIAction());
    EXPECT_EQ(static_cast<int>(b->m_Pad.normal), 0);
    b->setACTFLG(AF::STAND); // over
    EXPECT_FALSE(b->UpdateAIAction());
    EXPECT_EQ(static_cast<int>(b->m_Pad.normal), X | DOWN);

    CChara_Boss005* other = Boss005("boss005b", glm::vec3(-3.0f, 0, 0), 101);
    EXPECT_EQ(Turn(b), X | DOWN) << "not alone: straight to the vanish";
    CChara::RemoveObjectList(other);

    b->m_AIType = AIT::TYPE2;
    b->m_Boss005_AttackCount = 1;
    b->m_Boss005_AIBreathAttack = 4;
    EXPECT_NE(Turn(b), X | UP) << "alone, but no minion waits";
    auto* minion = Registered(glm::vec3(20.0f, 0, 0), 201, 1);
    minion->m_bActive = false;
    EXPECT_EQ(Turn(b), X | UP) << "minion 201 still hidden";
    (void)p;
}

// Phase two measures the distance with the height: 2.5 above the target it does not take the close
// shortcut, level with it it does.
TEST_F(Boss005Test, Type2CountsTheHeight)
{
    int id = 100;
    for (const float height : {2.5f, 0.0f})
    {
        SCOPED_TRACE(height);
        CChara_Boss005* b = Boss005("boss005a", glm::vec3(0.0f, height, 0.0f), id++);
        Registered(glm::vec3(-30.0f, 0, 0), id + 50, 1); // not alone
        CChara* p = Player(glm::vec3(1.0f, 0, 0));
        b->m_AIType = AIT::TYPE2;
        b->m_Boss005_AttackCount = 1;
        b->m_Boss005_AIBreathAttack = 1;
        Body(b, 1);
        const int press = Turn(b);
        if (height > 0.0f)
            EXPECT_EQ(b->m_AI.m_ActionType, PLAN::MOVE_S);
        else
            EXPECT_EQ(press, X) << "the scythe";
        CChara::RemoveObjectList(p);
        CChara::RemoveObjectList(b);
        b->ClearAIAttackChara();
    }
}

// The thunder line strikes at 90 and every 8 ticks while the action time is under 140, each point
// within 8 of the thunder's source however far the target stands.
TEST_F(Boss005Test, TheThunderLineStrikesEvery8Within8)
{
    std::string error;
    CShotManager* shots = CreateGameShotManager(error);
    ASSERT_NE(shots, nullptr) << error;
    CChara_Boss005* b = Boss005();
    Player(glm::vec3(30.0f, 0, 0));
    Start(b, A::SHOT1);
    std::vector<float> strikes;
    std::set<const CShotInstance*> seen;
    while (b->m_ActNo == A::SHOT1 && b->m_ActionTime < 160.0f)
    {
        const float t = b->m_ActionTime;
        const size_t before = seen.size();
        Body(b, 1);
        for (CShotInstance* s : shots->m_InstanceList)
            seen.insert(s);
        if (seen.size() > before)
        {
            strikes.push_back(t);
            EXPECT_LE(std::abs(b->m_ScripteFTmp[2] - b->GetNodePos("locus_0").x), 8.0f + 1e-4f) << t;
        }
    }
    std::vector<float> expected;
    for (float t = 90.0f; t < 140.0f; t += 8.0f)
        expected.push_back(t);
    EXPECT_EQ(strikes, expected);
    EXPECT_EQ(expected.back(), 138.0f);
}

// The geysers: five at tick 54, erupting 60, 85, 110, 135 and 160 ticks later.
TEST_F(Boss005Test, TheGeysersDelays)
{
    std::string error;
    CShotManager* shots = CreateGameShotManager(error);
    ASSERT_NE(shots, nullptr) << error;
    CChara_Boss005* b = Boss005();
    Start(b, A::FSHOT2);
    RunTo(b, 54.0f);
    EXPECT_TRUE(shots->m_InstanceList.empty());
    Body(b, 1);
    std::vector<float> delays;
    for (CShotInstance* s : shots->m_InstanceList)
        if (s->m_Type == CShotManager::GEYSER)
        {
            delays.push_back(s->m_Delay);
            EXPECT_LE(std::abs(s->GetTransform()->GetPosition().x - b->GetPos().x), 8.0f);
        }
    EXPECT_EQ(delays, (std::vector<float>{60.0f, 85.0f, 110.0f, 135.0f, 160.0f}));
}

// The spiral breath: from tick 60 one shot every 4 ticks, each 30 degrees further round the head
// and 0.26 further out, blinding, aimed behind the boss's yaw, under an attack id renewed every 10
// ticks so a target inside is struck again.
TEST_F(Boss005Test, TheBreathWidensItsSpiral)
{
    std::string error;
    CShotManager* shots = CreateGameShotManager(error);
    ASSERT_NE(shots, nullptr) << error;
    CChara_Boss005* b = Boss005();
    CEffectManager::GetInstance()->m_BreathEmitFrame = 4.0f;
    Start(b, A::FSHOT1);
    struct Shot
    {
        float t;
        glm::vec3 at, head;
        unsigned int id;
    };
    std::vector<Shot> made;
    std::set<const CShotInstance*> seen;
    while (b->m_ActNo == A::FSHOT1 && b->m_ActionTime < 100.0f)
    {
        const float t = b->m_ActionTime;
        Body(b, 1);
        const glm::vec3 head = b->GetNodePos("head"); // where the body read it, after the puppet's step
        for (CShotInstance* s : shots->m_InstanceList)
            if (seen.insert(s).second)
            {
                EXPECT_EQ(s->m_WeaponAddEff, static_cast<int>(CEquipData::eADDEFF::BLINDNESS));
                EXPECT_FLOAT_EQ(s->m_AtkDir, b->GetYaw() + 180.0f);
                made.push_back({t, s->GetTransform()->GetPosition(), head, s->m_AttackId});
            }
    }
    ASSERT_EQ(made.size(), 10u) << "ticks 60 to 96";
    for (size_t k = 0; k < made.size(); ++k)
    {
        const float fk = static_cast<float>(k);
        EXPECT_FLOAT_EQ(made[k].t, 60.0f + 4.0f * fk) << k;
        const float r = 0.26f * fk, a = glm::radians(30.0f * fk);
        EXPECT_NEAR(made[k].at.x, made[k].head.x + std::cos(a) * r, 1e-3f) << k;
        EXPECT_NEAR(made[k].at.y, made[k].head.y + std::sin(a) * r, 1e-3f) << k;
    }
    // Ids renewed at 70, 80 and 90: shots 60-68, 72-76, 80-88, 92-96.
    for (const auto& [first, last] : {std::pair{0, 2}, std::pair{3, 4}, std::pair{5, 7}, std::pair{8, 9}})
        for (int k = first; k <= last; ++k)
            EXPECT_EQ(made[static_cast<size_t>(k)].id, made[static_cast<size_t>(first)].id) << k;
    EXPECT_NE(made[2].id, made[3].id);
    EXPECT_NE(made[4].id, made[5].id);
    EXPECT_NE(made[7].id, made[8].id);
    CShotManager::Clear();
    Frame();
}

// Each geyser's landing-area marker shows over its point for the geyser's own delay (60 to 160),
// appearing 10, 20 ... 50 ticks after the slam.
TEST_F(Boss005Test, TheGeyserMarkers)
{
    RegisterCoreComponents();
    RegisterAnimComponents();
    RegisterStageComponents();
    RegisterHudComponents();
    RegisterStandIns({"CPauseMenu"});
    ASSERT_NE(m_World.GetSceneManager().LoadScene("ind_common"), nullptr);
    Frame();
    std::string error;
    CShotManager* shots = CreateGameShotManager(error);
    ASSERT_NE(shots, nullptr) << error;
    CChara_Boss005* b = Boss005();
    Start(b, A::FSHOT2);
    RunTo(b, 54.0f);
    const size_t before = LiveComponents<CGIndLandingArea>(m_World).size();
    Body(b, 1);
    std::vector<CShotInstance*> geysers;
    for (CShotInstance* s : shots->m_InstanceList)
        if (s->m_Type == CShotManager::GEYSER)
            geysers.push_back(s);
    const std::vector<CGIndLandingArea*> all = LiveComponents<CGIndLandingArea>(m_World);
    ASSERT_EQ(geysers.size(), 5u);
    ASSERT_EQ(all.size(), before + 5);
    for (size_t i = 0; i < 5; ++i)
    {
        const float fi = static_cast<float>(i);
        const CGIndLandingArea* m = all[before + i];
        EXPECT_FLOAT_EQ(m->m_Time, 60.0f + 25.0f * fi) << i;
        EXPECT_FLOAT_EQ(m->m_Delay, 10.0f + 10.0f * fi) << i;
        EXPECT_FLOAT_EQ(geysers[i]->m_Delay, m->m_Time) << i;
        EXPECT_NEAR(m->m_Pos.x, geysers[i]->GetTransform()->GetPosition().x, 1e-3f) << i;
    }
    CShotManager::Clear();
    Frame();
}

TEST_F(Boss005Test, TheDeathPointByField)
{
    EXPECT_EQ(CChara_Boss005::DeathPoint("field_002_001"), glm::vec3(-93.66348f, 30.43339f, 0.0f));
    EXPECT_EQ(CChara_Boss005::DeathPoint("field_007_002"), glm::vec3(-6.36649f, -1.361814f, 0.0f));
    EXPECT_EQ(CChara_Boss005::DeathPoint("boss_testfield_005a"), glm::vec3(38.22691f, 19.44292f, 0.0f));
    // The defeat lays the body there, untouchable, and leaves it for removal at the clip's end.
    m_Sm->m_FieldName = "field_007_002";
    CChara_Boss005* b = Boss005();
    Start(b, A::DESTROYDAMAGE);
    Body(b, 1);
    EXPECT_FLOAT_EQ(b->GetPos().x, -6.36649f);
    EXPECT_TRUE(b->tstNOTFLG(CChara::NOT_FLAG::DAMAGE));
    for (int i = 0; i < 400 && !b->tstFLG(CChara::FLAG::DESTROY); ++i)
        Body(b, 1);
    EXPECT_TRUE(b->tstFLG(CChara::FLAG::DESTROY));
    EXPECT_GT(b->m_ActionTime, 220.0f);
    m_Sm->m_FieldName.clear();
}

// The hover bob: 2.5 degrees a tick, kept within a turn; still while an attack runs.
TEST_F(Boss005Test, TheBobTurnsInDegrees)
{
    CChara_Boss005* b = Boss005();
    b->m_FloatFlyDeg = 358.0f;
    b->UpdateAnySpd();
    EXPECT_FLOAT_EQ(b->m_FloatFlyDeg, 0.5f);
    b->orPRGFLG(PRG::ACTIVE);
    b->m_ActNo = A::ATTACK1;
    b->UpdateAnySpd();
    EXPECT_FLOAT_EQ(b->m_FloatFlyDeg, 0.5f);
    b->m_ActNo = A::DAMAGE;
    b->UpdateAnySpd();
    EXPECT_FLOAT_EQ(b->m_FloatFlyDeg, 3.0f) << "the flinch bobs";
}
} // namespace

namespace
{
// Invisible, it flies at the player: a player ahead of it on its left is forward (it runs), one
// behind it is back (it turns once), whichever way it faces.
TEST_F(Boss005Test, ItFliesForwardToAPlayerAheadEitherWay)
{
    struct Case
    {
        float yaw, playerX;
        int press;
    };
    int id = 100;
    for (const Case& k :
         {Case{180.0f, -6.0f, FWD}, Case{180.0f, 6.0f, BCK}, Case{0.0f, 6.0f, FWD}, Case{0.0f, -6.0f, BCK}})
    {
        SCOPED_TRACE(k.yaw + k.playerX);
        CChara_Boss005* b = Boss005("boss005a", glm::vec3(0.0f), id++);
        Face(b, k.yaw);
        b->m_bBoss005_InvisibleMode = true;
        CChara* p = Player(glm::vec3(k.playerX, 0, 0));
        Body(b, 1);
        EXPECT_EQ(Turn(b) & LEVER_LR, k.press);
        CChara::RemoveObjectList(p);
        CChara::RemoveObjectList(b);
    }
}
} // namespace
