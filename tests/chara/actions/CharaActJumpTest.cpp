/*
 * Puts the player character into its jump, fall, landing, slide and drop states and checks the
 * speeds, clips, flags and positions that come out. The tests share one pattern: Press sets the
 * whole pad state, Enter starts a state, Frame runs ticks, and the checks read the character's
 * fields directly. The pad has to be set before the Enter or Frame that should see it. PRG::FLOAT
 * marks the character as airborne, so the ground jumps run frames until it appears. A tick moves
 * by the current speed and then adds the acceleration, so a speed read after a tick has already
 * changed by one step.
 */
#include "CharaActFixture.h"

#include "core/CGameManager.h"
#include "engine/physics/CharacterController.h"
#include "mission/CFieldFloatColl.h"

#include <algorithm>

namespace
{
class CharaActJumpTest : public CharaActTest
{
protected:
    struct Flight
    {
        float takeOffSpd = 0.0f; // Y speed set at the end of the crouch
        float rise = 0.0f;       // from the lifted take-off point to the peak
        int ticksToPeak = 0;
    };
    // A ground jump of kind act; A is let go after holdA frames of the crouch.
    Flight Jump(CChara* c, A act, int holdA)
    {
        Press(BUTTON_A);
        Enter(c, act);
        Flight f;
        // Waits out the crouch, at most 29 frames. With holdA 2 the first frame still has A down
        // and the second does not; with holdA 100 the loop ends before A is ever released.
        for (int i = 1; !c->tstPRGFLG(PRG::FLOAT) && i < 30; ++i)
        {
            if (i >= holdA)
                Press(0);
            Frame();
        }
        // The take-off tick has already added m_YAcc, which is negative, so taking it off again
        // gives back the speed that was set.
        f.takeOffSpd = c->m_YSpd - c->m_YAcc;
        // Read after the lift, so the foot offset does not count towards the rise.
        float y = c->GetPos().y, peak = y;
        // Runs on past the peak until the character is clearly falling. Reaching -0.1 at 0.00786 a
        // tick costs only about 0.64 of height, so even the hop of 1.3 is still in the air when
        // the caller checks the airborne state.
        for (int i = 1; i < 60 && c->m_YSpd > -0.1f; ++i)
        {
            Frame();
            if (c->GetPos().y > peak)
            {
                peak = c->GetPos().y;
                f.ticksToPeak = i;
            }
        }
        f.rise = peak - y;
        return f;
    }
};
} // namespace

TEST_F(CharaActJumpTest, AHeldThroughTheCrouchJumpsHighAndAShortPressHops)
{
    struct Case
    {
        int holdA;
        bool control;
        float spd, rise;
        int peak;
    };
    // Peak ticks follow from the speed: at 0.00786 a tick, 0.215 is used up after about 27 ticks
    // and 0.145 after about 18.
    const Case cases[] = {
        {100, true, 0.215f, 2.9f, 27},
        {2, true, 0.145f, 1.3f, 18},
        {2, false, 0.215f, 2.9f, 27}, // scripts and demos: always high
    };
    for (const Case& k : cases)
    {
        CChara_Human001* c = Player();
        CChara::ms_bControl = k.control;
        const float ground = c->GetPos().y;
        const Flight f = Jump(c, A::JUMP, k.holdA);
        EXPECT_FLOAT_EQ(f.takeOffSpd, k.spd) << k.holdA << " " << k.control;
        EXPECT_NEAR(f.rise, k.rise, 0.2f);
        EXPECT_NEAR(f.ticksToPeak, k.peak, 2);
        EXPECT_EQ(c->m_ActFlag, ACT::FLOAT) << "airborne in a default posture";
        EXPECT_EQ(c->m_ActTakeOnRev, A::NONE) << "the landing will be TAKEON";
        EXPECT_EQ(c->m_CurrentAnimName, "fall") << "the jump clip turned into the fall";
        EXPECT_NEAR(c->m_TakeOnOffsetY, CChara::FOOT_OFFSET, 1e-6f);
        EXPECT_GT(c->m_LastTakeOnPos.y, ground - 1e-3f);
        engine::GameObject::Destroy(c->GetGameObject());
        Frame();
    }
}

