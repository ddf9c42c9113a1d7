/*
 * Checks the screen fade through its static interface: a test asks for a fade, steps the world and
 * reads the colour, the image and the canvas order. One test also renders through a headless
 * device to follow a captured frame from capture to black, and the last reads the shipped scene
 * data to see that the fade has the objects it draws with.
 */
#include "core/libdef.h"
#include "engine/platform/Screen.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SceneRendering.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIRenderer.h"
#include "stage/CCameraCompanions.h"
#include "stage/CFade.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace
{

// The fade as the common UI holds it: a canvas with a full-screen rectangle, and under it the
// fade object with its image. Frames are one tick.
class FadeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The canvas is made first, as the parent, and the image is added before CFade, so both
        // are there whenever the fade looks for them.
        m_World.SetActiveScene(m_World.CreateScene("test"));
        m_Canvas = engine::GameObject::Create("FadeCanvas")->AddComponent<engine::Canvas>();
        engine::GameObject* fadeObject = engine::GameObject::Create("Fade", m_Canvas->GetTransform());
        fadeObject->AddComponent<engine::RectTransform>();
        m_Image = fadeObject->AddComponent<engine::Image>();
        m_Fade = fadeObject->AddComponent<CFade>();
    }
    void TearDown() override
    {
        // This flag and the screen size are shared by the whole process; left changed, they would
        // carry over into the tests that run next.
        lib::libdef::ms_bNextGetDeltaTimeCountNormalPrev = false;
        engine::Screen::SetResolution(1280, 720, false);
    }
    void Tick(int frames = 1)
    {
        for (int i = 0; i < frames; ++i)
            m_World.Step(lib::libdef::TICK_DIVISOR);
    }

    engine::World m_World;
    engine::Canvas* m_Canvas = nullptr;
    engine::Image* m_Image = nullptr;
    CFade* m_Fade = nullptr;
};

TEST_F(FadeTest, AFadeToBlackRunsStraightOverItsTicksAndStaysCovered)
{
    EXPECT_FALSE(m_Image->IsEnabled()) << "off until a fade starts";
    CFade::SetFade(CFade::NORMAL, {0, 0, 0, 0}, {0, 0, 0, 1}, 10.0f, false);
    EXPECT_TRUE(CFade::IsFade());
    EXPECT_TRUE(m_Image->IsEnabled());
    EXPECT_EQ(m_Canvas->m_SortingOrder, 1000);
    // Half of the 10 ticks gives an alpha of 5/10. The image has the same value, so the fade
    // writes its colour through to what is drawn.
    Tick(5);
    EXPECT_NEAR(CFade::GetColor().a, 0.5f, 1e-6f);
    EXPECT_NEAR(m_Image->GetColor().a, 0.5f, 1e-6f);
    EXPECT_FALSE(CFade::IsFadeOut());
    Tick(5);
    EXPECT_FALSE(CFade::IsFade()) << "done, though the type is still NORMAL";
    EXPECT_EQ(m_Fade->m_Type, CFade::NORMAL);
    EXPECT_TRUE(CFade::IsFadeOut());
    Tick(20);
    EXPECT_TRUE(m_Image->IsEnabled());
    EXPECT_EQ(CFade::GetColor(), glm::vec4(0, 0, 0, 1));
}

TEST_F(FadeTest, TheEndAlphaDecidesWhetherTheImageStays)
{
    const struct
    {
        float endAlpha;
        bool bImageOn, bFadeOut;
    } cases[] = {{0.0f, false, false}, {0.999f, true, false}, {1.0f, true, true}};
    for (const auto& c : cases)
    {
        CFade::SetFade(CFade::NORMAL, {1, 1, 1, 1}, {0, 0, 0, c.endAlpha}, 4.0f, false);
        Tick(4);
        EXPECT_EQ(m_Image->IsEnabled(), c.bImageOn) << c.endAlpha;
        EXPECT_EQ(CFade::IsFadeOut(), c.bFadeOut) << c.endAlpha;
    }
    // With a length of 0 the fade is over at once for IsFade, while the end colour is read after
    // the next tick.
    CFade::SetFade(CFade::NORMAL, {0, 0, 0, 1}, {1, 1, 1, 0.5f}, 0.0f, false);
    EXPECT_FALSE(CFade::IsFade()) << "no length";
    Tick();
    EXPECT_EQ(CFade::GetColor(), glm::vec4(1, 1, 1, 0.5f)) << "the end colour at once";
}

TEST_F(FadeTest, OnlyAFadeThatIgnoresThePauseRunsWhilePaused)
{
    // The steps keep their normal length; only the world's time scale is 0. The last argument of
    // SetFade decides whether that scale holds the fade back.
    m_World.m_TimeScale = 0.0f;
    CFade::SetFade(CFade::NORMAL, {0, 0, 0, 0}, {0, 0, 0, 1}, 10.0f, false);
    Tick(3);
    EXPECT_FLOAT_EQ(m_Fade->m_Time, 0.0f);
    CFade::SetFade(CFade::NORMAL, {0, 0, 0, 0}, {0, 0, 0, 1}, 10.0f, true);
    Tick(3);
    EXPECT_FLOAT_EQ(m_Fade->m_Time, 3.0f) << "one tick a frame";
    m_World.m_TimeScale = 1.0f;
}

