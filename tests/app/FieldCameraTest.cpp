// The test field's camera, loaded and drawn as the game does: it follows the scripted target with the
// edge darkening on, and plays the field's camera clip.
#include "app/GameRoot.h"
#include "core/libdef.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/platform/Content.h"
#include "engine/platform/Screen.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SceneRendering.h"
#include "engine/render/VignettingEffect.h"
#include "engine/scene/World.h"
#include "stage/CCamera.h"
#include "stage/CCameraHelper.h"
#include "stage/CCameraTestTarget.h"

#include <gtest/gtest.h>

namespace
{

// Runs field_000_000 in a world with a small headless render device, so that both the camera's
// state and the drawn pixels can be checked. SetUp creates the device, registers the component
// types, installs scene rendering and then loads the scene. The tests advance the world in fixed
// ticks through Tick and compare positions, or brightness through Grey. Screen size and main
// camera are static, so they are set or cleared around each test.
class FieldCamera : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string error;
        m_Device = engine::RenderDevice::CreateHeadless(320, 180, &error);
        if (!m_Device)
            GTEST_SKIP() << "headless GL unavailable: " << error;
        engine::Screen::SetResolution(320, 180, false);
        engine::Content::SetRoot(GAME_CONTENT_DIR);
        engine::RegisterRenderComponents();
        engine::RegisterPhysicsComponents();
        RegisterGameComponents();
        engine::SceneRendering::Install(m_World);
        CCamera::ms_MainCamera.Reset();
        ASSERT_NE(m_World.GetSceneManager().LoadScene("field_000_000"), nullptr);
    }
    void TearDown() override
    {
        // TearDown also runs after a skipped SetUp, when there is no device and nothing was
        // installed.
        if (!m_Device)
            return;
        m_World.SetRenderHook({});
        engine::Graphics::EndFrame();
        engine::Screen::SetResolution(1280, 720, false);
    }
    void Tick(int n)
    {
        for (int i = 0; i < n; ++i)
            m_World.Step(lib::libdef::TICK_DIVISOR);
    }
    // Sum of the three channels, 0 to 765, not their average; good for comparing pixels with each
    // other.
    int Grey(int x, int y)
    {
        const glm::u8vec4 p = m_Device->ReadPixel(x, y);
        return p.r + p.g + p.b;
    }

    // Declared before the world, so it is destroyed after it and outlives the scene's components.
    std::unique_ptr<engine::RenderDevice> m_Device;
    engine::World m_World;
};

TEST_F(FieldCamera, FollowsTheScriptedTargetWithTheEdgesDarkened)
{
    Tick(240);
    CCamera* cam = CCamera::GetCamera();
    ASSERT_NE(cam, nullptr);
    CCameraTestTarget* target = CCameraTestTarget::Find(-1);
    ASSERT_NE(target, nullptr);
    const float tx = target->CamPosition().x;
    EXPECT_GT(std::abs(tx), 3.0f) << "the target has walked off its start";
    EXPECT_NEAR(cam->GetTransform()->GetPosition().x, tx, 4.5f) << "the camera went with it";
    EXPECT_EQ(cam->m_State, CCamera::eSTATE::FIELD);

    const auto* vignette = cam->GetComponent<engine::VignettingEffect>();
    ASSERT_NE(vignette, nullptr);
    EXPECT_TRUE(vignette->IsEnabled());
    // the sky at the top corners is darker than the sky above the middle
    EXPECT_LT(Grey(1, 178), Grey(160, 178) * 0.8);
    // Row 178 of 180 is the top because rows count up from the bottom. With a middle sum of 600,
    // for example, a corner must stay under 480.
    EXPECT_LT(Grey(318, 178), Grey(160, 178) * 0.8);
}

TEST_F(FieldCamera, TheFieldsDollyClipPlaysAndEnds)
{
    Tick(2);
    CCameraHelper::PlayAnim("camera_dolly_120");
    CCamera* cam = CCamera::GetCamera();
    ASSERT_EQ(cam->m_State, CCamera::eSTATE::ANIM);
    Tick(60);
    EXPECT_NEAR(cam->GetTransform()->GetPosition().x, 0.0f, 0.05f);
    EXPECT_FALSE(CCameraHelper::IsAnimEnd());
    // 122 ticks in all: the camera, still at x 0 after 60, has now reached 12 and the clip reports
    // its end.
    Tick(62);
    EXPECT_TRUE(CCameraHelper::IsAnimEnd());
    EXPECT_NEAR(cam->GetTransform()->GetPosition().x, 12.0f, 1e-3f);
}

} // namespace