TEST_F(CharaActJumpTest, AStraightJumpDriftsOnlyWhenSteeredAndAForwardJumpDriftsAtOnce)
{
    struct Case
    {
        A act;
        int lever;
        const char* clip;
        float drift; // m_FloatDirXSpd ten ticks after take-off
    };
    // The lever moves the drift by 0.075 a tick: ten ticks forward give 0.75 from 0, and ten ticks
    // back bring 1 down to 0.25.
    const Case cases[] = {
        {A::JUMP, 0, "jump", 0.0f},
        {A::JUMP, FORWARD, "jump", 0.75f},
        {A::FJUMP, 0, "fjump", 1.0f},
        {A::FJUMP, BACK, "fjump", 0.25f},
    };
    for (const Case& k : cases)
    {
        CChara_Human001* c = Player();
        Press(BUTTON_A);
        Enter(c, k.act);
        EXPECT_EQ(c->m_CurrentAnimName, k.act == A::FJUMP ? "fjumpsit" : "jumpsit");
        EXPECT_EQ(c->m_ActFlag, ACT::STAND | ACT::JUMP);
        while (!c->tstPRGFLG(PRG::FLOAT))
            Frame();
        EXPECT_EQ(c->m_CurrentAnimName, k.clip);
        // The straight jump has this X speed too, yet stays where it is without the lever:
        // m_FloatDirXSpd decides how much of it is used.
        EXPECT_FLOAT_EQ(c->m_XSpd, 0.1f);
        Press(k.lever);
        const float x = c->GetPos().x;
        Frame(10);
        EXPECT_NEAR(c->m_FloatDirXSpd, k.drift, 1e-5f) << static_cast<int>(k.act) << " " << k.lever;
        // Steered back, the forward jump is still at 0.25 after ten ticks, so it has moved forward
        // the whole time.
        if (k.drift == 0.0f)
            EXPECT_NEAR(c->GetPos().x, x, 1e-5f) << "no drift without the lever";
        else
            EXPECT_GT(c->GetPos().x, x);
        engine::GameObject::Destroy(c->GetGameObject());
        Frame();
    }
}

TEST_F(CharaActJumpTest, AnAirJumpRisesAgainWithoutALift)
{
    for (A act : {A::FLOATJUMP, A::FLOATFJUMP})
    {
        CChara_Human001* c = Player();
        Press(BUTTON_A);
        Enter(c, A::JUMP);
        while (!c->tstPRGFLG(PRG::FLOAT))
            Frame();
        Frame(20);
        const float y = c->GetPos().y;
        // A leftover value, so that the NONE below shows the air jump clearing it.
        c->m_ActTakeOnRev = A::TAKEON;
        Enter(c, act);
        EXPECT_EQ(c->m_ActFlag, ACT::FLOAT);
        EXPECT_EQ(c->m_ActTakeOnRev, A::NONE);
        EXPECT_EQ(c->m_CurrentAnimName, "jump");
        // One tick has run: it rose by the full 0.185 and then lost 0.00786.
        EXPECT_FLOAT_EQ(c->m_YSpd, 0.185f - 0.00786f);
        EXPECT_NEAR(c->GetPos().y - y, 0.185f, 1e-4f) << "the first tick's rise, no lift";
        EXPECT_EQ(c->m_FloatDirXSpd, act == A::FLOATFJUMP ? 1.0f : 0.0f);
        ASSERT_GT(UntilClipEnd(c, 40), 0);
        Frame();
        EXPECT_EQ(c->m_CurrentAnimName, "fall");
        engine::GameObject::Destroy(c->GetGameObject());
        Frame();
    }
}