TEST_F(FadeTest, ACaptureAskedForWithoutACaptureComponentIsStillTaken)
{
    ASSERT_TRUE(m_Fade->HasBackTexture());
    // No camera with a CCameraPostRender exists in this world, so the fade has to clear the
    // request itself within the next frame.
    CFade::SetBackup(true);
    EXPECT_TRUE(m_Fade->m_bBackupFlag);
    Tick();
    EXPECT_FALSE(m_Fade->m_bBackupFlag) << "a field change waiting for it goes on";
    EXPECT_TRUE(lib::libdef::ms_bNextGetDeltaTimeCountNormalPrev);
}

TEST_F(FadeTest, AScreenSizeChangeRebuildsTheCaptureTexture)
{
    const auto before = m_Fade->m_BackupTexture;
    engine::Screen::SetResolution(800, 600, false);
    // The new size is picked up in a step, not in SetResolution. The black texture keeps its 32
    // pixels, as it does not depend on the screen.
    Tick();
    ASSERT_NE(m_Fade->m_BackupTexture, before);
    EXPECT_EQ(m_Fade->m_BackupTexture->Width(), 800);
    EXPECT_EQ(m_Fade->m_BackupTexture->Height(), 600);
    EXPECT_EQ(m_Fade->m_BlackTexture->Width(), 32);
}

// Drawn through a headless device: a red frame is captured, then frozen under a NORMAL_FB fade
// while the scene below turns blue, and darkened toward black.
TEST_F(FadeTest, TheCapturedFrameIsFrozenAndDarkensOverItsTicks)
{
    std::string error;
    auto device = engine::RenderDevice::CreateHeadless(64, 64, &error);
    // Skipped before a render hook is installed, so nothing needs undoing.
    if (!device)
        GTEST_SKIP() << "headless GL unavailable: " << error;
    engine::Screen::SetResolution(64, 64, false);
    engine::SceneRendering::Install(m_World, [] { engine::UIRenderer::DrawCanvases(); });
    engine::GameObject* camObject = engine::GameObject::Create("camera");
    auto* cam = camObject->AddComponent<engine::CameraComponent>();
    cam->m_Camera.m_BackgroundColor = {1, 0, 0, 1};
    auto* post = camObject->AddComponent<CCameraPostRender>();
    EXPECT_FALSE(post->IsEnabled());
    Tick(); // the back texture follows the device's size
    ASSERT_EQ(m_Fade->m_BackupTexture->Width(), 64);

    CFade::SetBackup(true);
    EXPECT_TRUE(post->IsEnabled());
    // This frame draws the red background and captures it; the colour must not change before it
    // has run.
    Tick();
    EXPECT_FALSE(m_Fade->m_bBackupFlag);
    EXPECT_FALSE(post->IsEnabled()) << "one frame only";

    cam->m_Camera.m_BackgroundColor = {0, 0, 1, 1};
    // The fade colour scales the captured picture. After 1 of 120 ticks red is 255 * 119/120,
    // about 253; after 60 it is half, about 127; after 120 it is 0.
    CFade::SetFade(CFade::NORMAL_FB, {1, 1, 1, 1}, {0, 0, 0, 1}, 120.0f, false);
    EXPECT_EQ(m_Canvas->m_SortingOrder, 99);
    Tick();
    glm::u8vec4 p = device->ReadPixel(32, 32);
    EXPECT_GT(p.r, 240) << "the frozen red frame, not the blue scene";
    EXPECT_LT(p.b, 10);
    Tick(59);
    p = device->ReadPixel(32, 32);
    EXPECT_NEAR(p.r, 127, 3) << "half way to black";
    Tick(60);
    p = device->ReadPixel(10, 50);
    EXPECT_LT(p.r, 3);
    EXPECT_LT(p.b, 3);

    // The hook is emptied first, so the closing step does not render. `device` is a local and is
    // destroyed before the fixture's world.
    m_World.SetRenderHook({});
    engine::Graphics::EndFrame();
    m_World.Step(0.0f); // let the objects go while the device lives
}

// The common UI's fade as the game loads it: an image on the fade's object and a canvas on its
// parent; without them no fade is ever seen (a skip's fade to black was a cut).
TEST(FadeContent, TheCommonUiFadeHasItsImageAndItsCanvas)
{
    std::ifstream in(std::string(GAME_CONTENT_DIR) + "/scenes/ind_common.json");
    // With exceptions off, a missing or broken file gives a discarded value, which the ASSERT
    // catches.
    const nlohmann::json scene = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(scene.is_discarded());
    const auto has = [](const nlohmann::json& o, const char* type) {
        for (const auto& c : o.value("components", nlohmann::json::array()))
            if (c.value("type", "") == type)
                return true;
        return false;
    };
    int found = 0;
    // Looks only at the grandchildren of the first object, the level where the fade sits; placed
    // deeper, it would not be counted and `found` would be 0.
    for (const auto& parent : scene["objects"][0]["children"])
        for (const auto& child : parent.value("children", nlohmann::json::array()))
            if (has(child, "CFade"))
            {
                ++found;
                EXPECT_TRUE(has(child, "Image"));
                EXPECT_TRUE(has(parent, "Canvas"));
            }
    // Without this count the checks inside the loop would pass unseen if no CFade were there.
    EXPECT_EQ(found, 1);
}

} // namespace
