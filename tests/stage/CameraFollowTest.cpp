/*
 * Checks how CCamera finds its position: following a target, gliding along a timed move or playing
 * a clip. Tests put targets and settings into the world, then either run whole frames with Tick
 * and read the camera's position, or call CalcNormalCamera directly to see the goal alone. Those
 * direct calls still advance the camera's smoothed offsets, so the number and order of calls are
 * part of the expected values. A new camera carries WARP, which lands its first followed frame on
 * the goal, and many tests spend one tick on that to start from a settled state.
 */
#include "CameraFixture.h"

#include "engine/base/Log.h"
#include "engine/render/ClipPlayer.h"
#include "engine/render/TransformClip.h"

#include <nlohmann/json.hpp>

namespace
{

// The length of one tick as World::Step takes it, for tests that need a single long frame instead
// of several short ones.
constexpr float TICK = lib::libdef::TICK_DIVISOR;

// The follow goal of a target standing at feet, facing +x, in FIELD with no enemies, after the
// look-ahead has reached its bound: feet + offset + (1.5, 0, 0).
glm::vec3 PlainGoal(const CCamera& cam, const glm::vec3& feet)
{
    // The later tests show an offset of (0, 1.5, -30), so feet at (3, 2, 0) give the goal (4.5,
    // 3.5, -30).
    return feet + cam.m_FieldCameraOffset + glm::vec3(1.5f, 0.0f, 0.0f);
}

using CameraFollowTest = CameraFixture;

TEST_F(CameraFollowTest, WarpLandsOnGoalPlusZoomAndShakesInOneFrame)
{
    MakeCamera();
    MakeTarget({3, 2, 0});
    m_Camera->m_FieldCameraZoom = {0, 0, -4};
    m_Camera->m_Shake.SetShake({0.5f, 0, 0}, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, 10);
    ASSERT_TRUE(CCamera::tstFLG(m_Camera->m_Flag, CCamera::WARP)) << "a new camera snaps first";
    Tick();
    // Goal (4.5, 3.5, -30) plus shake and zoom is (5, 3.5, -34), reached in one frame.
    ExpectNearVec(CamPos(), PlainGoal(*m_Camera, {3, 2, 0}) + glm::vec3(0.5f, 0, -4));
    EXPECT_FALSE(CCamera::tstFLG(m_Camera->m_Flag, CCamera::WARP));
    // without WARP the next frames only approach
    m_Camera->m_Shake.Reset();
    const glm::vec3 before = CamPos();
    m_Camera->m_FieldCameraZoom = {0, 0, 0};
    Tick();
    const glm::vec3 goal = PlainGoal(*m_Camera, {3, 2, 0});
    // One tick closes a twentieth of the gap: with the zoom gone, z has 4 to cover and moves from
    // -34 to -33.8.
    ExpectNearVec(CamPos(), before + (goal - before) * 0.05f);
}

// While the moving target is out of the picture, the follow rate grows by 0.0025 a tick and the
// hold time is kept at 30. Once it is back, the rate goes on rising until the hold has run out,
// then falls by 0.005 a tick. It stays between 0.05 and 0.25.
TEST_F(CameraFollowTest, TheRateRisesWhileTheTargetRunsOffScreenAndHoldsThirtyTicks)
{
    MakeCamera();
    // the camera is held at x 0, so a target far to the right stays out of the picture
    m_Camera->m_ClipMin.x = m_Camera->m_ClipMax.x = 0.0f;
    CCameraTestTarget* t = MakeTarget({0, 0, 0});
    Tick(); // WARP: rate back to 0.05
    t->GetTransform()->SetPosition({60, 0, 0});
    t->m_Speed = {0.5f, 0.0f};
    Tick(10);
    EXPECT_NEAR(m_Camera->m_StateFieldTmpRate, 0.075f, 1e-5f);
    EXPECT_FLOAT_EQ(m_Camera->m_StateFieldTmpRateReturnTime, 30.0f);
    t->GetTransform()->SetPosition({0, 0, 0});
    // One tick short of the hold, so the rate has risen 29 more times, to 0.1475. The next tick
    // ends the hold and already falls, to 0.1425.
    Tick(29);
    EXPECT_NEAR(m_Camera->m_StateFieldTmpRate, 0.075f + 29 * 0.0025f, 1e-5f) << "still rising while the hold lasts";
    Tick();
    EXPECT_NEAR(m_Camera->m_StateFieldTmpRate, 0.075f + 29 * 0.0025f - 0.005f, 1e-5f) << "then falling";
    // Falling from 0.1425 to 0.05 takes 19 ticks; the rest show that it stops there.
    Tick(100);
    EXPECT_FLOAT_EQ(m_Camera->m_StateFieldTmpRate, 0.05f);

    t->GetTransform()->SetPosition({60, 0, 0});
    // The climb from 0.05 to 0.25 takes 80 ticks, so 200 reach the upper bound with room to spare.
    Tick(200);
    EXPECT_FLOAT_EQ(m_Camera->m_StateFieldTmpRate, 0.25f) << "at most 0.25";
}

TEST_F(CameraFollowTest, OnlyAMovingTargetRaisesTheRate)
{
    MakeCamera();
    // Pinning y keeps the camera from climbing after the target, which would bring it back into
    // the picture.
    m_Camera->m_ClipMin.y = m_Camera->m_ClipMax.y = 0.0f;
    CCameraTestTarget* t = MakeTarget({0, 0, 0});
    Tick();
    t->GetTransform()->SetPosition({0, 40, 0}); // head above the top of the picture
    Tick(20);
    EXPECT_FLOAT_EQ(m_Camera->m_StateFieldTmpRate, 0.05f) << "standing still";
    t->m_Speed = {0.0f, 0.5f};
    // Four ticks at 0.0025 each: 0.05 becomes 0.06.
    Tick(4);
    EXPECT_NEAR(m_Camera->m_StateFieldTmpRate, 0.06f, 1e-5f);
}

TEST_F(CameraFollowTest, ALongFrameStopsAtTheGoalInsteadOfPassingIt)
{
    MakeCamera();
    CCameraTestTarget* t = MakeTarget({2, 0, 0});
    Tick();
    t->GetTransform()->SetPosition({10, 0, 0});
    // The camera starts at x 3.5 with its goal at 11.5. A factor of 0.05 x 40 = 2 would put it at
    // 19.5, so the factor has to be limited to 1.
    m_World.Step(40 * TICK); // 0.05 x 40 ticks would carry the camera twice the distance
    ExpectNearVec(CamPos(), PlainGoal(*m_Camera, {10, 0, 0}), 1e-3f);
    m_World.Step(40 * TICK);
    SCOPED_TRACE("and stays, no swinging");
    ExpectNearVec(CamPos(), PlainGoal(*m_Camera, {10, 0, 0}), 1e-3f);
}

// The warp frame uses rate 1 and takes the look-ahead at once. After that it moves by 0.075 a
// tick, so the turn from 1.5 to -1.5 needs 40 ticks: after 10 it stands at 0.75, and after 50 it
// has been stopped at the bound.
TEST_F(CameraFollowTest, TheLookAheadTurnsWithTheFacingAndSnapsOnRateOne)
{
    MakeCamera();
    CCameraTestTarget* t = MakeTarget();
    Tick();
    EXPECT_FLOAT_EQ(m_Camera->m_PlayerDirOffset, 1.5f);
    t->m_Roll = 180.0f;
    Tick(10);
    EXPECT_NEAR(m_Camera->m_PlayerDirOffset, 0.75f, 1e-5f);
    Tick(40);
    EXPECT_FLOAT_EQ(m_Camera->m_PlayerDirOffset, -1.5f);
    // The flag freezes the value where it is; it neither follows the new facing nor goes back to
    // 0.
    m_Camera->m_Flag |= CCamera::NDIROFFSET;
    t->m_Roll = 0.0f;
    Tick(5);
    EXPECT_FLOAT_EQ(m_Camera->m_PlayerDirOffset, -1.5f) << "NDIROFFSET: no look-ahead";
}

TEST_F(CameraFollowTest, AJumpIsFollowedOnlyInPartAndOnTheCeilingTheOtherWay)
{
    MakeCamera();
    CCameraTestTarget* t = MakeTarget({0, 5, 0});
    t->m_bFloat = true;
    t->m_FloorY = 2.0f; // 3 above the floor: compensation -1.75 at most
    for (int i = 0; i < 10; ++i)
        m_Camera->CalcNormalCamera(t, 0.05f, true);
    // The compensation builds up across calls, so ten calls give -0.75. Rate 1 below takes the
    // rest in one step.
    EXPECT_NEAR(m_Camera->m_PlayerTgtYOffset, -0.75f, 1e-5f) << "0.075 a call";
    glm::vec3 g = m_Camera->CalcNormalCamera(t, 1.0f, true);
    EXPECT_FLOAT_EQ(m_Camera->m_PlayerTgtYOffset, -1.75f);
    // Feet at 5, offset 1.5, less 1.75: the goal is at 4.75, although the target is 3 above its
    // floor.
    EXPECT_NEAR(g.y, 5 + 1.5f - 1.75f, 1e-5f);

    // roll 180: standing on the ceiling, a jump goes down; the offset is subtracted
    t->m_RollZ = 180.0f;
    // The floor is now 1 above the feet. That is under the limit of 1.75, so the whole distance
    // counts and the compensation is -1.
    t->m_FloorY = 6.0f;
    g = m_Camera->CalcNormalCamera(t, 1.0f, true);
    EXPECT_FLOAT_EQ(m_Camera->m_PlayerTgtYOffset, -1.0f);
    EXPECT_NEAR(g.y, 5 - 1.5f + 1.0f, 1e-4f) << "offset turned by the roll, compensation subtracted";

    t->m_bFloat = false;
    m_Camera->CalcNormalCamera(t, 0.05f, true);
    EXPECT_NEAR(m_Camera->m_PlayerTgtYOffset, -0.925f, 1e-5f) << "landed: back toward 0";
}

TEST_F(CameraFollowTest, AFloatingFloorLiftsTheCameraInStepsPerCall)
{
    MakeCamera();
    CCameraTestTarget* t = MakeTarget();
    t->m_bOnFloatFloor = true;
    t->m_FloatFloorOffsetY = -0.5f;
    // Steps of 0.2 toward -0.5; the third would overshoot to -0.6 and stops at the target value
    // instead.
    const float expected[] = {-0.2f, -0.4f, -0.5f, -0.5f};
    for (float e : expected)
    {
        m_Camera->CalcNormalCamera(t, 0.05f, true);
        EXPECT_NEAR(m_Camera->m_FloatCollOffset, e, 1e-6f);
    }
    t->m_bOnFloatFloor = false;
    m_Camera->CalcNormalCamera(t, 0.05f, true);
    EXPECT_NEAR(m_Camera->m_FloatCollOffset, -0.4f, 1e-6f) << "off the floor: 0.1 a call back to 0";
    t->m_bOnFloatFloor = true;
    t->m_FloatFloorOffsetY = 0.7f;
    m_Camera->CalcNormalCamera(t, 1.0f, true);
    EXPECT_FLOAT_EQ(m_Camera->m_FloatCollOffset, 0.7f) << "rate 1 takes it at once";
    t->m_bFloat = true;
    m_Camera->CalcNormalCamera(t, 0.05f, true);
    EXPECT_NEAR(m_Camera->m_FloatCollOffset, 0.6f, 1e-6f) << "airborne counts as off the floor";
}

TEST_F(CameraFollowTest, TheClipBoxAndTheLockBoxLimitXAndYButNeverZ)
{
    MakeCamera();
    CCameraTestTarget* t = MakeTarget({20, 30, 7});
    m_Camera->m_ClipMin = {-5, -5, -5};
    m_Camera->m_ClipMax = {5, 5, 5};
    glm::vec3 g = m_Camera->CalcNormalCamera(t, 1.0f, true);
    // The unclipped goal is (21.5, 31.5, -23). x and y are cut to 5, while z stays at -23 though
    // the box says -5 to 5; cutting it would push the camera into the scene.
    ExpectNearVec(g, {5, 5, 7 - 30});
    t->GetTransform()->SetPosition({-20, -30, 0});
    g = m_Camera->CalcNormalCamera(t, 1.0f, true);
    EXPECT_FLOAT_EQ(g.x, -5.0f);
    EXPECT_FLOAT_EQ(g.y, -5.0f);

    m_Camera->m_Flag |= CCamera::NCLIP;
    g = m_Camera->CalcNormalCamera(t, 1.0f, true);
    EXPECT_FLOAT_EQ(g.x, -20 + 1.5f);
    m_Camera->m_Flag &= ~CCamera::NCLIP;

    // a lock is up: the lock box, narrowed or widened by the zoom's z / 5
    CCameraWorld::IsFieldLockCollision = [] { return true; };
    // The zoom's -10 / 5 = -2 narrows the box from 8 to 6 on each side. The result, 6, lies
    // outside the clip box of 5, so during a lock this box replaces the clip box and is not
    // applied on top of it.
    m_Camera->m_BaseLockClipMin = {-8, -50, 0};
    m_Camera->m_BaseLockClipMax = {8, 50, 0};
    m_Camera->m_FieldCameraZoom = {0, 0, -10};
    t->GetTransform()->SetPosition({20, 0, 0});
    g = m_Camera->CalcNormalCamera(t, 1.0f, true);
    EXPECT_FLOAT_EQ(g.x, 6.0f);
    EXPECT_FLOAT_EQ(m_Camera->m_LockClipMin.x, -6.0f);
}

TEST_F(CameraFollowTest, FramingFollowsTheSpreadOfTheEnemies)
{
    MakeCamera();
    CCameraTestTarget* t = MakeTarget();
    const glm::vec3 base = m_Camera->CalcNormalCamera(t, 1.0f, true);
    EXPECT_FLOAT_EQ(base.z, -30.0f) << "FIELD without enemies: spread 10, no change";

    m_Camera->m_State = CCamera::eSTATE::FIELD2;
    glm::vec3 g = m_Camera->CalcNormalCamera(t, 1.0f, true);
    // The spread of 10 out of a limit of 30 gives k = 1/3, which moves the camera 20 x k back and
    // 2 x k up.
    EXPECT_NEAR(g.z, -30.0f - 20.0f / 3.0f, 1e-4f) << "FIELD2: k = 10 / 30";
    EXPECT_NEAR(g.y, 1.5f + 2.0f / 3.0f, 1e-4f);

    // The lambdas capture nothing and read these statics, so changing a value changes what the
    // function reports without installing it again.
    static float s_Dist = 0.0f;
    static glm::vec3 s_Far(0.0f);
    CCameraWorld::EnemyNum = [] { return 1; };
    CCameraWorld::FarEnemyDistanceX = [](const glm::vec3&, bool, float& d, glm::vec3& far) {
        d = s_Dist;
        far = s_Far;
        return true;
    };
    m_Camera->m_State = CCamera::eSTATE::FIELD;
    s_Dist = 4.0f;
    g = m_Camera->CalcNormalCamera(t, 1.0f, true);
    // Spread 4 out of 10 leaves 1 - 0.4 = 0.6, which brings the camera 5 x 0.6 = 3 closer and
    // lowers it by 0.18.
    EXPECT_NEAR(g.z, -30.0f + 0.6f * 5.0f, 1e-4f) << "a near enemy brings the camera closer";
    EXPECT_NEAR(g.y, 1.5f - 0.6f * 0.3f, 1e-4f);
    s_Dist = 12.0f;
    EXPECT_FLOAT_EQ(m_Camera->CalcNormalCamera(t, 1.0f, true).z, -30.0f) << "limited to 10: no change";
    CCameraWorld::FarEnemyDistanceX = [](const glm::vec3&, bool, float&, glm::vec3&) { return false; };
    m_Camera->m_State = CCamera::eSTATE::FIELD2;
    EXPECT_NEAR(m_Camera->CalcNormalCamera(t, 1.0f, true).z, -50.0f, 1e-4f) << "none qualifies: the full limit";

    // versus a boss 8 to the right: pulled toward it and back by the whole distance
    CCameraWorld::IsBossChara = [] { return true; };
    CCameraWorld::FarEnemyDistanceX = [](const glm::vec3&, bool versus, float& d, glm::vec3& far) {
        d = versus ? 8.0f : 0.0f;
        far = {8, 0, 0};
        return true;
    };
    m_Camera->m_State = CCamera::eSTATE::VERSUS;
    g = m_Camera->CalcNormalCamera(t, 1.0f, true);
    const float x = 8.0f * 0.35f; // feet x 0 (the offset's x is 0), then the look-ahead
    EXPECT_NEAR(g.x, x + 1.5f, 1e-4f);
    // With the boss at 8, x is 2.8, so y is 1.5 + 0.26 + 0.4 = 2.16.
    EXPECT_NEAR(g.y, 1.5f + (8.0f - x) * 0.05f + 8.0f * 0.05f, 1e-4f);
    EXPECT_NEAR(g.z, -38.0f, 1e-4f);
    // The replaced function reports distance 0 when it is not asked for versus, so the full 5 is
    // applied and z ends at -25.
    t->m_ActNo = 100; // a finisher: no versus framing, the plain spread (0 here) brings it 5 closer
    EXPECT_NEAR(m_Camera->CalcNormalCamera(t, 1.0f, true).z, -25.0f, 1e-4f);
}

// Halfway through 10 ticks the curves differ: NORMAL has covered half, BRK three quarters because
// it starts fast, ACC one quarter because it starts slowly. The extra tick after the end shows
// that the camera stays on the goal.
TEST_F(CameraFollowTest, MovesGlideByTheirCurveAndAZeroTimeEndsAtOnce)
{
    MakeCamera();
    const struct
    {
        CCamera::eTGTMOVETYPE type;
        float half;
    } cases[] = {{CCamera::NORMAL, 5.0f}, {CCamera::BRK, 7.5f}, {CCamera::ACC, 2.5f}};
    for (const auto& c : cases)
    {
        m_Camera->GetTransform()->SetPosition({0, 0, 0});
        m_Camera->SetMove(c.type, {10, 0, 0}, 10.0f);
        EXPECT_EQ(m_Camera->m_State, CCamera::eSTATE::MOVE);
        Tick(5);
        EXPECT_NEAR(CamPos().x, c.half, 1e-4f) << c.type;
        EXPECT_TRUE(m_Camera->IsMove());
        Tick(6);
        EXPECT_NEAR(CamPos().x, 10.0f, 1e-4f);
        EXPECT_FALSE(m_Camera->IsMove());
        EXPECT_EQ(m_Camera->m_State, CCamera::eSTATE::MOVE) << "a finished move holds its state";
    }
    m_Camera->SetMove(CCamera::NORMAL, {-3, 1, 0}, 0.0f);
    Tick();
    ExpectNearVec(CamPos(), {-3, 1, 0});

    // TARGETMOVE: to the follow goal plus an offset, the shake added on top, not accumulated
    MakeTarget({4, 0, 0});
    m_Camera->SetState(CCamera::eSTATE::FIX);
    m_Camera->GetTransform()->SetPosition({0, 0, -30});
    m_Camera->SetTargetMove(CCamera::NORMAL, {0, 2, 0}, 4.0f, false);
    Tick(2);
    // x ends at 4, not 5.5, so the look-ahead is not part of this goal. Halfway, after 2 of 4
    // ticks, the camera is at (2, 1.75, -30).
    const glm::vec3 end = glm::vec3(4, 1.5f + 2, -30);
    ExpectNearVec(CamPos(), glm::vec3(0, 0, -30) + (end - glm::vec3(0, 0, -30)) * 0.5f);
    Tick(3);
    ExpectNearVec(CamPos(), end);
}

TEST_F(CameraFollowTest, ACameraClipPlaysFromTheFieldAndHandsBack)
{
    MakeCamera();
    MakeTarget({0, 0, 0});
    Tick();
    engine::LogCapture log;
    // Nothing named resCamera exists yet, so the call logs and must leave the state alone;
    // entering ANIM without a clip would leave the follow with nothing to replace it.
    m_Camera->PlayAnim("dolly");
    EXPECT_TRUE(log.Contains("CCamera.PlayAnim : resCamera Not Found"));
    EXPECT_EQ(m_Camera->m_State, CCamera::eSTATE::FIELD);

    engine::GameObject* field = engine::GameObject::Create("field");
    engine::GameObject* res = engine::GameObject::Create("resCamera", &field->GetTransform());
    std::string error;
    auto clip = engine::TransformClip::FromJson(
        nlohmann::json::parse(R"({"position": [[0, 0, 1, -20], [2, 6, 1, -20]]})"), "dolly", error);
    ASSERT_TRUE(clip) << error;
    res->AddComponent<engine::ClipPlayer>()->AddClip(clip, "dolly");

    m_Camera->PlayAnim("pan");
    EXPECT_TRUE(log.Contains("CCamera.PlayAnim : pan Not Found"));

    m_Camera->PlayAnim("dolly");
    EXPECT_EQ(m_Camera->m_State, CCamera::eSTATE::ANIM);
    EXPECT_FALSE(m_Camera->IsAnimEnd());
    // The clip runs 2 seconds and 60 ticks are one of them, so x is halfway from 0 to 6. The 62
    // ticks below go just past the end at 120.
    Tick(60);
    ExpectNearVec(CamPos(), {3, 1, -20}, 1e-3f);
    Tick(62);
    EXPECT_TRUE(m_Camera->IsAnimEnd());
    EXPECT_EQ(m_Camera->m_State, CCamera::eSTATE::ANIM) << "a finished clip keeps ANIM";
    ExpectNearVec(CamPos(), {6, 1, -20});

    // handing back to the follow
    m_Camera->SetState(CCamera::eSTATE::FIELD);
    // Leaving ANIM forgets the clip's name and takes the clip off the camera's own player, where
    // PlayAnim had put it.
    EXPECT_TRUE(m_Camera->m_PlayAnimName.empty());
    EXPECT_FALSE(m_CameraObject->GetComponent<engine::ClipPlayer>()->GetClip("dolly"));
    // Set by hand, since the follow would otherwise approach the goal by a twentieth per tick
    // instead of landing on it.
    m_Camera->m_Flag |= CCamera::WARP;
    Tick();
    ExpectNearVec(CamPos(), PlainGoal(*m_Camera, {0, 0, 0}));
}

// Neither hold uses up the WARP flag of the new camera: it is still pending when time runs again,
// which is why the single last tick lands on the goal.
TEST_F(CameraFollowTest, NoTargetOrAPauseHoldsTheCameraStill)
{
    MakeCamera();
    MakeTarget({5, 0, 0});
    m_Camera->m_FollowId = 999; // a field switch's "no one"
    m_Camera->GetTransform()->SetPosition({1, 2, 3});
    Tick(5);
    ExpectNearVec(CamPos(), {1, 2, 3});
    m_Camera->m_FollowId = -1;
    m_World.m_TimeScale = 0.0f;
    Tick(5);
    SCOPED_TRACE("really paused");
    ExpectNearVec(CamPos(), {1, 2, 3});
    m_World.m_TimeScale = 1.0f;
    Tick();
    ExpectNearVec(CamPos(), PlainGoal(*m_Camera, {5, 0, 0}));
}

// The shake's remaining time counts the passes: it drops by one per frame whichever pass does the
// work. Running both would take two, and running none would leave it unchanged.
TEST_F(CameraFollowTest, TheLateUpdateFlagMovesThePassOncePerFrame)
{
    MakeCamera();
    MakeTarget();
    m_Camera->m_Shake.SetShake({1, 0, 0}, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, 10);
    Tick();
    EXPECT_FLOAT_EQ(m_Camera->m_Shake.m_Time, 9.0f);
    m_Camera->m_Flag |= CCamera::LATEUPDATE;
    Tick();
    EXPECT_FLOAT_EQ(m_Camera->m_Shake.m_Time, 8.0f) << "once, in the late pass";
    m_Camera->m_Flag &= ~CCamera::LATEUPDATE;
    Tick();
    EXPECT_FLOAT_EQ(m_Camera->m_Shake.m_Time, 7.0f);
}

TEST_F(CameraFollowTest, ResetAndStateChangesClearWhatTheySay)
{
    MakeCamera();
    MakeTarget();
    m_Camera->m_Shake.SetShake({1, 1, 1}, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, 10);
    m_Camera->m_StateFieldTmpRate = 0.2f;
    // MOVE is the exception among the two states tried: it keeps the shake, while VERSUS clears it
    // and puts the follow rate back to 0.05.
    m_Camera->SetState(CCamera::eSTATE::MOVE);
    EXPECT_TRUE(m_Camera->m_Shake.IsShake()) << "entering MOVE keeps running shakes";
    m_Camera->SetState(CCamera::eSTATE::VERSUS);
    EXPECT_FALSE(m_Camera->m_Shake.IsShake());
    EXPECT_FLOAT_EQ(m_Camera->m_StateFieldTmpRate, 0.05f);

    m_Camera->m_FollowId = 3;
    m_Camera->m_ClipMin = glm::vec3(0.0f);
    m_Camera->m_FieldCameraZoom2Time = 5.0f;
    // NCLIP without WARP, so the check after Reset proves both that the old flag is gone and that
    // the next frame will snap.
    m_Camera->m_Flag = CCamera::NCLIP;
    m_CameraObject->GetComponent<engine::CameraComponent>()->m_Camera.m_FieldOfView = 40.0f;
    m_Camera->Reset();
    EXPECT_EQ(m_Camera->m_FollowId, -1);
    EXPECT_EQ(m_Camera->m_Flag, CCamera::WARP);
    EXPECT_EQ(m_Camera->m_State, CCamera::eSTATE::FIELD);
    EXPECT_EQ(m_Camera->m_ClipMin, glm::vec3(-100.0f));
    EXPECT_FLOAT_EQ(m_Camera->m_FieldCameraZoom2Time, 0.0f);
    EXPECT_FLOAT_EQ(m_CameraObject->GetComponent<engine::CameraComponent>()->m_Camera.m_FieldOfView, 11.4f);
}

} // namespace
