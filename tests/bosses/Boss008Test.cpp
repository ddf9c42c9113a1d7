#include "BossFixture.h"

#include "anim/CMotGfx2.h"
#include "bosses/CChara_Boss005.h"
#include "bosses/CChara_Boss008.h"
#include "chara/actions/CShotInstance.h"
#include "chara/actions/CShotManager.h"
#include "chara/field/CFieldTriggerBoxes.h"
#include "core/CGameData.h"
#include "hud/CGIndEnemyGauge.h"

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace
{
using MODE = CChara_Boss008::eBOSS008MODE;
using NOT = CChara::NOT_FLAG;
using AREA = CFieldBoss008AreaBox;

class Boss008Test : public BossTest
{
protected:
    Boss008Test()
    {
        AREA::ms_bArea0 = AREA::ms_bArea1 = false;
        CGameManager::GameData().SetDifficult(CGameData::NORMAL);
    }
    ~Boss008Test() override { AREA::ms_bArea0 = AREA::ms_bArea1 = false; }

    // Set up in the core's order: the core's total taken first (in BODY, as constructed), the starting
    // life from it, the gauge made, then the boss's own set-up.
    CChara_Boss008* Boss008(glm::vec3 pos = glm::vec3(0.0f))
    {
        auto* b = MakeEnemy<CChara_Boss008>("puppets/boss/boss008.json", "boss008", pos, 100);
        b->m_bBoss = true;
        b->m_DamageCollision.clear();
        b->m_AtkOperator.clear();
        b->m_Boss008Mode = MODE::BODY;
        b->InitCharaCallbackBefore();
        b->m_Life = b->GetTotalHp();
        engine::GameObject* g = engine::GameObject::Create("gauge");
        m_Gauge = g->AddComponent<CGIndEnemyGauge>();
        b->m_EnemyGauge = g;
        b->SetupAtkOperator();
        b->Body()->Update();
        return b;
    }
    int Node(CChara* c, const char* name) const
    {
        return c->Body()->GetNodeIndexFromName(name, lib::libdef::MakeHash(name));
    }
    CChara::CCollision* Sphere(CChara_Boss008* b, const char* node) const
    {
        for (auto& s : b->m_DamageCollision)
            if (s->m_NodeIdx == Node(b, node))
                return s.get();
        return nullptr;
    }
    // The tick hook alone, n times.
    static void Tick(CChara_Boss008* b, int n)
    {
        for (int i = 0; i < n; ++i)
            b->UpdateActionScripteCallback();
    }
    // A body until it hands over or limit ticks pass.
    static void RunWhile(CChara* c, CChara::eACT act, int limit)
    {
        for (int i = 0; i < limit && c->m_ActNo == act; ++i)
            Body(c, 1);
    }
    static void Until(CChara* c, int step, int limit)
    {
        for (int i = 0; i < limit && c->m_ActStep < step; ++i)
            Body(c, 1);
    }
    // The armour broken by one blow, and the core laid open (DAMAGE's first tick).
    void BreakArmour(CChara_Boss008* b)
    {
        CChara::CCollision* head = Sphere(b, "head_top");
        Hit(b, head->m_Life, {Sphere(b, "body_coll1")});
        ASSERT_EQ(b->m_ActNoReq, A::DAMAGE);
        b->clrFLG(CChara::FLAG::ACTREQ);
        Start(b, A::DAMAGE);
        Body(b, 1);
    }
    std::vector<CShotInstance*> NewShots(CShotManager* shots, std::set<const CShotInstance*>& seen) const
    {
        std::vector<CShotInstance*> out;
        for (CShotInstance* s : shots->m_InstanceList)
            if (seen.insert(s).second)
                out.push_back(s);
        return out;
    }

    CGIndEnemyGauge* m_Gauge = nullptr;
};

TEST_F(Boss008Test, FreshInPartsWithItsOperatorsAndZones)
{
    CChara_Boss008* b = Boss008();
    const int hp = b->BaseTotalHp();
    ASSERT_EQ(hp, 500);
    EXPECT_EQ(b->m_Boss008Mode, MODE::PARTS);
    EXPECT_EQ(b->m_Life, hp);
    EXPECT_EQ(b->GetTotalHp(), hp);
    EXPECT_EQ(b->m_Boss008_CoreMaxLife, 350);
    EXPECT_EQ(b->m_Boss008_CoreLife, 350) << "the starting life, taken in BODY";
    EXPECT_EQ(m_Gauge->GetGaugeNodeIndex(), Node(b, "gauge0"));
    EXPECT_EQ(b->m_RenderQueueRev, -1);
    EXPECT_FALSE(b->Body()->IsNodeVisibilityFromName("core1"));

    struct Zone
    {
        const char* node;
        float radius;
        int lifeMax;
        const char* pool; // the sphere whose life it spends
        bool enabled;
    };
    const Zone zones[] = {{"head_top", 1.5f, hp, "head_top", true},   {"body_coll1", 2.5f, 0, "head_top", true},
                          {"body_coll2", 2.5f, 0, "head_top", true},  {"core1", 4.0f, 0, "head_top", true},
                          {"core2", 2.0f, 350, "core2", false},      {"core_center", 2.0f, 0, "core_center", false}};
    ASSERT_EQ(b->m_DamageCollision.size(), std::size(zones));
    for (size_t i = 0; i < std::size(zones); ++i)
    {
        const auto& s = *b->m_DamageCollision[i];
        EXPECT_EQ(s.m_NodeIdx, Node(b, zones[i].node)) << i;
        EXPECT_FLOAT_EQ(s.m_Radius, zones[i].radius) << i;
        EXPECT_EQ(s.m_LifeMax, zones[i].lifeMax) << i;
        EXPECT_EQ(s.m_DmgColl, Sphere(b, zones[i].pool)) << i;
        EXPECT_EQ(s.m_bEnable, zones[i].enabled) << i;
    }

    struct Press
    {
        ePAD held;
        A act;
    };
    for (const Press p : {Press{ePAD::X, A::ATTACK1}, Press{ePAD::X | ePAD::RIGHT, A::ATTACK2},
                          Press{ePAD::X | ePAD::DOWN, A::ATTACK3}, Press{ePAD::Y, A::ATTACK4},
                          Press{ePAD::Y | ePAD::RIGHT, A::ATTACK5}, Press{ePAD::Y | ePAD::DOWN, A::ATTACK6}})
    {
        b->m_ActNo = A::KAMAE;
        b->m_ActFlag = AF::STAND;
        b->m_PrgFlag = PRG::DEFAULT;
        b->m_Pad.normal = b->m_Pad.trigger = p.held;
        EXPECT_EQ(b->CheckAttack(), p.act) << static_cast<int>(p.held);
    }
}

// The zone flags outlive the fight that set them: a new boss starts from neither.
TEST_F(Boss008Test, SetUpClearsTheZoneFlags)
{
    AREA::ms_bArea0 = AREA::ms_bArea1 = true;
    Boss008();
    EXPECT_FALSE(AREA::ms_bArea0);
    EXPECT_FALSE(AREA::ms_bArea1);
}

// Each entry drives its own limb once an action has begun: an attack moves only its limb.
TEST_F(Boss008Test, TheLimbsFollowTheirOwnEntries)
{
    CChara_Boss008* b = Boss008();
    b->UpdateActionCallback();
    struct Group
    {
        const char* node;
        int mask;
    };
    for (const Group g : {Group{"l_should", 2}, Group{"fingger_3", 2}, Group{"r_arm2", 4}, Group{"demo_head", 4},
                          Group{"neck2", 8}, Group{"body1", 8}, Group{"r_eye", 8}, Group{"core1", 1},
                          Group{"ring2", 1}, Group{"move", 1}})
        EXPECT_EQ(b->Body()->GetNodeAnimIdFilter(Node(b, g.node)), g.mask) << g.node;
    for (int i = 1; i < 4; ++i)
        EXPECT_TRUE(b->IsEnableAnimationEntry(i)) << i;

    // The left-arm blow plays on entry 1 only; the idle keeps the others.
    Start(b, A::ATTACK1);
    Body(b, 1);
    EXPECT_EQ(b->Body()->GetPlayAnimName(1), "attack1");
    for (int i : {0, 2, 3})
        EXPECT_EQ(b->Body()->GetPlayAnimName(i), "stand") << i;
    RunWhile(b, A::ATTACK1, 400);
    EXPECT_EQ(b->m_ActNo, A::KAMAE);
    EXPECT_GE(b->m_ActionTime, 219.0f) << "ends with its entry's clip, after its window";
}

// The armour broken twice: the core keeps the damage of its first opening, the armour comes back
// at full life each time, and the gauge moves between "gauge0" and "gauge1".
TEST_F(Boss008Test, TheArmourBrokenTwice)
{
    CChara_Boss008* b = Boss008();
    const int hp = b->BaseTotalHp();
    BreakArmour(b);
    EXPECT_EQ(b->m_Boss008Mode, MODE::BODY);
    EXPECT_EQ(b->m_Life, 350) << "the core's life";
    EXPECT_EQ(b->GetTotalHp(), 350);
    EXPECT_EQ(m_Gauge->GetGaugeNodeIndex(), Node(b, "gauge1"));
    for (const char* node : {"head_top", "body_coll1", "body_coll2", "core1"})
        EXPECT_FALSE(Sphere(b, node)->m_bEnable) << node;
    EXPECT_TRUE(Sphere(b, "core2")->m_bEnable);
    EXPECT_FALSE(b->Body()->IsNodeVisibilityFromName("head"));
    EXPECT_FALSE(b->Body()->IsNodeVisibilityFromName("body1"));
    EXPECT_TRUE(b->Body()->IsNodeVisibilityFromName("core1"));

    Hit(b, 100, {Sphere(b, "core2")});
    EXPECT_EQ(b->m_Life, 250);
    EXPECT_EQ(Sphere(b, "core2")->m_Life, 250);
    RunWhile(b, A::DAMAGE, 600);
    EXPECT_EQ(b->m_ActNo, A::KAMAE);
    EXPECT_EQ(b->m_Boss008Mode, MODE::PARTS);
    EXPECT_EQ(b->m_Life, hp);
    EXPECT_EQ(b->m_Boss008_CoreLife, 250);
    EXPECT_EQ(Sphere(b, "head_top")->m_Life, hp);
    EXPECT_TRUE(Sphere(b, "body_coll2")->m_bEnable);
    EXPECT_FALSE(Sphere(b, "core2")->m_bEnable);
    EXPECT_FALSE(b->Body()->IsNodeVisibilityFromName("core1"));
    EXPECT_TRUE(b->Body()->IsNodeVisibilityFromName("head"));
    EXPECT_EQ(m_Gauge->GetGaugeNodeIndex(), Node(b, "gauge0"));

    BreakArmour(b);
    EXPECT_EQ(b->m_Life, 250) << "the core opens with what it kept";
    EXPECT_EQ(m_Gauge->GetGaugeNodeIndex(), Node(b, "gauge1"));
}

// The core spent: the flinch into FDAMAGE, the collapse (CORE, flag 521 at tick 30) and the advance.
TEST_F(Boss008Test, TheCoreBreaksIntoTheCollapse)
{
    CChara_Boss008* b = Boss008();
    BreakArmour(b);
    Hit(b, 350, {Sphere(b, "core2")});
    EXPECT_EQ(b->m_ActNoReq, A::FDAMAGE);
    EXPECT_FALSE(Sphere(b, "core2")->m_bEnable);
    EXPECT_EQ(b->m_Life, 1) << "a boss keeps 1";
    Start(b, A::FDAMAGE);
    Body(b, 1);
    EXPECT_EQ(b->m_Boss008Mode, MODE::CORE);
    EXPECT_TRUE(b->tstNOTFLG(NOT::GAUGE));
    CGameManager::GameData().SetFlag(CChara_Boss008::FLAG_CORE, false);
    Body(b, 29);
    EXPECT_FALSE(CGameManager::GameData().GetFlag(CChara_Boss008::FLAG_CORE));
    Body(b, 1);
    EXPECT_TRUE(CGameManager::GameData().GetFlag(CChara_Boss008::FLAG_CORE));
    RunWhile(b, A::FDAMAGE, 300);
    EXPECT_EQ(b->m_ActNo, A::ATTACK7);
}

// Which routine runs by zone; with neither the boss presses nothing and the driver's time-out
// ends the action.
TEST_F(Boss008Test, TheZonesPickTheRoutine)
{
    CChara_Boss008* b = Boss008();
    Player(glm::vec3(-10.0f, 0.0f, 0.0f));
    struct Case
    {
        bool area0, area1;
        int pressed; // the buttons among X and Y, 0 for none
    };
    for (const Case k : {Case{false, false, 0}, Case{true, false, X}, Case{true, true, X}, Case{false, true, Y | DOWN}})
    {
        AREA::ms_bArea0 = k.area0;
        AREA::ms_bArea1 = k.area1;
        b->m_ChargeRayCount = 4; // zone 0's next choice is the charge ray, X and DOWN
        const int pad = Turn(b);
        EXPECT_EQ(pad & (X | Y), k.pressed & (X | Y)) << k.area0 << k.area1;
        if (k.pressed == (Y | DOWN))
        {
            EXPECT_EQ(pad, Y | DOWN);
        }
        if (k.pressed == 0)
        {
            EXPECT_EQ(b->m_AI.m_Act, AIACT::ACTION) << "still waiting on the time-out";
        }
    }
    // Neither zone, the time-out ends it.
    AREA::ms_bArea0 = AREA::ms_bArea1 = false;
    Turn(b);
    for (int i = 0; i < 178; ++i)
        b->UpdateAI();
    EXPECT_EQ(b->m_AI.m_Act, AIACT::ACTION);
    b->UpdateAI();
    EXPECT_EQ(b->m_AI.m_Act, AIACT::ACTIVEWAIT);
}

// Four zone-0 actions, then the charge ray as the fifth; the count starts over after it.
TEST_F(Boss008Test, TheFifthIsTheChargeRay)
{
    CChara_Boss008* b = Boss008();
    Player(glm::vec3(-20.0f, 0.0f, 0.0f));
    AREA::ms_bArea0 = true;
    const std::set<int> plain = {X, X | static_cast<int>(ePAD::RIGHT), Y, Y | static_cast<int>(ePAD::RIGHT)};
    for (int round = 0; round < 2; ++round)
    {
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ(plain.count(Turn(b)), 1u) << round << " " << i;
            EXPECT_EQ(b->m_ChargeRayCount, i + 1);
        }
        EXPECT_EQ(Turn(b), X | DOWN) << round;
        EXPECT_EQ(b->m_ChargeRayCount, 0);
    }
    // Busy (in an attack), nothing is chosen.
    b->orPRGFLG(PRG::ACTIVE);
    EXPECT_EQ(Turn(b), 0);
    EXPECT_EQ(b->m_ChargeRayCount, 0);
}

