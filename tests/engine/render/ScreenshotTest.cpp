#include "RenderFixture.h"

#include "engine/render/PixelImage.h"
#include "engine/render/Texture.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace engine::test
{
namespace
{

using ScreenshotTest = RenderTest;

// A small file may claim a picture of gigabytes: one past the size taken is refused from its header,
// naming the size, before any pixel is decoded; one at the limit's side is not refused for its size.
TEST(PngDecode, RefusesAPictureLargerThanTakenBeforeDecoding)
{
    PixelImage small;
    small.width = 2;
    small.height = 2;
    small.channels = 4;
    small.pixels.assign(16, 200);
    std::vector<uint8_t> png;
    ASSERT_TRUE(EncodePng(small, png));
    auto setSize = [&png](uint32_t w, uint32_t h) {
        // IHDR's width and height follow the 8-byte signature and the chunk's length and name
        for (int i = 0; i < 4; ++i)
        {
            png[16 + i] = static_cast<uint8_t>(w >> (24 - 8 * i));
            png[20 + i] = static_cast<uint8_t>(h >> (24 - 8 * i));
        }
    };
    PixelImage out;
    std::string error;
    setSize(16384, 16384);
    EXPECT_FALSE(DecodePng(png.data(), png.size(), out, &error));
    EXPECT_NE(error.find("16384x16384"), std::string::npos) << error;
    EXPECT_NE(error.find(std::to_string(MAX_IMAGE_SIDE)), std::string::npos) << error;
    setSize(2, MAX_IMAGE_SIDE + 1);
    EXPECT_FALSE(DecodePng(png.data(), png.size(), out, &error));
    EXPECT_NE(error.find("larger than the largest taken"), std::string::npos) << error;
    setSize(MAX_IMAGE_SIDE, 2);
    error.clear();
    EXPECT_FALSE(DecodePng(png.data(), png.size(), out, &error)) << "its pixels are not all there";
    EXPECT_EQ(error.find("larger than the largest taken"), std::string::npos) << error;
}

// Chunks the decoder mishandles are dealt with before it: one longer than the data left (it would
// make room for all of it first) is refused; an empty IDAT (copied from a null buffer) is dropped.
TEST(PngDecode, ChunksTheDecoderMishandlesAreDealtWithFirst)
{
    PixelImage small;
    small.width = 3;
    small.height = 2;
    small.channels = 4;
    small.pixels.assign(24, 90);
    std::vector<uint8_t> png;
    ASSERT_TRUE(EncodePng(small, png));
    const size_t idat = 8 + 12 + 13; // after the signature and IHDR
    ASSERT_EQ(std::string(png.begin() + idat + 4, png.begin() + idat + 8), "IDAT");
    std::vector<uint8_t> withEmpty = png;
    const std::vector<uint8_t> empty = {0, 0, 0, 0, 'I', 'D', 'A', 'T', 0, 0, 0, 0};
    withEmpty.insert(withEmpty.begin() + static_cast<std::ptrdiff_t>(idat), empty.begin(), empty.end());
    PixelImage out;
    std::string error;
    ASSERT_TRUE(DecodePng(withEmpty.data(), withEmpty.size(), out, &error)) << error;
    EXPECT_EQ(out.pixels, small.pixels);
    std::vector<uint8_t> tooLong = png;
    tooLong[idat] = 0x7f; // 2 GB of IDAT in a file of a few bytes
    EXPECT_FALSE(DecodePng(tooLong.data(), tooLong.size(), out, &error));
    EXPECT_NE(error.find("runs past the end"), std::string::npos) << error;
    // An empty IDAT header as the file's last bytes, its CRC cut off: the walk above would
    // leave it to the decoder, which copies it from a null buffer too.
    std::vector<uint8_t> cut(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(idat));
    cut.insert(cut.end(), empty.begin(), empty.begin() + 8);
    error.clear();
    EXPECT_FALSE(DecodePng(cut.data(), cut.size(), out, &error));
    EXPECT_NE(error.find("runs past the end"), std::string::npos) << error;
}

// A file the decoder refuses without saying why (its compressed data is broken) is refused
// with a message of its own.
TEST(PngDecode, AFailureWithoutAReasonStillSaysOne)
{
    std::ifstream in(std::string(GAME_TEST_DATA_DIR) + "/png/no_failure_reason.png", std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty());
    PixelImage out;
    std::string error;
    EXPECT_FALSE(DecodePng(bytes.data(), bytes.size(), out, &error));
    EXPECT_EQ(error, "PNG decode failed: corrupt data");
}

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
