/*
 * Builds floors, walls and ramps from box colliders and calls the characters' floor, wall and
 * landing passes directly, checking the positions, flags and actions that result. The passes are
 * ordered: UpdateTakeOn casts for a floor and leaves flags such as TAKEONREV or FALLREV, and
 * CheckTakeOn or CheckPostAction then turns those flags into an action and clears them. Calling
 * the check first would find nothing to act on. Tests that loop over cases with their own boxes
 * destroy them and step the world before the next case. The last two tests drive whole actions
 * step by step, the jump out of the background lane and the gravity turn, by advancing the motion
 * or the action time by hand.
 */
#include "CharaFixture.h"

#include "chara/field/CFieldGravityChangeBox.h"

#include "engine/base/Log.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "mission/CFieldFloatColl.h"
#include "stage/CSoundManager.h"

#include <cmath>

namespace
{
using PRG = CChara::PRG_FLAG;
using ACT = CChara::eACT;

// Floors, walls and landings over boxes of the physics world, one-tick frames, pass by pass.
class CharaFloorTest : public CharaTest
{
protected:
    // The switch is static and so shared by the whole test program; the destructor puts it back to
    // false so that tests of other fixtures don't run with fixed frame times.
    CharaFloorTest() { lib::libdef::ms_bNextGetDeltaTimeCountNormal = true; }
    ~CharaFloorTest() override
    {
        lib::libdef::ms_bNextGetDeltaTimeCountNormal = false;
        // The list is static and outlives the test's objects, so it is emptied here and no later
        // test meets floors of this one.
        CSceneManager::ms_FloatCollList.clear();
    }