// One cycle: the ring glows at 210 and every 60 after; strikes fall at 260, 310, ... 510 and 550,
// each marked 50 ticks ahead; suppressed (BODY below HARD) the cycle and the glow go on without
// markers or strikes; on HARD the open core strikes too.
TEST_F(Boss008Test, TheThunderCycle)
{
    std::string error;
    CShotManager* shots = CreateGameShotManager(error);
    ASSERT_NE(shots, nullptr) << error;
    CChara_Boss008* b = Boss008();
    Player(glm::vec3(-12.0f, 0.0f, 0.0f));
    struct Case
    {
        MODE mode;
        CGameData::eDIFFICULT difficulty;
        bool strikes;
    };
    for (const Case k : {Case{MODE::PARTS, CGameData::NORMAL, true}, Case{MODE::BODY, CGameData::NORMAL, false},
                         Case{MODE::BODY, CGameData::EASY, false}, Case{MODE::BODY, CGameData::HARD, true},
                         Case{MODE::COREATTACK, CGameData::NORMAL, true}})
    {
        CGameManager::GameData().SetDifficult(k.difficulty);
        b->m_Boss008Mode = k.mode;
        b->m_Boss008_FinalInterval = 1e9f; // the barrage held
        b->m_ThunderStep = 0;
        b->m_ThunderCounter0 = 0.0f;
        b->m_bThunderLandingArea = false;
        const int glows0 = Effects(CEffectManager::BOSS3_THUNDER);
        std::set<const CShotInstance*> seen;
        NewShots(shots, seen);
        std::vector<int> strikes, marked;
        for (int t = 1; t <= 550; ++t)
        {
            const bool before = b->m_bThunderLandingArea;
            Tick(b, 1);
            if (!before && b->m_bThunderLandingArea)
                marked.push_back(t);
            for (CShotInstance* s : NewShots(shots, seen))
            {
                strikes.push_back(t);
                EXPECT_FLOAT_EQ(s->m_Radius, 1.5f);
                EXPECT_FLOAT_EQ(s->m_AtkPowRate, 0.35f) << "a target on the ground";
            }
        }
        const std::vector<int> all = {260, 310, 360, 410, 460, 510, 550};
        EXPECT_EQ(strikes, k.strikes ? all : std::vector<int>{}) << static_cast<int>(k.mode) << " " << k.difficulty;
        EXPECT_EQ(marked, (std::vector<int>{211, 261, 311, 361, 411, 461, 511})) << "chosen on every cycle";
        EXPECT_EQ(b->m_ThunderStep, 0) << "back to charging";
        EXPECT_FLOAT_EQ(b->m_ThunderCounter0, 0.0f);
        // 210, 270, ... 510: six glows.
        EXPECT_EQ(Effects(CEffectManager::BOSS3_THUNDER) - glows0, 6);
    }
}

