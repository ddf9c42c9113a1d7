#include "BossFixture.h"

#include "anim/CMotGfx2.h"
#include "bosses/CBossFrame.h"
#include "bosses/CChara_Boss006.h"
#include "chara/actions/CShotInstance.h"
#include "chara/actions/CShotManager.h"
#include "mission/CField.h"

#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace
{
constexpr int UP = static_cast<int>(ePAD::UP), FWD = static_cast<int>(ePAD::FORWARD),
              RIGHT = static_cast<int>(ePAD::RIGHT);
using AIT = CChara::eAITYPE;
using STEP = CChara_Boss006::eDMGMODEATKSTEP;
using NOT = CChara::NOT_FLAG;

class Boss006Test : public BossTest
{
protected:
    // The beast on its puppet; with coll it carries the ride collider's child object.
    CChara_Boss006* Boss006(const std::string& code = "boss006a", glm::vec3 pos = glm::vec3(0.0f), int id = 200,
                            bool coll = true)
    {
        auto* b = MakeEnemy<CChara_Boss006>("puppets/boss/boss006.json", code, pos, id);
        if (coll)
            engine::GameObject::Create("coll", &b->GetGameObject()->GetTransform())
                ->GetTransform()
                .SetLocalPosition(glm::vec3(0.0f, 3.6f, 0.0f));
        b->m_bBoss = true;
        b->m_DestroyAttack = static_cast<int>(A::DESTROYATTACK20);
        // Set up again as its model scene leaves it: offered whatever it moves like.
        b->m_DestroyAttackAlways = true;
        b->m_AtkOperator.clear();
        b->m_DamageCollision.clear();
        b->SetupAtkOperator();
        b->InitCharaCallback();
        b->Body()->UpdateMtx();
        return b;
    }
    // A character with a body standing on floor.
    CChara* Rider(engine::GameObject* floor, glm::vec3 pos, int id = 300)
    {
        auto* c = MakeEnemy<CChara>("puppets/chara/enemy001.json", "enemy001a", pos, id);
        c->m_FloorTransform = floor;
        return c;
    }
    static engine::GameObject* Coll(CChara* b) { return boss_frame::RideCollider(*b, "coll"); }
    // One frame of the AI routine with the plan as it stands; the pad as it pressed.
    static int Plan(CChara_Boss006* b)
    {
        b->m_Pad.normal = ePAD::NONE;
        b->UpdateAIAction_TYPE1();
        return static_cast<int>(b->m_Pad.normal);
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
    static std::vector<CShotInstance*> NewShots(CShotManager* shots, std::set<const CShotInstance*>& seen)
    {
        std::vector<CShotInstance*> out;
        for (CShotInstance* s : shots->m_InstanceList)
            if (seen.insert(s).second)
                out.push_back(s);
        return out;
    }
    // Into the damage mode as the leg break leaves it, the knock-up taken.
    static void Break(CChara_Boss006* b)
    {
        Hit(b, static_cast<int>(static_cast<float>(b->GetTotalHp()) * 0.75f));
        b->clrFLG(CChara::FLAG::ACTREQ);
    }
};

TEST_F(Boss006Test, TheRowsSpheresAndVariants)
{
    CChara_Boss006* b = Boss006();
    struct Press
    {
        ePAD held;
        A act;
    };
    for (const Press p : {Press{ePAD::X, A::ATTACK1}, Press{ePAD::X | ePAD::UP, A::UPATTACK1},
                          Press{ePAD::X | ePAD::DOWN, A::DOWNATTACK1}, Press{ePAD::X | ePAD::RIGHT, A::SLIDING},
                          Press{ePAD::B, A::ATTACK2}, Press{ePAD::B | ePAD::DOWN, A::ATTACK3}, Press{ePAD::Y, A::SHOT1},
                          Press{ePAD::Y | ePAD::DOWN, A::SHOT2}, Press{ePAD::Y | ePAD::UP, A::SHOT3}})
    {
        b->m_ActNo = A::KAMAE;
        b->m_ActFlag = AF::STAND;
        b->m_PrgFlag = PRG::DEFAULT;
        b->m_Pad.normal = b->m_Pad.trigger = p.held;
        EXPECT_EQ(b->CheckAttack(), p.act) << static_cast<int>(p.held);
    }
    ASSERT_EQ(b->m_DamageCollision.size(), 11u);
    EXPECT_FLOAT_EQ(b->m_DamageCollision[0]->m_Radius, 1.5f) << "the hip";
    for (size_t i = 1; i < b->m_DamageCollision.size(); ++i)
    {
        EXPECT_FLOAT_EQ(b->m_DamageCollision[i]->m_Radius, 1.0f) << i;
        EXPECT_EQ(b->m_DamageCollision[i]->m_LifeMax, 0) << "no part has a life of its own";
    }
    int id = 300;
    for (const auto& [code, index, always, longDeath] : std::vector<std::tuple<std::string, int, bool, bool>>{
             {"boss006a", 0, true, true},
             {"boss006b", 1, true, true},
             {"boss006c", 2, false, false},
             {"boss006d", 3, false, false},
             {"boss006e", 4, false, false}})
    {
        CChara_Boss006* v = Boss006(code, glm::vec3(0.0f), id++);
        EXPECT_EQ(v->m_CodeTypeIndex, index) << code;
        EXPECT_EQ(v->m_DestroyAttackAlways, always) << code;
        EXPECT_EQ(v->IsLongVariant(), longDeath) << code;
    }
    // The wave mission plays every variant short.
    m_Sm->m_MissionId = CGameManager::SPMISSIONID;
    CChara_Boss006* w = Boss006("boss006a", glm::vec3(0.0f), id++);
    EXPECT_FALSE(w->m_DestroyAttackAlways);
    EXPECT_FALSE(w->IsLongVariant());
    Hit(w, static_cast<int>(static_cast<float>(w->GetTotalHp()) * 0.75f));
    EXPECT_FALSE(w->m_Boss006_DmgMode) << "no leg break in the wave mission";
    m_Sm->m_MissionId = 0;
    EXPECT_EQ(w->GetTorchLightFliterHeadPos(), w->GetNodePos("hip"));
}

// Who rides: standing on the child "coll", not the beast, active, not in the air. Its own move
// carries every rider; the collider follows the node and carries them by how far it went.
TEST_F(Boss006Test, RidersGoWhereTheBackGoes)
{
    CChara_Boss006* b = Boss006();
    engine::GameObject* coll = Coll(b);
    ASSERT_NE(coll, nullptr);
    EXPECT_TRUE(coll->IsActiveInHierarchy()) << "shown at its set-up";
    EXPECT_FALSE(b->IsRideOn());
    CChara* rider = Rider(coll, glm::vec3(1.0f, 3.7f, 0.0f), 300);
    CChara* floating = Rider(coll, glm::vec3(-1.0f, 5.0f, 0.0f), 301);
    floating->orPRGFLG(PRG::FLOAT);
    CChara* idle = Rider(coll, glm::vec3(0.5f, 3.7f, 0.0f), 302);
    idle->m_bActive = false;
    CChara* ground = Rider(nullptr, glm::vec3(4.0f, 0.0f, 0.0f), 303);
    b->m_FloorTransform = coll; // never its own rider
    EXPECT_TRUE(b->IsRideOn());
    EXPECT_TRUE(boss_frame::IsRider(*b, *rider, coll));
    for (const CChara* c : {floating, idle, ground, static_cast<CChara*>(b)})
        EXPECT_FALSE(boss_frame::IsRider(*b, *c, coll)) << c->m_Id;

    const glm::vec3 add(0.25f, -0.1f, 0.0f);
    const glm::vec3 r0 = rider->GetPos(), f0 = floating->GetPos(), i0 = idle->GetPos(), g0 = ground->GetPos();
    b->UpdateMoveCallback(add);
    EXPECT_NEAR(glm::length(rider->GetPos() - (r0 + add)), 0.0f, 1e-5f);
    EXPECT_EQ(floating->GetPos(), f0) << "a jumping character is not carried";
    EXPECT_EQ(idle->GetPos(), i0);
    EXPECT_EQ(ground->GetPos(), g0);

    // The collider goes to the node; the rider moves by the same step.
    coll->GetTransform().SetPosition(b->GetPos());
    const glm::vec3 node = b->GetNodePos("coll");
    ASSERT_GT(node.y, 2.5f) << "the node is on the back";
    const glm::vec3 r1 = rider->GetPos();
    b->UpdateMtxAfterCallback();
    EXPECT_NEAR(glm::length(coll->GetTransform().GetPosition() - node), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(rider->GetPos() - (r1 + node - b->GetPos())), 0.0f, 1e-4f);
    EXPECT_EQ(floating->GetPos(), f0);

    // Once it stands on the ground the same character is no rider.
    rider->m_FloorTransform = nullptr;
    b->m_FloorTransform = nullptr;
    EXPECT_FALSE(b->IsRideOn());
}

// Without the child "coll" nobody rides: the hooks move nobody and the AI never turns to the mechs.
// With the child but without the node, the collider is pulled to the beast's own position.
TEST_F(Boss006Test, AMissingColliderOrNodeRidesNobody)
{
    CChara_Boss006* b = Boss006("boss006a", glm::vec3(0.0f), 200, false);
    EXPECT_EQ(Coll(b), nullptr);
    engine::GameObject* stray = engine::GameObject::Create("coll");
    CChara* c = Rider(stray, glm::vec3(1.0f, 3.7f, 0.0f));
    const glm::vec3 p = c->GetPos();
    EXPECT_FALSE(b->IsRideOn());
    b->UpdateMoveCallback(glm::vec3(1.0f, 0.0f, 0.0f));
    b->UpdateMtxAfterCallback();
    EXPECT_EQ(c->GetPos(), p);
    Player(glm::vec3(3.0f, 0.0f, 0.0f));
    for (int i = 0; i < 12; ++i)
    {
        b->m_AI.m_ActionType = PLAN::NONE;
        EXPECT_NE(Plan(b), Y | UP) << i;
        EXPECT_NE(static_cast<int>(b->m_AI.m_ActionType), 1201) << i;
    }

    // A puppet without the node: its place is the beast's own, so the collider is pulled there.
    CChara_Boss006* n = Boss006("boss006a", glm::vec3(5.0f, 1.0f, 0.0f), 201);
    ASSERT_LT(n->Body()->GetNodeIndexFromName("no_such_node", 0), 0);
    boss_frame::FollowRideNode(*n, "coll", "no_such_node");
    EXPECT_EQ(Coll(n)->GetTransform().GetPosition(), n->GetPos());
    boss_frame::FollowRideNode(*n, "coll", "no_such_node");
    EXPECT_EQ(Coll(n)->GetTransform().GetPosition(), n->GetPos()) << "every frame";
}

// Five decisions of other kinds, then the leap; a rider on the back draws the mechs, and the count
// still goes on.
TEST_F(Boss006Test, TheSixthDecisionIsALeapAndARiderDrawsTheMechs)
{
    engine::Random::Global().Seed(6);
    CChara_Boss006* b = Boss006();
    Player(glm::vec3(8.0f, 0.0f, 0.0f));
    for (int round = 0; round < 2; ++round)
    {
        for (int i = 0; i < 5; ++i)
        {
            b->m_AI.m_ActionType = PLAN::NONE;
            EXPECT_NE(Plan(b), X | DOWN) << round << ", " << i;
            EXPECT_EQ(b->m_Boss006_JumpCount, i + 1);
        }
        b->m_AI.m_ActionType = PLAN::NONE;
        EXPECT_EQ(Plan(b), X | DOWN) << "the sixth";
        EXPECT_EQ(b->m_Boss006_JumpCount, 0);
    }
    CChara* rider = Rider(Coll(b), glm::vec3(0.0f, 3.7f, 0.0f));
    (void)rider;
    b->m_AI.m_ActionType = PLAN::NONE;
    EXPECT_EQ(Plan(b), Y | UP);
    EXPECT_EQ(static_cast<int>(b->m_AI.m_ActionType), 1201);
    EXPECT_EQ(b->m_Boss006_JumpCount, 1) << "a rider's decision counts toward the leap";
    b->m_Boss006_JumpCount = 5;
    b->m_AI.m_ActionType = PLAN::NONE;
    EXPECT_EQ(Plan(b), X | DOWN) << "the leap comes first, rider or not";
}

// Close in, 60 % back off and shoot; every third close stomp is the body slam.
TEST_F(Boss006Test, CloseInEveryThirdStompIsTheBodySlam)
{
    engine::Random::Global().Seed(11);
    CChara_Boss006* b = Boss006();
    Player(glm::vec3(2.0f, 0.0f, 0.0f));
    int slams = 0, stomps = 0, backs = 0;
    for (int i = 0; i < 200; ++i)
    {
        b->m_Boss006_JumpCount = 0;
        b->m_AI.m_ActionType = PLAN::NONE;
        const int before = b->m_Boss006_FumitukeCount;
        Plan(b);
        const int type = static_cast<int>(b->m_AI.m_ActionType);
        if (type == 1002)
        {
            ++slams;
            EXPECT_EQ(before, 2) << "after two close stomps";
            EXPECT_EQ(b->m_Boss006_FumitukeCount, 0);
        }
        else if (type == 1000 || type == 1100)
            ++stomps;
        else if (type == 101 || type == 1001)
            ++backs;
        else
            ADD_FAILURE() << "close in: " << type;
    }
    EXPECT_GT(slams, 0);
    EXPECT_NEAR(static_cast<float>(backs) / 200.0f, 0.6f, 0.12f);
    EXPECT_NEAR(static_cast<float>(stomps), 2.0f * static_cast<float>(slams), 3.0f);
}

// MOVE_M with the target behind: a turn, then ATTACK_M, and with two turns counted the body slam.
TEST_F(Boss006Test, MoveMsTwoTurnsBringTheBodySlam)
{
    CChara_Boss006* b = Boss006();
    Player(glm::vec3(-8.0f, 0.0f, 0.0f));
    b->m_AI.SetActionType(PLAN::MOVE_M);
    b->m_Boss006_TurnCount = 0;
    EXPECT_EQ(Plan(b), BCK);
    EXPECT_EQ(b->m_Boss006_TurnCount, 1);
    EXPECT_EQ(Plan(b), 0) << "still behind: switched to ATTACK_M";
    EXPECT_EQ(b->m_AI.m_ActionType, PLAN::ATTACK_M);
    EXPECT_EQ(b->m_Boss006_TurnCount, 2);
    EXPECT_EQ(Plan(b), B | DOWN) << "the body slam";
    EXPECT_EQ(b->m_Boss006_TurnCount, 0);
}

// ATTACK_M: the slide with the time-out back at 180, the stamp on the first frame it is free again;
// a slide that outlasts the time-out ends the AI action without the stamp.
TEST_F(Boss006Test, AttackMsStampWaitsForTheSlideOrTimesOut)
{
    CChara_Boss006* b = Boss006();
    Player(glm::vec3(3.0f, 0.0f, 0.0f));
    b->m_AI.m_Act = AIACT::ACTION;
    b->m_AI.SetActionType(PLAN::ATTACK_M);
    b->m_AI.m_TimeOut = 20.0f;
    EXPECT_EQ(Plan(b), X | RIGHT);
    EXPECT_FLOAT_EQ(b->m_AI.m_TimeOut, 180.0f);
    b->orPRGFLG(PRG::ACTIVE);
    EXPECT_EQ(Plan(b), 0) << "busy sliding";
    b->clrPRGFLG(PRG::ACTIVE);
    EXPECT_EQ(Plan(b), B);

    b->m_AI.m_Act = AIACT::ACTION;
    b->m_AI.SetActionType(PLAN::ATTACK_M);
    b->m_AI.m_ActionTypeStep = 1;
    b->m_AI.m_TimeOut = 1.0f;
    b->orPRGFLG(PRG::ACTIVE);
    b->m_Pad.normal = ePAD::NONE;
    b->UpdateAI();
    EXPECT_EQ(b->m_AI.m_Act, AIACT::ACTIVEWAIT) << "timed out";
    EXPECT_EQ(static_cast<int>(b->m_Pad.normal) & B, 0) << "without the stamp";
}

// The leap's horizontal speed by where it stands: past -15 or 15 toward the middle or straight up
// (in world terms, whatever its facing); from -15 to 15 one of three along its facing.
TEST_F(Boss006Test, TheLeapsDirectionByWhereItStands)
{
    CChara_Boss006* b = Boss006();
    struct Case
    {
        float x;
        float yaw;
        std::set<float> world;
    };
    const Case cases[] = {
        {-15.5f, 0.0f, {0.2f, 0.0f}},    {-15.5f, 180.0f, {0.2f, 0.0f}}, {15.5f, 0.0f, {-0.2f, 0.0f}},
        {15.5f, 180.0f, {-0.2f, 0.0f}},  {-15.0f, 0.0f, {0.2f, -0.2f, 0.0f}}, {15.0f, 180.0f, {0.2f, -0.2f, 0.0f}},
    };
    engine::Random::Global().Seed(4);
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.x);
        Face(b, k.yaw);
        b->SetPos(glm::vec3(k.x, 0.0f, 0.0f));
        std::set<float> seen;
        for (int i = 0; i < 60; ++i)
        {
            const float along = b->DownAttackXSpd();
            // The edges give world speeds; the middle's draw is along the facing.
            const bool edge = std::abs(k.x) > 15.0f;
            seen.insert(edge && b->IsRev() ? -along : along);
        }
        EXPECT_EQ(seen, k.world);
    }
}