TEST_F(CharaActJumpTest, FallsLiftTheCapsuleAndReachTheFallLimit)
{
    // Airborne as the floor pass makes a character lifted out of reach of its floor.
    CChara_Human001* c = Player();
    c->SetXSpd(0.3f, 0.0f);
    c->orPRGFLG(PRG::FLOAT);
    const float y = c->GetPos().y;
    Enter(c, A::FALL);
    EXPECT_EQ(c->m_ActFlag, ACT::FLOAT);
    EXPECT_EQ(c->m_CurrentAnimName, "fall");
    // Lifted; the controller keeps its skin's width off the floor it starts on.
    EXPECT_NEAR(c->GetPos().y - y, CChara::FOOT_OFFSET, 0.06f);
    EXPECT_FLOAT_EQ(c->m_XSpd, 0.3f) << "a fall keeps the X speed it found";

    // Straight after a landing the lift is one and a half foot offsets.
    // (Set as the landing check leaves it; a request would forget the landing's id.)
    CChara_Human001* d = Player();
    d->m_TakeOnActionId = d->m_ActionId;
    d->orPRGFLG(PRG::FLOAT);
    const float dy = d->GetPos().y;
    d->m_ActNo = A::FALL;
    Frame();
    EXPECT_NEAR(d->GetPos().y - dy, 1.5f * CChara::FOOT_OFFSET, 1e-4f);

    // A fall from high up: the speed stops at the limit of 0.5 a tick.
    c->SetPos(glm::vec3(c->GetPos().x, 200.0f, 0.0f));
    // At no more than 0.5 a tick, 100 ticks cover at most 50 units, so the floor is still far
    // below. The exact comparison works because the speed is held at the limit.
    Frame(100);
    EXPECT_EQ(c->m_YSpd, -0.5f);
}

TEST_F(CharaActJumpTest, ARunOffTheEdgeKeepsItsSpeedAndTheLeverTurnsItsDrift)
{
    CChara_Human001* c = Player();
    c->SetPos(glm::vec3(0.0f, 100.0f, 0.0f)); // high above the floor, so the fall goes on
    Press(FORWARD);
    c->m_XSpd = 0.075f; // as the run-off leaves it
    c->orPRGFLG(PRG::FLOAT);
    Enter(c, A::RUNFALL);
    EXPECT_EQ(c->m_CurrentAnimName, "runfall");
    EXPECT_EQ(c->m_ActFlag, ACT::FLOAT);
    EXPECT_FLOAT_EQ(c->m_XSpd, 0.075f);
    Press(BACK);
    int ticks = 0;
    // 13 ticks leave 0.025 and the 14th gives -0.05, the first value not above 0. The cap of 40
    // ends the loop if the drift never turns.
    while (c->m_FloatDirXSpd > 0.0f && ticks < 40)
    {
        Frame();
        ++ticks;
    }
    EXPECT_EQ(ticks, 14) << "from 1 by 0.075 a tick";
    // From -0.05, 13 more ticks are enough to reach -1; the rest show that it stops there.
    Frame(20);
    EXPECT_EQ(c->m_FloatDirXSpd, -1.0f);
}

TEST_F(CharaActJumpTest, TheLandingCreepsWithTheLeverAndEndsInTheStance)
{
    struct Case
    {
        int lever;
        float spd;
    };
    CChara_Human001* c = Player();
    for (const Case& k : {Case{FORWARD, 0.05f}, Case{BACK, -0.05f}, Case{0, 0.0f}})
    {
        // Speeds the landing has to replace: X by the creep of the lever, Y by 0.
        c->m_XSpd = 0.2f;
        c->m_YSpd = -0.3f;
        Press(k.lever);
        Enter(c, A::TAKEON);
        EXPECT_EQ(c->m_ActFlag, ACT::SIT | ACT::JUMP);
        EXPECT_TRUE(c->tstPRGFLG(PRG::ACTIVE)) << "nothing replaces the landing before its clip ends";
        EXPECT_EQ(c->m_CurrentAnimName, "takeon");
        EXPECT_FLOAT_EQ(c->m_XSpd, k.spd) << k.lever;
        EXPECT_EQ(c->m_YSpd, 0.0f);
        const int ticks = UntilClipEnd(c, 30);
        ASSERT_GT(ticks, 0);
        Frame();
        // The lever is still held here, so the stance follows the landing even when steered.
        EXPECT_EQ(c->m_ActNo, A::KAMAE) << k.lever;
        Press(0);
        Frame();
    }
}

