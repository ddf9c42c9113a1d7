#include "CharaActDefenceFixture.h"

#include "chara/actions/CWeaponSword.h"
#include "chara/field/CFieldAutoMoveBox.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "stage/CLocus.h"

#include <cmath>

namespace
{
using WS = CCharaData::eEQUIPWEAPONTYPE;

class CharaActEventTest : public CharaActDefenceTest
{
protected:
    // An auto-move zone of type, centred at pos, size across, turned by roll degrees.
    CFieldAutoMoveBox* Zone(int type, glm::vec3 pos, glm::vec3 size, float roll = 0.0f)
    {
        engine::GameObject* go = engine::GameObject::Create("automove");
        go->GetTransform().SetPosition(pos);
        go->GetTransform().SetRotation(engine::Transform::EulerToQuat(glm::vec3(0.0f, 0.0f, roll)));
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->SetSize(size);
        box->SetTrigger(true);
        auto* zone = go->AddComponent<CFieldAutoMoveBox>();
        zone->m_Type = type;
        return zone;
    }
};
} // namespace

// The float zone: a character entering ahead of the centre drifts back at 0.0175 and stops within
// about 17.5 ticks of crossing within 0.1; it rises at 0.075 until it leaves the zone, floats 30
// ticks more, then falls with its air jumps back.
TEST_F(CharaActEventTest, TheFloatZoneLiftsDriftsToItsCentreAndLetsGo)
{
    CChara_Human001* c = Player();
    c->m_FloatJumpNum = 1;
    Zone(1, glm::vec3(-0.6f, 5.0f, 0.0f), glm::vec3(2.0f, 10.0f, 8.0f));
    const int entered = Until(5, [&] { return c->m_ActNo == A::AUTOMOVE; });
    ASSERT_GT(entered, 0);
    EXPECT_EQ(c->m_AutoMoveType, 1);
    EXPECT_FLOAT_EQ(c->m_AutoMoveBoxPos.x, -0.6f);
    Frame();
    EXPECT_NEAR(c->m_XSpd, -0.0175f, 1e-6f) << "back toward the centre behind";
    EXPECT_NEAR(c->m_YSpd, 0.075f, 1e-6f);
    EXPECT_TRUE(c->tstNOTFLG(NOT::TAKEON));
    float crossedAt = -1.0f, stoppedAt = -1.0f;
    float leftAt = -1.0f;
    while (c->m_ActNo == A::AUTOMOVE && c->m_ActionTime < 300.0f)
    {
        Frame();
        if (crossedAt < 0.0f && std::abs(c->GetPos().x + 0.6f) <= 0.1f)
            crossedAt = c->m_ActionTime;
        if (crossedAt >= 0.0f && stoppedAt < 0.0f && std::abs(c->m_XSpd) < 1e-4f)
            stoppedAt = c->m_ActionTime;
        if (leftAt < 0.0f && c->m_ActStep >= 2)
            leftAt = c->m_ActionTime; // the body saw it leave the zone
    }
    ASSERT_GE(crossedAt, 0.0f);
    EXPECT_NEAR(stoppedAt - crossedAt, 17.5f, 1.5f);
    EXPECT_EQ(c->m_ActNo, A::FALL);
    EXPECT_NEAR(c->m_ActionTime - leftAt, 31.0f, 2.0f) << "floats 30 ticks after leaving";
    EXPECT_EQ(c->m_FloatJumpNum, 0);
    EXPECT_FALSE(c->tstNOTFLG(NOT::TAKEON));
    EXPECT_EQ(Run(c, 400, A::KAMAE).back(), A::KAMAE) << "lands again";
}

