#include "BossFixture.h"

#include "anim/CMotGfx2.h"
#include "bosses/CChara_Boss002.h"
#include "mission/CField.h"
#include "stage/CEffectManager.h"

#include <cmath>
#include <map>
#include <string>

namespace
{
using AIT = CChara::eAITYPE;

class Boss002Test : public BossTest
{
protected:
    CChara_Boss002* Flyer(glm::vec3 pos = glm::vec3(0.0f, 6.0f, 0.0f), int id = 100)
    {
        CChara_Boss002* f = MakeEnemy<CChara_Boss002>("puppets/boss/boss002.json", "boss002", pos, id);
        f->m_bBoss = true;
        f->m_MoveType = CChara::eMOVETYPE::FREEMOVE;
        f->m_OldPos = pos;
        return f;
    }
    static glm::vec3 JointPos(CChara* c, int i) { return c->GetNodePos("joint" + std::to_string(i)); }
    // The head moved to p this frame: the trail records it and the joints are laid out.
    static void MoveHead(CChara_Boss002* f, glm::vec3 p)
    {
        f->m_OldPos = f->GetPos();
        f->SetPos(p);
        f->UpdateMtxAfterCallback();
    }
    // A field root with the locators of routes, for the route flight.
    void Locators(const std::map<int, glm::vec2>& at)
    {
        engine::GameObject* field = engine::GameObject::Create("field");
        field->AddComponent<CField>();
        for (const auto& [id, p] : at)
        {
            engine::GameObject* l = engine::GameObject::Create("Locator_" + std::to_string(id), &field->GetTransform());
            l->GetTransform().SetPosition(glm::vec3(p, 0.0f));
            l->AddComponent<CFieldLocator>();
        }
        m_Sm->m_bField = true;
        Frame();
    }
    // One AI frame of the route flight with the head at p having come from p - step.
    static int Fly(CChara_Boss002* f, glm::vec3 p, glm::vec3 step = glm::vec3(0.1f, 0.0f, 0.0f))
    {
        f->SetPos(p);
        f->m_OldPos = p - step;
        f->m_Pad.normal = ePAD::NONE;
        f->m_AI.m_Act = AIACT::ACTION;
        const bool on = f->UpdateAIAction();
        (void)on;
        return static_cast<int>(f->m_Pad.normal);
    }
    // Speeds stepped as the motion step does: a speed that would change sign stops.
    static void Integrate(CChara* c)
    {
        const float old = c->m_XSpd;
        c->m_XSpd += c->m_XAcc;
        if (old * c->m_XSpd < 0.0f)
            c->m_XSpd = c->m_XAcc = 0.0f;
    }
};

// Laid straight, the joints stand 3.2 apart toward -x from the head; flown at 0.175 a tick the
// body follows the path one joint every 3.2 of it (some 18 recorded slots); a hidden joint leaves
// no gap.
TEST_F(Boss002Test, TheTrailLaysTheJoints3Point2ApartAlongThePath)
{
    CChara_Boss002* f = Flyer();
    f->UpdateMtxAfterCallback();
    for (int i = 0; i < CChara_Boss002::JOINT_NUM; ++i)
    {
        EXPECT_NEAR(JointPos(f, i).x, -3.2f * static_cast<float>(i), 1e-3f) << i;
        EXPECT_NEAR(JointPos(f, i).y, 6.0f, 1e-4f) << i;
    }
    // Up along +y for 120 ticks at 0.175: the joints within 21 of the head hang below it.
    glm::vec3 head = f->GetPos();
    for (int t = 0; t < 120; ++t)
        MoveHead(f, head += glm::vec3(0.0f, 0.175f, 0.0f));
    EXPECT_EQ(f->m_ZanPosOfs, 120);
    EXPECT_NEAR(JointPos(f, 0).y, head.y, 1e-4f);
    for (int i = 1; i <= 6; ++i)
    {
        EXPECT_NEAR(JointPos(f, i).x, 0.0f, 1e-3f) << i;
        EXPECT_NEAR(head.y - JointPos(f, i).y, 3.2f * static_cast<float>(i), 1e-3f) << i;
    }
    EXPECT_NEAR(std::fmod(f->m_ZanRot[static_cast<size_t>(f->m_ZanPosOfs - 1)], 360.0f), 90.0f, 1e-3f);
    f->Body()->SetNodeVisibilityFromName("joint5", false, false);
    f->m_OldPos = f->GetPos();
    f->UpdateMtxAfterCallback();
    EXPECT_NEAR(glm::length(JointPos(f, 6) - JointPos(f, 4)), 3.2f, 1e-3f) << "the body closes up";
}

// From 0.96 to 0.94: a hit on joint 7 breaks it; a hit on the head's front (no life of its own,
// no mark) breaks nothing until a later hit on a joint. From 0.96 to 0.84 with joints 7 and 9
// touched: 0.95 and 0.9 each break their own joint, 0.85 waits for another.
TEST_F(Boss002Test, JointsBreakAtTheThresholdsByTheJointsHit)
{
    CChara_Boss002* f = Flyer();
    const int total = f->GetTotalHp();
    auto setLife = [&](CChara_Boss002* c, float r) { c->m_Life = static_cast<int>(static_cast<float>(total) * r); };
    auto joint = [](CChara* c, int i) { return Part(c, static_cast<size_t>(i)); };
    ASSERT_EQ(f->m_DamageCollision.size(), 25u);
    EXPECT_EQ(joint(f, 0)->m_LifeMax, 0);
    EXPECT_EQ(joint(f, 23)->m_LifeMax, 0);
    EXPECT_EQ(Part(f, 24)->m_LifeMax, 0) << "the head's front";

    setLife(f, 0.96f);
    Hit(f, total / 50, {joint(f, 7)});
    EXPECT_FALSE(joint(f, 7)->m_bEnable);
    EXPECT_FALSE(f->Body()->IsNodeVisibilityFromName("joint7"));
    EXPECT_TRUE(f->m_bPartsBreak[0]);

    CChara_Boss002* g = Flyer(glm::vec3(0, 6, 0), 101);
    setLife(g, 0.96f);
    Hit(g, total / 50, {Part(g, 24)});
    EXPECT_FALSE(g->m_bPartsBreak[0]) << "the front marks no hit";
    Hit(g, 1, {joint(g, 3)});
    EXPECT_TRUE(g->m_bPartsBreak[0]);
    EXPECT_FALSE(joint(g, 3)->m_bEnable);

    CChara_Boss002* h = Flyer(glm::vec3(0, 6, 0), 102);
    setLife(h, 0.96f);
    const int explosions = Effects(CEffectManager::EXPLOSION_S);
    Hit(h, total * 12 / 100, {joint(h, 7), joint(h, 9)});
    EXPECT_TRUE(h->m_bPartsBreak[0] && h->m_bPartsBreak[1]);
    EXPECT_FALSE(h->m_bPartsBreak[2]) << "no third joint touched: 0.85 stays armed";
    EXPECT_FALSE(joint(h, 7)->m_bEnable || joint(h, 9)->m_bEnable);
    EXPECT_EQ(Effects(CEffectManager::EXPLOSION_S), explosions + 2);
    Hit(h, 1, {joint(h, 12)});
    EXPECT_TRUE(h->m_bPartsBreak[2]);
    EXPECT_FALSE(joint(h, 12)->m_bEnable);
    // While it waits to go (TYPE5), nothing breaks.
    h->m_AIType = AIT::TYPE5;
    Hit(h, total / 20, {joint(h, 13)});
    EXPECT_TRUE(joint(h, 13)->m_bEnable);
}

// Spawned as the intro (NPCTYPE1): route 10 a plain flight with no wait, then TYPE1: route 1 an
// attacking flight, route 2 a plain one, route 3 an attacking one that hands over at locator 15.
// Locator 11 starts the boost (speed 1, instant turns), the next plain locator ends it.
TEST_F(Boss002Test, TheIntroThenTheRoutesAlternateAndHandOverAt15)
{
    std::map<int, glm::vec2> at;
    for (int id : {1, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18})
        at[id] = glm::vec2(static_cast<float>(id) * 2.0f, 5.0f);
    Locators(at);
    Player(glm::vec3(0.0f));
    CChara_Boss002* f = Flyer();
    f->m_AIType = AIT::NPCTYPE1;
    EXPECT_EQ(f->GetAIWaitTime(1, 0), 0);
    EXPECT_EQ(f->GetAIWaitTime(1, 1), 0);
    f->m_XSpd = 0.175f;
    struct Route
    {
        int route;
        AIT type;
        bool attack;
    };
    const Route routes[] = {{10, AIT::NPCTYPE1, false}, {1, AIT::TYPE1, true}, {2, AIT::TYPE1, false},
                            {3, AIT::TYPE1, true}};
    for (const Route& r : routes)
    {
        SCOPED_TRACE(r.route);
        ASSERT_EQ(f->m_PathTypeIdx, r.route);
        ASSERT_EQ(f->m_AIType, r.type);
        f->m_AI.m_ActionType = PLAN::NONE;
        for (int i = 0; i < f->GetPathMax(r.route); ++i)
        {
            const int id = f->GetPathLocatorId(r.route, i);
            // On the way: steered at it, X held in an attacking flight.
            const int pad = Fly(f, glm::vec3(at[id] - glm::vec2(6.0f, 0.0f), 0.0f));
            EXPECT_TRUE(pad & static_cast<int>(ePAD::RIGHT));
            EXPECT_EQ((pad & X) != 0, r.attack);
            EXPECT_LT(f->m_AI.m_TimeOut, 0.0f) << "no time-out: the turn lasts the route";
            Fly(f, glm::vec3(at[id], 0.0f)); // on it
            EXPECT_EQ(f->m_Boss002_NowLocator, id);
            if (id == 11)
            {
                EXPECT_FLOAT_EQ(f->m_XSpd, 1.0f);
                EXPECT_FLOAT_EQ(f->m_Boss002_AddDeltaRot, 360.0f);
            }
            if (id == 10)
            {
                EXPECT_FALSE(f->m_bBoss002_ChangeXSpd);
                EXPECT_FLOAT_EQ(f->m_XSpd, 0.175f) << "restored at the next locator";
            }
            if (id == 15)
                break;
        }
    }
    EXPECT_EQ(f->m_AIType, AIT::TYPE5) << "handed over at 15";
    EXPECT_TRUE(CSceneManager::IsAddCharaActReq(101));
    EXPECT_EQ(f->GetAIWaitTime(1, 0), 60);
    EXPECT_EQ(f->GetAIWaitTime(0, 1), 120);
}

// Past route 13 there is no route 14: the wrapping types go on with their first route.
TEST_F(Boss002Test, AfterRoute13TheRoutesStartOver)
{
    Locators({{202, glm::vec2(4.0f, 5.0f)}, {200, glm::vec2(-4.0f, 5.0f)}});
    Player(glm::vec3(0.0f));
    CChara_Boss002* f = Flyer();
    f->m_AIType = AIT::TYPE3;
    f->m_PathTypeIdx = 13;
    f->m_XSpd = 0.175f;
    f->m_AI.m_ActionType = PLAN::NONE;
    Fly(f, glm::vec3(4.0f, 5.0f, 0.0f));
    EXPECT_EQ(f->m_PathTypeIdx, 8);
    EXPECT_EQ(f->GetPathMax(14), 0);
    EXPECT_EQ(f->GetPathLocatorId(14, 0), 0);
    EXPECT_EQ(f->GetPathMax(8), 26);
    EXPECT_EQ(f->GetPathMax(9), 25);
}

// A ram with X held for 300 ticks: 120 ticks of charge brightening, then red at 0.01 a tick up to
// 0.3, a new window every 10 ticks; released, it slows from 0.3 to 0 in 120 ticks back to neutral.
TEST_F(Boss002Test, ARamOf300Ticks)
{
    CChara_Boss002* f = Flyer();
    Start(f, A::FATTACK1);
    int windows = 0;
    bool was = false;
    for (int t = 0; t < 300; ++t)
    {
        f->m_Pad.normal = ePAD::X | ePAD::RIGHT;
        Body(f, 1);
        Integrate(f);
        if (t == 60)
        {
            EXPECT_EQ(f->m_ColorAnim[1].m_EColor, glm::vec4(1.0f, 1.0f, 1.0f, 0.5f)) << "brightening";
        }
        if (t == 119)
        {
            EXPECT_LT(f->m_XSpd, 0.3f * 0.25f) << "still charging";
        }
        const bool open = f->tstPRGFLG(PRG::ATTACK) != 0;
        windows += open && !was;
        was = open;
    }
    EXPECT_EQ(f->m_ColorAnim[1].m_EColor, glm::vec4(1.0f, 0.5f, 0.5f, 0.5f)) << "red";
    EXPECT_FLOAT_EQ(f->m_XSpd, 0.3f) << "capped";
    EXPECT_GE(windows, 16) << "a window every 10 ticks from 120";
    EXPECT_EQ(f->m_AttackCollision.size(), 25u) << "every joint and the head's front";
    int t = 0;
    for (; t < 200 && f->m_ActNo == A::FATTACK1; ++t)
    {
        f->m_Pad.normal = ePAD::NONE;
        Body(f, 1);
        Integrate(f);
    }
    EXPECT_NEAR(t, 121, 2) << "0.3 at -0.0025 a tick";
    EXPECT_EQ(f->m_ColorAnim[1].m_EColor, glm::vec4(0.5f));
    EXPECT_FLOAT_EQ(f->m_ColorAnim[1].m_MaxTime, 120.0f);
    // The halt after a ram stops at once; after a flight it glides some 120 ticks.
    EXPECT_EQ(f->m_ActNo, A::KAMAE);
    Body(f, 1);
    EXPECT_FLOAT_EQ(f->m_XSpd, 0.0f);
    Start(f, A::KAMAE);
    f->setACTFLG(AF::FLOAT | AF::FORWARD);
    int glide = 0;
    for (; glide < 300 && f->m_ActStep < 2; ++glide)
    {
        Body(f, 1);
        Integrate(f);
    }
    EXPECT_NEAR(glide, 121, 2);
}

// The defeat from anywhere: laid out at (-5, 7.665488) with joints 0 to 5, six joints blown off
// 10 ticks apart from 347, each putting the body 3 back, and the big blast at joint 23 at 407.
TEST_F(Boss002Test, TheDefeatTakes407TicksAndSixExplosions)
{
    CChara_Boss002* f = Flyer(glm::vec3(12.0f, 3.0f, 0.0f));
    f->Body()->SetNodeVisibilityFromName("joint3", false, false);
    Start(f, A::DESTROYDAMAGE);
    Body(f, 1);
    EXPECT_FLOAT_EQ(f->GetPos().x, -5.0f);
    EXPECT_FLOAT_EQ(f->GetPos().y, 7.665488f);
    for (int i = 0; i < 24; ++i)
        EXPECT_EQ(f->Body()->IsNodeVisibilityFromName("joint" + std::to_string(i)), i <= 5 || i == 23) << i;
    int on = 0;
    for (const auto& c : f->m_DamageCollision)
        on += c->m_bEnable;
    EXPECT_EQ(on, 6);
    const int small = Effects(CEffectManager::EXPLOSION_S), big = Effects(CEffectManager::EXPLOSION_B);
    Body(f, 346); // ticks 1 to 346
    EXPECT_EQ(Effects(CEffectManager::EXPLOSION_S), small);
    Body(f, 60); // to tick 406
    EXPECT_EQ(Effects(CEffectManager::EXPLOSION_S), small + 6);
    EXPECT_FLOAT_EQ(f->GetPos().x, -5.0f - 18.0f);
    EXPECT_EQ(f->ActDestroyDamage_GetEnableJoint(), 23);
    EXPECT_FALSE(f->tstFLG(CChara::FLAG::DESTROY));
    Body(f, 1);
    EXPECT_TRUE(f->tstFLG(CChara::FLAG::DESTROY)) << "at 407";
    EXPECT_EQ(Effects(CEffectManager::EXPLOSION_B), big + 1);
}

TEST_F(Boss002Test, ThePuppetHoldsTheJointsAndClips)
{
    CChara_Boss002* f = Flyer();
    for (int i = 0; i < 24; ++i)
        EXPECT_GE(f->Body()->GetNodeIndexFromName("joint" + std::to_string(i), 0), 0) << i;
    EXPECT_GE(f->Body()->GetNodeIndexFromName("move", 0), 0);
    for (const auto& [clip, least] : std::map<std::string, float>{{"stand", 1}, {"startup1", 48}, {"destroydamage", 260}})
    {
        f->PlayAnim(clip, 1.0f, 0.0f);
        EXPECT_GE(f->Body()->GetCurrentAnimationMaxTime(0), least) << clip;
    }
}
} // namespace
