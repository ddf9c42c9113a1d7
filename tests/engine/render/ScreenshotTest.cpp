#include "RenderFixture.h"

#include "engine/render/PixelImage.h"
#include "engine/render/Texture.h"

#include <cstdio>
#include <filesystem>

namespace engine::test
{
namespace
{

using ScreenshotTest = RenderTest;

TEST_F(ScreenshotTest, PngHoldsTheFrameTopRowFirst)
{
    OpenDevice(40, 30);
    // Red bottom half, blue top-left quarter: asymmetric, so a flip or a mirror shows.
    auto material = MaterialOf(Shader::UNLIT_TRANSPARENT);
    Camera camera = OrthoCamera();
    Graphics::DrawMesh(Quad(-2, -1, 2, 0, {1, 0, 0, 1}), glm::mat4(1.0f), material, 0);
    Graphics::DrawMesh(Quad(-2, 0, 0, 1, {0, 0, 1, 1}), glm::mat4(1.0f), material, 0);
    Graphics::RenderCamera(camera);

    const std::string path =
        (std::filesystem::temp_directory_path() / ("render_shot_" + std::to_string(::getpid()) + ".png")).string();
    ASSERT_TRUE(m_Device->SaveScreenshot(path));
    PixelImage shot;
    std::string error;
    ASSERT_TRUE(LoadPngFile(path, shot, &error)) << error;
    std::remove(path.c_str());
    ASSERT_EQ(shot.width, 40);
    ASSERT_EQ(shot.height, 30);
    PixelImage frame;
    ASSERT_TRUE(m_Device->ReadPixels(frame));
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            for (int i = 0; i < 3; ++i)
                ASSERT_EQ(shot.At(x, y)[i], frame.At(x, y)[i]) << x << ", " << y;
    EXPECT_EQ(shot.At(2, 2)[2], 255);   // top left: blue
    EXPECT_EQ(shot.At(38, 2)[2], 0);    // top right: background
    EXPECT_EQ(shot.At(20, 28)[0], 255); // bottom: red

    EXPECT_FALSE(m_Device->SaveScreenshot("/nonexistent-dir/shot.png"));
}

TEST_F(ScreenshotTest, CaptureCopiesTheFrameIntoATexture)
{
    Camera camera = OrthoCamera();
    camera.m_BackgroundColor = {1, 1, 0, 1};
    Graphics::RenderCamera(camera);
    auto capture = std::make_shared<Texture>(64, 64, TextureFormat::RGB24);
    ASSERT_TRUE(m_Device->CaptureScreen(*capture));

    camera.m_BackgroundColor = {0, 0, 0, 1};
    auto material = MaterialOf(Shader::UNLIT_TEXTURE);
    material->SetMainTexture(capture);
    Graphics::DrawMesh(Quad(-1, -1, 0, 1), glm::mat4(1.0f), material, 0);
    Graphics::RenderCamera(camera);
    EXPECT_TRUE(Near(Pixel(16, 32), {255, 255, 0}));
    EXPECT_TRUE(Near(Pixel(48, 32), {0, 0, 0}));
}

} // namespace
} // namespace engine::test