    // A solid box on layer (the field by default), turned by rotZ degrees about z.
    static engine::GameObject* Box(glm::vec3 center, glm::vec3 size, float rotZ = 0.0f, int layer = 8)
    {
        // A positive rotZ lifts the +x end: with 20 the floor climbs toward +x.
        engine::GameObject* go = engine::GameObject::Create("box");
        go->SetLayer(layer);
        go->GetTransform().SetPosition(center);
        go->GetTransform().SetRotation(engine::Transform::EulerToQuat(glm::vec3(0.0f, 0.0f, rotZ)));
        go->AddComponent<engine::BoxCollider>()->SetSize(size);
        return go;
    }
    // A flat floor whose top is at y.
    static engine::GameObject* Floor(float y, float x0 = -20.0f, float x1 = 20.0f)
    {
        // The box is one unit thick, so its centre lies half a unit below the wanted top.
        // Floor(-1, -3, 3) gives centre (0, -1.5, 0) and size (6, 1, 8).
        return Box(glm::vec3((x0 + x1) / 2.0f, y - 0.5f, 0.0f), glm::vec3(x1 - x0, 1.0f, 8.0f));
    }
    // Turns an existing box into a floating floor: it leaves the field layer for layer 23 and gets
    // the component that the floor cast looks up. bCharaColl true makes enemies pass through it.
    // The component belongs to the game object and goes with it.
    static CFieldFloatColl* MakeFloat(engine::GameObject* go, bool bCharaColl = false)
    {
        go->SetLayer(23);
        auto* f = go->AddComponent<CFieldFloatColl>();
        f->m_bCharaColl = bCharaColl;
        return f;
    }
    // A character with its body puppet and no capsule, standing where placed.
    CChara* Chara(glm::vec3 pos, int id = 200, int no = 1)
    {
        CChara* c = MakeEnemy(pos, id);
        // m_No tells the sides apart in these tests: 1 for enemies, 0 for the player and allies.
        // The floating floor test depends on it.
        c->m_No = no;
        c->m_MotGfx[CChara::eMOTGFXTYPE::BODY] = c->GetGameObject()->GetComponent<CMotGfx2>();
        // The cast also looks at where the character was a frame ago, so the old position starts
        // equal to the new one; otherwise the first pass would see a long move from elsewhere.
        c->m_OldPos = pos;
        c->m_bAI = true;
        return c;
    }
    // For tests that need just the two angles; the hit itself is dropped.
    static bool Cast(CChara* c, float& baserot, float& rot)
    {
        engine::RaycastHit hit;
        return c->FloorRayCast(hit, baserot, rot);
    }
};

TEST_F(CharaFloorTest, FloorCastGivesSlopeAndTiltInEveryGravityFrame)
{
    // roll is the character's gravity roll in degrees and at is where it stands; the last two are
    // the angles expected from the cast.
    struct Case
    {
        const char* what;
        float roll;
        glm::vec3 boxCenter, boxSize;
        float boxRot;
        glm::vec3 at;
        float baserot, rot;
    };
    // The boxes are placed so that the face toward the character touches or nearly touches it: the
    // ceiling box has its centre at 3.5 and is 1 thick, so its underside is at y 3, where the
    // character stands. A slope gives the negated box angle as baserot and half of that as rot: a
    // box turned by 20 gives -20 and -10.
    const Case cases[] = {
        {"flat floor", 0, {0, -0.5f, 0}, {40, 1, 8}, 0, {0, 0, 0}, 0, 0},
        {"20 degrees up toward +x", 0, {0, -3, 0}, {40, 1, 8}, 20, {0, 2, 0}, -20, -10},
        {"ceiling", 180, {0, 3.5f, 0}, {40, 1, 8}, 0, {0, 3, 0}, 180, 0},
        {"wall on the right", 90, {3.5f, 0, 0}, {1, 40, 8}, 0, {3, 0, 0}, 0, 0},
        {"wall on the left", 270, {-3.5f, 0, 0}, {1, 40, 8}, 0, {-3, 0, 0}, 0, 0},
    };
    for (const Case& k : cases)
    {
        engine::GameObject* box = Box(k.boxCenter, k.boxSize, k.boxRot);
        CChara* c = Chara(k.at);
        c->m_RollZ = k.roll;
        // Both start at 1, so an expected 0 proves that the cast wrote the value.
        float baserot = 1, rot = 1;
        EXPECT_TRUE(Cast(c, baserot, rot)) << k.what;
        // 180 and -180 are the same tilt, so the ceiling case checks the size of the angle here
        // and the next line allows it either sign through a tolerance of 360. Elsewhere the sign
        // is checked too.
        EXPECT_NEAR(std::abs(baserot), std::abs(k.baserot), 1e-3f) << k.what;
        EXPECT_NEAR(baserot, k.baserot, k.baserot == 180 ? 360.0f : 1e-3f) << k.what;
        EXPECT_NEAR(rot, k.rot, 1e-3f) << k.what;
        engine::GameObject::Destroy(box);
        engine::GameObject::Destroy(c->GetGameObject());
        // The step comes after both destroys, so that the next case casts against its own box
        // alone.
        m_World.Step(lib::libdef::TICK_DIVISOR);
    }
}

TEST_F(CharaFloorTest, FloorCastOverAHoleFindsNothingAndClearsItsResults)
{
    Floor(0.0f);
    // The floor ends at x 20, so at x 30 there is nothing to hit. The outputs are preset to 1 and
    // 7 to show that a miss resets them and doesn't leave old values behind.
    CChara* c = Chara(glm::vec3(30, 0, 0));
    float baserot = 1, rot = 1;
    engine::RaycastHit hit;
    hit.m_Distance = 7;
    EXPECT_FALSE(c->FloorRayCast(hit, baserot, rot));
    EXPECT_EQ(baserot, 0.0f);
    EXPECT_EQ(rot, 0.0f);
    EXPECT_EQ(hit.m_Distance, 0.0f);
    EXPECT_EQ(hit.m_Collider, nullptr);
}

TEST_F(CharaFloorTest, SteepFloorsWaitForTheLastRetryAndCarriedFloorsTakeAnySlope)
{
    // 66 degrees from up: refused by the first pass and the first retry, taken by the second.
    engine::GameObject* steep = Box(glm::vec3(0, -6, 0), glm::vec3(40, 1, 8), 66.0f);
    // The steep face lies about 4.8 below the character: the centre is at -6 and half the
    // thickness measured straight up is 0.5 / cos 66, about 1.23.
    CChara* c = Chara(glm::vec3(0, 0, 0));
    float baserot = 0, rot = 0;
    ASSERT_TRUE(Cast(c, baserot, rot));
    EXPECT_NEAR(baserot, -66.0f, 1e-3f);

    // A flat floor anywhere below wins in the first pass.
    engine::GameObject* flat = Floor(-30.0f);
    ASSERT_TRUE(Cast(c, baserot, rot));
    EXPECT_NEAR(baserot, 0.0f, 1e-3f);

    // Carried by a character, the steep floor is a floor at once.
    CChara* carrier = Chara(glm::vec3(0, -20, 0), 300);
    // Naming a carrier is what lifts the slope limit. The flat floor at -30 is still there, yet
    // the steep one is now accepted in the first pass and wins by being nearer.
    MakeFloat(steep)->m_Chara = carrier;
    ASSERT_TRUE(Cast(c, baserot, rot));
    EXPECT_NEAR(baserot, -66.0f, 1e-3f);
    (void)flat;
}

TEST_F(CharaFloorTest, FloatingFloorsAreSkippedByEnemiesWhenMarkedAndByTheDropThroughFlag)
{
    Floor(-5.0f);
    // The floating floor at -1 covers x -3 to 3 above the solid one at -5, so the height of the
    // hit tells which of the two the cast accepted.
    CFieldFloatColl* f = MakeFloat(Floor(-1.0f, -3.0f, 3.0f), true);
    CChara* enemy = Chara(glm::vec3(0, 0, 0), 200, 1);
    CChara* ally = Chara(glm::vec3(0, 0, 0), 101, 0);
    engine::RaycastHit hit;
    float b, r;
    ASSERT_TRUE(enemy->FloorRayCast(hit, b, r));
    EXPECT_NEAR(hit.m_Point.y, -5.0f, 1e-3f);
    ASSERT_TRUE(ally->FloorRayCast(hit, b, r));
    EXPECT_NEAR(hit.m_Point.y, -1.0f, 1e-3f);
    // The hit gives a collider's object; the list leads from its transform back to the floating
    // floor component.
    EXPECT_EQ(CSceneManager::GetFloatCollParamFromList(&hit.GetGameObject()->GetTransform()), f);
    // This flag makes the character ignore floating floors whatever their mark says, so the ally
    // now falls through to -5 as the enemy did.
    ally->orNOTFLG(CChara::NOT_FLAG::FLOATFLOORHIT);
    ASSERT_TRUE(ally->FloorRayCast(hit, b, r));
    EXPECT_NEAR(hit.m_Point.y, -5.0f, 1e-3f);
    // Without the mark the floor holds enemies as well; the enemy doesn't have the drop-through
    // flag set.
    f->m_bCharaColl = false;
    ASSERT_TRUE(enemy->FloorRayCast(hit, b, r));
    EXPECT_NEAR(hit.m_Point.y, -1.0f, 1e-3f);
    // Destroyed floors leave the list.
    engine::GameObject::Destroy(f->GetGameObject());
    m_World.Step(lib::libdef::TICK_DIVISOR);
    EXPECT_TRUE(CSceneManager::ms_FloatCollList.empty());
}

TEST_F(CharaFloorTest, AFastFallStillFindsTheThinFloorItPassedThisFrame)
{
    // Only 0.1 thick, with its top at 0. The character went from 0.3 to -1.0 in this frame and is
    // already well under it, so a cast from the present position alone would find the floor at
    // -50. The old position is what lets the cast catch the thin one.
    Box(glm::vec3(0, -0.05f, 0), glm::vec3(40, 0.1f, 8));
    Floor(-50.0f);
    CChara* c = Chara(glm::vec3(0, -1.0f, 0));
    c->m_OldPos = glm::vec3(0, 0.3f, 0);
    c->orPRGFLG(PRG::FLOAT | PRG::FALL);
    engine::RaycastHit hit;
    float b, r;
    ASSERT_TRUE(c->FloorRayCast(hit, b, r));
    EXPECT_NEAR(hit.m_Point.y, 0.0f, 1e-3f);
}

TEST_F(CharaFloorTest, SideRaysAverageTheTiltAndANearFlatOneStartsAfresh)
{
    // A 20-degree ramp meets a flat floor at x 0; the ramp is under the cast, one side ray on each.
    struct Case
    {
        // The box angle and centre x of the ramp, the x where the character stands, and the tilt
        // expected.
        float rampRot, rampX, at, rot;
    };
    // Ramp on the right (half-angle -10): +0.5 on the ramp, then -0.5 flat resets: 0 / 3.
    // Ramp on the left (half-angle +10): +0.5 flat resets first, then -0.5 on the ramp: 10 / 3.
    for (const Case& k : {Case{20, 1.197f, 0.3f, 0.0f}, Case{-20, -1.197f, -0.3f, 10.0f / 3.0f}})
    {
        // Its top face passes through the origin.
        engine::GameObject* ramp = Box(glm::vec3(k.rampX, -3.289f, 0), glm::vec3(20, 7, 8), k.rampRot);
        engine::GameObject* flat = k.rampX > 0 ? Floor(0.0f, -20.0f, 0.0f) : Floor(0.0f, 0.0f, 20.0f);
        // With the side rays half a unit away, x 0.3 puts them at 0.8 and -0.2, one on each side
        // of the seam, and the middle of the cast on the ramp. The mirrored case has them at 0.2
        // and -0.8.
        CChara* c = Chara(glm::vec3(k.at, 0.3f, 0));
        float b = 0, r = 0;
        ASSERT_TRUE(Cast(c, b, r));
        EXPECT_NEAR(std::abs(b), 20.0f, 1e-3f);
        // The order of the rays decides the result. A nearly flat hit throws away the sum so far,
        // so a flat ray that comes last leaves 0, while one that comes first leaves the later ramp
        // hit of 10 to be divided by 3.
        EXPECT_NEAR(r, k.rot, 1e-3f) << k.rampRot;
        engine::GameObject::Destroy(ramp);
        engine::GameObject::Destroy(flat);
        engine::GameObject::Destroy(c->GetGameObject());
        m_World.Step(lib::libdef::TICK_DIVISOR);
    }
}

TEST_F(CharaFloorTest, StandingCharactersStayGluedWithinReachAndRunOffBeyondIt)
{
    struct Case
    {
        float floorY;
        bool airborne;
        float y;
    };
    // A floor 0.4 below pulls the standing character down and one 0.2 above lifts it. At 0.6 below
    // it is out of reach: the character keeps its height and becomes airborne.
    for (const Case& k : {Case{-0.4f, false, -0.4f}, Case{0.2f, false, 0.2f}, Case{-0.6f, true, 0.0f}})
    {
        engine::GameObject* floor = Floor(k.floorY);
        CChara* c = Chara(glm::vec3(0, 0, 0));
        c->SetXSpd(0.3f, 0.01f);
        c->UpdateTakeOn();
        EXPECT_EQ(c->tstPRGFLG(PRG::FLOAT) != 0, k.airborne) << k.floorY;
        EXPECT_NEAR(c->GetPos().y, k.y, 1e-4f) << k.floorY;
        // The floor height is stored in the airborne case too, even though the character isn't put
        // on it.
        EXPECT_NEAR(c->m_FloorY, k.floorY, 1e-4f);
        if (k.airborne)
        {
            EXPECT_TRUE(c->tstPRGFLG(PRG::FALLREV));
            // A dummy entry, there so that the check below can show that running off the edge
            // empties the list.
            c->m_DelayEffectList.emplace_back();
            // Leaving the edge keeps a quarter of the running speed, 0.3 / 4 = 0.075, and drops
            // the acceleration. On the ground the speed stays at 0.3.
            EXPECT_EQ(c->m_XSpd, 0.075f);
            EXPECT_EQ(c->m_XAcc, 0.0f);
            // CheckPostAction uses up FALLREV. Because of that the CheckTakeOff below has nothing
            // left to start, and the fall isn't begun twice.
            EXPECT_EQ(c->CheckPostAction(), ACT::RUNFALL);
            EXPECT_FALSE(c->tstPRGFLG(PRG::FALLREV));
            EXPECT_TRUE(c->m_DelayEffectList.empty());
            EXPECT_EQ(c->CheckTakeOff(), ACT::NONE);
        }
        else
        {
            EXPECT_EQ(c->m_XSpd, 0.3f);
        }
        engine::GameObject::Destroy(floor);
        engine::GameObject::Destroy(c->GetGameObject());
        m_World.Step(lib::libdef::TICK_DIVISOR);
    }

    // Over nothing the floor is infinitely far, on the side gravity points to.
    CChara* c = Chara(glm::vec3(0, 0, 0));
    // At roll 90 up is -x and gravity pulls toward +x, hence the positive sign of the far value
    // expected below.
    c->m_RollZ = 90.0f;
    c->UpdateTakeOn();
    EXPECT_EQ(c->m_FloorY, 99999.9f);
    EXPECT_TRUE(c->tstPRGFLG(PRG::FLOAT));
}

TEST_F(CharaFloorTest, AFallingCharacterLandsWithTakeOnAndTheTiltIsTakenAtOnceThenEased)
{
    Box(glm::vec3(0, -3, 0), glm::vec3(40, 1, 8), 20.0f); // half-angle tilt -10
    CChara* c = Chara(glm::vec3(0, 0, 0));
    c->orPRGFLG(PRG::FLOAT | PRG::FALL);
    // With no offset the feet are at the position itself. The slope's top at x 0 is at about -3 +
    // 0.5 / cos 20 = -2.47, so y 0 is above it and y -4 below.
    c->m_TakeOnOffsetY = 0.0f;
    c->UpdateTakeOn();
    ASSERT_FALSE(c->tstPRGFLG(PRG::TAKEONREV)) << "still above the slope";
    // Below the floor line: landed, and the landing settles it on the floor.
    c->SetPos(glm::vec3(0, -4, 0));
    // Moves the old position along as well, so that the pass doesn't take the jump to -4 for a
    // fall of four units in one frame.
    c->m_OldPos = c->GetPos();
    // Captures the log from here, since the landing by floor height, without a controller contact,
    // announces itself there.
    engine::LogCapture log;
    c->UpdateTakeOn();
    EXPECT_TRUE(c->tstPRGFLG(PRG::GROUNDHIT | PRG::TAKEONREV) == (PRG::GROUNDHIT | PRG::TAKEONREV));
    EXPECT_TRUE(log.Contains("NOT COLLIDERTAKEON"));
    // Kept before CheckTakeOn runs, to compare the settled position with the height the landing
    // pass found.
    const float floorY = c->m_FloorY;
    c->m_FloatJumpNum = 2;
    // CheckTakeOn finishes the landing: it resets the jump count, clears FLOAT and TAKEONREV,
    // moves the character onto the floor and sets ZFLOORROLLFIX, which the next pass relies on.
    EXPECT_EQ(c->CheckTakeOn(), ACT::TAKEON);
    EXPECT_EQ(c->m_FloatJumpNum, 0);
    EXPECT_FALSE(c->tstPRGFLG(PRG::FLOAT | PRG::TAKEONREV));
    EXPECT_NEAR(c->GetPos().y, floorY, 1e-4f);
    EXPECT_TRUE(c->tstPRGFLG(PRG::ZFLOORROLLFIX));

    c->m_FloorRot = 0.0f;
    c->UpdateTakeOn();
    EXPECT_NEAR(c->m_FloorRot, -10.0f, 1e-3f) << "taken at once after the landing";
    // The flag set by the landing has done its work in the pass before, so from -5 the tilt now
    // moves one degree toward -10 and stops at -6 for this tick.
    c->m_FloorRot = -5.0f;
    c->UpdateTakeOn();
    EXPECT_NEAR(c->m_FloorRot, -6.0f, 1e-3f) << "eased by one degree a tick";
}

TEST_F(CharaFloorTest, TheLandingActionFollowsTheRequestTheDamageAndTheTakeOnSwitches)
{
    Floor(0.0f);
    struct Case
    {
        // The character's state before the pass, then the requested landing action, the action
        // expected, and whether the landing is to be passed on to CheckTakeOn.
        int actFlag, notFlag;
        ACT rev, expect;
        bool takeonrev;
    };
    // A plain landing gives TAKEON and one while taking damage gives DOWNB. A requested action
    // beats both, as the EVENT1 row shows with DAMAGE set. With the TAKEON switch off the ground
    // is still noticed, but no landing follows and CheckTakeOn returns NONE.
    const Case cases[] = {
        {0, 0, ACT::NONE, ACT::TAKEON, true},
        {CChara::ACT_FLAG::DAMAGE, 0, ACT::NONE, ACT::DOWNB, true},
        {CChara::ACT_FLAG::DAMAGE, 0, ACT::EVENT1, ACT::EVENT1, true},
        {0, CChara::NOT_FLAG::TAKEON, ACT::NONE, ACT::NONE, false},
    };
    for (const Case& k : cases)
    {
        // Placed 0.1 below the floor's top so that the first pass already counts as a landing. The
        // floor stays for all four rows; just the character is replaced.
        CChara* c = Chara(glm::vec3(0, -0.1f, 0));
        c->orPRGFLG(PRG::FLOAT | PRG::FALL);
        c->m_ActFlag = k.actFlag;
        c->m_NotFlag = k.notFlag;
        c->m_ActTakeOnRev = k.rev;
        c->UpdateTakeOn();
        EXPECT_TRUE(c->tstPRGFLG(PRG::GROUNDHIT));
        EXPECT_EQ(c->tstPRGFLG(PRG::TAKEONREV) != 0, k.takeonrev);
        EXPECT_EQ(c->CheckTakeOn(), k.expect);
        engine::GameObject::Destroy(c->GetGameObject());
    }
}

TEST_F(CharaFloorTest, AControllerContactLandsAboveTheFloorAtTheContactHeight)
{
    Floor(0.0f);
    CChara* c = Chara(glm::vec3(0, 3, 0));
    c->SetupCharacterController();
    c->SetDefaultCharacterControllerSetting();
    // In the air the position is FOOT_OFFSET above the feet, so the capsule meets the floor while
    // the position is still well above it.
    c->SetTakeOnOffsetY(CChara::FOOT_OFFSET, false);
    c->orPRGFLG(PRG::FLOAT | PRG::FALL);
    c->m_OldPos = c->GetPos();
    // Falls half a unit at a time until the controller reports contact. Twenty moves allow for 10
    // units, far more than the 3 it starts at, so a contact that never comes ends the loop and
    // fails the assert below.
    for (int i = 0; i < 20 && !c->tstPRGFLG(PRG::COLLIDERTAKEON); ++i)
        c->MovePos(glm::vec3(0, -0.5f, 0));
    ASSERT_TRUE(c->tstPRGFLG(PRG::COLLIDERTAKEON));
    // A height that differs from the floor's real 0, so that the exact 0.02 expected in m_FloorY
    // can come from the contact and not from the cast.
    c->m_TakeOnPos.y = 0.02f; // the contact point the controller gave
    c->UpdateTakeOn();
    EXPECT_EQ(c->m_FloorY, 0.02f);
    EXPECT_TRUE(c->tstPRGFLG(PRG::TAKEONREV));
    // The pass uses the contact up; left set, it would land the character again on its next fall.
    EXPECT_FALSE(c->tstPRGFLG(PRG::COLLIDERTAKEON));
    EXPECT_EQ(c->CheckTakeOn(), ACT::TAKEON);
    engine::CharacterController* cc = c->Controller();
    EXPECT_EQ(cc->GetHeight(), 1.6f) << "the ground capsule is back";
    EXPECT_NEAR(c->GetPos().y, 0.0f, 0.06f);
}

TEST_F(CharaFloorTest, ForceTakeOnPutsACharacterOnTheFloorOrLeavesItOverAHole)
{
    Floor(-2.0f, -10.0f, 10.0f);
    CChara* c = Chara(glm::vec3(1, 5, 3));
    // Sets every state flag that a forced landing has to remove, so the checks for 0 below cover a
    // character caught in mid-air and in damage.
    c->m_PrgFlag = PRG::FLOAT | PRG::FALL | PRG::TAKEONREV | PRG::FALLREV | PRG::DAMAGE | PRG::COLLIDERTAKEON;
    c->orNOTFLG(CChara::NOT_FLAG::FLOATFLOORHIT);
    c->m_ComboActNo = ACT::ATTACK2;
    c->m_FloatJumpNum = 1;
    c->ForceTakeOn(true);
    // Just the height changes: it drops from 5 to the floor at -2 and keeps x and z.
    EXPECT_EQ(c->GetPos(), glm::vec3(1, -2, 3));
    EXPECT_EQ(c->m_OldPos, c->GetPos());
    EXPECT_EQ(c->m_PrgFlag, 0);
    EXPECT_EQ(c->m_NotFlag, 0);
    EXPECT_EQ(c->m_ComboActNo, ACT::NONE);
    EXPECT_EQ(c->m_FloatJumpNum, 0);

    // x 50 is far past the floor's end at 10. With nothing to stand on the position stays, but the
    // character still stops counting as floating or falling.
    c->SetPos(glm::vec3(50, 5, 0));
    c->orPRGFLG(PRG::FLOAT | PRG::FALL);
    c->ForceTakeOn(false);
    EXPECT_EQ(c->GetPos(), glm::vec3(50, 5, 0));
    EXPECT_FALSE(c->tstPRGFLG(PRG::FLOAT | PRG::FALL));
}

TEST_F(CharaFloorTest, ALockedArenaClampsThePlayerAndTheFallOutRescueBringsCharactersBack)
{
    Floor(0.0f, -40.0f, 40.0f);
    m_SceneManager->m_bField = true;
    // A value other than -1 in the table locks the arena, and the two area corners then bound it
    // in x from -10 to 10. Setting the entry back to -1 further down opens it.
    m_SceneManager->m_FieldLockCollisionNoTbl[0] = 1;
    m_SceneManager->m_LockAreaMin = glm::vec3(-10, 0, 0);
    m_SceneManager->m_LockAreaMax = glm::vec3(10, 0, 0);
    CChara* player = Registered(glm::vec3(-10 + 0.9f, 1.5f, 0), 0, 0);
    player->m_ControlMode = CChara::PAD;
    player->m_OldPos = glm::vec3(-9.5f, 0.25f, 0);
    player->orPRGFLG(PRG::COLLIDERKABE);
    player->UpdateKabeClip();
    // The clamp holds the player 1.6 inside the edge, so 0.9 becomes 1.6 and x is -8.4. The height
    // is that of m_OldPos, 0.25, and not the 1.5 it had reached.
    EXPECT_EQ(player->GetPos(), glm::vec3(-10 + 1.6f, 0.25f, 0));
    EXPECT_TRUE(player->tstPRGFLG(PRG::KABE));
    EXPECT_TRUE(player->tstPRGFLG(PRG::NEARKABE));
    EXPECT_FALSE(player->tstPRGFLG(PRG::COLLIDERKABE));

    // An enemy is not held by the arena, but a fall out of the world brings it next to the player.
    CChara* enemy = Chara(glm::vec3(20, -151, 0));
    // Set beforehand to show that the rescue also takes a character out of the background lane
    // state, along with its fall speed.
    enemy->m_bBack = enemy->m_bNotZFix = true;
    enemy->SetYSpd(-0.5f, -0.01f);
    enemy->orPRGFLG(PRG::FLOAT | PRG::FALL);
    enemy->UpdateKabeClip();
    EXPECT_EQ(enemy->GetPos(), glm::vec3(-8.4f, 0.0f, 0.0f));
    EXPECT_EQ(enemy->m_YSpd, 0.0f);
    EXPECT_EQ(enemy->m_FloatDirXSpd, 1.0f);
    EXPECT_FALSE(enemy->m_bBack || enemy->m_bNotZFix);
    EXPECT_FALSE(enemy->tstPRGFLG(PRG::FLOAT));
    EXPECT_EQ(enemy->m_ActNoReq, ACT::KAMAE);

    // The player itself goes back to where it last stood.
    m_SceneManager->m_FieldLockCollisionNoTbl[0] = -1;
    // The stored spot is 0.3 above the floor, and the rescue sets the player down at 0, so the
    // height is found anew and not copied.
    player->m_LastTakeOnPos = glm::vec3(5, 0.3f, 0);
    player->SetPos(glm::vec3(30, -160, 0));
    player->UpdateKabeClip();
    EXPECT_EQ(player->GetPos(), glm::vec3(5, 0, 0));

    // No field loaded: nothing happens at all.
    m_SceneManager->m_bField = false;
    player->SetPos(glm::vec3(30, -160, 0));
    // KABE is set by hand because a pass that returns at once leaves it alone; its survival shows
    // that not even the flags were touched.
    player->orPRGFLG(PRG::KABE);
    player->UpdateKabeClip();
    EXPECT_EQ(player->GetPos(), glm::vec3(30, -160, 0));
    EXPECT_TRUE(player->tstPRGFLG(PRG::KABE));
}

TEST_F(CharaFloorTest, GroundQueriesFindTheNearestGroundOnTheFloorSide)
{
    engine::GameObject* low = Floor(-3.0f);
    Floor(-1.0f, 5.0f, 9.0f);
    glm::vec3 n;
    // Both floors lie under x 7 and the nearer one at -1 is returned. Under x 0 there is just the
    // one at -3.
    EXPECT_NEAR(CChara::_GetGroundPosAndNormal(glm::vec3(7, 0, 0), n).y, -1.0f, 1e-5f);
    EXPECT_NEAR(CChara::_GetGroundPosAndNormal(glm::vec3(0, 0, 0), n).y, -3.0f, 1e-5f);
    EXPECT_EQ(n, glm::vec3(0, 1, 0));
    // Nothing below: the point itself with the roll's up.
    const glm::vec3 p = CChara::_GetGroundPosAndNormal(glm::vec3(0, 5, 0), n, glm::vec3(1, 0, 0), 90.0f);
    EXPECT_EQ(p, glm::vec3(0, 5, 0));
    EXPECT_NEAR(n.x, -1.0f, 1e-6f);
    EXPECT_NEAR(n.y, 0.0f, 1e-6f);

    CChara* c = Chara(glm::vec3(0, 0, 0));
    EXPECT_NEAR(c->GetGroundPos(glm::vec3(7, 0.5f, 0)).y, -1.0f, 1e-5f);
    EXPECT_TRUE(c->IsGroundHit(glm::vec3(0, 0, 0), nullptr));
    // The second argument names the ground that has to be found, and null accepts whatever is
    // there. The low floor counts although the one at -1 covers it here.
    EXPECT_TRUE(c->IsGroundHit(glm::vec3(7, 0, 0), low));
    // The new floor is above the point, and the low floor that does lie below isn't the one asked
    // for.
    EXPECT_FALSE(c->IsGroundHit(glm::vec3(7, -2, 0), Floor(5.0f, 5.0f, 9.0f)));
    EXPECT_FALSE(c->IsGroundHit(glm::vec3(30, 0, 0), nullptr));
}

TEST_F(CharaFloorTest, FacingFeetAndNodesFollowTheRollAndTheDrawState)
{
    CChara* c = Chara(glm::vec3(2, 3, 0));
    // Upside down, left and right swap: facing a target at +x takes a y turn of 180, where the
    // upright character needs 0.
    c->m_RollZ = 180.0f;
    c->RollTargetPos(glm::vec3(5, 0, 0));
    EXPECT_NEAR(engine::Transform::QuatToEuler(c->GetTransform()->GetRotation()).y, 180.0f, 1e-3f);
    c->m_RollZ = 0.0f;
    c->RollTargetPos(glm::vec3(5, 0, 0));
    EXPECT_NEAR(engine::Transform::QuatToEuler(c->GetTransform()->GetRotation()).y, 0.0f, 1e-3f);
    EXPECT_TRUE(c->IsFrontVector(glm::vec3(2, 9, 0))) << "straight above counts as ahead";
    EXPECT_TRUE(c->IsFrontVector(glm::vec3(3, 0, 0)));
    EXPECT_FALSE(c->IsFrontVector(glm::vec3(1, 0, 0)));

    EXPECT_EQ(c->GetFootPos(), glm::vec3(2, 3, 0));
    // On the ground the feet are the position itself. In the air they are the offset lower, 3 -
    // 1.35 = 1.65, so both the offset and FLOAT are set before the next check.
    c->m_TakeOnOffsetY = CChara::FOOT_OFFSET;
    c->orPRGFLG(PRG::FLOAT);
    EXPECT_NEAR(c->GetFootPos().y, 3 - 1.35f, 1e-6f);

    CMotGfx2* body = c->Body();
    // The head is read straight from the node matrices as the reference value, so they are brought
    // up to date first.
    body->UpdateMtx();
    const int idx = body->GetNodeIndexFromName("head", lib::libdef::MakeHash("head"));
    ASSERT_GE(idx, 0);
    const glm::vec3 head = glm::vec3(body->GetWorldMatrix(idx)[3]);
    EXPECT_EQ(c->GetNodePos("head"), head);
    // Lookups by name fall back to the character's position, both for an unknown node and while
    // the body isn't drawn. The lookup by index still gives the real node of a hidden body.
    EXPECT_EQ(c->GetNodePos("no such node"), c->GetPos());
    body->SetDraw(false);
    EXPECT_EQ(c->GetNodePos("head"), c->GetPos());
    EXPECT_EQ(c->GetNodePosFromIdx(idx), head);
    engine::LogCapture log;
    EXPECT_EQ(c->GetNodeRot("no such node"), 0.0f);
    EXPECT_TRUE(log.Contains("GetNodeRot:no such node Not Found"));
}
} // namespace

