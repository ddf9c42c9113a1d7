#include "CharaActFixture.h"

#include "chara/actions/CShotInstance.h"
#include "chara/actions/CShotManager.h"
#include "chara/actions/CWeapon.h"
#include "engine/scene/Transform.h"
#include "stage/CEffectInstance.h"
#include "stage/CEffectManager.h"

#include <string>

namespace
{
using WS = CCharaData::eEQUIPWEAPONTYPE;
using HAND = CChara::eWEAPONHANDTYPE;
using PRG = CChara::PRG_FLAG;
constexpr int UP = static_cast<int>(ePAD::UP);
constexpr int DOWN = static_cast<int>(ePAD::DOWN);
constexpr int RIGHT = static_cast<int>(ePAD::RIGHT);
constexpr int Y = static_cast<int>(ePAD::Y);

// Guns and swords of the built-in content by equipment id (content/tables/equip.json).
constexpr int GRAZE = 10600, BULLET = 10601, SNIPE = 10606, RAPID = 10608, PILE = 10615, GLADIUS = 10000,
              SONICBLADE = 10006;

class CharaActGunTest : public CharaActTest
{
protected:
    CharaActGunTest()
    {
        engine::GameObject::Create("effectmanager")->AddComponent<CEffectManager>();
        // The game's projectile manager with its templates, so that the guns' shots are made.
        std::string error;
        m_Shots = CreateGameShotManager(error);
        EXPECT_NE(m_Shots, nullptr) << error;
    }
    size_t Shots() const { return m_Shots->m_InstanceList.size(); }
    CShotManager* m_Shots = nullptr;
    // The player with the lever gun (kind BULLET) in the left hand.
    CChara_Human001* Gunner(int gunId = 10601)
    {
        CChara_Human001* c = Player();
        // The test player carries the graze gun's model: its kind made the gun's.
        if (auto* g = dynamic_cast<CWeaponGun*>(c->GetWeapon(HAND::LEFT)))
            g->m_WeaponType = gunId == 10601 ? static_cast<int>(CEquipParamData::eWEAPONTYPE::BULLET) : g->m_WeaponType;
        return c;
    }
};
} // namespace

// The shot states by weapon set: every set has its first shot; the others refuse where a set has none.
TEST_F(CharaActGunTest, ShotStatesRouteByWeaponSet)
{
    struct Case
    {
        A act;
        WS set;
        bool runs;
    };
    const Case cases[] = {
        {A::SHOT1, WS::GUNANDSWORD, true}, {A::SHOT1, WS::DUALWIELD, true},  {A::SHOT1, WS::ARROW, true},
        {A::SHOT1, WS::SHURIKEN, true},   {A::SHOT1, WS::NONE, false},      {A::SHOT2, WS::GUNANDSWORD, false},
        {A::SHOT6, WS::DUALWIELD, false},  {A::CHARGESHOT1, WS::GUNANDSWORD, true},
        {A::CHARGEATTACK, WS::DUALWIELD, true}, {A::ATTACK2, WS::DUALWIELD, false},
        {A::UPATTACK1, WS::DUALWIELD, true},   {A::SHOT2, WS::DUALSWORD, true},
        {A::SHOT1, WS::DUALSWORD, true},       {A::SHOT1, WS::LONGSWORD, true},
        {A::FSHOT2, WS::GUNANDSWORD, false},
    };
    CChara_Human001* c = Gunner();
    for (const Case& k : cases)
    {
        SCOPED_TRACE(static_cast<int>(k.act));
        SCOPED_TRACE(static_cast<int>(k.set));
        Enter(c, A::KAMAE);
        Frame(2);
        c->Param().m_EquipWeaponType = k.set;
        Enter(c, k.act);
        EXPECT_EQ(c->m_ActNo, k.runs ? k.act : A::KAMAE);
        c->Param().m_EquipWeaponType = WS::GUNANDSWORD;
        Frame(80);
    }
}