// The move zone: after the 32-tick take-off the flight runs along the zone's angle at 0.125, speeds
// up to 0.2, slows to 0.1 with BACK held; UP bends it by 0.045; it lasts at least 16 ticks even when
// the zone is left at once, and ends in a fall and a landing.
TEST_F(CharaActEventTest, TheMoveZoneFliesAlongItsAngleSteeredByTheLever)
{
    CChara_Human001* c = Player();
    Zone(0, glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(30.0f, 20.0f, 8.0f), 30.0f);
    ASSERT_GT(Until(5, [&] { return c->m_ActNo == A::AUTOMOVE; }), 0);
    EXPECT_FLOAT_EQ(c->m_AutoMoveAngle, 30.0f);
    EXPECT_EQ(c->m_ActTakeOnRev, A::AUTOMOVE);
    Until(40, [&] { return c->m_ActStep == 2; });
    EXPECT_NEAR(c->m_ActionTime, 32.0f, 1.0f);
    const float a = 30.0f * 0.017453292f;
    // Speeds up from 0.125 by 0.01 a frame, clamped at 0.2.
    Frame(12);
    const float spd = std::hypot(c->m_XSpd, c->m_YSpd);
    EXPECT_NEAR(spd, 0.2f, 0.011f);
    EXPECT_NEAR(std::atan2(c->m_YSpd, c->m_XSpd), a, 1e-3f) << "along the zone's angle";
    Press(BACK);
    Frame(15);
    EXPECT_NEAR(std::hypot(c->m_XSpd, c->m_YSpd), 0.1f, 0.011f);
    Press(BACK | UP);
    Frame();
    EXPECT_NEAR(c->m_YSpd - std::tan(a) * c->m_XSpd, 0.045f, 1e-3f) << "bent up";
    Press(0);
    // The flight leaves the zone, ends in a fall and lands back into the locomotion.
    const std::vector<A> seq = Run(c, 400, A::KAMAE);
    EXPECT_NE(std::find(seq.begin(), seq.end(), A::KAMAE), seq.end());
    EXPECT_FALSE(c->tstNOTFLG(NOT::TAKEON));
}

// A zone of an unknown type leaves the character in AUTOMOVE without motion of its own; a character
// in a damage pose or not pad-controlled is not carried.
TEST_F(CharaActEventTest, AutoMoveRefusals)
{
    CChara_Human001* c = Player();
    CFieldAutoMoveBox* zone = Zone(7, glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(3.0f, 3.0f, 8.0f));
    ASSERT_GT(Until(5, [&] { return c->m_ActNo == A::AUTOMOVE; }), 0);
    const glm::vec3 p = c->GetPos();
    Frame(30);
    EXPECT_NEAR(glm::length(c->GetPos() - p), 0.0f, 0.05f) << "no motion of its own";
    c->m_ActNo = A::KAMAE;
    c->m_ActFlag = ACT::STAND | ACT::DAMAGE;
    c->clrFLG(CChara::FLAG::ACTREQ);
    zone->OnTriggerStay(c->Controller());
    EXPECT_FALSE(c->tstFLG(CChara::FLAG::ACTREQ));
    c->m_ActFlag = ACT::STAND;
    c->m_ControlMode = CChara::AI;
    zone->OnTriggerStay(c->Controller());
    EXPECT_FALSE(c->tstFLG(CChara::FLAG::ACTREQ));
}

// The opening poses by weapon set: the window 43..45 (none for the long sword), the set's steps at
// their ticks, and KAMAE at the clip's end.
TEST_F(CharaActEventTest, TheOpeningPoseByWeaponSet)
{
    struct Case
    {
        WS set;
        bool window;
        int lastStep;
    };
    const Case cases[] = {
        {WS::SHURIKEN, true, 3}, {WS::ARROW, true, 4},     {WS::LONGSWORD, false, 4},
        {WS::GUNANDSWORD, true, 2}, {WS::DUALWIELD, true, 2},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(static_cast<int>(k.set));
        CChara_Human001* c = Player();
        c->Param().m_EquipWeaponType = k.set;
        Enter(c, A::STARTUP1);
        ASSERT_EQ(c->m_ActNo, A::STARTUP1);
        EXPECT_EQ(c->m_ActFlag, ACT::STAND | ACT::ATTACK);
        EXPECT_EQ(c->m_AttackTime, k.window ? 43.0f : -9999.0f);
        int step = 0;
        while (c->m_ActNo == A::STARTUP1 && c->m_ActionTime < 400.0f)
        {
            step = c->m_ActStep;
            Frame();
        }
        EXPECT_EQ(step, k.lastStep);
        EXPECT_EQ(c->m_ActNo, A::KAMAE);
        EXPECT_NEAR(c->m_ActionTime, 0.0f, 1.0f);
        Destroy(c);
        Frame();
    }
}

