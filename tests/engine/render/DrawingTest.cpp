/*
 * Checks the drawing path end to end by reading pixels back: meshes go to Graphics::DrawMesh with
 * a matrix, a material and a layer, a camera draws what has been submitted, and Pixel samples the
 * 64 by 64 result, counted from the bottom left. RenderCamera leaves the frame open, so its counts
 * are read from Stats(); RenderFrame also closes it, after which LastFrameStats() holds the counts
 * and the submissions are gone. Tests that compare cases close the frame after each one, so that
 * one case's meshes do not show in the next. OrthoCamera sees -1..1 on both axes, 32 pixels to a
 * unit.
 */
#include "RenderFixture.h"

#include "engine/base/Log.h"
#include "engine/render/Immediate.h"
#include "engine/render/PixelImage.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine::test
{
namespace
{

using DrawingTest = RenderTest;

// Two cameras draw to the same screen with no frame end between them; the second has to clear its
// own half and leave the other as it was. Levels are the colour times 255, rounded: 0.25 gives
// 63.75, so 64.
TEST_F(DrawingTest, ClearsToTheBackgroundWithinTheViewportOnly)
{
    Camera camera = OrthoCamera();
    camera.m_BackgroundColor = {0.25f, 0.5f, 0.75f, 1.0f};
    Graphics::RenderCamera(camera);
    EXPECT_TRUE(Near(Pixel(0, 0), {64, 128, 191}));
    EXPECT_TRUE(Near(Pixel(63, 63), {64, 128, 191}));

    Camera right = OrthoCamera();
    // Position and size are shares of the screen: 0.5 of 64 pixels starts the viewport at column
    // 32, so column 10 lies outside it and column 50 inside.
    right.m_Viewport = {0.5f, 0.0f, 0.5f, 1.0f};
    right.m_BackgroundColor = {1.0f, 0.0f, 0.0f, 1.0f};
    Graphics::RenderCamera(right);
    EXPECT_TRUE(Near(Pixel(10, 30), {64, 128, 191}));
    EXPECT_TRUE(Near(Pixel(50, 30), {255, 0, 0}));
}

// The texture comes from PNG bytes (top row first) and must show upright: v = 0 is the bottom.
TEST_F(DrawingTest, TexturedQuadShowsThePngUpright)
{
    PixelImage image;
    image.width = 2;
    image.height = 2;
    image.channels = 4;
    image.pixels = {0,   0, 255, 255, 255, 255, 255, 255,  // top: blue, white
                    255, 0, 0,   255, 0,   255, 0,   255}; // bottom: red, green
    std::vector<uint8_t> png;
    ASSERT_TRUE(EncodePng(image, png));
    std::string error;
    auto texture = Texture::FromPng(png.data(), png.size(), &error);
    ASSERT_TRUE(texture) << error;
    // Point filtering keeps the four texels from mixing: each fills a quarter of the screen, 32
    // pixels square, and the samples below lie in the middle of the quarters.
    texture->SetFilterMode(FilterMode::Point);

    auto material = MaterialOf(Shader::UNLIT_TEXTURE);
    material->SetMainTexture(texture);
    Graphics::DrawMesh(Quad(-1, -1, 1, 1), glm::mat4(1.0f), material, 0);
    Graphics::RenderCamera(OrthoCamera());
    // Pixel counts rows from the bottom, so y = 16 shows the second row of image.pixels (red,
    // green) and y = 48 the first.
    EXPECT_TRUE(Near(Pixel(16, 16), {255, 0, 0}));
    EXPECT_TRUE(Near(Pixel(48, 16), {0, 255, 0}));
    EXPECT_TRUE(Near(Pixel(16, 48), {0, 0, 255}));
    EXPECT_TRUE(Near(Pixel(48, 48), {255, 255, 255}));
}

TEST_F(DrawingTest, WrapModeRepeatsOrClampsTheTexture)
{
    const uint8_t pixels[8] = {255, 0, 0, 255, 0, 255, 0, 255}; // red | green
    auto texture = Texture::FromPixels(2, 1, TextureFormat::RGBA32, pixels, sizeof pixels);
    texture->SetFilterMode(FilterMode::Point);
    auto material = MaterialOf(Shader::UNLIT_TEXTURE);
    material->SetMainTexture(texture);
    auto mesh = Quad(-1, -1, 1, 1);
    const glm::vec2 uv[4] = {{0, 1}, {2, 1}, {0, 0}, {2, 0}}; // u runs 0..2 across the screen
    // The order is top left, top right, bottom left, bottom right and has to match the vertices
    // that Quad makes. v makes no difference in a texture one texel high.
    mesh->SetUVs(uv);
    const Camera camera = OrthoCamera();
    for (WrapMode wrap : {WrapMode::Repeat, WrapMode::Clamp})
    {
        // In the second round the texture has already been drawn with, so the new wrap mode has to
        // reach a texture in use.
        texture->SetWrapMode(wrap);
        Graphics::DrawMesh(mesh, glm::mat4(1.0f), material, 0);
        Graphics::RenderFrame({&camera});
        // u = 1.25 at x = 40: the red texel again when repeating, the last (green) one when clamped.
        EXPECT_TRUE(Near(Pixel(40, 32), wrap == WrapMode::Repeat ? glm::ivec3(255, 0, 0) : glm::ivec3(0, 255, 0)));
        // Column 8 has a u of about 0.27, inside 0..1, so both wrap modes give red.
        EXPECT_TRUE(Near(Pixel(8, 32), {255, 0, 0}));
    }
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
    // The grey below is 0.5 and the quad on top is (0.25, 0.5, 0). Red in alpha at 0.5 is 0.25 *
    // 0.5 + 0.5 * 0.5 = 0.375, so 96; additive at half alpha 0.5 + 0.125 = 0.625, so 159;
    // subtractive takes the quad from the grey, 0.5 - 0.25 = 0.25, so 64; multiply 0.5 * 0.25 =
    // 0.125, so 32. None writes the quad's colour and ignores its alpha.
    const Case cases[] = {
        {"Test/Blend/Alpha", BlendMode::Alpha, 0.5f, {96, 128, 64}},
        {"Test/Blend/Additive", BlendMode::Additive, 1.0f, {191, 255, 128}},
        {"Test/Blend/AdditiveHalf", BlendMode::Additive, 0.5f, {159, 191, 128}},
        {"Test/Blend/Subtractive", BlendMode::Subtractive, 1.0f, {64, 0, 128}},
        {"Test/Blend/Multiply", BlendMode::Multiply, 1.0f, {32, 64, 0}},
        {"Test/Blend/None", BlendMode::None, 0.5f, {64, 128, 0}},
    };
    // Each case copies this description and changes only the blend mode, so a difference in the
    // result comes from blending alone.
    const ShaderDesc unlit = Shader::Find(Shader::UNLIT_TRANSPARENT)->Desc();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ShaderDesc desc = unlit;
        desc.blend = c.blend;
        Shader::Register(c.name, desc);
        // Both quads lie in the same plane, so the grey has to be submitted first for the mode to
        // have something to combine with.
        Graphics::DrawMesh(Quad(-1, -1, 1, 1, {0.5f, 0.5f, 0.5f, 1.0f}), glm::mat4(1.0f),
                           MaterialOf(Shader::UNLIT_TRANSPARENT), 0);
        Graphics::DrawMesh(Quad(-1, -1, 1, 1, {0.25f, 0.5f, 0.0f, c.alpha}), glm::mat4(1.0f), MaterialOf(c.name), 0);
        Graphics::RenderCamera(OrthoCamera());
        // RenderCamera does not end the frame; without this call the next case would start with
        // these quads still submitted.
        Graphics::EndFrame();
        EXPECT_TRUE(Near(Pixel(32, 32), c.expected));
    }
}

// Each half of the screen checks one rule of the sort, with two quads that cover the same pixels:
// the queue decides first, and within one queue the order of submission.
TEST_F(DrawingTest, RenderQueueOrdersBeforeSubmissionOrder)
{
    const auto quad = Quad(-1, -1, 1, 1);
    // Gives each draw a material of its own, since both the queue and the colour belong to the
    // material.
    auto material = [](glm::vec4 color, int queue) {
        auto m = MaterialOf(Shader::UNLIT_TRANSPARENT, queue);
        m->SetColor("_Color", color);
        return m;
    };
    // Left: red at a later queue is submitted first and still ends on top.
    Graphics::DrawMesh(quad, glm::translate(glm::mat4(1.0f), {-0.5f, 0, 0}) * glm::scale(glm::mat4(1.0f), {0.5f, 1, 1}),
                       material({1, 0, 0, 1}, 3002), 0);
    // The scale applies first, then the move: -1..1 becomes -0.5..0.5 and then -1..0, the left
    // half. Multiplied the other way round, the move would be halved as well.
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

// A perspective sort draws a transparent queue farthest first, whatever the submission order;
// meshes at one distance keep their submission order, and the queues still come first.
TEST_F(DrawingTest, PerspectiveSortDrawsTheFarthestTransparentMeshFirst)
{
    const auto quad = Quad(-1, -1, 1, 1);
    auto material = [](glm::vec4 color, int queue) {
        auto m = MaterialOf(Shader::UNLIT_TRANSPARENT, queue);
        m->SetColor("_Color", color);
        return m;
    };
    // A larger z is farther from the camera. The two left quads cover the same pixels and differ
    // only in z, 0 against 5.
    const glm::mat4 leftNear = glm::translate(glm::mat4(1.0f), {-0.5f, 0, 0}) * glm::scale(glm::mat4(1.0f), {0.5f, 1, 1});
    const glm::mat4 leftFar = glm::translate(glm::mat4(1.0f), {-0.5f, 0, 5}) * glm::scale(glm::mat4(1.0f), {0.5f, 1, 1});
    // Half size in x and y, so a quad moved by 0.5 on both axes fills exactly one quarter of the
    // screen.
    const glm::mat4 half = glm::scale(glm::mat4(1.0f), {0.5f, 0.5f, 1});
    const glm::mat4 topNear = glm::translate(glm::mat4(1.0f), {0.5f, 0.5f, 0}) * half;
    const glm::mat4 topFar = glm::translate(glm::mat4(1.0f), {0.5f, 0.5f, 5}) * half;
    const glm::mat4 bottom = glm::translate(glm::mat4(1.0f), {0.5f, -0.5f, 0}) * half;
    struct Case
    {
        TransparencySortMode mode;
        glm::ivec3 left;
    };
    // The left half gets red (near) first, then blue (far). By submission blue is drawn last and
    // shows; by distance blue is drawn first and red covers it.
    for (const Case& c : {Case{TransparencySortMode::Submission, {0, 0, 255}},
                          Case{TransparencySortMode::Perspective, {255, 0, 0}}})
    {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Graphics::DrawMesh(quad, leftNear, material({1, 0, 0, 1}, 3000), 0);
        Graphics::DrawMesh(quad, leftFar, material({0, 0, 1, 1}, 3000), 0);
        // Top right: a later queue on top however far; bottom right: one distance, submission order.
        Graphics::DrawMesh(quad, topFar, material({1, 1, 1, 1}, 3001), 0);
        // The white quad above is both farther away and submitted earlier, so only its later queue
        // can put it on top of this green one, in either mode.
        Graphics::DrawMesh(quad, topNear, material({0, 1, 0, 1}, 3000), 0);
        Graphics::DrawMesh(quad, bottom, material({0, 1, 0, 1}, 3000), 0);
        // It has the same matrix as the green quad before it, so the distances are equal and the
        // sort must not swap the two: yellow ends on top.
        Graphics::DrawMesh(quad, bottom, material({1, 1, 0, 1}, 3000), 0);
        Camera camera = OrthoCamera();
        camera.m_TransparencySortMode = c.mode;
        Graphics::RenderCamera(camera);
        Graphics::EndFrame();
        EXPECT_TRUE(Near(Pixel(16, 32), c.left));
        EXPECT_TRUE(Near(Pixel(48, 48), {255, 255, 255}));
        EXPECT_TRUE(Near(Pixel(48, 16), {255, 255, 0}));
    }
}

// Opaque meshes keep the nearest surface; the next frame's clear empties the depth buffer even
// after a transparent draw left depth writes off.
TEST_F(DrawingTest, DepthKeepsTheNearestAndClearsEachFrame)
{
    auto opaque = [](glm::vec4 color) {
        auto m = MaterialOf(Shader::UNLIT_TEXTURE);
        // With no main texture set the texture reads white, so this colour reaches the screen
        // unchanged.
        m->SetColor("_Color", color);
        return m;
    };
    const glm::mat4 far = glm::translate(glm::mat4(1.0f), {0, 0, 5});
    Graphics::DrawMesh(Quad(-1, -1, 1, 1), glm::mat4(1.0f), opaque({1, 0, 0, 1}), 0);
    // If this is drawn after the red quad, only the depth test keeps it hidden.
    Graphics::DrawMesh(Quad(-1, -1, 1, 1), far, opaque({0, 1, 0, 1}), 0);
    // Half blue over red gives (128, 0, 128). The quad lies at the same z as the red one, so an
    // equal depth must not hide it.
    Graphics::DrawMesh(Quad(-1, -1, 0, 1, {0, 0, 1, 0.5f}), glm::mat4(1.0f), MaterialOf(Shader::UNLIT_TRANSPARENT), 0);
    Camera camera = OrthoCamera();
    Graphics::RenderFrame({&camera});
    EXPECT_TRUE(Near(Pixel(48, 32), {255, 0, 0}));
    EXPECT_TRUE(Near(Pixel(16, 32), {128, 0, 128}));

    // Only the far quad is submitted now, and depths left over from the red quad at z = 0 would
    // hide it. That happens if the clear runs while depth writes are masked, because OpenGL then
    // leaves the depth buffer as it was.
    Graphics::DrawMesh(Quad(-1, -1, 1, 1), far, opaque({0, 1, 0, 1}), 0);
    Graphics::RenderFrame({&camera});
    EXPECT_TRUE(Near(Pixel(48, 32), {0, 255, 0}));
}

TEST_F(DrawingTest, CullingMaskHidesLayersAndDrawCallsCountWhatWasDrawn)
{
    auto material = MaterialOf(Shader::UNLIT_TRANSPARENT);
    Graphics::DrawMesh(Quad(-1, -1, 0, 1, {1, 0, 0, 1}), glm::mat4(1.0f), material, 5);
    Graphics::DrawMesh(Quad(0, -1, 1, 1, {0, 1, 0, 1}), glm::mat4(1.0f), material, 0);
    Graphics::DrawMesh(Quad(5, 5, 6, 6), glm::mat4(1.0f), material, 0); // out of view
    Camera camera = OrthoCamera();
    // One bit a layer: every bit but 5 is set, which hides the red quad and keeps layer 0.
    camera.m_CullingMask = ~(1u << 5);
    Graphics::RenderCamera(camera);
    EXPECT_TRUE(Near(Pixel(16, 32), {0, 0, 0}));
    EXPECT_TRUE(Near(Pixel(48, 32), {0, 255, 0}));
    // Only the green quad is drawn. Of the two that are not, one counts as culled, while
    // submissions counts all three, since DrawMesh records them before a camera draws.
    EXPECT_EQ(Graphics::Stats().drawCalls, 1);
    EXPECT_EQ(Graphics::Stats().culled, 1);
    EXPECT_EQ(Graphics::Stats().submissions, 3);
}

TEST_F(DrawingTest, DrawCallsCountDrawsAndRollOverAtFrameEnd)
{
    constexpr int N = 7;
    // Drawn each frame without a DrawMesh call, which makes the N + 1 in the counts below. It has
    // to stay alive through both rounds, whereas submissions last for one frame.
    auto renderer = std::make_unique<Renderer>();
    renderer->m_Mesh = Quad(-1, -1, 1, 1);
    renderer->m_Material = MaterialOf(Shader::UNLIT_TRANSPARENT);
    const Camera camera = OrthoCamera();
    // Unmerged, one draw a mesh; merged, the equal quads share one draw.
    for (const bool bMerge : {false, true})
    {
        Graphics::SetDrawMerging(bMerge);
        for (int i = 0; i < N; ++i)
            Graphics::DrawMesh(Quad(-1, -1, 1, 1), glm::mat4(1.0f), MaterialOf(Shader::UNLIT_TRANSPARENT), 0);
        Graphics::RenderFrame({&camera});
        EXPECT_EQ(Graphics::LastFrameStats().drawCalls, bMerge ? 1 : N + 1);
        EXPECT_EQ(Graphics::LastFrameStats().batches, bMerge ? 1 : N + 1);
        // Counts the draws saved: eight quads in one draw save seven, hence N and not N + 1.
        EXPECT_EQ(Graphics::LastFrameStats().merged, bMerge ? N : 0);
        // Merging changes neither triangles nor vertices: eight quads with 2 triangles and 4
        // vertices each make 16 and 32.
        EXPECT_EQ(Graphics::LastFrameStats().triangles, 2 * (N + 1));
        EXPECT_EQ(Graphics::LastFrameStats().vertices, 4 * (N + 1));
        // Stats() belongs to the frame now open, in which nothing has been drawn yet.
        EXPECT_EQ(Graphics::Stats().drawCalls, 0);
        EXPECT_TRUE(Graphics::Submissions().empty());
    }
}

TEST_F(DrawingTest, BrokenMeshIsSkippedAndLogged)
{
    auto mesh = Quad(-1, -1, 1, 1);
    // The quad has four vertices, 0..3, so index 9 points past them.
    const int32_t bad[3] = {0, 1, 9};
    mesh->SetTriangles(bad);
    // Capturing starts after SetTriangles, so the message has to come from submitting or drawing
    // the mesh.
    LogCapture log;
    Graphics::DrawMesh(mesh, glm::mat4(1.0f), MaterialOf(Shader::UNLIT_TRANSPARENT), 0);
    Graphics::RenderCamera(OrthoCamera());
    EXPECT_EQ(Graphics::Stats().drawCalls, 0);
    EXPECT_TRUE(log.Contains("index is out of range"));
    EXPECT_TRUE(Near(Pixel(32, 32), {0, 0, 0}));
}

// A registered shader with two textures and a float parameter; an unset texture reads white.
TEST_F(DrawingTest, NamedParametersReachTheShader)
{
    // Starts from the built-in transparent shader and replaces only the fragment stage and the
    // defaults, so the vertex stage still supplies v_UV and v_Color.
    ShaderDesc desc = Shader::Find(Shader::UNLIT_TRANSPARENT)->Desc();
    desc.fragmentSource = R"(#version 330 core
in vec2 v_UV;
in vec4 v_Color;
uniform sampler2D _MainTex;
uniform sampler2D _ToneCurveTex;
uniform float _Slider;
out vec4 o_Color;
void main()
{
    vec4 c = texture(_MainTex, v_UV) * texture(_ToneCurveTex, v_UV);
    o_Color = vec4(c.rgb * _Slider, 1.0);
}
)";
    // Used by materials that set no _Slider of their own. The left quad relies on it: a uniform
    // that is never set is 0 in OpenGL and would draw black.
    desc.defaults = {{"_Slider", glm::vec4(1.0f)}};
    Shader::Register("Test/TwoTextures", desc);
    const uint8_t grey[4] = {200, 200, 200, 255};
    const uint8_t blue[4] = {0, 0, 255, 255};
    auto left = MaterialOf("Test/TwoTextures");
    left->SetMainTexture(Texture::FromPixels(1, 1, TextureFormat::RGBA32, grey, 4));
    auto right = std::make_shared<Material>(*left); // a copy, then changed on its own
    right->SetTexture("_ToneCurveTex", Texture::FromPixels(1, 1, TextureFormat::RGBA32, blue, 4));
    right->SetFloat("_Slider", 0.5f);
    Graphics::DrawMesh(Quad(-1, -1, 0, 1), glm::mat4(1.0f), left, 0);
    Graphics::DrawMesh(Quad(0, -1, 1, 1), glm::mat4(1.0f), right, 0);
    Graphics::RenderCamera(OrthoCamera());
    EXPECT_TRUE(Near(Pixel(16, 32), {200, 200, 200}));
    // The blue texel keeps only the third channel of the grey, and the slider halves it: 200 * 1 *
    // 0.5 = 100.
    EXPECT_TRUE(Near(Pixel(48, 32), {0, 0, 100}));
    // GetFloat reads the material alone: it gives 0 although the shader's default of 1 is what was
    // drawn. It also shows that setting the copy left the source untouched.
    EXPECT_EQ(left->GetFloat("_Slider"), 0.0f); // unset on the source
}

TEST_F(DrawingTest, ShaderThatDoesNotCompileDrawsNothing)
{
    ShaderDesc desc = Shader::Find(Shader::UNLIT_TRANSPARENT)->Desc();
    desc.fragmentSource = "#version 330 core\nvoid main() { this is not glsl }\n";
    Shader::Register("Test/Broken", desc);
    // Capturing starts after Register, so the failure has to be logged when the shader is drawn
    // with, not when it is registered.
    LogCapture log;
    // White over the whole screen, so it would show on the right if it were drawn. The green quad
    // submitted next shows that the camera goes on after the failure.
    Graphics::DrawMesh(Quad(-1, -1, 1, 1, {1, 1, 1, 1}), glm::mat4(1.0f), MaterialOf("Test/Broken"), 0);
    Graphics::DrawMesh(Quad(-1, -1, 0, 1, {0, 1, 0, 1}), glm::mat4(1.0f), MaterialOf(Shader::UNLIT_TRANSPARENT), 0);
    Graphics::RenderCamera(OrthoCamera());
    EXPECT_TRUE(log.Contains("Test/Broken"));
    EXPECT_EQ(Graphics::Stats().drawCalls, 1);
    EXPECT_TRUE(Near(Pixel(16, 32), {0, 255, 0}));
    EXPECT_TRUE(Near(Pixel(48, 32), {0, 0, 0}));
    // An unknown name still gives a material, but one without a shader.
    EXPECT_EQ(MaterialOf("Test/NoSuchShader")->GetShader(), nullptr);
}

TEST_F(DrawingTest, ImmediateStripInPixelsAndInTheWorld)
{
    auto material = MaterialOf(Shader::SOLID_COLOR);
    // The callback runs as part of rendering this camera, so vertices given without another matrix
    // are placed in its world space.
    Graphics::RenderCamera(OrthoCamera(), [&](const Camera&) {
        // One pass serves both batches below. A failed ASSERT leaves only the lambda; the checks
        // after RenderCamera still run.
        ASSERT_TRUE(material->SetPass());
        // A strip over the left half, in pixels.
        Immediate::PushMatrix();
        // Coordinates are now pixels from the bottom left. The pop below brings the camera's
        // matrix back; without it the second batch, which spans 0..1, would cover about one pixel.
        Immediate::LoadPixelMatrix();
        Immediate::Begin(PrimitiveKind::TriangleStrip);
        Immediate::Color({1, 0, 0, 1});
        // The strip goes top left, top right, bottom left, bottom right, so its two triangles
        // share the diagonal between the second and third vertex.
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
    // One draw for each Begin and End pair, with two triangles in each: four strip vertices make 4
    // - 2, six list vertices 6 / 3.
    EXPECT_EQ(Graphics::Stats().drawCalls, 2);
    EXPECT_EQ(Graphics::Stats().triangles, 4);
}

TEST_F(DrawingTest, CameraIntoRenderTextureFeedsAMaterial)
{
    auto target = std::make_shared<RenderTexture>(16, 16);
    Camera offscreen = OrthoCamera();
    offscreen.m_TargetTexture = target;
    offscreen.m_BackgroundColor = {0, 1, 0, 1};
    // Nothing has been submitted yet, so the target ends up plain green. The target has to be
    // filled before the camera that samples it, and the quad submitted afterwards, so that it is
    // not drawn into its own texture.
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
    // Texture, material and mesh are made once, outside the loop. The second round draws these
    // same objects under a device that did not exist when they were made.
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

// Without a device, submissions are still recorded for the frame (tests of drawing code read
// them) and cameras draw nothing.
TEST(NullDeviceTest, SubmissionsAreRecordedAndClearedWithoutGL)
{
    // A plain TEST opens no device. If one were still current, the checks below would not cover
    // the case they are meant for, so the test stops here.
    ASSERT_EQ(RenderDevice::Current(), nullptr);
    auto mesh = std::make_shared<Mesh>();
    auto material = Material::FromShaderName(Shader::UNLIT_TRANSPARENT);
    // The mesh is empty and is recorded all the same. The 2 on the matrix diagonal tells this
    // submission from the refused one, which has 1.
    Graphics::DrawMesh(mesh, glm::mat4(2.0f), material, 4);
    Graphics::DrawMesh(mesh, glm::mat4(1.0f), material, 32); // not a layer: refused
    // Stops on a wrong count, because the next lines read element 0.
    ASSERT_EQ(Graphics::Submissions().size(), 1u);
    EXPECT_EQ(Graphics::Submissions()[0].layer, 4);
    EXPECT_EQ(Graphics::Submissions()[0].matrix[0][0], 2.0f);
    Camera camera;
    Graphics::RenderFrame({&camera});
    EXPECT_TRUE(Graphics::Submissions().empty());
    EXPECT_EQ(Graphics::LastFrameStats().submissions, 1);
    EXPECT_EQ(Graphics::LastFrameStats().drawCalls, 0);
}

// The material's "_MainTex_ST" scales and offsets the texture (a scrolled texture moves); a shader
// on the standard stage that no material gives a value draws the texture as it is.
TEST_F(DrawingTest, TheTextureOffsetScrollsTheTexture)
{
    const uint8_t pixels[8] = {255, 0, 0, 255, 0, 255, 0, 255}; // red | green
    auto texture = Texture::FromPixels(2, 1, TextureFormat::RGBA32, pixels, sizeof pixels);
    texture->SetFilterMode(FilterMode::Point);
    // The offset cases need this: at 0.5 the right half reads u from 1 to 1.5, which has to come
    // round to red. Clamped, it would stay green.
    texture->SetWrapMode(WrapMode::Repeat);
    const char* own = "Test/StandardStageTexture";
    // Registers only while the name is free, so the test can run again in the same process.
    if (!Shader::Exists(own))
    {
        // No default is given for _MainTex_ST. Left at OpenGL's initial 0, it would scale the
        // texture to nothing and show one texel everywhere, which the case with own and bSet false
        // would catch.
        ShaderDesc desc;
        desc.vertexSource = Shader::StandardVertexSource();
        desc.fragmentSource = "#version 330 core\nin vec2 v_UV;\nin vec4 v_Color;\nuniform sampler2D _MainTex;\n"
                              "out vec4 o_Color;\nvoid main() { o_Color = texture(_MainTex, v_UV) * v_Color; }\n";
        Shader::Register(own, std::move(desc));
    }
    const glm::ivec3 red(255, 0, 0), green(0, 255, 0);
    struct Case
    {
        const char* shader;
        bool bSet;
        float offset;
        glm::ivec3 left, right;
    } cases[] = {
        {Shader::UNLIT_TEXTURE, false, 0.0f, red, green},
        {Shader::UNLIT_TEXTURE, true, 0.5f, green, red},
        {Shader::UNLIT_TEXTURE, true, 1.0f, red, green},
        {own, false, 0.0f, red, green},
        {own, true, 0.5f, green, red},
    };
    const Camera camera = OrthoCamera();
    for (const Case& k : cases)
    {
        // A new material for each case, so that an offset set in one does not carry over to the
        // next.
        auto material = MaterialOf(k.shader);
        material->SetMainTexture(texture);
        // The first two values scale, the last two move: u becomes u * 1 + offset. Column 16 has a
        // u of about 0.26, and 0.76 with an offset of 0.5, which is green. An offset of 1 is a
        // whole turn and looks like none.
        if (k.bSet)
            material->SetVector("_MainTex_ST", glm::vec4(1.0f, 1.0f, k.offset, 0.0f));
        Graphics::DrawMesh(Quad(-1, -1, 1, 1), glm::mat4(1.0f), material, 0);
        Graphics::RenderFrame({&camera});
        EXPECT_TRUE(Near(Pixel(16, 32), k.left)) << k.shader << " offset " << k.offset;
        EXPECT_TRUE(Near(Pixel(48, 32), k.right)) << k.shader << " offset " << k.offset;
    }
}

} // namespace
} // namespace engine::test