namespace
{
// Follows m_ActStep through the action: 1 is the crouch in the lane, 2 the flight, 3 the flight
// after the fade-in has begun and 4 the landing.
TEST_F(CharaFloorTest, ALaneCharacterJumpsFromTheBackgroundLaneOntoThePlayPlane)
{
    // Spans z from -7 to 23, so one box is the floor both at z 0 and in the lane at 16.5.
    Box(glm::vec3(0, -0.5f, 8), glm::vec3(40, 1, 30)); // the play plane and the lane
    CChara* c = Chara(glm::vec3(4, 0, 0));
    // With this code the first call moves the character into the lane; the one at the end of the
    // test, without the last letter, stays at its own depth.
    c->m_BaseParam.m_Code = "enemy001b";
    c->m_ActNo = ACT::REPOP;
    ASSERT_TRUE(c->ActZJumpMove(static_cast<int>(CSoundManager::eID::BOSSTAKEON)));
    EXPECT_EQ(c->GetPos(), glm::vec3(4, 0, 16.5f)) << "on the lane floor";
    EXPECT_EQ(c->m_DefaultArrangementPos.z, 16.5f);
    EXPECT_TRUE(c->m_bBack && c->m_bNotZFix && c->m_bForceNumCount);
    EXPECT_EQ(c->m_ActTakeOnRev, ACT::REPOP);
    EXPECT_EQ(c->m_ActFlag, CChara::ACT_FLAG::STAND_ATTACK);
    EXPECT_EQ(c->m_ColorAnim[0].m_EColor.a, 0.0f) << "unseen in the lane";

    // Take-off once the crouch has played: level ground ahead, so the flight is the rise and fall.
    for (int i = 0; i < 600 && c->m_ActStep == 1; ++i)
    {
        c->Body()->Update();
        c->ActZJumpMove(static_cast<int>(CSoundManager::eID::BOSSTAKEON));
    }
    ASSERT_EQ(c->m_ActStep, 2);
    // About 2 x 0.275 / 0.00786 = 70 ticks (a float's width of drop may add one).
    EXPECT_NEAR(-16.5f / c->m_ZSpd, 2.0f * 0.275f / 0.00786f, 1.01f);
    EXPECT_EQ(c->m_YSpd, 0.275f);
    EXPECT_TRUE(c->tstPRGFLG(PRG::FLOAT));
    // From take-off the position is measured above the feet, so it goes up by FOOT_OFFSET at once.
    EXPECT_NEAR(c->GetPos().y, CChara::FOOT_OFFSET, 1e-5f);

    // The fade-in 5 ticks after take-off.
    c->m_ActionTime += 5.0f;
    c->ActZJumpMove(static_cast<int>(CSoundManager::eID::BOSSTAKEON));
    EXPECT_EQ(c->m_ActStep, 3);
    EXPECT_EQ(c->m_ColorAnim[0].m_EColor.a, 0.5f);
    EXPECT_EQ(c->m_ColorAnim[0].m_MaxTime, 20.0f);

    // Landed (the take-on pass cleared FLOAT): on the plane, out of the lane.
    c->m_ActStep = 3;
    c->clrPRGFLG(PRG::FLOAT);
    // Slightly off the plane on purpose: the landing has to set z to exactly 0 and not leave the
    // remainder of the flight.
    c->SetPos(glm::vec3(4, 0, 0.2f));
    EXPECT_TRUE(c->ActZJumpMove(static_cast<int>(CSoundManager::eID::BOSSTAKEON)));
    EXPECT_EQ(c->GetPos().z, 0.0f);
    EXPECT_FALSE(c->m_bBack || c->m_bNotZFix || c->m_bForceNumCount);
    EXPECT_EQ(c->m_ZSpd, 0.0f);
    EXPECT_EQ(c->m_ActStep, 4);

    // A character outside the lane group jumps from its own depth without being moved.
    CChara* other = Chara(glm::vec3(-4, 0, 3));
    other->m_BaseParam.m_Code = "enemy001";
    other->ActZJumpMove(static_cast<int>(CSoundManager::eID::DOWN));
    EXPECT_EQ(other->GetPos(), glm::vec3(-4, 0, 3));
    EXPECT_FALSE(other->m_bBack);
    EXPECT_TRUE(other->m_bForceNumCount);
}
} // namespace