// Shot from the air the volley flies level whatever the slope under it; on a slope it follows it.
TEST_F(Boss006Test, ALevelShotInTheAir)
{
    std::string error;
    CShotManager* shots = CreateGameShotManager(error);
    ASSERT_NE(shots, nullptr) << error;
    for (const bool air : {false, true})
    {
        SCOPED_TRACE(air);
        CChara_Boss006* b = Boss006("boss006a", glm::vec3(0.0f), air ? 301 : 300);
        b->m_FloorRot = -20.0f; // 20 degrees up ahead while it faces +x
        if (air)
            b->orPRGFLG(PRG::FLOAT);
        Start(b, A::SHOT1);
        std::set<const CShotInstance*> seen;
        NewShots(shots, seen);
        std::vector<CShotInstance*> made;
        for (int t = 0; t < 60; ++t)
        {
            Body(b, 1);
            for (CShotInstance* s : NewShots(shots, seen))
                made.push_back(s);
        }
        ASSERT_GE(made.size(), 6u) << "two volleys of three by tick 60";
        for (const CShotInstance* s : made)
        {
            EXPECT_NEAR(glm::length(s->m_Spd), 0.25f, 1e-4f);
            if (air)
                EXPECT_NEAR(s->m_Spd.y, 0.0f, 1e-5f);
            else
                EXPECT_NEAR(s->m_Spd.y, 0.25f * std::sin(glm::radians(20.0f)), 1e-4f) << "up the slope";
            EXPECT_EQ(s->m_AtkFlag, 4225);
            EXPECT_FLOAT_EQ(s->m_AtkPowRate, 0.23f);
            EXPECT_FLOAT_EQ(s->m_TimeMax, 120.0f);
        }
        EXPECT_TRUE(made[0]->m_bLightFilter) << "the first bullet carries the light";
        EXPECT_FALSE(made[1]->m_bLightFilter);
        for (CShotInstance* s : shots->m_InstanceList)
            s->GetGameObject()->SetActive(false);
    }
}

