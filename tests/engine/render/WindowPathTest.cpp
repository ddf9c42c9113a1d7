#include "RenderFixture.h"

#include "engine/base/Log.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/BloomEffect.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/Immediate.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SceneRendering.h"
#include "engine/render/VignettingEffect.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/render/PixelImage.h"
#include "engine/render/Texture.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <epoxy/gl.h>

namespace engine::test
{
namespace
{

class WindowPathTest : public RenderTest
{
protected:
    void SetUp() override {}

    // Texture, blending and immediate mode in one frame.
    static void DrawFrame()
    {
        const uint8_t pixels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
        auto texture = Texture::FromPixels(2, 2, TextureFormat::RGBA32, pixels, sizeof pixels);
        auto material = MaterialOf(Shader::UNLIT_TEXTURE);
        material->SetMainTexture(texture);
        Graphics::DrawMesh(Quad(-1, -1, 0.5f, 1), glm::mat4(1.0f), material, 0);
        Graphics::DrawMesh(Quad(-0.5f, -0.5f, 1, 0.5f, {0.2f, 0.4f, 0.6f, 0.5f}), glm::mat4(1.0f),
                           MaterialOf(Shader::UNLIT_ADDITIVE), 0);
        Camera camera = OrthoCamera();
        camera.m_BackgroundColor = {0.1f, 0.2f, 0.3f, 1.0f};
        auto solid = MaterialOf(Shader::SOLID_COLOR);
        Graphics::RenderCamera(camera, [&](const Camera&) {
            solid->SetPass();
            Immediate::Begin(PrimitiveKind::TriangleStrip);
            Immediate::Color({1, 1, 0, 0.5f});
            Immediate::Vertex({0.2f, 1, 0});
            Immediate::Vertex({1, 1, 0});
            Immediate::Vertex({0.2f, 0.6f, 0});
            Immediate::Vertex({1, 0.6f, 0});
            Immediate::End();
        });
        Graphics::EndFrame();
    }
};

TEST_F(WindowPathTest, WindowAndHeadlessGiveTheSamePixels)
{
    PixelImage headless;
    {
        std::string error;
        auto device = RenderDevice::CreateHeadless(48, 32, &error);
        if (!device)
            GTEST_SKIP() << "headless GL unavailable: " << error;
        DrawFrame();
        ASSERT_TRUE(device->ReadPixels(headless));
    }

    // SDL's off-screen video driver gives a real GL context without a display.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    if (!Window::Open("render test", 48, 32, &error))
        GTEST_SKIP() << "no GL window here: " << error;
    {
        auto device = RenderDevice::CreateOnCurrentContext(48, 32, &error);
        ASSERT_TRUE(device) << error;
        EXPECT_EQ(device->GetKind(), RenderDevice::Kind::Window);
        const size_t stride = 48 * 3;
        PixelImage windowed;
        // Drawn straight into the window, then into an off-screen target copied to it: the same
        // frame both ways, and what reaches the window is that frame.
        for (const bool bReadable : {false, true})
        {
            SCOPED_TRACE(bReadable ? "off-screen" : "into the window");
            device->KeepFramesReadable(bReadable);
            EXPECT_EQ(device->DrawsIntoWindow(), !bReadable);
            device->ClearMainTarget();
            DrawFrame();
            ASSERT_TRUE(device->ReadPixels(windowed));
            ASSERT_EQ(windowed.pixels.size(), headless.pixels.size());
            EXPECT_TRUE(windowed.pixels == headless.pixels);

            device->Present();
            std::vector<uint8_t> shown(48 * 32 * 3);
            glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
            glReadBuffer(GL_BACK);
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glReadPixels(0, 0, 48, 32, GL_RGB, GL_UNSIGNED_BYTE, shown.data());
            for (int y = 0; y < 32; ++y)
                ASSERT_EQ(0,
                          std::memcmp(shown.data() + stride * y, windowed.pixels.data() + stride * (31 - y), stride))
                    << "row " << y;
            Window::SwapBuffers();
        }

        // A frame drawn into the window and read after its swap (whatever the driver left there)
        // has the frames kept off-screen from then on, so the next such read is sound.
        device->KeepFramesReadable(false);
        ASSERT_TRUE(device->DrawsIntoWindow());
        DrawFrame();
        device->Present();
        Window::SwapBuffers();
        {
            LogCapture log;
            PixelImage late;
            EXPECT_TRUE(device->ReadPixels(late));
            EXPECT_TRUE(log.Contains("read after its swap"));
        }
        device->MatchScreenSize();
        EXPECT_FALSE(device->DrawsIntoWindow());
        DrawFrame();
        device->Present();
        Window::SwapBuffers();

        // A window of another aspect shows the frame unstretched between bars, until the main
        // target follows the screen size. (SDL's offscreen driver keeps its first surface size
        // whatever the window's: the pixels are checked on a real display, xvfb-run for one.)
        Window::SetSize(96, 32, false);
        if (std::strcmp(SDL_GetCurrentVideoDriver(), "offscreen") != 0)
        {
            device->Present();
            glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
            uint8_t bar[3] = {1, 1, 1}, middle[3] = {};
            glReadPixels(2, 16, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, bar);
            glReadPixels(48 + 23, 16, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, middle);
            EXPECT_EQ(bar[0] + bar[1] + bar[2], 0);
            const uint8_t* framed = windowed.pixels.data() + (15 * 48 + 47) * 3;
            EXPECT_EQ(middle[2], framed[2]);
            Window::SwapBuffers();
        }
        device->MatchScreenSize();
        EXPECT_EQ(device->Width(), Screen::Width());
        EXPECT_EQ(device->Height(), Screen::Height());
    }
    Window::Close();
}

// A frame drawn into the window has no texture to sample: the camera's image effects must read a
// copy of it and give the picture a headless frame gets.
TEST_F(WindowPathTest, ImageEffectsOverAFrameDrawnIntoTheWindow)
{
    const auto drawWithEffects = [](RenderDevice& device, PixelImage& out) {
        World world;
        SceneRendering::Install(world);
        world.SetActiveScene(world.CreateScene("test"));
        GameObject* cameraObject = GameObject::Create("camera");
        auto* camera = cameraObject->AddComponent<CameraComponent>();
        camera->m_Camera = OrthoCamera();
        camera->m_Camera.m_BackgroundColor = {0.6f, 0.5f, 0.4f, 1.0f};
        auto* quad = GameObject::Create("quad")->AddComponent<MeshRenderer>();
        quad->SetMesh(Quad(-0.5f, -0.5f, 0.25f, 0.75f, {1.0f, 1.0f, 0.9f, 1.0f}));
        quad->SetMaterial(MaterialOf(Shader::UNLIT_TRANSPARENT));
        cameraObject->AddComponent<BloomEffect>()->SetFloat("threshold", 0.5f);
        cameraObject->AddComponent<VignettingEffect>()->SetFloat("intensity", 2.0f);
        world.Step(1.0f / 60.0f);
        ASSERT_TRUE(device.ReadPixels(out));
    };
    PixelImage headless;
    {
        std::string error;
        auto device = RenderDevice::CreateHeadless(64, 64, &error);
        if (!device)
            GTEST_SKIP() << "headless GL unavailable: " << error;
        drawWithEffects(*device, headless);
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    if (!Window::Open("render test", 64, 64, &error))
        GTEST_SKIP() << "no GL window here: " << error;
    {
        auto device = RenderDevice::CreateOnCurrentContext(64, 64, &error);
        ASSERT_TRUE(device) << error;
        ASSERT_TRUE(device->DrawsIntoWindow());
        PixelImage windowed;
        drawWithEffects(*device, windowed);
        ASSERT_EQ(windowed.pixels.size(), headless.pixels.size());
        EXPECT_NE(windowed.pixels[0], windowed.pixels[3 * 32]) << "the corner is darkened";
        EXPECT_TRUE(windowed.pixels == headless.pixels);
    }
    Window::Close();
}

} // namespace
} // namespace engine::test