// The lever aims a BULLET gun: its angle and clip number, and the gun fires at tick 3.
TEST_F(CharaActGunTest, TheLeverAimsTheShot)
{
    struct Case
    {
        int lever;
        float angle;
        const char* clip;
    };
    const Case cases[] = {
        {0, 0.0f, "shot1"}, {UP, 90.0f, "shot3"}, {UP | RIGHT, 30.0f, nullptr}, {DOWN, -30.0f, "shot4"},
        {DOWN | UP, 30.0f, "shot2"}, // UP with another lever bit
    };
    CChara_Human001* c = Gunner();
    ASSERT_EQ(c->GetWeaponMotionType(HAND::LEFT), static_cast<int>(CWeapon::eMOTIONTYPE::BULLET));
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.lever);
        Enter(c, A::KAMAE);
        Frame(2);
        Press(k.lever);
        Enter(c, A::SHOT1);
        Press(0);
        EXPECT_EQ(c->m_ActNo, A::SHOT1);
        EXPECT_FLOAT_EQ(c->m_ScripteFTmp[0], k.angle);
        if (k.clip) // with a side the legs' clip is the last one played
        {
            EXPECT_EQ(c->m_CurrentAnimName, k.clip);
        }
        Frame(80);
    }
}

// A single shot fires at the gun's start tick (one bullet used) and lifts the combo bar at its end tick.
TEST_F(CharaActGunTest, ASingleShotFiresAtItsTickAndEndsItsAttack)
{
    CChara_Human001* c = Gunner();
    const int before = c->m_LWeaponBulletNum[0];
    ASSERT_GT(before, 0);
    Enter(c, A::SHOT1);
    EXPECT_TRUE(c->tstNOTFLG(CChara::NOT_FLAG::COMBO));
    EXPECT_EQ(c->m_LWeaponBulletNum[0], before) << "not before tick 3";
    Frame(3);
    EXPECT_EQ(c->m_LWeaponBulletNum[0], before - 1);
    Frame(12);
    EXPECT_TRUE(c->tstPRGFLG(PRG::ATTACKEND) || c->m_ActNo != A::SHOT1);
}

// Every routed shot state of the gun and sword sets plays clips the motion set holds: a missing
// clip would read as ended at once and cut the state short.
TEST_F(CharaActGunTest, EveryRoutedShotStatePlaysClipsOfTheMotionSet)
{
    struct Case
    {
        int left, right;
        A act;
        int pad; // held through the state
    };
    const Case cases[] = {
        {GRAZE, GLADIUS, A::SHOT1, 0},          {BULLET, GLADIUS, A::SHOT1, UP},
        {RAPID, GLADIUS, A::SHOT1, Y},          {SNIPE, GLADIUS, A::SHOT1, 0},
        {PILE, GLADIUS, A::SHOT1, 0},           {BULLET, GLADIUS, A::FSHOT1, DOWN},
        {RAPID, GLADIUS, A::FSHOT1, Y | UP},    {PILE, GLADIUS, A::FSHOT1, 0},
        {BULLET, RAPID, A::ATTACK1, static_cast<int>(ePAD::X)},
        {BULLET, PILE, A::ATTACK1, 0},
        {SONICBLADE, GLADIUS, A::SHOT1, 0},     {SONICBLADE, GLADIUS, A::SHOT2, 0},
        {SONICBLADE, GLADIUS, A::SHOT3, 0},     {SONICBLADE, GLADIUS, A::SHOT4, 0},
        {SONICBLADE, GLADIUS, A::SHOT5, 0},     {SONICBLADE, GLADIUS, A::SHOT6, 0},
        {SONICBLADE, GLADIUS, A::FSHOT1, 0},    {SONICBLADE, GLADIUS, A::FSHOT2, 0},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(std::to_string(k.left) + " " + std::to_string(k.right) + " act " +
                     std::to_string(static_cast<int>(k.act)));
        CChara_Human001* c = Player(k.left, k.right);
        Press(k.pad);
        Enter(c, k.act);
        ASSERT_EQ(c->m_ActNo, k.act);
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_TRUE(c->Body()->IsAnimation(c->m_CurrentAnimName)) << c->m_CurrentAnimName;
            EXPECT_FALSE(c->IsAnimEnd(0)) << c->m_CurrentAnimName << " at frame " << i;
            Frame();
        }
        Press(0);
        engine::GameObject::Destroy(c->GetGameObject());
        Frame(2);
    }
}