// An airborne target: the strike falls 1.5 to 2.5 toward smaller x, at the lighter rate.
TEST_F(Boss008Test, AnAirborneTargetIsStruckBeside)
{
    CChara_Boss008* b = Boss008();
    CChara* p = Player(glm::vec3(-12.0f, 3.0f, 0.0f));
    p->orPRGFLG(PRG::FLOAT);
    b->m_ThunderStep = 1;
    Tick(b, 1);
    ASSERT_TRUE(b->m_bThunderLandingArea);
    EXPECT_LE(b->m_ThunderPos.x, -13.5f);
    EXPECT_GE(b->m_ThunderPos.x, -14.5f);
    EXPECT_FLOAT_EQ(b->m_ThunderRadius, 0.25f);
    // In a damage pose the strike is not moved.
    p->setACTFLG(AF::DAMAGE);
    b->m_bThunderLandingArea = false;
    Tick(b, 1);
    EXPECT_FLOAT_EQ(b->m_ThunderPos.x, -12.0f);
    EXPECT_FLOAT_EQ(b->m_ThunderRadius, 0.35f);
}

// On HARD, in PARTS and BODY, the node "coll" is a wall: a character at or past its x is put back
// on it; below HARD, or once the machine has collapsed, nobody is moved.
TEST_F(Boss008Test, TheHardWall)
{
    CChara_Boss008* b = Boss008();
    // Another character with a puppet (a move needs one).
    CChara* p = MakeEnemy<CChara_Boss005>("puppets/boss/boss005.json", "boss005a", glm::vec3(5.0f, 0.0f, 0.0f), 201);
    const float wall = b->GetNodePos("coll").x;
    ASSERT_LT(wall, 5.0f);
    struct Case
    {
        CGameData::eDIFFICULT difficulty;
        MODE mode;
        bool moved;
    };
    for (const Case k : {Case{CGameData::HARD, MODE::PARTS, true}, Case{CGameData::HARD, MODE::BODY, true},
                         Case{CGameData::NORMAL, MODE::PARTS, false}, Case{CGameData::HARD, MODE::CORE, false},
                         Case{CGameData::HARD, MODE::COREATTACK, false}})
    {
        CGameManager::GameData().SetDifficult(k.difficulty);
        b->m_Boss008Mode = k.mode;
        p->SetPos(glm::vec3(5.0f, 0.0f, 0.0f));
        b->UpdateMtxAfterCallback();
        EXPECT_NEAR(p->GetPos().x, k.moved ? wall : 5.0f, 1e-3f) << k.difficulty << static_cast<int>(k.mode);
    }
    // A character short of the wall stays.
    CGameManager::GameData().SetDifficult(CGameData::HARD);
    b->m_Boss008Mode = MODE::PARTS;
    p->SetPos(glm::vec3(wall - 1.0f, 0.0f, 0.0f));
    b->UpdateMtxAfterCallback();
    EXPECT_NEAR(p->GetPos().x, wall - 1.0f, 1e-4f);
}

