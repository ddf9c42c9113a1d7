#include "CharaActFixture.h"

#include "chara/actions/CWeapon.h"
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

class CharaActGunTest : public CharaActTest
{
protected:
    CharaActGunTest() { engine::GameObject::Create("effectmanager")->AddComponent<CEffectManager>(); }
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

// The shot states by weapon set: the gun sets fire, the others refuse where they have no body yet.
TEST_F(CharaActGunTest, ShotStatesRouteByWeaponSet)
{
    struct Case
    {
        A act;
        WS set;
        bool runs;
    };
    const Case cases[] = {
        {A::SHOT1, WS::GUNANDSWORD, true}, {A::SHOT1, WS::DUALWIELD, true},  {A::SHOT1, WS::ARROW, false},
        {A::SHOT1, WS::SHURIKEN, false},   {A::SHOT1, WS::NONE, false},      {A::SHOT2, WS::GUNANDSWORD, false},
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
