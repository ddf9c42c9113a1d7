/*
 * Drives the movement of projectiles one tick at a time and compares angle, speed and position
 * with values worked out by hand. The shots come from CShotManager, fired by the fixture's m_U or
 * m_V, and most tests set their fields directly and then call a single update function, so nothing
 * else moves the shot between two readings. Step() is used instead where a whole frame matters:
 * arming a mine, removing an ended shot, bringing up the camera. Ricochets depend on that camera,
 * since they bounce only when there are screen edges.
 */
#include "ShotFixture.h"
#include "core/libdef.h"
#include "engine/render/CameraComponent.h"
#include "stage/CCamera.h"

#include <cmath>

namespace
{
using T = CShotManager::eTYPE;
using E = CEquipData::eELEMENT;
using A = CEquipData::eADDEFF;
using H = CChara::eWEAPONHANDTYPE;
using MOV = CShotInstance::eMOVTYPE;
// glm's constructor takes w first, so this is the identity rotation.
const glm::quat ID(1.0f, 0.0f, 0.0f, 0.0f);
} // namespace

TEST_F(ShotTest, HomingTurnsAtItsRateAndFliesStraightWithoutATarget)
{
    // The target straight above: 90 degrees off a heading of 0, turned at 5 a tick.
    m_V->GetTransform()->SetPosition(glm::vec3(0, 30, 0));
    Frame(); // its node matrices follow
    CShotInstance* s = CShotManager::Create(m_U, E::NONE, A::NONE, T::INDUCTOR, glm::vec3(0, 1, 0), ID, true);
    s->m_MoveType = MOV::HOMING;
    s->m_MoveRangeAngle = 360.0f;
    s->m_AddMoveAngle = 5.0f;
    // Almost no speed: 18 ticks cover under 0.002 units, so the target stays straight above and
    // only the turning is measured.
    s->m_Spd = glm::vec3(0.0001f, 0, 0);
    s->m_TimeMax = -1.0f;
    // 17 turns of 5 give 85, and the 18th gives 90. The tolerance of 0.5 is far below one turn, so
    // a tick too many or too few fails.
    for (int i = 0; i < 17; ++i)
        s->UpdateHoming(1.0f);
    EXPECT_NEAR(s->m_MoveAngle, 85.0f, 0.5f);
    s->UpdateHoming(1.0f);
    EXPECT_NEAR(s->m_MoveAngle, 90.0f, 0.5f) << "faced after 18 frames";

    // No target of another side: straight on along its heading, its speed capped per axis.
    m_V->m_No = 0;
    CShotInstance* t = CShotManager::Create(m_U, E::NONE, A::NONE, T::INDUCTOR, glm::vec3(0, 1, 0), ID, true);
    t->m_MoveType = MOV::HOMING;
    t->m_MoveAngle = 30.0f;
    t->m_Spd = glm::vec3(-0.2f, 0, 0);
    // The limit of 0.1 does not shorten this flight: -0.2 is already below it, and the step is
    // still expected to be 0.2 long.
    t->m_MaxSpd = glm::vec3(0.1f, 0, 0);
    const glm::vec3 p0 = Pos(t);
    t->UpdateHoming(1.0f);
    EXPECT_FLOAT_EQ(t->m_MoveAngle, 30.0f);
    const glm::vec3 d = Pos(t) - p0;
    EXPECT_NEAR(glm::length(d), 0.2f, 1e-5f) << "a negative speed still flies forward";
    // 57.29578 turns radians into degrees. Flying backwards would have the same length but give
    // -150 here.
    EXPECT_NEAR(std::atan2(d.y, d.x) * 57.29578f, 30.0f, 0.01f);
}

TEST_F(ShotTest, MinesOrbitAndStopWithoutTheirShooter)
{
    CShotInstance* m = CShotManager::CreateMine(m_U, H::NONE, E::NONE, A::NONE, glm::vec3(0, 1, 0), 600);
    ASSERT_NE(m, nullptr);
    m->UpdateMine(1.0f);
    EXPECT_FLOAT_EQ(m->m_MoveAngle, 4.5f) << "ticks + 3.5 a frame";
    const glm::vec3 goal = m_U->GetNodePos(CChara::NODE_BODY) + glm::vec3(1.75f, 0, 0);
    // One tick closes a quarter of the gap to the goal, so a gap of 2 would shrink to 1.5.
    EXPECT_NEAR(glm::length(Pos(m) - (glm::vec3(0, 1, 0) + (goal - glm::vec3(0, 1, 0)) * 0.25f)), 0.0f, 1e-4f);

    CShotInstance* f = CShotManager::CreateFMine(nullptr, H::NONE, E::NONE, A::NONE, glm::vec3(0, 5, 0),
                                                 glm::vec3(0.01f, 0, 0), glm::vec3(0), 600);
    ASSERT_NE(f, nullptr);
    // The comparison is strict: the hit check is still off in frame 41 and comes on in frame 42,
    // the last one run.
    for (int frame = 1; frame <= 42; ++frame)
    {
        Step();
        EXPECT_EQ(f->m_bHitCheck, frame > 41) << "a floating mine arms once its time is above 40, frame " << frame;
    }
}

