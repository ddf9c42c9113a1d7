/*
 * Checks how a character turns input into movement by calling the passes directly: MakePad builds
 * the character's pad from the input manager or from a scripted walk, UpdateSpd turns speeds into
 * a new position, and the controller calls shape the capsule and sort contacts into floors and
 * walls. Tests write the character's fields, run one pass and compare the resulting pad words,
 * positions or flags. State carries over between calls on the same character, since pad edges
 * compare with the previous MakePad and speeds build on the previous UpdateSpd, so the order of
 * steps inside a test matters.
 */
#include "CharaFixture.h"

#include "core/CInputManager.h"
#include "engine/physics/CharacterController.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

namespace
{
using PRG = CChara::PRG_FLAG;
constexpr int L = static_cast<int>(ePAD::LEFT), R = static_cast<int>(ePAD::RIGHT), U = static_cast<int>(ePAD::UP),
              D = static_cast<int>(ePAD::DOWN), A = static_cast<int>(ePAD::A);

// Character movement with frames of exactly one tick, called pass by pass.
class CharaMoveTest : public CharaTest
{
protected:
    // With one tick per frame an expected step equals the speed itself: 0.1 moves 0.1. The delta
    // time flag is static and outlives the fixture, so the destructor has to put it back for other
    // tests.
    CharaMoveTest()
    {
        lib::libdef::ms_bNextGetDeltaTimeCountNormal = true;
        m_Input = engine::GameObject::Create("Input")->AddComponent<CInputManager>();
        // MakePad gives an empty normal word while this is false, so a test that switches it off
        // has to switch it on again before reading a pad.
        CChara::ms_bControl = true;
    }
    ~CharaMoveTest() override { lib::libdef::ms_bNextGetDeltaTimeCountNormal = false; }

    // Builds on an enemy and switches it to PAD, the mode in which MakePad reads the input
    // manager. The roll is written straight to the field, so nothing that depends on it has been
    // recalculated yet.
    CChara* Player(float roll = 0.0f)
    {
        CChara* c = MakeEnemy(glm::vec3(0.0f), 0);
        c->m_MotGfx[CChara::eMOTGFXTYPE::BODY] = c->GetGameObject()->GetComponent<CMotGfx2>();
        c->m_ControlMode = CChara::PAD;
        c->m_RollZ = roll;
        return c;
    }
    // Sets just the raw word. The normal word and its edges change when MakePad runs next.
    void Press(int low) { m_Input->m_Pad.low = static_cast<ePAD>(low); }
    // UpdateMtx follows the rotation so that the body's matrix agrees with the new yaw before the
    // facing is asked for.
    static void Face(CChara* c, float yaw)
    {
        c->GetTransform()->SetRotation(engine::Transform::EulerToQuat(glm::vec3(0.0f, yaw, 0.0f)));
        c->Body()->UpdateMtx();
    }

