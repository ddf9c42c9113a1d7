/*
 * Checks the temporary camera effects started with SetPGCameraType and the image effects that
 * CCamera animates or switches. A test sets an effect, ticks the world and compares the camera's
 * position or the effect's parameters. The reference point throughout is the normal goal for a
 * target at (2, 0, 0), which is (3.5, 1.5, -30): 1.5 of look-ahead in x, 1.5 up and 30 back.
 */
#include "CameraFixture.h"

#include "engine/base/Log.h"
#include "engine/render/BloomEffect.h"
#include "engine/render/BlurEffect.h"
#include "engine/render/ColorCurvesEffect.h"
#include "engine/render/TiltShiftEffect.h"
#include "engine/render/VignettingEffect.h"
#include "stage/CRadialBlur.h"

namespace
{

// A camera carrying every standard image effect, the followed target at feet (2, 0, 0).
class CameraEffectsTest : public CameraFixture
{
protected:
    // The image effects go onto the object before MakeCamera, because the camera takes their scene
    // values as its bases and switches them off when it is created.
    void SetUp() override
    {
        engine::GameObject* o = CameraObject();
        m_Vignette = o->AddComponent<engine::VignettingEffect>();
        m_Tilt = o->AddComponent<engine::TiltShiftEffect>();
        m_Bloom = o->AddComponent<engine::BloomEffect>();
        m_Curves = o->AddComponent<engine::ColorCurvesEffect>();
        m_Blur = o->AddComponent<engine::BlurEffect>();
        m_Mono = o->AddComponent<CMonoFilter>();
        MakeCamera();
        m_Target = MakeTarget({2, 0, 0});
    }
    // The goal itself every frame: FIX snaps.
    void Snap() { m_Camera->m_Flag |= CCamera::FIX; }