// The break at 30 % (a and b): the legs hidden, the AI crawling, free movement, the knock-up; once.
TEST_F(Boss006Test, OneLegBreakAndVariantsTwoToFourKeepTheirLegs)
{
    int id = 300;
    for (const auto& [code, breaks] : std::vector<std::pair<std::string, bool>>{
             {"boss006a", true}, {"boss006b", true}, {"boss006c", false}, {"boss006d", false}, {"boss006e", false}})
    {
        SCOPED_TRACE(code);
        CChara_Boss006* b = Boss006(code, glm::vec3(0.0f), id++);
        Hit(b, static_cast<int>(static_cast<float>(b->GetTotalHp()) * 0.69f));
        EXPECT_FALSE(b->m_Boss006_DmgMode) << "31 %";
        Hit(b, static_cast<int>(static_cast<float>(b->GetTotalHp()) * 0.02f));
        EXPECT_EQ(b->m_Boss006_DmgMode, breaks) << "29 %";
        EXPECT_EQ(b->Body()->IsNodeVisibilityFromName("l_foot"), !breaks);
        EXPECT_EQ(b->Body()->IsNodeVisibilityFromName("r_thight"), !breaks);
        EXPECT_TRUE(b->Body()->IsNodeVisibilityFromName("hip"));
        EXPECT_EQ(b->m_AIType, breaks ? AIT::TYPE2 : AIT::TYPE1);
        EXPECT_EQ(b->IsFreeMove(), breaks);
        EXPECT_EQ(b->tstFLG(CChara::FLAG::ACTREQ) != 0 && b->m_ActNoReq == A::FDAMAGE, breaks);
        EXPECT_EQ(b->m_DamageCollision.size(), 11u) << "the lost legs' spheres stay";
        if (!breaks)
        {
            b->UpdateActionScripteCallback();
            EXPECT_FLOAT_EQ(b->m_Boss006_DmgAtkWaitTime, 0.0f) << "no volley clock";
            continue;
        }
        b->clrFLG(CChara::FLAG::ACTREQ);
        b->Body()->SetNodeVisibilityFromName("l_foot", true, false);
        Hit(b, 1);
        EXPECT_FALSE(b->tstFLG(CChara::FLAG::ACTREQ)) << "the break happens once";
        EXPECT_TRUE(b->Body()->IsNodeVisibilityFromName("l_foot"));
    }
}