// A rapid gun tapped shorter than its intro clip: no fire call, the end clip, the attack over.
// Held, it fires on its pacing while the button stays down.
TEST_F(CharaActGunTest, ARapidTapFiresNothingAndAHoldFiresOnItsPacing)
{
    CChara_Human001* c = Player(RAPID);
    ASSERT_EQ(c->GetWeaponMotionType(HAND::LEFT), static_cast<int>(CWeapon::eMOTIONTYPE::GUNRAPID));
    const int full = c->m_LWeaponBulletNum[0];
    ASSERT_GT(full, 10);
    Press(Y);
    Enter(c, A::SHOT1);
    Press(0);
    bool ended = false;
    for (int i = 0; i < 30 && c->m_ActNo == A::SHOT1; ++i)
    {
        Frame();
        ended = ended || c->m_CurrentAnimName == "shotrapid1_2";
    }
    EXPECT_EQ(c->m_LWeaponBulletNum[0], full) << "released before the intro ended";
    EXPECT_TRUE(ended) << "the end clip";

    Enter(c, A::KAMAE);
    Frame(2);
    Press(Y);
    Enter(c, A::SHOT1);
    Frame(40);
    EXPECT_EQ(c->m_ActNo, A::SHOT1);
    const int used = full - c->m_LWeaponBulletNum[0];
    EXPECT_GE(used, 5) << "a shot every 5 ticks once the intro ends";
    EXPECT_LE(used, 8);
    Press(0);
}

// In the air a loaded gun hovers; an empty one in FSHOT1 starts the fall, in CHARGEFSHOT1 not.
TEST_F(CharaActGunTest, TheEmptyGunFallsOnlyInThePlainAirShot)
{
    struct Case
    {
        int bullets;
        A act;
        float yAcc; // after the set-up
    };
    const Case cases[] = {
        {5, A::FSHOT1, 0.0f},
        {0, A::FSHOT1, -0.00786f},
        {0, A::CHARGEFSHOT1, 0.0f},
    };
    CChara_Human001* c = Player(BULLET);
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.bullets);
        SCOPED_TRACE(static_cast<int>(k.act));
        Enter(c, A::KAMAE);
        Frame(2);
        c->SetPos(c->GetPos() + glm::vec3(0.0f, 6.0f, 0.0f));
        c->m_LWeaponBulletNum[0] = k.bullets;
        c->m_YSpd = 0.0f;
        c->m_YAcc = 0.0f;
        Enter(c, k.act);
        ASSERT_EQ(c->m_ActNo, k.act);
        EXPECT_FLOAT_EQ(c->m_YAcc, k.yAcc);
    }
}

// The dual-sword shots fire the left sword (a sonic blade: one wave a call) at their own ticks,
// which need not lie in their windows (SHOT5 fires at 12 with the window 15..17).
TEST_F(CharaActGunTest, TheDualSwordShotsFireAtTheirTicks)
{
    struct Case
    {
        A act;
        int tick;
    };
    const Case cases[] = {{A::SHOT1, 30}, {A::SHOT4, 8}, {A::SHOT5, 12}, {A::SHOT6, 12}};
    CChara_Human001* c = Player(SONICBLADE, GLADIUS);
    ASSERT_EQ(c->Param().m_EquipWeaponType, WS::DUALSWORD);
    for (const Case& k : cases)
    {
        SCOPED_TRACE(static_cast<int>(k.act));
        Enter(c, A::KAMAE);
        Frame(2);
        const size_t before = Shots();
        Enter(c, k.act); // tick 0
        Frame(k.tick - 1);
        EXPECT_EQ(Shots(), before) << "not before tick " << k.tick;
        Frame();
        EXPECT_EQ(Shots(), before + 1) << "the wave at tick " << k.tick;
        Frame(60);
    }
}