TEST_F(CharaActJumpTest, TheSlideIsALowAttackThatRunsOutByItself)
{
    CChara_Human001* c = Player();
    Press(DOWN | BUTTON_A);
    Enter(c, A::SLIDING);
    EXPECT_EQ(c->m_ActFlag, ACT::SIT | ACT::ATTACK);
    using ATK = CChara::ATK_FLAG;
    EXPECT_EQ(c->m_AtkFlag, ATK::POW_W | ATK::UKI | ATK::SONIC | ATK::BLOW);
    EXPECT_TRUE(c->tstNOTFLG(CChara::NOT_FLAG::BODY)) << "no pushing while sliding";
    EXPECT_EQ(c->m_AttackTime, 8.0f);
    EXPECT_EQ(c->m_AttackTimeEnd, 16.0f);
    EXPECT_EQ(c->m_AtkAngle, 70.0f);
    EXPECT_EQ(c->m_TecPowRate, 1.0f);
    ASSERT_EQ(c->m_AttackCollision.size(), 2u) << "on the hip and the left leg";
    for (const auto& s : c->m_AttackCollision)
        EXPECT_EQ(s->m_Radius, 0.4f);
    Press(DOWN);
    EXPECT_EQ(c->m_XSpd, 0.0f);
    Frame(3);
    EXPECT_FLOAT_EQ(c->m_XSpd, 0.28f - 0.00875f) << "the push starts at tick 3";
    // Read after the first tick of the push, so the distance below starts with a step of 0.28 -
    // 0.00875.
    const float x = c->GetPos().x;
    int ticks = 0;
    while (c->m_ActNo == A::SLIDING && ticks < 60)
    {
        Frame();
        ++ticks;
        if (c->m_ActNo == A::SLIDING && c->m_ActionTime < 32.0f)
        {
            EXPECT_TRUE(c->tstNOTFLG(CChara::NOT_FLAG::BODY)) << ticks;
        }
    }
    EXPECT_EQ(c->m_ActNo, A::KAMAE);
    EXPECT_EQ(c->m_XSpd, 0.0f);
    // Ticks 4 to 31 of the push, then the stance at tick 32 stops what is left of it:
    // 28 x 0.28 - 0.00875 x (1 + ... + 28).
    EXPECT_NEAR(c->GetPos().x - x, 4.2875f, 1e-3f);
}

// A drop through a floating floor passes that floor, and once its 20 ticks have gone (a fall of
// about 1.6) the next floating floor catches it, though the capsule is still leaving the first.
TEST_F(CharaActJumpTest, ADropThroughAFloatingFloorLandsOnTheNextOneBelow)
{
    auto plank = [](float top) {
        engine::GameObject* go = engine::GameObject::Create("plank");
        go->SetLayer(CGameManager::FIELDFLOAT);
        // The box is 0.2 thick and centred 0.1 below top, so its upper face lies at top.
        go->GetTransform().SetPosition(glm::vec3(0.0f, top - 0.1f, 0.0f));
        go->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(40.0f, 0.2f, 8.0f));
        go->AddComponent<CFieldFloatColl>();
        return go;
    };
    engine::GameObject* upper = plank(6.0f);
    // The gap of 1.8 is a little more than the fall of about 1.6 during the 20 ticks, so the lower
    // plank is reached only after they have gone.
    engine::GameObject* lower = plank(6.0f - 1.8f);
    CChara_Human001* c = Player();
    c->SetPos(glm::vec3(0.0f, 6.0f, 0.0f));
    c->ForceTakeOn(true);
    Frame(2);
    // Without a firm stand on the upper plank first, landing on the lower one would not prove a
    // drop through it.
    ASSERT_EQ(c->m_FloorTransform.Get(), upper);
    ASSERT_FALSE(c->tstPRGFLG(PRG::FLOAT));
    const engine::CharacterController* cc = c->Controller();
    ASSERT_TRUE(cc);
    ASSERT_GT(cc->GetHeight() + 0.3f, 1.8f) << "the capsule is still leaving the upper plank on reaching the lower";

    Enter(c, A::GETDOWN);
    ASSERT_EQ(c->m_ActNo, A::GETDOWN);
    // Waits until the drop state has ended and the character is no longer airborne, so the checks
    // see the finished landing.
    for (int i = 0; i < 200 && (c->m_ActNo == A::GETDOWN || c->tstPRGFLG(PRG::FLOAT)); ++i)
        Frame();
    EXPECT_FALSE(c->tstPRGFLG(PRG::FLOAT));
    EXPECT_NEAR(c->GetPos().y, 6.0f - 1.8f, 0.1f);
    // The height alone would not tell which object carries the character; the floor it recorded
    // does.
    EXPECT_EQ(c->m_FloorTransform.Get(), lower);
}