// The volley clock: held while the beast is busy, grenades first after the 120-tick pause, one every
// 25 ticks from alternate heads, then rays, mechs and bullets in turn.
TEST_F(Boss006Test, TheVolleyCycleStartsWithGrenadesAndHoldsWhileBusy)
{
    std::string error;
    CShotManager* shots = CreateGameShotManager(error);
    ASSERT_NE(shots, nullptr) << error;
    CChara_Boss006* b = Boss006();
    Break(b);
    b->orPRGFLG(PRG::ACTIVE);
    for (int i = 0; i < 50; ++i)
        b->UpdateActionScripteCallback();
    EXPECT_EQ(b->m_Boss006_DmgModeStep, STEP::BULLET) << "nothing moves while busy";
    EXPECT_FLOAT_EQ(b->m_Boss006_DmgAtkWaitTime, 0.0f);
    b->clrPRGFLG(PRG::ACTIVE);
    b->UpdateActionScripteCallback();
    EXPECT_EQ(b->m_Boss006_DmgModeStep, STEP::GRENADE) << "the empty bullet step gives way at once";
    EXPECT_FLOAT_EQ(b->m_Boss006_DmgAtkWaitTime, 120.0f);
    EXPECT_FLOAT_EQ(b->m_Boss006_DmgModeAtkTime0, 240.0f);

    std::set<const CShotInstance*> seen;
    NewShots(shots, seen);
    struct Fired
    {
        int tick;
        int type;
        glm::vec3 at;
    };
    std::vector<Fired> fired;
    int tick = 1;
    const auto run = [&](int n, bool busy) {
        for (int i = 0; i < n; ++i, ++tick)
        {
            if (busy)
                b->orPRGFLG(PRG::ACTIVE);
            else
                b->clrPRGFLG(PRG::ACTIVE);
            b->UpdateActionScripteCallback();
            for (CShotInstance* s : NewShots(shots, seen))
                fired.push_back({tick, s->m_Type, s->GetTransform()->GetPosition()});
        }
    };
    run(146, false);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0].tick, 120 + 26) << "the first grenade after the pause and 25 ticks";
    EXPECT_GE(fired[0].type, CShotManager::GRENADE);
    EXPECT_LT(fired[0].type, CShotManager::GRENADE + 5);
    EXPECT_NEAR(glm::length(fired[0].at - b->GetNodePos("front_head_top")), 0.0f, 1e-4f) << "the front head first";
    // A busy spell in the middle: the step's time stays as it was.
    const float left = b->m_Boss006_DmgModeAtkTime0;
    run(100, true);
    EXPECT_FLOAT_EQ(b->m_Boss006_DmgModeAtkTime0, left);
    EXPECT_EQ(fired.size(), 1u);
    run(1000, false);
    std::vector<int> grenades, rays, mechs, bullets;
    for (const Fired& f : fired)
    {
        const int t = f.tick;
        if (f.type >= CShotManager::GRENADE && f.type < CShotManager::GRENADE + 5)
            grenades.push_back(t);
        else if (f.type >= CShotManager::RAY && f.type < CShotManager::RAY + 5)
            rays.push_back(t);
        else if (f.type >= CShotManager::MECH && f.type < CShotManager::MECH + 5)
            mechs.push_back(t);
        else if (f.type >= CShotManager::BULLET && f.type < CShotManager::BULLET + 5)
            bullets.push_back(t);
    }
    ASSERT_EQ(grenades.size(), 9u) << "ticks 26 to 226 of its 240";
    for (size_t i = 1; i < grenades.size(); ++i)
        EXPECT_EQ(grenades[i] - grenades[i - 1], i == 1 ? 125 : 25) << i << " (the busy spell after the first)";
    EXPECT_NEAR(glm::length(fired[1].at - b->GetNodePos("back_head_top")), 0.0f, 1e-4f) << "then the back head";
    ASSERT_FALSE(rays.empty());
    EXPECT_EQ(rays.front(), grenades.back() + 14 + 120 + 26) << "the rest of the step, the pause, 25 ticks";
    EXPECT_EQ(rays.size(), 9u);
    ASSERT_EQ(mechs.size(), 2u * 4u) << "a mech from each head every 25 ticks of 120";
    EXPECT_EQ(mechs[0], mechs[1]);
    ASSERT_FALSE(bullets.empty());
    EXPECT_EQ(bullets.size() % 3, 0u) << "three a volley";
    EXPECT_EQ(bullets[1] - bullets[0], 0);
    EXPECT_EQ(bullets[3] - bullets[0], 6);
}