// The dual-sword wave starts 3 ahead of the character along its facing under every gravity roll
// (up a wall, back along a ceiling), not 3 along the world's X.
TEST_F(CharaActGunTest, TheDualSwordWaveStartsAheadUnderEveryGravityRoll)
{
    for (float roll : {0.0f, 90.0f, 180.0f, 270.0f})
    {
        SCOPED_TRACE(roll);
        CChara_Human001* c = Player(SONICBLADE, GLADIUS);
        Enter(c, A::KAMAE);
        Frame(2);
        c->m_RollZ = c->m_TargetRollZ = roll;
        c->GetTransform()->SetRotation(engine::Transform::EulerToQuat(glm::vec3(0.0f, 0.0f, roll)));
        c->orPRGFLG(PRG::FLOAT); // no floor on a wall here: the wave keeps its launch height
        for (int i = 0; i < 200 && Shots() > 0; ++i)
            Frame(); // the last case's wave gone
        const size_t before = Shots();
        Enter(c, A::SHOT1);
        for (int i = 0; i < 40 && Shots() == before; ++i)
            Frame();
        ASSERT_GT(Shots(), before);
        // From where the body stood when it fired (the frame then moves it).
        const glm::vec3 d = m_Shots->m_InstanceList.back()->GetGameObject()->GetTransform().GetPosition() - c->m_OldPos;
        const glm::vec3 ahead = c->CalcVectorFromRollZ(glm::vec3(c->IsRev() ? -1.0f : 1.0f, 0.0f, 0.0f));
        EXPECT_NEAR(glm::dot(d, ahead), 3.0f, 1e-3f);
        engine::GameObject::Destroy(c->GetGameObject());
        Frame();
    }
}

// A NORMAL gun (the graze gun) aims at the nearest enemy sphere by its angle from the facing: the
// ground bodies only up, the air bodies only down, each with its own lower bound (ground: the
// dual-wield attack 15, the shot 30; air: the shot 15, the dual-wield attack 30), 90 from 70 up,
// nothing past 120 (nor past the graze range's 110).
TEST_F(CharaActGunTest, ANormalGunAimsAtTheNearestEnemyWithinItsBounds)
{
    struct Case
    {
        A act;
        float deg; // from the shooter's feet raised by 0.5 to the target sphere; positive up
        float angle;
        const char* clip;
    };
    const Case cases[] = {
        {A::ATTACK1, 20.0f, 45.0f, "attack2"}, {A::SHOT1, 20.0f, 0.0f, "shot1"}, // the edge case pair
        {A::ATTACK1, 10.0f, 0.0f, "attack1"},  {A::SHOT1, 40.0f, 45.0f, "shot2"},
        {A::ATTACK1, 72.0f, 90.0f, "attack3"}, {A::SHOT1, 72.0f, 90.0f, "shot3"},
        {A::SHOT1, 67.0f, 45.0f, "shot2"},     {A::ATTACK1, 160.0f, 0.0f, "attack1"}, // behind
        {A::ATTACK1, -40.0f, 0.0f, "attack1"}, {A::SHOT1, -40.0f, 0.0f, "shot1"},     // never down
        {A::FSHOT1, -20.0f, -45.0f, "fshot4"}, {A::FATTACK1, -20.0f, 0.0f, "fattack1"},
        {A::FATTACK1, -40.0f, -45.0f, "fattack4"}, {A::FSHOT1, -10.0f, 0.0f, "fshot1"},
        {A::FSHOT1, 40.0f, 0.0f, "fshot1"},    {A::FATTACK1, 40.0f, 0.0f, "fattack1"}, // never up
    };
    CChara_Human001* c = Player(GRAZE, GRAZE); // a graze gun in each hand: the dual-wield set
    ASSERT_EQ(c->Param().m_EquipWeaponType, WS::DUALWIELD);
    ASSERT_EQ(c->GetWeaponMotionType(HAND::RIGHT), static_cast<int>(CWeapon::eMOTIONTYPE::NORMAL));
    // The shooter stands on a block 4 high, so that a target can also be below its feet.
    engine::GameObject* block = engine::GameObject::Create("Block");
    block->SetLayer(8);
    block->GetTransform().SetPosition(glm::vec3(0.0f, 2.0f, 0.0f));
    block->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(2.0f, 4.0f, 8.0f));
    CChara* e = MakeEnemy(glm::vec3(5.0f, 0.0f, 0.0f));
    Frame(3);
    e->m_DamageCollision.clear(); // one sphere, whose place the test sets
    e->SetDamageCollision(CChara::NODE_BODY, 0.3f, glm::vec3(0.0f));
    for (const Case& k : cases)
    {
        const bool air = k.act == A::FSHOT1 || k.act == A::FATTACK1;
        SCOPED_TRACE(std::to_string(static_cast<int>(k.act)) + " at " + std::to_string(k.deg));
        Enter(c, A::KAMAE);
        c->SetPos(glm::vec3(0.0f, 4.0f, 0.0f));
        Frame(3);
        if (air)
            Lift(c, 6.0f);
        c->m_YSpd = c->m_YAcc = 0.0f;
        // The target sphere 4 away in that direction, held there in the air.
        const float r = glm::radians(k.deg);
        const glm::vec3 from = c->GetFootPos() + glm::vec3(0.0f, 0.5f, 0.0f);
        const glm::vec3 want = from + 4.0f * glm::vec3(std::cos(r), std::sin(r), 0.0f);
        for (int i = 0; i < 3; ++i) // the sphere's node moves with the target's pose: placed again
        {
            e->SetPos(e->GetPos() + want - e->GetNearDamageCollPos(e->GetPos()));
            e->SetFloat();
            e->SetYSpd(0.0f, 0.0f);
            e->m_bTakeOn = false;
            Frame(); // the sphere's matrix at its new place
        }
        float seen = -1.0f;
        glm::vec3 at(0.0f);
        int idx = -1;
        const bool found = CCharaManager::GetNearCharaDmgCollFromDistRange(c, 8.0f, 360.0f, seen, at, idx) == e;
        ASSERT_TRUE(found);
        ASSERT_NEAR(seen, std::abs(k.deg), 1.5f) << "the fixture's placing";
        Enter(c, k.act);
        ASSERT_EQ(c->m_ActNo, k.act);
        EXPECT_FLOAT_EQ(c->m_ScripteFTmp[0], k.angle);
        EXPECT_EQ(c->m_CurrentAnimName, k.clip);
        c->setATKFLG(0); // the graze's range hit would knock the target off its place
    }
}