TEST_F(ShotTest, DecoysDriftAndPullProjectiles)
{
    CShotInstance* d = CShotManager::CreateDecoy(m_U, H::NONE, glm::vec3(0, 5, 0));
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->m_bHitCheck);
    EXPECT_EQ(d->m_Ref, 10);
    d->m_Spd = glm::vec3(0.01f, 0, 0);
    d->m_Acc = glm::vec3(-0.004f, 0, 0);
    d->UpdateDecoy(1.0f);
    EXPECT_FLOAT_EQ(d->m_Spd.x, 0.006f);
    d->UpdateDecoy(1.0f);
    // The speed goes 0.006, then 0.002; the third step would reach -0.002, so speed and
    // acceleration are both set to 0.
    d->UpdateDecoy(1.0f);
    EXPECT_EQ(d->m_Spd.x, 0.0f) << "the sideways drift stops instead of reversing";
    EXPECT_EQ(d->m_Acc.x, 0.0f);

    // An enemy bubble moves 0.05 toward the player's decoy, other normal shots 0.1, a bouncing shot
    // 0.2 (pulled twice a frame).
    struct Case
    {
        T type;
        bool ricochet;
        float pull;
    };
    for (const Case k : {Case{T::BUBBLE, false, 0.05f}, Case{T::BULLET, false, 0.1f}, Case{T::BULLET, true, 0.2f}})
    {
        SCOPED_TRACE(k.pull);
        // Fired by the other side and level with the decoy, so the whole pull runs along X.
        CShotInstance* s = CShotManager::Create(m_V, E::NONE, A::NONE, k.type, glm::vec3(3, 5, 0), ID, true);
        const glm::vec3 before = Pos(s);
        if (k.ricochet)
            s->UpdateRicochet(1.0f); // no game camera here: no bounce, both pulls
        else
            s->UpdateNormal(1.0f);
        EXPECT_NEAR(glm::length(Pos(s) - before), k.pull, 1e-5f);
        // The length alone would also accept a push away from the decoy; this fixes the direction.
        EXPECT_LT(Pos(s).x, before.x);
    }
}

TEST_F(ShotTest, TheShurikenTurnsAt70AndEndsWhenItsThrowerIsGone)
{
    CShotInstance* s = CShotManager::CreateShuriken(m_U, H::NONE, 1, E::NONE, A::NONE, glm::vec3(0, 5, 0));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->m_Type, T::SHURIKEN2);
    int turned = 0;
    // The limit of 80 ends the loop if the shuriken never turns; turned then stays 0 and the check
    // below fails.
    for (int tick = 1; tick <= 80 && !turned; ++tick)
    {
        s->UpdateShuriken(1.0f);
        // The update is called on its own, so the test advances the time itself, after the call:
        // tick 71 is the one that sees 70.
        s->m_ActionTime += 1.0f;
        if (s->m_Step == 1)
            turned = tick;
    }
    EXPECT_EQ(turned, 71) << "the braking turns it on the tick after 70";
    EXPECT_GE(s->m_ShurikenTimer, 40.0f);
    EXPECT_NE(s->m_Ref, 0) << "not caught in its first 60 ticks";

    // A thrower that is gone: nothing to come back to, the shuriken ends.
    CShotInstance* lost = CShotManager::CreateShuriken(m_U, H::NONE, 0, E::NONE, A::NONE, glm::vec3(0, 5, 0));
    // An id that is meant to match no character, with the step set to 1, the one the loop above
    // waits for as the turn.
    lost->m_UserCharaUniqueId = 987654;
    lost->m_Step = 1;
    lost->UpdateShuriken(1.0f);
    // Ending takes two stages: the update only drops m_Ref to 0, and the object goes away in the
    // following Step().
    EXPECT_EQ(lost->m_Ref, 0);
    Step();
    EXPECT_FALSE(Alive(lost));
}

TEST_F(ShotTest, RicochetWithoutAGameCameraFliesOn)
{
    CShotInstance* r = CShotManager::CreateRicochet(m_U, H::NONE, E::NONE, A::NONE, glm::vec3(0, 5, 0), 0.25f);
    ASSERT_NE(r, nullptr);
    // A bounce would flip the sign of a speed, set an edge flag in m_Step and renew the attack id;
    // all three are checked.
    r->m_Spd = glm::vec3(-0.25f, 0.1f, 0);
    const unsigned int id = r->m_AttackId;
    for (int i = 0; i < 3; ++i)
        r->UpdateRicochet(1.0f);
    EXPECT_EQ(r->m_Step, 0) << "no bounce without screen edges";
    EXPECT_EQ(r->m_AttackId, id);
    EXPECT_FLOAT_EQ(r->m_Spd.x, -0.25f);
}