    engine::VignettingEffect* m_Vignette = nullptr;
    engine::TiltShiftEffect* m_Tilt = nullptr;
    engine::BloomEffect* m_Bloom = nullptr;
    engine::ColorCurvesEffect* m_Curves = nullptr;
    engine::BlurEffect* m_Blur = nullptr;
    CMonoFilter* m_Mono = nullptr;
    CCameraTestTarget* m_Target = nullptr;
};

TEST_F(CameraEffectsTest, CreationSwitchesEveryPostEffectOff)
{
    for (engine::ImageEffect* e :
         std::initializer_list<engine::ImageEffect*>{m_Vignette, m_Tilt, m_Bloom, m_Curves, m_Blur})
        EXPECT_FALSE(e->IsEnabled());
    EXPECT_FALSE(m_Camera->m_bVignetting);
    // This base is where the animations return to: later tests see the intensity come back to 0.3.
    EXPECT_FLOAT_EQ(m_Camera->m_VignettingAnim->m_Base.m_Vignetting, 0.3f) << "bases are the scene's values";
}

TEST_F(CameraEffectsTest, CrtAimsAtTheCloseOffsetTurnedByTheRollAndPausesTheSoftOffsets)
{
    Tick();
    // A value the normal update would move on; finding it unchanged after the tick shows that the
    // soft offsets stand still during CRT.
    m_Camera->m_PlayerDirOffset = 0.3f;
    m_Camera->SetPGCameraType(CCamera::CRT, 5.0f);
    EXPECT_TRUE(CCamera::tstFLG(m_Camera->m_Flag, CCamera::WARP));
    Tick();
    ExpectNearVec(CamPos(), glm::vec3(2, 0, 0) + m_Camera->m_FieldCrtCameraOffset);
    EXPECT_FLOAT_EQ(m_Camera->m_PlayerDirOffset, 0.3f);
    m_Target->m_RollZ = 180.0f;
    Snap();
    Tick();
    // A roll of 180 degrees about z negates the offset's x and y and leaves its z, so (2.25, 3,
    // -2.25) becomes (-2.25, -3, -2.25) from the target's feet.
    ExpectNearVec(CamPos(), glm::vec3(2 - 2.25f, -3.0f, -2.25f));
    // With the two single ticks above, these three use up the length of 5 given to
    // SetPGCameraType.
    Tick(3);
    EXPECT_EQ(m_Camera->m_PGCameraType, CCamera::NONE) << "the counter ran out";
}

TEST_F(CameraEffectsTest, SlowZoomReachesTheCloseUpAfterTenSecondsAndHolds)
{
    Snap();
    m_Camera->SetPGCameraType(CCamera::SLOWZOOM, 0.0f);
    const glm::vec3 n(2 + 1.5f, 1.5f, -30); // the field offset's x left out, the look-ahead kept
    const glm::vec3 close(2, 1.6f, -20);
    // Half of the 600 ticks the zoom takes, so the camera is midway between the two points: (2.75,
    // 1.55, -25).
    Tick(300);
    ExpectNearVec(CamPos(), n + (close - n) * 0.5f, 1e-3f);
    Tick(300);
    ExpectNearVec(CamPos(), close, 1e-3f);
    Tick(100);
    ExpectNearVec(CamPos(), close, 1e-3f);
    EXPECT_EQ(m_Camera->m_PGCameraType, CCamera::SLOWZOOM) << "no time limit";

    m_Camera->SetPGCameraType(CCamera::SLOWZOOMOUT, 0.0f);
    Tick(600);
    ExpectNearVec(CamPos(), n, 1e-3f);

    // the zoom's x is scaled with the effect's time
    m_Camera->m_PGCameraTime = 150.0f;
    EXPECT_FLOAT_EQ(m_Camera->CalcZommPos({4, 1, 1}).x, 1.0f);
    m_Camera->m_PGCameraType = CCamera::SLOWZOOM;
    EXPECT_EQ(m_Camera->CalcZommPos({4, 1, 1}), glm::vec3(3, 1, 1));
    m_Camera->m_PGCameraType = CCamera::CRT;
    EXPECT_EQ(m_Camera->CalcZommPos({4, 1, 1}), glm::vec3(4, 1, 1));
}

TEST_F(CameraEffectsTest, ZoomInAimsCloseWhileTheSoftOffsetsKeepMoving)
{
    Tick();
    m_Camera->m_PlayerDirOffset = 0.0f;
    m_Camera->SetPGCameraType(CCamera::ZOOMIN, 0.0f);
    Tick(); // WARP: rate 1
    ExpectNearVec(CamPos(), {2, 1.6f, -20});
    // In contrast to CRT, the look-ahead runs on behind the close-up, and at rate 1 it covers the
    // whole 1.5 in this one tick.
    EXPECT_FLOAT_EQ(m_Camera->m_PlayerDirOffset, 1.5f);
}

TEST_F(CameraEffectsTest, NodeEffectsAimAtTheBodyPuppetAndEndWithoutTheirNode)
{
    Snap();
    m_Camera->SetPGCameraType(CCamera::DESTROYATK, 0.0f);
    Tick();
    // The offset is shortened to 85 percent before it is added to the hip, which gives (2, 1.255,
    // -22.1).
    ExpectNearVec(CamPos(), glm::vec3(2, 1.0f, 0) + glm::vec3(0, 0.3f, -26) * 0.85f);

    m_Camera->SetPGCameraType(CCamera::LOOCKNODE, 0.0f);
    m_Camera->SetPGCameraParam(1, 0); // "head"
    m_Camera->SetPGCameraParamVec({0, 0, -6});
    Tick();
    ExpectNearVec(CamPos(), {2, 1.8f, -6});

    engine::LogCapture log;
    // The node is looked up on each tick, so naming one that the puppet lacks ends the running
    // effect, and the same tick already aims at the normal goal.
    m_Camera->SetPGCameraParam(7, 0);
    Tick();
    EXPECT_EQ(m_Camera->m_PGCameraType, CCamera::NONE);
    EXPECT_TRUE(log.Contains("LOOCKNODE without node 7"));
    SCOPED_TRACE("back on the normal goal");
    ExpectNearVec(CamPos(), glm::vec3(2 + 1.5f, 1.5f, -30));

    m_Target->m_Nodes.clear();
    m_Camera->SetPGCameraType(CCamera::DESTROYATK, 0.0f);
    Tick();
    EXPECT_EQ(m_Camera->m_PGCameraType, CCamera::NONE);
    EXPECT_TRUE(log.Contains("DESTROYATK without a \"hip\" node"));
}

TEST_F(CameraEffectsTest, SnipeFramesItsTargetUntilTheShooterChangesAction)
{
    CCameraTestTarget* enemy = MakeTarget({10, 0, 0}, 5, false);
    m_Target->m_ActionId = 7;
    m_Target->m_RangeTarget = enemy;
    Tick();
    // the scope: vignetting animated on, as the shot's action does
    CCamera::CVignettingAnim::sParam scope;
    scope.m_Vignetting = 1.0f;
    m_Camera->m_VignettingAnim->SetAnim(CCamera::CVignettingAnim::NORMAL, scope, scope, 1.0f);
    m_Camera->SetPGCameraType(CCamera::SNIPE, 0.0f);
    // The second parameter is the action the shooter must stay in, here 7 as set above. The first
    // starts at 0 and is expected to be 1 once the effect has run a tick.
    m_Camera->SetPGCameraParam(0, 7);
    Tick();
    SCOPED_TRACE("the target's goal, no look-ahead, snapped");
    ExpectNearVec(CamPos(), {10, 1.5f, -30});
    EXPECT_EQ(m_Camera->m_PGCameraParam0, 1);
    EXPECT_TRUE(m_Vignette->IsEnabled());
    EXPECT_FLOAT_EQ(m_Vignette->GetFloat("intensity"), 1.0f);

    m_Target->m_ActionId = 8;
    Tick();
    EXPECT_EQ(m_Camera->m_PGCameraType, CCamera::NONE);
    SCOPED_TRACE("snapped back to the shooter");
    ExpectNearVec(CamPos(), {2 + 1.5f, 1.5f, -30});
    EXPECT_FLOAT_EQ(m_Vignette->GetFloat("intensity"), 0.3f) << "vignetting back to its defaults in a tick";
    // The intensity is back after one tick, but the switching off is seen only after another.
    Tick();
    EXPECT_FALSE(m_Vignette->IsEnabled()) << "and off, as it was after creation";

    // a blinded shooter keeps its blindness vignette
    m_Camera->m_VignettingAnim->SetAnim(CCamera::CVignettingAnim::NORMAL, scope, scope, 1.0f);
    Tick(2);
    // The shooter's action is still 8 while the effect is given 7, so the snipe has cause to end
    // as before; being blind is what keeps the intensity at 1 instead of returning it to 0.3.
    m_Target->m_bBlind = true;
    m_Camera->SetPGCameraType(CCamera::SNIPE, 0.0f);
    m_Camera->SetPGCameraParam(0, 7);
    Tick(2);
    EXPECT_FLOAT_EQ(m_Vignette->GetFloat("intensity"), 1.0f);
}

TEST_F(CameraEffectsTest, VignettingAnimationsRunStraightOnTheirOwnParameters)
{
    using P = CCamera::CVignettingAnim::sParam;
    const P start{0.0f, 0.0f, 2.0f, 0.0f}, end{1.0f, 0.5f, 4.0f, 10.0f};
    m_Camera->m_VignettingAnim->SetAnim(CCamera::CVignettingAnim::NORMAL, start, end, 10.0f);
    EXPECT_TRUE(m_Vignette->IsEnabled());
    // Half of the 10 ticks, so each value is midway: 0 to 1 gives 0.5, 0 to 0.5 gives 0.25 and 2
    // to 4 gives 3. The aberration, though set to end at 10, is left to the second animation
    // object.
    Tick(5);
    EXPECT_FLOAT_EQ(m_Vignette->GetFloat("intensity"), 0.5f);
    EXPECT_FLOAT_EQ(m_Vignette->GetFloat("blurredCorners"), 0.25f);
    EXPECT_FLOAT_EQ(m_Vignette->GetFloat("blurDistance"), 3.0f);
    EXPECT_FLOAT_EQ(m_Vignette->GetFloat("chromaticAberration"), 0.0f) << "not this instance's parameter";

    m_Camera->m_ChromaticAberrationAnim->SetAnim(CCamera::CVignettingAnim::NORMAL, start, end, 10.0f);
    Tick(10);
    EXPECT_FLOAT_EQ(m_Vignette->GetFloat("chromaticAberration"), 10.0f);
    EXPECT_FLOAT_EQ(m_Vignette->GetFloat("intensity"), 1.0f);
    EXPECT_EQ(m_Camera->m_VignettingAnim->m_Type, CCamera::CVignettingAnim::NONE);
    EXPECT_TRUE(m_Vignette->IsEnabled()) << "a set animation leaves the effect on";

    m_Camera->m_VignettingAnim->DefaultAnim(4.0f);
    // One tick more than the length of 4, so that the switching off is included.
    Tick(5);
    EXPECT_FLOAT_EQ(m_Vignette->GetFloat("intensity"), 0.3f);
    EXPECT_FALSE(m_Vignette->IsEnabled()) << "the way back ends as the camera began";

    m_Camera->m_VignettingAnim->SetAnim(CCamera::CVignettingAnim::NORMAL, start, end, 0.0f);
    Tick();
    EXPECT_FLOAT_EQ(m_Vignette->GetFloat("intensity"), 1.0f) << "no length: the end value at once";
    // Clear acts at once: no tick is needed before the values are back and the effect is off.
    m_Camera->m_VignettingAnim->Clear();
    EXPECT_FLOAT_EQ(m_Vignette->GetFloat("intensity"), 0.3f);
    EXPECT_FALSE(m_Vignette->IsEnabled());
}

TEST_F(CameraEffectsTest, EndingAnEffectRunsTheTiltShiftBlurOutAndSwitchesItOff)
{
    m_Camera->m_TiltShiftHdrAnim->Enable();
    m_Tilt->SetFloat("maxBlurSize", 8.0f);
    Tick(2);
    EXPECT_TRUE(m_Tilt->IsEnabled());
    m_Camera->SetPGCameraType(CCamera::CRT, 0.0f);
    // Ending the effect is what starts the run-out; the ticks before it show that the blur
    // otherwise stays on.
    m_Camera->ClearPGCamera();
    Tick(8);
    EXPECT_NEAR(m_Tilt->GetFloat("maxBlurSize"), 4.0f, 1e-4f);
    EXPECT_TRUE(m_Tilt->IsEnabled());
    // The size falls from 8 to 4 in 8 ticks, which is 0.5 a tick, so it reaches 0 after 16; this
    // makes 17 in all.
    Tick(9);
    EXPECT_FLOAT_EQ(m_Tilt->GetFloat("maxBlurSize"), 0.0f);
    EXPECT_FALSE(m_Tilt->IsEnabled());

    m_Camera->m_TiltShiftHdrAnim->Enable();
    m_Camera->m_TiltShiftHdrAnim->DefaultAnim(3.0f);
    Tick(4);
    EXPECT_FLOAT_EQ(m_Tilt->GetFloat("maxBlurSize"), m_Camera->m_TiltShiftHdrAnim->m_Base.m_MaxBlurSize);
    EXPECT_FALSE(m_Tilt->IsEnabled()) << "back at the defaults, and off";
}

TEST_F(CameraEffectsTest, PostEffectSwitchesOnlySwitchOff)
{
    for (engine::ImageEffect* e :
         std::initializer_list<engine::ImageEffect*>{m_Vignette, m_Tilt, m_Bloom, m_Curves, m_Blur})
        e->SetEnabled(true);
    // The argument decides about bloom, vignetting and curves only in one direction: true leaves
    // them as they are, false switches them off. Tilt shift and blur go off even with true.
    m_Camera->EnablePostEffect(true);
    EXPECT_FALSE(m_Tilt->IsEnabled());
    EXPECT_FALSE(m_Blur->IsEnabled());
    EXPECT_TRUE(m_Bloom->IsEnabled());
    m_Camera->EnablePostEffect(false);
    m_Camera->EnablePostEffect(true);
    EXPECT_FALSE(m_Bloom->IsEnabled()) << "true switches nothing on";
    EXPECT_FALSE(m_Vignette->IsEnabled());
    EXPECT_FALSE(m_Curves->IsEnabled());
    m_Camera->EnableTitlePostEffect();
    EXPECT_TRUE(m_Blur->IsEnabled());
    m_Camera->EnableBaseMenuPostEffect(true, {1, 0, 0, 1});
    EXPECT_TRUE(m_Mono->IsEnabled());
    EXPECT_EQ(m_Mono->m_Color, glm::vec4(1, 0, 0, 1));
    m_Camera->EnablePostEffect(true);
    EXPECT_FALSE(m_Mono->IsEnabled()) << "the mono filter goes off, white";
    EXPECT_EQ(m_Mono->m_Color, glm::vec4(1.0f));
    m_Camera->EnableBaseMenuPostEffect(false, glm::vec4(1.0f));
    EXPECT_FALSE(m_Blur->IsEnabled());
}

} // namespace