// The pile strikes at tick 10 and recoils: back at 0.12, slowing by 0.025 a tick until it stops
// (never driving forward). Its spark is turned by the facing (ground 43 above the muzzle, 137
// facing back, with smoke at the feet; air 0 below it, 180 facing back, no smoke). It rings at
// 13, and the combo bar stays past the attack's end.
TEST_F(CharaActGunTest, ThePileRecoilsAndTurnsItsSparkByTheFacing)
{
    struct Case
    {
        A act;
        bool back;
        float z;  // the spark's turn about Z
        float dy; // its height over the muzzle
        int smoke;
    };
    const Case cases[] = {
        {A::SHOT1, false, 43.0f, 0.45f, 1},
        {A::SHOT1, true, 137.0f, 0.45f, 1},
        {A::FSHOT1, false, 0.0f, -0.15f, 0},
        {A::FSHOT1, true, 180.0f, -0.15f, 0},
    };
    CEffectManager::Instance()->m_Template[CEffectManager::HIT_OFFSET] = "effects/hit_offset";
    CChara_Human001* c = Player(PILE);
    ASSERT_EQ(c->GetWeaponMotionType(HAND::LEFT), static_cast<int>(CWeapon::eMOTIONTYPE::PILE));
    for (const Case& k : cases)
    {
        SCOPED_TRACE(std::to_string(static_cast<int>(k.act)) + (k.back ? " facing back" : " facing ahead"));
        Enter(c, A::KAMAE);
        Frame(30);
        c->SetPos(glm::vec3(0.0f));
        c->SetRoll(k.back ? 180.0f : 0.0f);
        if (k.act == A::FSHOT1)
            Lift(c, 6.0f);
        Frame(2);
        Enter(c, k.act);
        ASSERT_EQ(c->m_ActNo, k.act);
        Frame(9);
        const auto sparks = [this] {
            return LiveComponents<CEffectInstance>(
                m_World, [](const CEffectInstance& e) { return e.m_Id == CEffectManager::HIT_OFFSET; });
        };
        EXPECT_TRUE(sparks().empty()) << "not before tick 10";
        const int smoke = CountEffects(m_World, CEffectManager::SMOKE_DOWN);
        const glm::vec3 muzzle = c->GetWeaponNodePos(HAND::LEFT, "gun_1");
        Frame(); // tick 10
        const auto made = sparks();
        ASSERT_EQ(made.size(), 1u);
        const engine::Transform& t = made[0]->GetGameObject()->GetTransform();
        const glm::vec3 axis = t.GetRotation() * glm::vec3(1.0f, 0.0f, 0.0f);
        const float z = glm::radians(k.z);
        EXPECT_NEAR(axis.x, std::cos(z), 1e-3f);
        EXPECT_NEAR(axis.y, std::sin(z), 1e-3f);
        EXPECT_NEAR(t.GetPosition().y - muzzle.y, k.dy, 0.03f);
        EXPECT_EQ(CountEffects(m_World, CEffectManager::SMOKE_DOWN) - smoke, k.smoke);
        // The recoil: back along the facing, slowing, then stopped.
        std::vector<float> speeds{c->m_XSpd};
        for (int i = 0; i < 8; ++i)
        {
            Frame();
            speeds.push_back(c->m_XSpd);
            if (i == 2)
            {
                EXPECT_EQ(c->m_ActStep, 3) << "the ring at 13";
            }
        }
        // The core's move of the fire frame already took one step of the slowing.
        for (size_t i = 0; i < speeds.size(); ++i)
            EXPECT_NEAR(speeds[i], std::min(0.0f, -0.12f + 0.025f * static_cast<float>(i + 1)), 1e-5f) << i;
        EXPECT_TRUE(c->tstNOTFLG(CChara::NOT_FLAG::COMBO));
        for (CEffectInstance* s : made)
            engine::GameObject::Destroy(s->GetGameObject());
    }
}

