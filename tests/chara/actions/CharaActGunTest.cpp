#include "CharaActFixture.h"

#include "chara/actions/CShotManager.h"
#include "chara/actions/CWeapon.h"
#include "stage/CEffectManager.h"

#include <fstream>
#include <nlohmann/json.hpp>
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
        RegisterFieldComponents(); // the templates' particles
        // The game's projectile manager with its templates, so that the guns' shots are made.
        std::ifstream in(std::string(GAME_CONTENT_DIR) + "/scenes/shotmanager.json");
        const nlohmann::json scene = nlohmann::json::parse(in);
        std::string error;
        auto made = CShotManager::FromSceneFields(scene["objects"][0]["components"][0], error);
        EXPECT_NE(made, nullptr) << error;
        m_Shots = static_cast<CShotManager*>(engine::GameObject::Create("shotmanager")->AddComponent(std::move(made)));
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
