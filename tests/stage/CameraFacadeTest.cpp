/*
 * Checks the CCameraHelper calls against the game camera, the GUI camera and the small companion
 * components that copy lenses or positions. A test builds its cameras on scene objects, calls the
 * helper and then reads the result from the components themselves, so the forwarding is what gets
 * proved. Tick runs where an animation or a copying component has to advance. Component order
 * matters in the setups, since a camera takes over what its object holds when it is created. The
 * screen resolution is static state, so the code that lays things out by it sets it first.
 */
#include "CameraFixture.h"

#include "engine/audio/AudioListener.h"
#include "engine/base/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/NoiseGrainEffect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "stage/CCameraCompanions.h"
#include "stage/CCameraGUI3D.h"
#include "stage/CCameraHelper.h"
#include "stage/CRadialBlur.h"

namespace
{

using CameraFacadeTest = CameraFixture;

// No camera object is made here and the fixture has cleared the main camera, so each call must
// cope with a missing receiver. Setters return quietly. Getters answer with NONE, zeroed effect
// values or a rate of 1, and the camera lookups with null.
TEST_F(CameraFacadeTest, WithoutCamerasEveryOperationIsANoOpWithANeutralAnswer)
{
    CCameraHelper::SetState(CCamera::eSTATE::FIX);
    CCameraHelper::SetPGCameraType(CCamera::CRT, 5.0f);
    CCameraHelper::PlayAnim("dolly");
    CCameraHelper::SetPos({1, 2, 3});
    CCameraHelper::VignettingDefaultAnim(4.0f);
    CCameraHelper::NoiseDefaultAnim(4.0f);
    CCameraHelper::EnablePostEffect(false);
    CCameraHelper::SetShakePlayerDistRate({0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {1, 1, 1}, {1, 1, 1}, 10);
    CCameraHelper::Reset();
    EXPECT_EQ(CCameraHelper::GetPGCameraType(), CCamera::NONE);
    // True is the neutral answer here: a caller that waits for the end of an animation can go on,
    // while false would keep it waiting for a camera that does not exist.
    EXPECT_TRUE(CCameraHelper::IsAnimEnd());
    EXPECT_FLOAT_EQ(CCameraHelper::VignettingGetNowParam().m_Vignetting, 0.0f);
    EXPECT_FLOAT_EQ(CCameraHelper::NoiseGetDefaultParam().m_GrainSize, 0.0f);
    EXPECT_FLOAT_EQ(CCameraHelper::CalcUIExpandRate(), 1.0f);
    EXPECT_EQ(CCameraHelper::GetCamera2D(), nullptr);
    EXPECT_EQ(CCameraHelper::GetUICamera(), nullptr);

    // The bound below is at most one, not exactly one, so the test also holds when the message was
    // already logged before this capture began. The two lookups together must not log it twice.
    engine::LogCapture log;
    engine::GameObject* marker = engine::GameObject::Create("marker");
    auto* rt = marker->AddComponent<engine::RectTransform>();
    EXPECT_EQ(CCameraHelper::_CalcWorldToCanvas(rt, {0, 0, 0}, nullptr), glm::vec2(0.0f));
    EXPECT_EQ(CCameraHelper::_CalcWorldToCanvas(rt, {5, 0, 0}, nullptr), glm::vec2(0.0f));
    EXPECT_LE(log.Count("no game camera"), 1u) << "said once";
}

// The values end up in different places: the follow id, flags and parameters in CCamera, the field
// of view in the lens of the engine camera beside it. The checks therefore read both components.
TEST_F(CameraFacadeTest, OperationsReachTheCamerasTheyName)
{
    MakeCamera();
    CCameraHelper::SetFollowId(4);
    CCameraHelper::orFLG(CCamera::NCLIP);
    CCameraHelper::SetPGCameraType(CCamera::SLOWZOOM, 30.0f);
    CCameraHelper::SetPGCameraParamVec({1, 2, 3});
    CCameraHelper::SetFov(25.0f);
    EXPECT_EQ(m_Camera->m_FollowId, 4);
    // No frame has run yet, so the WARP flag of a new camera is still set, and orFLG has to add
    // NCLIP beside it instead of replacing the whole flag word.
    EXPECT_TRUE(CCamera::tstFLG(m_Camera->m_Flag, CCamera::NCLIP | CCamera::WARP));
    EXPECT_EQ(CCameraHelper::GetPGCameraType(), CCamera::SLOWZOOM);
    EXPECT_EQ(m_Camera->m_PGCameraParamVec, glm::vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(m_CameraObject->GetComponent<engine::CameraComponent>()->m_Camera.m_FieldOfView, 25.0f);
    CCameraHelper::clrFLG(CCamera::NCLIP);
    EXPECT_FALSE(CCamera::tstFLG(m_Camera->m_Flag, CCamera::NCLIP));
    CCameraHelper::Reset();
    EXPECT_EQ(m_Camera->m_FollowId, -1);
}

// -1 alone means off. 0 is an ordinary choice that must switch the zone on, so a test for "not
// zero" would be wrong here. The three values tried all end in the Cave preset.
TEST_F(CameraFacadeTest, TheReverbZoneIsOffOnlyForMinusOne)
{
    CCameraHelper::SetReverbZone(5); // no camera: nothing to switch
    MakeCamera();
    auto* zone = m_CameraObject->AddComponent<engine::AudioReverbZone>();
    zone->m_Preset = engine::ReverbPreset::Off;
    zone->SetEnabled(false);
    for (int reverb : {0, 5, 17})
    {
        // Switching off before each value makes every pass prove its own switch-on; otherwise the
        // zone would still be on from the value before.
        CCameraHelper::SetReverbZone(-1);
        EXPECT_FALSE(zone->IsEnabled());
        CCameraHelper::SetReverbZone(reverb);
        EXPECT_TRUE(zone->IsEnabled()) << reverb;
        EXPECT_EQ(zone->m_Preset, engine::ReverbPreset::Cave) << reverb;
    }
}

// Up to distance 10 the shake is whole. Beyond that it loses a tenth per unit, 1 - (d - 10) / 10,
// so 12 gives 0.8 and 14.5 gives 0.55. At 15 it does not go on from 0.5 but is dropped altogether.
TEST_F(CameraFacadeTest, ShakesAtAPointScaleWithTheDistanceToTheFollowedCharacter)
{
    MakeCamera();
    MakeTarget({0, 0, 0});
    const struct
    {
        glm::vec3 center;
        float scale; // 0: no shake at all
    } cases[] = {{{5, 0, 0}, 1.0f},      {{10, 0, 0}, 1.0f}, {{0, 12, 0}, 0.8f},
                 {{0, 0, 14.5f}, 0.55f}, {{15, 0, 0}, 0.0f}, {{30, 0, 0}, 0.0f}};
    for (const auto& c : cases)
    {
        // Clears the shake of the previous case, so that a case expecting none cannot see an old
        // one still running.
        m_Camera->m_Shake.Reset();
        CCameraHelper::SetShakePlayerDistRate(c.center, {2, 4, 0}, {0, 0, 0}, {10, 10, 10}, {1, 1, 1}, 20);
        EXPECT_EQ(m_Camera->m_Shake.IsShake(), c.scale > 0.0f) << c.center.x << "," << c.center.y;
        if (c.scale > 0.0f)
        {
            // The strength itself is scaled: 4 becomes 3.2 at distance 12 and 2.2 at 14.5.
            EXPECT_NEAR(m_Camera->m_Shake.m_Shake.y, 4.0f * c.scale, 1e-5f);
        }
    }
    m_Camera->m_FollowId = 77; // nobody: the full shake
    // The one target has id 0, so id 77 matches nobody and there is no distance to measure. Even a
    // centre 100 units away then shakes at full strength.
    CCameraHelper::SetShakePlayerDistRate({100, 0, 0}, {2, 4, 0}, {0, 0, 0}, {10, 10, 10}, {1, 1, 1}, 20);
    EXPECT_FLOAT_EQ(m_Camera->m_Shake.m_Shake.y, 4.0f);
}

TEST_F(CameraFacadeTest, WorldPointsLandInTheMarkersParentRectangle)
{
    engine::Screen::SetResolution(1280, 720, false);
    MakeCamera();
    m_Camera->GetTransform()->SetPosition({0, 0, -10});
    auto* canvas = engine::GameObject::Create("canvas")->AddComponent<engine::Canvas>();
    canvas->Layout();
    engine::GameObject* marker = engine::GameObject::Create("marker", canvas->GetTransform());
    auto* rt = marker->AddComponent<engine::RectTransform>();
    // Laid out again because the marker was added after the first layout; the corners and
    // rectangles read below have to be current.
    canvas->Layout();

    const engine::Camera& cam = m_CameraObject->GetComponent<engine::CameraComponent>()->GetCamera();
    const glm::vec3 world(0.3f, -0.2f, 0.0f);
    const glm::vec3 s = cam.WorldToScreenPoint(world);
    engine::RectTransform* parent = rt->GetParentRect();
    ASSERT_TRUE(parent);
    // the parent is unrotated at scale 1: local = screen point - its lower-left corner + its rect's corner
    const glm::vec2 expected =
        glm::vec2(s) - glm::vec2(parent->GetWorldCorners()[0]) + glm::vec2(parent->GetRect().x, parent->GetRect().y);
    // For a parent that starts at screen x 0 and is 1280 wide with its pivot in the middle, the
    // rectangle begins at -640, so screen x 740 becomes local x 100.
    const glm::vec2 local = CCameraHelper::_CalcWorldToCanvas(rt, world, nullptr);
    EXPECT_NEAR(local.x, expected.x, 0.01f);
    EXPECT_NEAR(local.y, expected.y, 0.01f);
    EXPECT_GT(local.x, 0.0f) << "right of the middle";

    // The variant without the underscore writes the point into the marker's local position, with z
    // set to 0, instead of returning it.
    CCameraHelper::CalcWorldToCanvas(rt, world, nullptr);
    EXPECT_NEAR(marker->GetTransform().GetLocalPosition().x, expected.x, 0.01f);
    EXPECT_FLOAT_EQ(marker->GetTransform().GetLocalPosition().z, 0.0f);

    // Without a parent rectangle there is no space to convert into, and without a marker no parent
    // to ask. Both give zero and must not crash.
    engine::GameObject* loose = engine::GameObject::Create("loose");
    EXPECT_EQ(CCameraHelper::_CalcWorldToCanvas(loose->AddComponent<engine::RectTransform>(), world, nullptr),
              glm::vec2(0.0f))
        << "no parent rectangle";
    EXPECT_EQ(CCameraHelper::_CalcWorldToCanvas(nullptr, world, nullptr), glm::vec2(0.0f));
}

// A GUI camera with a film-noise effect from its scene.
class GuiCameraTest : public CameraFixture
{
protected:
    // The noise values and the position are set before CCameraGUI3D is added, because it remembers
    // them as its defaults on creation. The tests later expect 0.3 and (0, 5, -3) back, so moving
    // the last line up would break them.
    void SetUp() override
    {
        engine::Screen::SetResolution(1280, 720, false);
        engine::GameObject* o = engine::GameObject::Create("GUICamera");
        o->AddComponent<engine::CameraComponent>();
        m_Noise = o->AddComponent<engine::NoiseGrainEffect>();
        m_Noise->SetFloat("grainIntensityMin", 0.1f);
        m_Noise->SetFloat("grainIntensityMax", 0.3f);
        o->GetTransform().SetPosition({0, 5, -3});
        m_Gui = o->AddComponent<CCameraGUI3D>();
    }
    // The resolution outlives the fixture, and tests here switch to 1024 x 768, so it is put back
    // for whatever runs next.
    void TearDown() override { engine::Screen::SetResolution(1280, 720, false); }

    engine::NoiseGrainEffect* m_Noise = nullptr;
    CCameraGUI3D* m_Gui = nullptr;
};

// On a narrower screen the camera stands further back: z is -10.4 at 1280 x 720 and -12.35 at 1024
// x 768. The ratio 12.35 / 10.4 is 1.1875, the same number the expand rate gives.
TEST_F(GuiCameraTest, FramingsPlaceTheCameraByTheScreensShape)
{
    CCameraHelper::SetGUIType(CCameraGUI3D::NORMAL);
    EXPECT_NEAR(m_Gui->GetTransform()->GetPosition().z, -10.4f, 1e-5f);
    engine::Screen::SetResolution(1024, 768, false);
    CCameraHelper::SetGUIType(CCameraGUI3D::NORMAL);
    EXPECT_NEAR(m_Gui->GetTransform()->GetPosition().z, -12.35f, 1e-4f);
    EXPECT_NEAR(CCameraHelper::CalcUIExpandRate(), 1.1875f, 1e-6f);
    CCameraHelper::SetGUIType(CCameraGUI3D::SKILL);
    const engine::Camera& cam = m_Gui->GetComponent<engine::CameraComponent>()->m_Camera;
    EXPECT_EQ(m_Gui->GetTransform()->GetPosition(), glm::vec3(0, 0, -30));
    EXPECT_FLOAT_EQ(cam.m_FieldOfView, 11.4f);
    EXPECT_FLOAT_EQ(cam.m_FarClip, 1000000.0f);
    // This fixture makes no CCamera, so the helper's Reset has to reach the GUI camera even when
    // the game camera is absent.
    CCameraHelper::Reset();
    EXPECT_EQ(m_Gui->GetTransform()->GetPosition(), glm::vec3(0, 5, -3)) << "reset goes back to where it began";
}

TEST_F(GuiCameraTest, NoiseAnimationsChangeValuesButNeverSwitchTheNoiseOn)
{
    using P = CCameraGUI3D::CNoiseAnim::sParam;
    EXPECT_FLOAT_EQ(CCameraHelper::NoiseGetDefaultParam().m_GrainIntensityMax, 0.3f);
    m_Noise->SetEnabled(false);
    // After 5 of 10 ticks each value is halfway: the maximum intensity goes from 0 to 2 and stands
    // at 1, the grain size goes from 1 to 3 and stands at 2.
    CCameraHelper::NoiseSetAnim(CCameraGUI3D::CNoiseAnim::NORMAL, P{0, 0, 1, 0, 0}, P{1, 2, 3, 0.5f, 1}, 10.0f);
    Tick(5);
    const P now = CCameraHelper::NoiseGetNowParam();
    EXPECT_FLOAT_EQ(now.m_GrainIntensityMax, 1.0f);
    EXPECT_FLOAT_EQ(now.m_GrainSize, 2.0f);
    EXPECT_FALSE(m_Noise->IsEnabled());
    CCameraHelper::NoiseDefaultAnim(5.0f);
    // One tick more than the animation lasts, so the value read is the end value, the 0.3
    // remembered from SetUp.
    Tick(6);
    EXPECT_FLOAT_EQ(m_Noise->GetFloat("grainIntensityMax"), 0.3f);
    CCameraHelper::SetNoiseScratchParam(0.2f, 0.4f);
    EXPECT_FLOAT_EQ(m_Noise->GetFloat("scratchIntensityMax"), 0.4f);
    m_Gui->Reset();
    EXPECT_FLOAT_EQ(m_Noise->GetFloat("scratchIntensityMax"), 0.25f) << "reset writes the defaults back";

    // Switched on by hand before each call below; the noise would otherwise already be off and the
    // check would pass without the call doing anything.
    m_Noise->SetEnabled(true);
    CCameraHelper::EnableNoiseEffect(true);
    EXPECT_FALSE(m_Noise->IsEnabled()) << "true switches the noise off too";
    m_Noise->SetEnabled(true);
    CCameraHelper::EnablePostEffect(true);
    EXPECT_FALSE(m_Noise->IsEnabled());
}

TEST_F(CameraFacadeTest, CompanionsCopyLensesAndPositionsOrStayPut)
{
    // An odd size shows the rounding: half of 1281 x 721 is 640.5 x 360.5, the position drops the
    // fraction, and the orthographic size keeps it as 360.5.
    engine::Screen::SetResolution(1281, 721, false);
    engine::GameObject* sys = engine::GameObject::Create("Camera2D");
    auto* sysCam = sys->AddComponent<engine::CameraComponent>();
    sys->AddComponent<CCameraSys>();
    Tick();
    EXPECT_EQ(sys->GetTransform().GetPosition(), glm::vec3(640, 360, -1)) << "whole pixels";
    EXPECT_TRUE(sysCam->m_Camera.m_bOrthographic);
    EXPECT_FLOAT_EQ(sysCam->m_Camera.m_OrthographicSize, 360.5f);
    EXPECT_EQ(CCameraHelper::GetCamera2D(), sysCam);
    // Back to 16:9, which the aspect check further down relies on: 1280 / 720 = 1.7777778.
    engine::Screen::SetResolution(1280, 720, false);

    engine::GameObject* lone = engine::GameObject::Create("lone");
    auto* loneCam = lone->AddComponent<engine::CameraComponent>();
    lone->AddComponent<CParentCameraCopy>();
    engine::GameObject* parent = engine::GameObject::Create("parent");
    auto* parentCam = parent->AddComponent<engine::CameraComponent>();
    parentCam->m_Camera.m_FieldOfView = 33.0f;
    parentCam->m_Camera.m_NearClip = 0.7f;
    parentCam->m_Camera.m_FarClip = 77.0f;
    engine::GameObject* child = engine::GameObject::Create("child", &parent->GetTransform());
    auto* childCam = child->AddComponent<engine::CameraComponent>();
    child->AddComponent<CParentCameraCopy>();
    Tick();
    // 60 is the value this camera had before the tick; the unrelated camera with 33 must not leak
    // into it.
    EXPECT_FLOAT_EQ(loneCam->m_Camera.m_FieldOfView, 60.0f) << "no parent: nothing";
    EXPECT_FLOAT_EQ(childCam->m_Camera.m_FieldOfView, 33.0f);
    EXPECT_FLOAT_EQ(childCam->m_Camera.m_NearClip, 0.7f);
    EXPECT_FLOAT_EQ(childCam->m_Camera.m_FarClip, 77.0f);
    EXPECT_FLOAT_EQ(childCam->m_Camera.Aspect(), 1.7777778f);

    engine::GameObject* follower = engine::GameObject::Create("follower");
    follower->GetTransform().SetPosition({1, 1, 1});
    follower->AddComponent<CObjectTransformCopy>()->m_CopyObjectName = "leader";
    Tick();
    EXPECT_EQ(follower->GetTransform().GetPosition(), glm::vec3(1, 1, 1)) << "no such object: stays";
    // The leader appears only after a tick in which its name was not found, so a failed lookup
    // must be tried again later and not remembered as final.
    engine::GameObject* leader = engine::GameObject::Create("leader");
    leader->GetTransform().SetPosition({4, 5, 6});
    // The leader is turned so that a copied rotation would show; the follower has to keep its
    // identity rotation.
    leader->GetTransform().SetLocalEulerAngles({0, 90, 0});
    Tick();
    EXPECT_EQ(follower->GetTransform().GetPosition(), glm::vec3(4, 5, 6));
    EXPECT_EQ(follower->GetTransform().GetRotation(), glm::quat(1, 0, 0, 0)) << "only the position";
}

} // namespace

// The camera finds the shimmer filter on its object when it is created (the helper switches it)
// and sorts transparent meshes by their distance.
TEST_F(CameraFacadeTest, TheShimmerFilterIsFoundWhenTheCameraIsCreated)
{
    // The filter has to be on the object before MakeCamera adds the game camera, since the lookup
    // belongs to the camera's creation.
    auto* shimmer = CameraObject()->AddComponent<CShimmerFilter>();
    CCamera* cam = MakeCamera();
    EXPECT_EQ(cam->ShimmerFilter(), shimmer);
    EXPECT_EQ(cam->m_Camera->GetCamera().m_TransparencySortMode, engine::TransparencySortMode::Perspective);
    CCamera::ms_MainCamera = cam;
    // Off comes first, so the check after switching on sees a real change.
    CCameraHelper::SetShimmerFilterEnable(false);
    EXPECT_FALSE(shimmer->IsEnabled());
    CCameraHelper::SetShimmerFilterEnable(true);
    EXPECT_TRUE(shimmer->IsEnabled());
}
