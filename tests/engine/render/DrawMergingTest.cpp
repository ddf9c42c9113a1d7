/*
 * Checks that joining neighbouring draws into one call lowers the number of calls without changing
 * the picture. The tests submit quads through Graphics, render a frame with an orthographic
 * camera, then read the frame statistics, the pixels or both. Merging is a switch shared by the
 * whole process, so one helper renders the same scene with it off and on, and the teardown leaves
 * it on.
 */
#include "RenderFixture.h"

#include "engine/render/PixelImage.h"
#include "engine/render/Texture.h"

#include <vector>

namespace engine::test
{
namespace
{

class DrawMergingTest : public RenderTest
{
protected:
    // Runs even when a test stops at a failed ASSERT, so a frame drawn with merging off cannot
    // affect later tests. The base teardown still has to be called.
    void TearDown() override
    {
        Graphics::SetDrawMerging(true);
        RenderTest::TearDown();
    }

    // A w x h texture of one colour.
    static std::shared_ptr<Texture> Solid(glm::u8vec4 c, int w = 4, int h = 4)
    {
        // Four bytes a pixel, so the default 4 x 4 texture takes 64 bytes.
        std::vector<uint8_t> px;
        for (int i = 0; i < w * h; ++i)
            px.insert(px.end(), {c.r, c.g, c.b, c.a});
        return Texture::FromPixels(w, h, TextureFormat::RGBA32, px.data(), px.size());
    }

    // Makes a new material on each call. Two results with the same texture are equal in content
    // but are different objects, which is what the merging cases need.
    static std::shared_ptr<Material> Textured(std::shared_ptr<Texture> t, int queue = -1)
    {
        auto m = MaterialOf(Shader::UNLIT_TRANSPARENT, queue);
        m->SetMainTexture(std::move(t));
        return m;
    }