// The dual wield's ground attack walks while the right gun fires: the lever held starts "walk" (or
// "back") on the legs' entry once, not again while it runs, and letting go stops the character at
// once with the legs back on the main entry. A pile in the right hand never drives the legs. The
// ground body ends with its gun body; the air body keeps the state until landing.
TEST_F(CharaActGunTest, TheDualWieldWalksWhileItFiresButNotWithAPile)
{
    struct Case
    {
        const char* name;
        int right;
        int lever;
        float xSpd; // while held
        bool legs;  // entry 1 on and the lower body following it
    };
    const Case cases[] = {
        {"forward", BULLET, RIGHT, 0.035f, true},
        {"back", BULLET, static_cast<int>(ePAD::LEFT), -0.025f, true},
        {"pile", PILE, RIGHT, 0.0f, false},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.name);
        CChara_Human001* c = Player(BULLET, k.right);
        ASSERT_EQ(c->Param().m_EquipWeaponType, WS::DUALWIELD);
        Enter(c, A::KAMAE);
        Frame(2);
        Enter(c, A::ATTACK1);
        ASSERT_EQ(c->m_ActNo, A::ATTACK1);
        Press(k.lever);
        Frame();
        EXPECT_EQ(c->IsEnableAnimationEntry(1), k.legs);
        if (!k.legs)
        {
            EXPECT_FLOAT_EQ(c->m_XSpd, k.xSpd) << "the pile stands";
            Press(0);
            Frame(60);
            continue;
        }
        EXPECT_FLOAT_EQ(c->m_XSpd, k.xSpd);
        const auto* legs = c->Body()->GetAnimationEntry(1);
        ASSERT_NE(legs, nullptr);
        float last = legs->m_Time;
        for (int i = 0; i < 4; ++i)
        {
            Frame();
            EXPECT_GT(legs->m_Time, last) << "not started again while held, frame " << i;
            last = legs->m_Time;
        }
        Press(0);
        Frame();
        EXPECT_EQ(c->m_ActNo, A::ATTACK1);
        EXPECT_FLOAT_EQ(c->m_XSpd, 0.0f) << "stopped at neutral";
        EXPECT_FALSE(c->IsEnableAnimationEntry(1)) << "the legs back on the main entry";
        Frame(60);
    }

    // Ground against air: the same gun body ends the ground state, not the air one.
    CChara_Human001* c = Player(BULLET, BULLET);
    Enter(c, A::KAMAE);
    Frame(2);
    Enter(c, A::ATTACK1);
    EXPECT_NE(RunOut(c, A::ATTACK1, 120), A::ATTACK1) << "the ground attack ends";
    Enter(c, A::KAMAE);
    Frame(2);
    Lift(c, 40.0f);
    Enter(c, A::FATTACK1);
    Frame(60); // past the clip's 36 ticks, still far above the floor
    EXPECT_EQ(c->m_ActNo, A::FATTACK1) << "the air attack waits for the landing";
}