// The crawl walks the locators in turn, 11 back to 0; a field without them walks to the origin.
TEST_F(Boss006Test, TheCrawlWalksTheLocatorLoop)
{
    CChara_Boss006* b = Boss006("boss006a", glm::vec3(5.0f, 0.0f, 0.0f));
    Break(b);
    b->m_Boss006_TgtMoveLocatorId = 11;
    b->m_Pad.normal = ePAD::NONE;
    EXPECT_TRUE(b->UpdateAIAction());
    EXPECT_EQ(b->m_Boss006_TgtMoveLocatorId, 11) << "no field: it makes for the origin";
    EXPECT_EQ(static_cast<int>(b->m_Pad.normal), BCK) << "behind it";

    engine::GameObject* field = engine::GameObject::Create("field");
    field->AddComponent<CField>();
    for (int i = 0; i < 12; ++i)
    {
        engine::GameObject* l = engine::GameObject::Create("Locator_" + std::to_string(i), &field->GetTransform());
        l->GetTransform().SetPosition(glm::vec3(-12.0f + 2.0f * static_cast<float>(i), 0.0f, 0.0f));
        l->AddComponent<CFieldLocator>();
    }
    m_Sm->m_bField = true;
    Frame();
    b->SetPos(glm::vec3(10.2f, 0.0f, 0.0f)); // on locator 11
    Face(b, 0.0f);
    b->m_Pad.normal = ePAD::NONE;
    EXPECT_TRUE(b->UpdateAIAction_TYPE2());
    EXPECT_EQ(b->m_Boss006_TgtMoveLocatorId, 0);
    EXPECT_EQ(static_cast<int>(b->m_Pad.normal), BCK) << "locator 0 is behind: it turns";
    Face(b, 180.0f);
    b->m_Pad.normal = ePAD::NONE;
    b->UpdateAIAction_TYPE2();
    EXPECT_EQ(static_cast<int>(b->m_Pad.normal), FWD);
    EXPECT_FLOAT_EQ(b->m_Pad.analogx, -12.0f - 10.2f);
    EXPECT_FLOAT_EQ(b->m_Pad.analogy, 0.0f);
}