namespace
{
TEST_F(CharaFloorTest, TheGravityBoxTurnsThePlayersRollAndTheChangeEndsInAFallUnderTheNewGravity)
{
    Floor(0.0f);
    CChara* c = Chara(glm::vec3(0, 0, 0), 0, 0);
    c->m_ControlMode = CChara::PAD;
    c->SetupDelegateActionTbl();
    c->SetupCharacterController();
    c->SetDefaultCharacterControllerSetting();
    CChara::ms_bControl = true;
    auto* box = engine::GameObject::Create("box")->AddComponent<CFieldGravityChangeBox>();
    box->m_TargetRollZ = 90.0f;
    engine::Collider* capsule = c->Controller();

    // Not for an AI character, nor in a down pose, nor with a flag of the box off.
    c->m_ControlMode = CChara::AI;
    box->OnTriggerStay(capsule);
    EXPECT_FALSE(c->tstFLG(CChara::FLAG::ACTREQ));
    c->m_ControlMode = CChara::PAD;
    c->m_ActFlag = CChara::ACT_FLAG::DOWN;
    box->OnTriggerStay(capsule);
    EXPECT_FALSE(c->tstFLG(CChara::FLAG::ACTREQ));
    c->m_ActFlag = CChara::ACT_FLAG::STAND;
    box->m_FlagTbl = {2000};
    box->OnTriggerStay(capsule);
    EXPECT_FALSE(c->tstFLG(CChara::FLAG::ACTREQ));
    box->m_FlagTbl.clear();
    box->OnTriggerStay(capsule);
    ASSERT_TRUE(c->tstFLG(CChara::FLAG::ACTREQ));
    EXPECT_EQ(c->m_ActNoReq, ACT::GRAVITYCHANGE);
    EXPECT_EQ(c->m_TargetRollZ, 90.0f);

    // Rises, waits 32 ticks, turns 6 degrees a frame, then falls on under side gravity.
    c->UpdateAction();
    int turning = 0;
    for (int i = 0; i < 120 && c->m_ActNo == ACT::GRAVITYCHANGE; ++i)
    {
        c->UpdateActionScripte();
        c->m_ActionTime += 1.0f;
        // Counts frames that end in the turning step. 90 degrees at 6 a frame take 15 frames, but
        // the last of them has already moved on to the next step, which leaves 14.
        turning += c->m_ActStep == 2 ? 1 : 0;
    }
    EXPECT_EQ(c->m_ActNo, ACT::FALL);
    EXPECT_EQ(c->m_RollZ, 90.0f);
    EXPECT_EQ(turning, 14) << "15 turning frames, the last of which ends the turn";
    EXPECT_TRUE(c->tstPRGFLG(PRG::FLOAT));
    // The wider capsule used in the air, which shows that the fall goes on as a normal one and not
    // with the ground capsule.
    EXPECT_EQ(c->Controller()->GetRadius(), 0.5f * CChara::FOOT_OFFSET + 0.5f);
    EXPECT_EQ(c->m_ActTakeOnRev, ACT::NONE);
    EXPECT_EQ(c->m_YAcc, -0.00786f);
    EXPECT_EQ(c->m_XSpd, 0.1f);

    // Staying in the box does nothing more; 360 counts as upright and the turn ends at 0.
    c->clrFLG(CChara::FLAG::ACTREQ);
    box->OnTriggerStay(capsule);
    EXPECT_FALSE(c->tstFLG(CChara::FLAG::ACTREQ));
    // From 270 to 360 is another turn of 90. The roll has to end as 0, since later comparisons
    // would treat 360 and 0 as different values.
    c->m_RollZ = c->m_TargetRollZ = 270.0f;
    box->m_TargetRollZ = 360.0f;
    box->OnTriggerStay(capsule);
    c->UpdateAction();
    for (int i = 0; i < 120 && c->m_ActNo == ACT::GRAVITYCHANGE; ++i)
    {
        c->UpdateActionScripte();
        c->m_ActionTime += 1.0f;
    }
    EXPECT_EQ(c->m_RollZ, 0.0f);
    c->m_TargetRollZ = 0.0f;
    c->clrFLG(CChara::FLAG::ACTREQ);
    box->OnTriggerStay(capsule);
    EXPECT_FALSE(c->tstFLG(CChara::FLAG::ACTREQ)) << "the box's 360 is the character's 0";
}
} // namespace