    CInputManager* m_Input = nullptr;
};

TEST_F(CharaMoveTest, PadRemapsTheLeverForEachRollAndDropsEverythingUnderAnOddRoll)
{
    struct Case
    {
        float roll;
        int raw, expect;
    };
    // At 90 the lever turns one step: L becomes U, U becomes R, R becomes D and D becomes L; 270
    // turns it the other way, and A keeps its place. A roll may miss the right angle by a little:
    // 90.005 still maps D to L, but 90.02 and 45 give an empty word, A included.
    const Case cases[] = {
        {0.0f, L | A, L | A},    {0.0f, U | D, U | D},   {90.0f, L, U},  {90.0f, R | U, D | R},
        {90.005f, D | A, L | A}, {180.0f, L | U, R | D}, {270.0f, L, D}, {270.0f, R | U | D, U | L | R},
        {45.0f, L | A, 0},       {90.02f, A, 0},
    };
    for (const Case& k : cases)
    {
        // A new character for each case starts without a previous pad, and the raw word must
        // survive in low even where normal ends up empty.
        CChara* c = Player(k.roll);
        Press(k.raw);
        c->MakePad();
        EXPECT_EQ(static_cast<int>(c->m_Pad.normal), k.expect) << "roll " << k.roll << " raw " << k.raw;
        EXPECT_EQ(static_cast<int>(c->m_Pad.low), k.raw);
        engine::GameObject::Destroy(c->GetGameObject());
    }
}

TEST_F(CharaMoveTest, PadSwapsLeftAndRightWhenFacingBackAndDerivesEdges)
{
    CChara* c = Player();
    Face(c, 180.0f);
    ASSERT_TRUE(c->IsRev());
    // Facing back mirrors both levers, so L becomes R and R_RIGHT becomes R_LEFT. This is the
    // first frame, so the whole word also counts as newly pressed.
    Press(L | static_cast<int>(ePAD::R_RIGHT));
    c->MakePad();
    EXPECT_EQ(static_cast<int>(c->m_Pad.normal), R | static_cast<int>(ePAD::R_LEFT));
    EXPECT_EQ(c->GetPadData(ePADTYPE::TRIG), R | static_cast<int>(ePAD::R_LEFT));

    // Second frame on the same pad. It shares no button with the first, so TRIG equals the new
    // word L | A, ENDT equals the old word R | R_LEFT, and ALLT holds both. A type outside the
    // enum, such as 7, reads as 0.
    Face(c, 0.0f);
    EXPECT_FALSE(c->IsRev());
    Press(L | A);
    c->MakePad();
    EXPECT_EQ(c->GetPadData(ePADTYPE::NORMAL), L | A);
    EXPECT_EQ(c->GetPadData(ePADTYPE::TRIG), L | A);
    EXPECT_EQ(c->GetPadData(ePADTYPE::ENDT), R | static_cast<int>(ePAD::R_LEFT));
    EXPECT_EQ(c->GetPadData(ePADTYPE::ALLT), L | A | R | static_cast<int>(ePAD::R_LEFT));
    EXPECT_EQ(c->GetPadData(static_cast<ePADTYPE>(7)), 0);

    // The stick turns with the roll.
    c->m_RollZ = 90.0f;
    m_Input->m_Pad.analogx = 1.0f;
    c->MakePad();
    EXPECT_NEAR(c->m_Pad.analogx, 0.0f, 1e-6f);
    EXPECT_NEAR(c->m_Pad.analogy, 1.0f, 1e-6f);
}

TEST_F(CharaMoveTest, PadStandsStillWithoutControlAndAiPadsHaveNoLowWord)
{
    CChara* c = Player();
    Press(R);
    CChara::ms_bControl = false;
    c->MakePad();
    EXPECT_EQ(static_cast<int>(c->m_Pad.normal), 0);
    CChara::ms_bControl = true;
    // R is still pressed in the input manager here, so the empty low word shows that an AI pad
    // does not take it over.
    c->m_ControlMode = CChara::AI;
    c->MakePad();
    EXPECT_EQ(static_cast<int>(c->m_Pad.low), 0);
    EXPECT_EQ(static_cast<int>(c->m_Pad.normal), 0);
}

TEST_F(CharaMoveTest, ScriptedWalkPressesTowardTheTargetAndEndsWhenItPassesIt)
{
    CChara* c = Player();
    Face(c, 0.0f);
    Press(L | A); // ignored while the walk runs
    // The target is also 9 away in y and z, yet the lever presses along x alone. m_OldPos is set
    // to the current position, so the check for passing the target sees no movement.
    c->MoveTo(glm::vec3(5.0f, 9.0f, 9.0f), true);
    c->m_OldPos = c->GetPos();
    c->MakePad();
    EXPECT_EQ(static_cast<int>(c->m_Pad.normal), static_cast<int>(ePAD::FORWARD));
    EXPECT_EQ(c->m_FuncPadType, CChara::eFUNCPADTYPE::TGTMOVE);
    c->MoveTo(glm::vec3(-5.0f, 0.0f, 0.0f), false);
    c->MakePad();
    EXPECT_EQ(static_cast<int>(c->m_Pad.normal), static_cast<int>(ePAD::BACK));
    // Scripted pads get edges too: turning round from the first target releases FORWARD.
    EXPECT_EQ(c->GetPadData(ePADTYPE::ENDT), static_cast<int>(ePAD::FORWARD));

    // Passed during the last frame: from x -4.5 to -5.5 over the target -5.
    c->m_OldPos = glm::vec3(-4.5f, 0.0f, 0.0f);
    c->SetPos(glm::vec3(-5.5f, 0.0f, 0.0f));
    c->MakePad();
    EXPECT_EQ(static_cast<int>(c->m_Pad.normal), 0);
    EXPECT_EQ(c->m_FuncPadType, CChara::eFUNCPADTYPE::NONE);

    // Close enough ends it too; a free-mover steers with the sign of dx.
    c->m_MoveType = CChara::eMOVETYPE::FREEMOVE;
    c->MoveTo(glm::vec3(3.0f, 0.0f, 0.0f), false);
    c->SetPos(glm::vec3(0.0f));
    c->m_OldPos = c->GetPos();
    c->MakePad();
    EXPECT_EQ(c->m_Pad.analogx, 1.0f);
    // m_OldPos stays at 0, so the offset goes from 3 to 0.05 without changing sign. Closeness, not
    // passing, ends this walk.
    c->SetPos(glm::vec3(2.95f, 0.0f, 0.0f));
    c->MakePad();
    EXPECT_EQ(c->m_FuncPadType, CChara::eFUNCPADTYPE::NONE);
}

TEST_F(CharaMoveTest, SpeedChannelsMoveFirstThenAccelerateAndStopOnASignChange)
{
    CChara* c = MakeEnemy();
    c->m_bNotCharacterController = true;
    c->SetXSpd(0.1f, -0.03f);
    // Each tick moves by the current speed and then adds -0.03. After the 0.01 step the speed
    // would become -0.02; that sign change clears both speed and acceleration, so the last two
    // steps are 0.
    const float steps[] = {0.1f, 0.07f, 0.04f, 0.01f, 0.0f, 0.0f};
    for (float expect : steps)
    {
        const float x0 = c->GetPos().x;
        c->UpdateSpd();
        EXPECT_NEAR(c->GetPos().x - x0, expect, 1e-6f);
    }
    EXPECT_EQ(c->m_XSpd, 0.0f);
    EXPECT_EQ(c->m_XAcc, 0.0f);

    // Falls are capped at -0.5 after integration, unless ACTIVE; a speed set lower moves once.
    c->SetYSpd(-0.7f, -0.1f);
    float y0 = c->GetPos().y;
    c->UpdateSpd();
    EXPECT_NEAR(c->GetPos().y - y0, -0.7f, 1e-6f);
    EXPECT_EQ(c->m_YSpd, -0.5f);
    c->orPRGFLG(PRG::ACTIVE);
    c->UpdateSpd();
    EXPECT_NEAR(c->m_YSpd, -0.6f, 1e-6f);

    // Y and Z never stop by themselves.
    c->SetYSpd(0.05f, -0.1f);
    c->UpdateSpd();
    EXPECT_NEAR(c->m_YSpd, -0.05f, 1e-6f);
}

TEST_F(CharaMoveTest, GroundMotionFollowsTheRollAndAirDriftFollowsTheLever)
{
    CChara* c = MakeEnemy();
    c->m_bNotCharacterController = true;
    // At a roll of 90 the character's own x axis points along world y, so the x speed lifts it and
    // leaves world x alone.
    c->m_RollZ = 90.0f;
    c->SetXSpd(0.1f, 0.0f);
    c->UpdateSpd();
    EXPECT_NEAR(c->GetPos().y, 0.1f, 1e-6f);
    EXPECT_NEAR(c->GetPos().x, 0.0f, 1e-6f);

    // Airborne, holding BACK for 30 ticks: the drift factor runs down to -1.
    c->m_RollZ = 0.0f;
    c->SetPos(glm::vec3(0.0f));
    c->setACTFLG(CChara::ACT_FLAG::FLOAT);
    c->orPRGFLG(PRG::DEFAULT);
    c->m_Pad.normal = ePAD::BACK;
    for (int i = 0; i < 30; ++i)
        c->UpdateSpd();
    EXPECT_EQ(c->m_FloatDirXSpd, -1.0f);
    const float x0 = c->GetPos().x;
    // Speed 0.1 times factor -1 gives a step of -0.1: the stored speed stays positive and the
    // factor carries the direction.
    c->UpdateSpd();
    EXPECT_NEAR(c->GetPos().x - x0, -0.1f, 1e-5f);

    // After ResetSpdAll the factor is 0: no drift until the lever is held.
    c->ResetSpdAll();
    // The speed is set again after the reset, so the missing movement must come from the factor:
    // 0.1 times 0 is 0.
    c->m_XSpd = 0.1f;
    c->m_Pad.normal = ePAD::NONE;
    const float x1 = c->GetPos().x;
    c->UpdateSpd();
    EXPECT_EQ(c->GetPos().x, x1);
}

TEST_F(CharaMoveTest, ParentLinkSnapsWhenCloseAndClosesAtAFixedRate)
{
    CChara* parent = MakeEnemy(glm::vec3(0.0f), 300);
    CChara* child = MakeEnemy(glm::vec3(0.1f, 0.0f, 0.0f), 301);
    child->m_bNotCharacterController = true;
    child->m_Parent = parent;
    // A gap of 0.1 is closed in one tick. From 5 the child covers 0.125 in a tick and lands on
    // 4.875, and with PARENTLINKMOVE barred it stays there.
    child->UpdateSpd();
    EXPECT_EQ(child->GetPos(), glm::vec3(0.0f));
    child->SetPos(glm::vec3(5.0f, 0.0f, 0.0f));
    child->UpdateSpd();
    EXPECT_NEAR(child->GetPos().x, 4.875f, 1e-5f);
    child->orNOTFLG(CChara::NOT_FLAG::PARENTLINKMOVE);
    child->UpdateSpd();
    EXPECT_NEAR(child->GetPos().x, 4.875f, 1e-5f);
}

TEST_F(CharaMoveTest, ControllerShapesFollowTheRollAndTheAirOffsets)
{
    CChara* c = MakeEnemy();
    c->m_MotGfx[CChara::eMOTGFXTYPE::BODY] = c->GetGameObject()->GetComponent<CMotGfx2>();
    c->SetupCharacterController();
    engine::CharacterController* cc = c->Controller();
    ASSERT_NE(cc, nullptr);
    struct Case
    {
        float roll, height, radius;
    };
    for (const Case& k :
         {Case{0, 1.6f, 0.5f}, Case{90, 1.35f, 1.175f}, Case{180, 1.6f, 0.5f}, Case{270, 1.35f, 1.175f}})
    {
        c->m_RollZ = k.roll;
        c->SetDefaultCharacterControllerSetting();
        EXPECT_EQ(cc->GetHeight(), k.height) << k.roll;
        EXPECT_EQ(cc->GetRadius(), k.radius) << k.roll;
        EXPECT_EQ(cc->GetCenter(), glm::vec3(0.0f, 1.25f, 0.0f));
    }
    c->m_RollZ = 0.0f;
    c->SetDefaultCharacterControllerSetting();
    EXPECT_NEAR(c->CalcTakeOnOffset(false, 0.0f).y, 0.4f, 1e-6f);
    EXPECT_NEAR(c->CalcTakeOnOffset(true, 0.1f).y, 0.35f, 1e-6f);
    c->m_RollZ = 90.0f;
    c->SetDefaultCharacterControllerSetting();
    EXPECT_NEAR(c->CalcTakeOnOffset(false, 9.0f).x, 1.225f, 1e-6f);
    // Back to the upright capsule first, because the heights and lifts checked below build on its
    // radius of 0.5.
    c->m_RollZ = 0.0f;
    c->SetDefaultCharacterControllerSetting();

    // A small offset lifts by the radius but is stored as given; a jump makes a centred 2.7.
    c->SetTakeOnOffset(0.3f, false);
    EXPECT_NEAR(c->GetPos().y, 0.5f, 1e-5f);
    EXPECT_EQ(c->m_TakeOnOffsetY, 0.3f);
    c->SetTakeOnOffsetY(CChara::FOOT_OFFSET, false);
    EXPECT_NEAR(cc->GetHeight(), 2.7f, 1e-6f);
    EXPECT_EQ(cc->GetCenter(), glm::vec3(0.0f));
    // The capsule now runs from one radius below the origin to half of 2.7 above it: height 0.5 +
    // 1.35 = 1.85, centre 0.925 - 0.5 = 0.425, so its ends lie at -0.5 and 1.35.
    c->SetTakeOnOffsetY(0.31f, true);
    EXPECT_NEAR(cc->GetHeight(), 0.5f + 1.35f, 1e-6f);
    EXPECT_NEAR(cc->GetCenter().y, (0.5f + 1.35f) / 2.0f - 0.5f, 1e-6f);

    // Marked to keep its scene shape: nothing changes.
    c->m_bCharacterControllerNoChange = true;
    c->SetDefaultCharacterControllerSetting();
    EXPECT_NEAR(cc->GetHeight(), 1.85f, 1e-6f);
}

TEST_F(CharaMoveTest, ContactsSplitIntoWallsFloorsAndCeilingsAtTheirBoundaries)
{
    CChara* c = MakeEnemy();
    engine::GameObject* field = engine::GameObject::Create("floor");
    field->SetLayer(8);
    engine::GameObject* other = engine::GameObject::Create("prop");
    other->SetLayer(0);
    auto normalAt = [](float deg) {
        const float r = glm::radians(deg);
        return glm::vec3(std::sin(r), std::cos(r), 0.0f);
    };
    struct Case
    {
        float angle;
        bool falling;
        int expect;
    };
    // Angles are measured from straight up. Up to and including 65 is floor, but it counts just
    // while falling; between 65 and 120 is wall, falling or not; from 120 on neither flag is set.
    const Case cases[] = {
        {0.0f, true, PRG::COLLIDERTAKEON},
        {65.0f, true, PRG::COLLIDERTAKEON},
        {65.5f, true, PRG::COLLIDERKABE},
        {119.5f, false, PRG::COLLIDERKABE},
        {120.0f, true, 0},
        {180.0f, true, 0},
        {30.0f, false, 0},
    };
    for (const Case& k : cases)
    {
        c->m_PrgFlag = k.falling ? (PRG::FLOAT | PRG::FALL) : 0;
        engine::ControllerColliderHit hit;
        hit.m_GameObject = field;
        // The normal is made three units long to show that its length has no influence. At 65.5
        // degrees its y is about 1.24, outside the range of a cosine, so it has to be normalised
        // before the angle is taken.
        hit.m_Normal = normalAt(k.angle) * 3.0f;
        hit.m_Point = glm::vec3(1.0f, 2.0f, 0.0f);
        c->OnControllerHit(hit);
        EXPECT_EQ(c->m_PrgFlag & (PRG::COLLIDERTAKEON | PRG::COLLIDERKABE), k.expect) << k.angle;
        if (k.expect == PRG::COLLIDERTAKEON)
        {
            EXPECT_EQ(c->m_TakeOnPos, hit.m_Point);
        }
    }
    // Off the field layer only while a landing is being handled.
    engine::ControllerColliderHit hit;
    hit.m_GameObject = other;
    hit.m_Normal = normalAt(90.0f);
    c->m_PrgFlag = 0;
    c->OnControllerHit(hit);
    EXPECT_EQ(c->m_PrgFlag, 0);
    // The same sideways contact that was ignored a moment ago becomes a wall once GROUNDHIT is
    // set.
    c->m_PrgFlag = PRG::GROUNDHIT;
    c->OnControllerHit(hit);
    EXPECT_TRUE(c->tstPRGFLG(PRG::COLLIDERKABE));
}
} // namespace