// The short death (c to e): thrown up, down, the blast and two drops, then removal.
// The cinematic (a, b): placed at (34, 22) with the camera on the beast's own id; b explodes at
// its end, a runs off and is removed 240 ticks after its last step began.
TEST_F(Boss006Test, BothDeaths)
{
    struct Case
    {
        const char* code;
        bool cinematic;
    };
    int id = 300;
    for (const Case k : {Case{"boss006c", false}, Case{"boss006b", true}, Case{"boss006a", true}})
    {
        SCOPED_TRACE(k.code);
        CChara_Boss006* b = Boss006(k.code, glm::vec3(0.0f), id++);
        Start(b, A::DESTROYDAMAGE);
        Body(b, 1);
        EXPECT_TRUE(b->tstNOTFLG(NOT::BODY) && b->tstNOTFLG(NOT::DAMAGE));
        if (!k.cinematic)
        {
            EXPECT_EQ(b->m_CurrentAnimName, "destroydamage2");
            for (int i = 0; i < 100 && b->m_ActStep < 2; ++i)
                Body(b, 1);
            ASSERT_EQ(b->m_ActStep, 2);
            EXPECT_FLOAT_EQ(b->m_YSpd, 0.215f);
            EXPECT_EQ(b->m_ActTakeOnRev, A::DESTROYDAMAGE);
            for (int i = 0; i < 100 && !b->tstFLG(CChara::FLAG::DESTROY); ++i)
                Body(b, 1);
            EXPECT_TRUE(b->tstFLG(CChara::FLAG::DESTROY));
            continue;
        }
        EXPECT_EQ(b->GetPos(), glm::vec3(34.0f, 22.0f, 0.0f));
        Body(b, 1);
        EXPECT_TRUE(b->IsRev()) << "turned to face west";
        EXPECT_TRUE(b->tstNOTFLG(NOT::TAKEON));
        int step5 = -1, step6 = -1, destroyed = -1;
        for (int t = 1; t < 1200 && destroyed < 0; ++t)
        {
            const int was = b->m_ActStep;
            Body(b, 1);
            if (was == 5 && b->m_ActStep == 6)
            {
                step5 = t;
                EXPECT_EQ(b->GetPos(), glm::vec3(5.5f, 11.7f, 0.0f));
            }
            if (was == 6 && b->m_ActStep != 6)
                step6 = t;
            if (b->tstFLG(CChara::FLAG::DESTROY))
                destroyed = t;
        }
        ASSERT_GT(step5, 0);
        EXPECT_EQ(step6 - step5, 11) << "the offset hit 71 after the stop, 11 after the run";
        ASSERT_GT(destroyed, 0) << "both leave for removal";
        if (k.code[7] == 'b')
            EXPECT_EQ(destroyed - step6, 261 - 71) << "the blast at T + 261";
        else
        {
            EXPECT_EQ(b->m_ActStep, 1002);
            EXPECT_TRUE(b->tstNOTFLG(NOT::AREANUM));
            // T + 160 the last howl, the clip's 60 ticks, then 240 ticks of running off.
            EXPECT_NEAR(destroyed - step6, 160 - 71 + 60 + 240, 2);
        }
    }
}
} // namespace

namespace
{
// The slide passes through others until its push-out comes back at 32, as every slide does; the
// boost at 3.
TEST_F(Boss006Test, TheSlidePassesThroughUntil32)
{
    CChara_Boss006* b = Boss006();
    Start(b, A::SLIDING);
    Body(b, 1);
    EXPECT_TRUE(b->tstNOTFLG(NOT::BODY)) << "from its first tick";
    EXPECT_EQ(b->m_CurrentAnimName, "sliding");
    RunTo(b, 4.0f);
    EXPECT_FLOAT_EQ(b->m_XSpd, 0.42f);
    EXPECT_FLOAT_EQ(b->m_XAcc, -0.013125f);
    RunTo(b, 32.0f);
    EXPECT_TRUE(b->tstNOTFLG(NOT::BODY)) << "31";
    Body(b, 1);
    EXPECT_FALSE(b->tstNOTFLG(NOT::BODY)) << "32";
    RunWhile(b, A::SLIDING);
    EXPECT_EQ(b->m_ActNo, A::KAMAE);
}
} // namespace