    // Draws the frame that submit() makes with merging off and on; both pictures and the merged
    // frame's statistics.
    template <typename Submit>
    FrameStats DrawBoth(Submit submit, PixelImage& unmerged, PixelImage& merged)
    {
        const Camera camera = OrthoCamera();
        // submit() is called once for each frame. The first picture is read back before the second
        // frame is drawn, and the statistics returned are those of the second frame, with merging
        // on.
        Graphics::SetDrawMerging(false);
        submit();
        Graphics::RenderFrame({&camera});
        EXPECT_TRUE(m_Device->ReadPixels(unmerged));
        Graphics::SetDrawMerging(true);
        submit();
        Graphics::RenderFrame({&camera});
        EXPECT_TRUE(m_Device->ReadPixels(merged));
        return Graphics::LastFrameStats();
    }
};

TEST_F(DrawMergingTest, WhatMergesAndWhatBreaksARun)
{
    const auto red = DrawMergingTest::Solid({255, 0, 0, 200});
    const auto green = DrawMergingTest::Solid({0, 255, 0, 160});
    const auto shared = Textured(red);
    const glm::mat4 id(1.0f);
    struct Case
    {
        const char* what;
        // The order matters, since only neighbours can join.
        std::vector<std::shared_ptr<Material>> materials; // one quad each, in this order
        std::vector<glm::mat4> matrices;                  // empty: identity
        int drawCalls;
    };
    // Hides the fixture function of the same name from here on, which is why the table calls
    // DrawMergingTest::Solid for textures. Unlike Textured(), it lets the case choose the shader.
    auto Solid = [](const char* shader, const std::shared_ptr<Texture>& t) {
        auto m = MaterialOf(shader);
        m->SetMainTexture(t);
        return m;
    };
    // A new material each time, so the two with 1.0 can merge only by comparing their values.
    auto withFloat = [&](float v) {
        auto m = Textured(red);
        m->SetFloat("_Unused", v);
        return m;
    };
    // In the cases that expect 3 calls, the odd quad in the middle also keeps its two equal
    // neighbours apart. In "another parameter value" the first two join and the third stands
    // alone, giving 2. In the last case red stands alone and the two greens join, again 2.
    const Case cases[] = {
        {"one material", {shared, shared, shared}, {}, 1},
        {"equal materials, other queues", {Textured(red, 3001), Textured(red, 3002), Textured(red, 3003)}, {}, 1},
        {"textures of one size go into an array", {Textured(red), Textured(green), Textured(red)}, {}, 1},
        {"a texture of another size",
         {Textured(red), Textured(DrawMergingTest::Solid({0, 0, 255, 255}, 8, 8)), Textured(red)},
         {},
         3},
        {"another matrix", {shared, shared}, {id, glm::translate(id, glm::vec3(0.1f, 0, 0))}, 2},
        {"another parameter value", {withFloat(1.0f), withFloat(1.0f), withFloat(2.0f)}, {}, 2},
        {"another shader", {shared, MaterialOf(Shader::UNLIT_ADDITIVE), shared}, {}, 3},
        {"no texture array for a shader that does not read _MainTex",
         {Solid(Shader::SOLID_COLOR, red), Solid(Shader::SOLID_COLOR, green), Solid(Shader::SOLID_COLOR, green)},
         {},
         2},
    };
    for (const Case& c : cases)
    {
        for (size_t i = 0; i < c.materials.size(); ++i)
            Graphics::DrawMesh(Quad(-0.5f, -0.5f, 0.5f, 0.5f), c.matrices.empty() ? id : c.matrices[i], c.materials[i],
                               0);
        const Camera camera = OrthoCamera();
        Graphics::RenderFrame({&camera});
        const FrameStats& s = Graphics::LastFrameStats();
        EXPECT_EQ(s.drawCalls, c.drawCalls) << c.what;
        // Counts the draws saved: three quads in one call give 2, three quads in three calls give
        // 0.
        EXPECT_EQ(s.merged, static_cast<int>(c.materials.size()) - c.drawCalls) << c.what;
        // Each quad has 4 vertices and 2 triangles, and merging must neither drop nor repeat any
        // of them.
        EXPECT_EQ(s.vertices, 4 * static_cast<int64_t>(c.materials.size())) << c.what;
        EXPECT_EQ(s.triangles, 2 * static_cast<int64_t>(c.materials.size())) << c.what;
    }
}

// Overlapping translucent quads of three textures and two shaders in interleaved queues: the
// merged frame draws fewer calls and the very same pixels.
TEST_F(DrawMergingTest, MergedPictureEqualsTheUnmergedOne)
{
    const std::shared_ptr<Texture> textures[3] = {Solid({255, 40, 0, 170}), Solid({0, 200, 90, 120}),
                                                  Solid({30, 60, 255, 200})};
    std::vector<std::shared_ptr<Material>> materials;
    for (int i = 0; i < 12; ++i)
    {
        // The offsets run 0, 2, 4, 1, 3 and repeat, so the queue order differs from the order of
        // submission while the textures cycle in threes.
        auto m = Textured(textures[i % 3], 3000 + (i * 7) % 5);
        // A single material with another shader, in queue 3000 together with those of i = 0 and i
        // = 10.
        if (i == 5)
            m->SetShader(Shader::Find(Shader::UNLIT_ADDITIVE));
        materials.push_back(m);
    }
    auto submit = [&] {
        for (int i = 0; i < 12; ++i)
        {
            // Each quad is 0.7 wide and starts only 0.13 to the right of the last, so neighbours
            // overlap. With translucent colours, a changed drawing order would show in the pixels.
            const float x = -1.0f + 0.13f * static_cast<float>(i);
            const float y = -0.9f + 0.11f * static_cast<float>(i % 5);
            Graphics::DrawMesh(Quad(x, y, x + 0.7f, y + 0.8f, {1.0f, 1.0f - 0.05f * i, 1.0f, 0.9f}), glm::mat4(1.0f),
                               materials[static_cast<size_t>(i)], 0);
        }
    };
    PixelImage unmerged, merged;
    const FrameStats s = DrawBoth(submit, unmerged, merged);
    // Only a lower count is required, not an exact one. Together with the next check it shows that
    // merging took place, so the comparison of pictures means something.
    EXPECT_LT(s.drawCalls, 12);
    EXPECT_GT(s.merged, 0);
    ASSERT_EQ(unmerged.pixels.size(), merged.pixels.size());
    // Compared byte for byte, with no tolerance for rounding.
    EXPECT_TRUE(unmerged.pixels == merged.pixels);
}

// A texture whose pixels change after an array copy was made draws its new pixels.
TEST_F(DrawMergingTest, ChangedTextureIsCopiedAgain)
{
    const auto a = Solid({255, 0, 0, 255});
    const auto b = Solid({0, 0, 255, 255});
    const auto ma = Textured(a);
    const auto mb = Textured(b);
    const Camera camera = OrthoCamera();
    auto frame = [&] {
        Graphics::DrawMesh(Quad(-1, -1, 0, 1), glm::mat4(1.0f), ma, 0);
        Graphics::DrawMesh(Quad(0, -1, 1, 1), glm::mat4(1.0f), mb, 0);
        Graphics::RenderFrame({&camera});
        // One call for two textures shows that the quads were merged, so the pixels come from the
        // array copy being tested.
        EXPECT_EQ(Graphics::LastFrameStats().drawCalls, 1);
    };
    // The first frame has to come before the change, so that a copy with the old red pixels
    // already exists.
    frame();
    EXPECT_TRUE(Near(Pixel(16, 32), {255, 0, 0}));
    const std::vector<uint8_t> white(4 * 4 * 4, 255);
    // Changes the pixels of the same texture object; the materials are left as they are.
    ASSERT_TRUE(a->SetPixels(white.data(), white.size()));
    frame();
    EXPECT_TRUE(Near(Pixel(16, 32), {255, 255, 255}));
    // The neighbour in the array keeps its own colour when the other texture is copied again.
    EXPECT_TRUE(Near(Pixel(48, 32), {0, 0, 255}));
}

} // namespace
} // namespace engine::test