// The event rows: the loops hold their state, the others end in KAMAE (after a landing where they
// fly), EVENT6 removes the character after 210 ticks, and rows 1 to 4 keep companions from warping.
TEST_F(CharaActEventTest, TheEventRows)
{
    struct Case
    {
        A act;
        bool loops;
        int posture;
        bool noWarp;
    };
    const Case cases[] = {
        {A::EVENT1, true, ACT::FLOAT | ACT::ATTACK, true},  {A::EVENT2, false, ACT::FLOAT | ACT::ATTACK, true},
        {A::EVENT3, true, ACT::STAND | ACT::ATTACK, true},  {A::EVENT4, false, ACT::STAND | ACT::ATTACK, true},
        {A::EVENT5, true, ACT::STAND | ACT::ATTACK, false}, {A::EVENT7, false, ACT::FLOAT | ACT::ATTACK, false},
        {A::EVENT8, false, ACT::FLOAT, false},              {A::EVENT9, true, ACT::STAND | ACT::DAMAGE, false},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(static_cast<int>(k.act));
        CChara_Human001* c = Player();
        Enter(c, k.act);
        ASSERT_EQ(c->m_ActNo, k.act);
        EXPECT_EQ(c->m_ActFlag, k.posture);
        EXPECT_EQ(c->tstNOTFLG(NOT::AIWARP) != 0, k.noWarp);
        const std::vector<A> seq = Run(c, 300, A::KAMAE);
        if (k.loops)
            EXPECT_EQ(seq, std::vector<A>{k.act});
        else
            EXPECT_EQ(seq.back(), A::KAMAE);
        Destroy(c);
        Frame();
    }
    CChara_Human001* c = Player();
    Enter(c, A::EVENT6);
    Frame(181);
    EXPECT_EQ(c->m_ColorAnim[0].m_Type, CChara::CColorAnim::eTYPE::NORMAL) << "fading out";
    EXPECT_FALSE(c->tstFLG(CChara::FLAG::DESTROY));
    Frame(40);
    EXPECT_EQ(c->m_ActionTime, 210.0f) << "removed at tick 210: it runs no more";
}

// A respawn lies in "down" for 60 ticks, gets up and stands with 120 ticks of invincibility; a re-pop
// stands at once.
TEST_F(CharaActEventTest, RespawnAndRepop)
{
    CChara_Human001* c = Player();
    Enter(c, A::RESPAWN);
    ASSERT_EQ(c->m_ActNo, A::RESPAWN);
    EXPECT_EQ(c->m_CurrentAnimName, "down");
    EXPECT_EQ(Until(100, [&] { return c->m_CurrentAnimName == "wakeup"; }), 60);
    Run(c, 100, A::KAMAE);
    EXPECT_EQ(c->m_ActNo, A::KAMAE);
    EXPECT_GT(c->m_Muteki, 115.0f);
    Enter(c, A::REPOP);
    EXPECT_EQ(c->m_ActNo, A::KAMAE);
}

// The drop-in hides every blade trail while it falls and lands, the default weapon's among them (the
// one a missing clip would switch to), and shows them all again as it stands.
TEST_F(CharaActEventTest, TheDropInHidesTheTrailsOfEveryBlade)
{
    CChara_Human001* c = Player();
    auto trail = [&](int part) -> CLocus* {
        CMotGfx2* mg = c->MotGfx(part);
        CWeaponSword* w = mg ? mg->GetComponent<CWeaponSword>() : nullptr;
        return w ? w->m_Locus.Get() : nullptr;
    };
    CLocus* held = trail(CChara::eMOTGFXTYPE::WEAPON_R);
    CLocus* spare = trail(CChara::eMOTGFXTYPE::DST_WEAPON_R);
    ASSERT_TRUE(held);
    ASSERT_TRUE(spare) << "the pad character carries a default sword";
    c->SetPos(c->GetPos() + glm::vec3(0.0f, 3.0f, 0.0f));
    Enter(c, A::EVENT7);
    ASSERT_EQ(c->m_ActNo, A::EVENT7);
    EXPECT_FALSE(held->m_bDraw);
    EXPECT_FALSE(spare->m_bDraw);
    ASSERT_GT(Until(200, [&] { return c->m_CurrentAnimName == "event7_1"; }), 0);
    EXPECT_FALSE(spare->m_bDraw) << "still hidden while it lands";
    EXPECT_EQ(Run(c, 200, A::KAMAE).back(), A::KAMAE);
    EXPECT_TRUE(held->m_bDraw);
    EXPECT_TRUE(spare->m_bDraw);
}