// Leaving the screen at a corner bounces on both axes in one frame, with one sound and one fresh
// attack id; the edge flags keep it from bouncing off the same edges again before the opposite ones.
// A bouncing ray bounces alike without the sound. (The corner is taken near the camera, within the
// sound's range of 15.)
TEST_F(ShotTest, RicochetAtACornerBouncesOnBothAxesOnce)
{
    engine::GameObject* cam = engine::GameObject::Create("FieldCamera");
    cam->GetTransform().SetPosition(glm::vec3(0.0f, 1.0f, -12.0f));
    cam->AddComponent<engine::CameraComponent>();
    cam->AddComponent<CCamera>();
    Step();
    // Without a camera no ricochet bounces, as the test above shows, so the cases below would mean
    // nothing.
    ASSERT_NE(CCamera::GetCamera(), nullptr);
    struct Case
    {
        T kind;
        size_t sounds;
    };
    for (const Case k : {Case{T::RICOCHET, 1}, Case{T::RICOCHETRAY, 0}})
    {
        SCOPED_TRACE(static_cast<int>(k.kind));
        // Counted anew for each case, so sounds from the previous one do not enter the difference.
        const size_t before = Sounds(eSoundID::RICOCHET).size();
        // About 8.8 units from the camera: offsets of 6, 5 and 4.
        CShotInstance* r =
            CShotManager::CreateRicochet(m_U, H::NONE, E::NONE, A::NONE, glm::vec3(-6.0f, -4.0f, -8.0f), 0.25f);
        ASSERT_NE(r, nullptr);
        // Changed after creation, so both kinds run through the same setup.
        r->m_Type = k.kind;
        r->m_Spd = glm::vec3(-0.25f, -0.1f, 0.0f);
        const unsigned int id = r->m_AttackId;
        r->UpdateRicochet(1.0f);
        EXPECT_EQ(r->m_Step, CShotInstance::MINX | CShotInstance::MINY);
        EXPECT_FLOAT_EQ(r->m_Spd.x, 0.25f);
        EXPECT_FLOAT_EQ(r->m_Spd.y, 0.1f);
        EXPECT_NE(r->m_AttackId, id) << "a fresh attack id";
        EXPECT_EQ(Sounds(eSoundID::RICOCHET).size() - before, k.sounds);
        const unsigned int bounced = r->m_AttackId;
        r->m_Spd = glm::vec3(-0.25f, -0.1f, 0.0f); // still beyond both edges, heading out again
        r->UpdateRicochet(1.0f);
        EXPECT_EQ(r->m_AttackId, bounced) << "no second bounce off the same edges";
        EXPECT_FLOAT_EQ(r->m_Spd.x, -0.25f);
        engine::GameObject::Destroy(r->GetGameObject());
    }
}

TEST_F(ShotTest, FallTimesAndTheGrenadeMarker)
{
    EXPECT_EQ(lib::libdef::CalcFallTimeFromLength(5.0f, 0.0f, 0.0f), 0.0f) << "a fall that never gains ground";
    EXPECT_EQ(lib::libdef::CalcFallTimeFromLength(5.0f, -1.0f, -0.1f, 0.35f), 0.0f);
    // A positive speed closes the distance: 3 units at 1 a tick take 3 ticks. In the two calls
    // above the distance is never covered, and 0 stands for that, so callers must not read it as
    // an immediate landing.
    EXPECT_EQ(lib::libdef::CalcFallTimeFromLength(3.0f, 1.0f, 0.0f), 3.0f);

    CShotInstance* g = CShotManager::Create(m_U, E::NONE, A::NONE, T::GRENADE, glm::vec3(0, 2, 0), ID, true);
    ASSERT_NE(g, nullptr);
    // A place far from any expected result, so the checks at the end pass only if the landing
    // point was really written.
    glm::vec3 landing(99.0f);
    g->m_Spd = glm::vec3(0.1f, 0.1f, 0);
    g->m_Acc = glm::vec3(0);
    EXPECT_EQ(m_U->CalcGrenadeLanding(*g, landing), 0.0f) << "no downward acceleration: no marker";
    g->m_Spd = glm::vec3(0.0f, 0.1f, 0);
    g->m_Acc = glm::vec3(0, -0.01f, 0);
    const float time = m_U->CalcGrenadeLanding(*g, landing);
    // At 0.1 up and 0.01 down per tick the grenade is back at its starting height after about 20
    // ticks, with 2 units still to fall.
    EXPECT_GT(time, 20.0f);
    EXPECT_NEAR(landing.x, 0.0f, 1e-4f) << "thrown straight up: right below";
    EXPECT_NEAR(landing.y, 0.0f, 0.01f);
}