// The barrage: the first ring 40 ticks after COREATTACK begins, 25 bullets (two at 90 degrees);
// then, after 120 still ticks, charge rays every 40 leaving at -40, 5, 50 ... from the facing,
// each held on "core_center"; flag 522 once step 1 ends in mission 15.
TEST_F(Boss008Test, TheBarrage)
{
    std::string error;
    CShotManager* shots = CreateGameShotManager(error);
    ASSERT_NE(shots, nullptr) << error;
    m_Sm->m_MissionId = CChara_Boss008::MISSION_ID;
    CGameManager::GameData().SetFlag(CChara_Boss008::FLAG_RAYS, false);
    CChara_Boss008* b = Boss008();
    b->SetBoss008Mode(MODE::COREATTACK);
    EXPECT_EQ(b->m_Life, 48000);
    EXPECT_TRUE(Sphere(b, "core_center")->m_bEnable);
    EXPECT_TRUE(b->tstNOTFLG(NOT::ATTACKDAMAGE));
    EXPECT_FALSE(b->tstNOTFLG(NOT::GAUGE));
    CChara::ms_bAI = false; // the thunder held: only the barrage shoots

    std::set<const CShotInstance*> seen;
    std::vector<int> volleys;
    std::vector<float> rayAngles;
    int tick = 0;
    auto run = [&](int n) {
        for (int i = 0; i < n; ++i, ++tick)
        {
            Tick(b, 1);
            const std::vector<CShotInstance*> made = NewShots(shots, seen);
            if (made.empty())
                continue;
            volleys.push_back(tick);
            if (tick == 40)
            {
                ASSERT_EQ(made.size(), 25u);
                int at90 = 0;
                for (CShotInstance* s : made)
                {
                    EXPECT_EQ(s->m_Type, CShotManager::BULLET);
                    EXPECT_EQ(s->m_AtkFlag, 4225);
                    EXPECT_NEAR(glm::length(s->m_Spd), 0.25f, 1e-5f);
                    const float a = std::atan2(s->m_Spd.y, s->m_Spd.x) * 57.29578f;
                    at90 += std::abs(a - 90.0f) < 1e-3f ? 1 : 0;
                }
                EXPECT_EQ(at90, 2);
            }
            if (b->m_Boss008_FinalStep == 1)
                for (CShotInstance* s : made)
                {
                    EXPECT_EQ(s->m_LinkFlag, CShotInstance::LINK_POS);
                    EXPECT_EQ(s->m_LinkNodeName, "core_center");
                    float z = engine::Transform::QuatToEuler(s->GetTransform()->GetRotation()).z;
                    rayAngles.push_back(z > 180.0f ? z - 360.0f : z);
                }
        }
    };
    // Ticks counted from 0, the tick COREATTACK began: the step ends once its counter exceeds 300
    // (tick 301), the 120 still ticks follow (302 to 421), and the rays fire every 40 from 462.
    run(301);
    EXPECT_EQ(volleys, (std::vector<int>{40, 80, 120, 160, 200, 240, 280}));
    EXPECT_EQ(b->m_Boss008_FinalStep, 0);
    run(1);
    EXPECT_EQ(b->m_Boss008_FinalStep, 1);
    EXPECT_FALSE(CGameManager::GameData().GetFlag(CChara_Boss008::FLAG_RAYS)) << "only step 1's end sets it";
    volleys.clear();
    run(120 + 362);
    ASSERT_GE(rayAngles.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(rayAngles[i], -40.0f + 45.0f * static_cast<float>(i), 1e-3f) << i;
    EXPECT_EQ(volleys.front(), 462);
    EXPECT_EQ(volleys[1], 502);
    EXPECT_EQ(b->m_Boss008_FinalStep, 2);
    EXPECT_TRUE(CGameManager::GameData().GetFlag(CChara_Boss008::FLAG_RAYS));
}

// Hits during the barrage register but lower nothing; in PARTS the same hit lowers the life.
TEST_F(Boss008Test, CoreAttackHitsLowerNothing)
{
    CChara_Boss008* b = Boss008(glm::vec3(2.0f, 0.0f, 0.0f));
    CChara* p = Player();
    for (const MODE mode : {MODE::PARTS, MODE::COREATTACK})
    {
        if (mode == MODE::COREATTACK)
            b->SetBoss008Mode(mode);
        b->m_AddLife = 0;
        CChara::sAttackResultDesc d = p->SetupAttackResultDesc(b);
        d.m_AtkPow = d.m_SpaPow = 50;
        d.m_AddEffResult = CChara::eCALCADDEFFRESULT::FALSE;
        p->clrPRGFLG(PRG::HIT | PRG::GHIT);
        CChara::SetAttackResult(d, p, b, b->GetPos());
        EXPECT_EQ(b->m_AddLife, mode == MODE::PARTS ? -50 : 0) << static_cast<int>(mode);
        EXPECT_TRUE(p->tstPRGFLG(PRG::HIT)) << "the hit registers";
    }
}

// The advance: flag 519 from tick 300 in mission 15, once; the stop at x -30 starts the barrage
// and the thunder over; the gauge then reads the frames left of "attack7_1" against 4800, and its
// end opens the finisher 22.
TEST_F(Boss008Test, TheAdvanceAndItsEnd)
{
    struct Case
    {
        int mission;
        bool flagged;
    };
    for (const Case k : {Case{CChara_Boss008::MISSION_ID, true}, Case{16, false}})
    {
        m_Sm->m_MissionId = k.mission;
        CGameManager::GameData().SetFlag(CChara_Boss008::FLAG_ADVANCE, false);
        CChara_Boss008* b = Boss008(glm::vec3(-8.0f, 0.0f, 0.0f));
        b->m_Boss008Mode = MODE::CORE;
        b->m_ThunderStep = 1;
        b->m_ThunderCounter0 = 300.0f;
        Start(b, A::ATTACK7);
        float x = b->GetPos().x;
        while (b->m_ActStep < 3 && b->m_ActionTime < 2000.0f)
        {
            const bool before = CGameManager::GameData().GetFlag(CChara_Boss008::FLAG_ADVANCE);
            Body(b, 1);
            // The speed moves the machine as the core's speed pass would: forward, toward smaller x.
            x -= b->m_XSpd;
            if (b->m_ActStep < 3)
                b->SetPos(glm::vec3(x, 0.0f, 0.0f));
            if (!before && CGameManager::GameData().GetFlag(CChara_Boss008::FLAG_ADVANCE))
            {
                EXPECT_FLOAT_EQ(b->m_ActionTime, 301.0f) << "set on tick 300";
            }
        }
        ASSERT_EQ(b->m_ActStep, 3);
        EXPECT_FLOAT_EQ(b->GetPos().x, -30.0f);
        EXPECT_GT(b->m_ActionTime, 300.0f) << "the advance outlasts tick 300";
        EXPECT_EQ(CGameManager::GameData().GetFlag(CChara_Boss008::FLAG_ADVANCE), k.flagged);
        EXPECT_EQ(b->m_Boss008Mode, MODE::COREATTACK);
        EXPECT_EQ(b->m_ThunderStep, 0);
        EXPECT_FLOAT_EQ(b->m_ThunderCounter0, 0.0f);
        EXPECT_EQ(b->GetTotalHp(), 4800);
        Body(b, 1);
        const float length = b->Body()->GetCurrentAnimationMaxTime(0);
        ASSERT_LT(length, 4800.0f);
        EXPECT_EQ(b->m_Life, static_cast<int>(length - b->Body()->GetAnimationEntry(0)->m_Time));
        for (int i = 0; i < 5000 && b->m_ActStep == 3; ++i)
            Body(b, 1);
        EXPECT_EQ(b->m_ActStep, 4);
        EXPECT_EQ(b->m_Boss008Mode, MODE::COREEND);
        EXPECT_EQ(b->m_Life, 1);
        EXPECT_EQ(b->m_DestroyAttack, static_cast<int>(A::DESTROYATTACK22));
        EXPECT_TRUE(b->tstFLG(CChara::FLAG::DESTROYATKCHANCE));
        EXPECT_FALSE(b->Body()->IsNodeVisibilityFromName("ring2")) << "the ring breaks off";
        CChara::RemoveObjectList(b);
    }
}

// The end: destroyed at the finisher's blow (the player's scratch 0 set to 1), or as soon as a
// finisher that ran ends without its blow; never without a player.
TEST_F(Boss008Test, DestroyedAtTheBlowOrWhenTheFinisherEndsEarly)
{
    struct Case
    {
        bool blow;
        bool cutShort;
    };
    for (const Case k : {Case{true, false}, Case{false, true}, Case{false, false}})
    {
        CChara_Boss008* b = Boss008();
        CChara* p = Player();
        b->m_Boss008Mode = MODE::COREEND;
        p->m_ActNo = A::DESTROYATTACK22;
        p->m_ScripteTmp[0] = 0;
        Start(b, A::DESTROYDAMAGE);
        Body(b, 20);
        EXPECT_FALSE(b->tstFLG(CChara::FLAG::DESTROY));
        EXPECT_EQ(b->m_RenderQueueRev, 400);
        // Carried up on the finisher's weapon, the floor pass neither runs it off nor lands it.
        EXPECT_TRUE(b->IsFreeMove());
        EXPECT_TRUE(b->tstNOTFLG(NOT::TAKEON));
        if (k.blow)
            p->m_ScripteTmp[0] = 1;
        if (k.cutShort)
            p->m_ActNo = A::KAMAE;
        Body(b, 1);
        EXPECT_EQ(b->tstFLG(CChara::FLAG::DESTROY) != 0, k.blow || k.cutShort) << k.blow << k.cutShort;
        CChara::RemoveObjectList(p);
        CChara::RemoveObjectList(b);
    }
}

// On a puppet that lacks its nodes and clips (boss 005's figure) the machine sets up, idles,
// attacks, breaks and strikes without a crash: a missing node gives no sphere to enable and the
// character's place for a position, a missing clip is said once.
TEST_F(Boss008Test, AnotherPuppetLacksItsNodesAndClips)
{
    std::string error;
    CShotManager* shots = CreateGameShotManager(error);
    ASSERT_NE(shots, nullptr) << error;
    auto* b = MakeEnemy<CChara_Boss008>("puppets/boss/boss005.json", "boss008", glm::vec3(0.0f), 100);
    b->m_bBoss = true;
    Player(glm::vec3(-6.0f, 0.0f, 0.0f));
    CGameManager::GameData().SetDifficult(CGameData::HARD);
    b->UpdateActionCallback();
    for (const A act : {A::STARTUP1, A::ATTACK1, A::ATTACK2, A::ATTACK3, A::ATTACK4, A::ATTACK5, A::ATTACK6})
    {
        Start(b, act);
        for (int i = 0; i < 400 && b->m_ActNo == act; ++i)
        {
            Body(b, 1);
            b->UpdateActionScripteCallback();
            b->UpdateMtxAfterCallback();
        }
    }
    // Its spheres are the lost ones: nothing breaks, whatever the hit.
    Hit(b, 5000);
    EXPECT_EQ(b->m_Boss008Mode, MODE::PARTS);
    EXPECT_EQ(b->GetAddEffectStringPos(), b->GetPos());
}
} // namespace
