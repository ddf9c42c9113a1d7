#include "RenderFixture.h"

#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/render/Immediate.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine::test
{
namespace
{

using DrawingTest = RenderTest;

TEST_F(DrawingTest, ClearsToTheBackgroundWithinTheViewportOnly)
{
    Camera camera = OrthoCamera();
    camera.m_BackgroundColor = {0.25f, 0.5f, 0.75f, 1.0f};
    Graphics::RenderCamera(camera);
    EXPECT_TRUE(Near(Pixel(0, 0), {64, 128, 191}));
    EXPECT_TRUE(Near(Pixel(63, 63), {64, 128, 191}));

    Camera right = OrthoCamera();
    right.m_Viewport = {0.5f, 0.0f, 0.5f, 1.0f};
    right.m_BackgroundColor = {1.0f, 0.0f, 0.0f, 1.0f};
    Graphics::RenderCamera(right);
    EXPECT_TRUE(Near(Pixel(10, 30), {64, 128, 191}));
    EXPECT_TRUE(Near(Pixel(50, 30), {255, 0, 0}));
}

// The texture comes from PNG bytes (top row first) and must show upright: v = 0 is the bottom.
TEST_F(DrawingTest, TexturedQuadShowsThePngUpright)
{
    Image image;
    image.width = 2;
    image.height = 2;
    image.channels = 4;
    image.pixels = {0, 0, 255, 255, 255, 255, 255, 255,  // top: blue, white
                    255, 0, 0, 255, 0, 255, 0, 255};     // bottom: red, green
    std::vector<uint8_t> png;
    ASSERT_TRUE(EncodePng(image, png));
    std::string error;
    auto texture = Texture::FromPng(png.data(), png.size(), &error);
    ASSERT_TRUE(texture) << error;
    texture->SetFilterMode(FilterMode::Point);

    auto material = MaterialOf(Shader::UNLIT_TEXTURE);
    material->SetMainTexture(texture);
    Graphics::DrawMesh(Quad(-1, -1, 1, 1), glm::mat4(1.0f), material, 0);
    Graphics::RenderCamera(OrthoCamera());
    EXPECT_TRUE(Near(Pixel(16, 16), {255, 0, 0}));
    EXPECT_TRUE(Near(Pixel(48, 16), {0, 255, 0}));
    EXPECT_TRUE(Near(Pixel(16, 48), {0, 0, 255}));
    EXPECT_TRUE(Near(Pixel(48, 48), {255, 255, 255}));
}

// Each blend mode over a grey quad drawn with the default (alpha) shader.
TEST_F(DrawingTest, BlendModesCombineWithWhatIsBelow)
{
    struct Case
    {
        const char* name;
        BlendMode blend;
        float alpha;
        glm::ivec3 expected;
    };
    const Case cases[] = {
        {"Test/Blend/Alpha", BlendMode::Alpha, 0.5f, {96, 128, 64}},
        {"Test/Blend/Additive", BlendMode::Additive, 1.0f, {191, 255, 128}},
        {"Test/Blend/AdditiveHalf", BlendMode::Additive, 0.5f, {159, 191, 128}},
        {"Test/Blend/Subtractive", BlendMode::Subtractive, 1.0f, {64, 0, 128}},
        {"Test/Blend/Multiply", BlendMode::Multiply, 1.0f, {32, 64, 0}},
        {"Test/Blend/None", BlendMode::None, 0.5f, {64, 128, 0}},
    };
    const ShaderDesc unlit = Shader::Find(Shader::UNLIT_TRANSPARENT)->Desc();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ShaderDesc desc = unlit;
        desc.blend = c.blend;
        Shader::Register(c.name, desc);
        Graphics::DrawMesh(Quad(-1, -1, 1, 1, {0.5f, 0.5f, 0.5f, 1.0f}), glm::mat4(1.0f),
                           MaterialOf(Shader::UNLIT_TRANSPARENT), 0);
        Graphics::DrawMesh(Quad(-1, -1, 1, 1, {0.25f, 0.5f, 0.0f, c.alpha}), glm::mat4(1.0f), MaterialOf(c.name), 0);
        Graphics::RenderCamera(OrthoCamera());
        Graphics::EndFrame();
        EXPECT_TRUE(Near(Pixel(32, 32), c.expected));
    }
}

TEST_F(DrawingTest, RenderQueueOrdersBeforeSubmissionOrder)
{
    const auto quad = Quad(-1, -1, 1, 1);
    auto material = [](glm::vec4 color, int queue) {
        auto m = MaterialOf(Shader::UNLIT_TRANSPARENT, queue);
        m->SetColor("_Color", color);
        return m;
    };
    // Left: red at a later queue is submitted first and still ends on top.
    Graphics::DrawMesh(quad, glm::translate(glm::mat4(1.0f), {-0.5f, 0, 0}) * glm::scale(glm::mat4(1.0f), {0.5f, 1, 1}),
                       material({1, 0, 0, 1}, 3002), 0);
    Graphics::DrawMesh(quad, glm::translate(glm::mat4(1.0f), {-0.5f, 0, 0}) * glm::scale(glm::mat4(1.0f), {0.5f, 1, 1}),
                       material({0, 0, 1, 1}, 3001), 0);
    // Right: same queue, the later submission wins.
    Graphics::DrawMesh(quad, glm::translate(glm::mat4(1.0f), {0.5f, 0, 0}) * glm::scale(glm::mat4(1.0f), {0.5f, 1, 1}),
                       material({0, 1, 0, 1}, 3001), 0);
    Graphics::DrawMesh(quad, glm::translate(glm::mat4(1.0f), {0.5f, 0, 0}) * glm::scale(glm::mat4(1.0f), {0.5f, 1, 1}),
                       material({1, 1, 0, 1}, 3001), 0);
    Graphics::RenderCamera(OrthoCamera());
    EXPECT_TRUE(Near(Pixel(16, 32), {255, 0, 0}));
    EXPECT_TRUE(Near(Pixel(48, 32), {255, 255, 0}));
}

TEST_F(DrawingTest, CullingMaskHidesLayersAndDrawCallsCountWhatWasDrawn)
{
    auto material = MaterialOf(Shader::UNLIT_TRANSPARENT);
    Graphics::DrawMesh(Quad(-1, -1, 0, 1, {1, 0, 0, 1}), glm::mat4(1.0f), material, 5);
    Graphics::DrawMesh(Quad(0, -1, 1, 1, {0, 1, 0, 1}), glm::mat4(1.0f), material, 0);
    Graphics::DrawMesh(Quad(5, 5, 6, 6), glm::mat4(1.0f), material, 0); // out of view
    Camera camera = OrthoCamera();
    camera.m_CullingMask = ~(1u << 5);
    Graphics::RenderCamera(camera);
    EXPECT_TRUE(Near(Pixel(16, 32), {0, 0, 0}));
    EXPECT_TRUE(Near(Pixel(48, 32), {0, 255, 0}));
    EXPECT_EQ(Graphics::Stats().drawCalls, 1);
    EXPECT_EQ(Graphics::Stats().culled, 1);
    EXPECT_EQ(Graphics::Stats().submissions, 3);
}

TEST_F(DrawingTest, DrawCallsEqualSubmissionsAndRollOverAtFrameEnd)
{
    constexpr int N = 7;
    for (int i = 0; i < N; ++i)
        Graphics::DrawMesh(Quad(-1, -1, 1, 1), glm::mat4(1.0f), MaterialOf(Shader::UNLIT_TRANSPARENT), 0);
    auto renderer = std::make_unique<Renderer>();
    renderer->m_Mesh = Quad(-1, -1, 1, 1);
    renderer->m_Material = MaterialOf(Shader::UNLIT_TRANSPARENT);
    const Camera camera = OrthoCamera();
    Graphics::RenderFrame({&camera});
    EXPECT_EQ(Graphics::LastFrameStats().drawCalls, N + 1);
    EXPECT_EQ(Graphics::LastFrameStats().batches, N + 1);
    EXPECT_EQ(Graphics::LastFrameStats().triangles, 2 * (N + 1));
    EXPECT_EQ(Graphics::Stats().drawCalls, 0);
    EXPECT_TRUE(Graphics::Submissions().empty());
}

TEST_F(DrawingTest, BrokenMeshIsSkippedAndLogged)
{
    auto mesh = Quad(-1, -1, 1, 1);
    const int32_t bad[3] = {0, 1, 9};
    mesh->SetTriangles(bad);
    LogCapture log;
    Graphics::DrawMesh(mesh, glm::mat4(1.0f), MaterialOf(Shader::UNLIT_TRANSPARENT), 0);
    Graphics::RenderCamera(OrthoCamera());
    EXPECT_EQ(Graphics::Stats().drawCalls, 0);
    EXPECT_TRUE(log.Contains("index is out of range"));
    EXPECT_TRUE(Near(Pixel(32, 32), {0, 0, 0}));
}

TEST_F(DrawingTest, ImmediateStripInPixelsAndInTheWorld)
{
    auto material = MaterialOf(Shader::SOLID_COLOR);
    Graphics::RenderCamera(OrthoCamera(), [&](const Camera&) {
        ASSERT_TRUE(material->SetPass());
        // A strip over the left half, in pixels.
        Immediate::PushMatrix();
        Immediate::LoadPixelMatrix();
        Immediate::Begin(PrimitiveKind::TriangleStrip);
        Immediate::Color({1, 0, 0, 1});
        Immediate::Vertex({0, 64, 0});
        Immediate::Vertex({32, 64, 0});
        Immediate::Vertex({0, 0, 0});
        Immediate::Vertex({32, 0, 0});
        Immediate::End();
        Immediate::PopMatrix();
        // A triangle list in world units over the top right quarter.
        Immediate::Begin(PrimitiveKind::Triangles);
        Immediate::Color({0, 0, 1, 1});
        Immediate::Vertex({0, 1, 0});
        Immediate::Vertex({1, 1, 0});
        Immediate::Vertex({0, 0, 0});
        Immediate::Vertex({1, 1, 0});
        Immediate::Vertex({1, 0, 0});
        Immediate::Vertex({0, 0, 0});
        Immediate::End();
    });
    EXPECT_TRUE(Near(Pixel(10, 10), {255, 0, 0}));
    EXPECT_TRUE(Near(Pixel(48, 48), {0, 0, 255}));
    EXPECT_TRUE(Near(Pixel(48, 16), {0, 0, 0}));
    EXPECT_EQ(Graphics::Stats().drawCalls, 2);
    EXPECT_EQ(Graphics::Stats().triangles, 4);
}

TEST_F(DrawingTest, CameraIntoRenderTextureFeedsAMaterial)
{
    auto target = std::make_shared<RenderTexture>(16, 16);
    Camera offscreen = OrthoCamera();
    offscreen.m_TargetTexture = target;
    offscreen.m_BackgroundColor = {0, 1, 0, 1};
    Graphics::RenderCamera(offscreen);

    auto material = MaterialOf(Shader::UNLIT_TEXTURE);
    material->SetMainTexture(target->ColorTexture());
    Graphics::DrawMesh(Quad(-1, -1, 0, 1), glm::mat4(1.0f), material, 0);
    Graphics::RenderCamera(OrthoCamera());
    EXPECT_TRUE(Near(Pixel(16, 32), {0, 255, 0}));
    EXPECT_TRUE(Near(Pixel(48, 32), {0, 0, 0}));
}

// Textures, meshes and shaders made under one device draw the same under the next.
TEST_F(DrawingTest, ResourcesSurviveANewDevice)
{
    const uint8_t pixel[4] = {200, 100, 50, 255};
    auto texture = Texture::FromPixels(1, 1, TextureFormat::RGBA32, pixel, sizeof pixel);
    auto material = MaterialOf(Shader::UNLIT_TEXTURE);
    material->SetMainTexture(texture);
    auto mesh = Quad(-1, -1, 1, 1);
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        Graphics::DrawMesh(mesh, glm::mat4(1.0f), material, 0);
        Graphics::RenderCamera(OrthoCamera());
        EXPECT_TRUE(Near(Pixel(32, 32), {200, 100, 50}));
        OpenDevice(64, 64);
    }
}

} // namespace
} // namespace engine::test
