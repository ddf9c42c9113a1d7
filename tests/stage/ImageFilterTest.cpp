/*
 * Tests the camera's image filters in two ways. The radial blur's timing and shader values are
 * checked without drawing, by calling its Step directly; the look of the filters is checked by
 * rendering a frame and comparing single pixels with worked-out colours, within a small tolerance.
 */
#include "stage/CRadialBlur.h"

#include "engine/render/ImageEffectFixture.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

namespace
{
class RadialBlurTest : public ::testing::Test
{
protected:
    RadialBlurTest()
    {
        m_World.CreateScene("test");
        m_Blur = engine::GameObject::Create("cam")->AddComponent<CRadialBlur>();
    }
    // Widths after each tick of n ticks.
    std::vector<float> Run(int n)
    {
        std::vector<float> w;
        for (int i = 0; i < n; ++i)
        {
            // One tick per call, made on the component itself, so the world is never stepped and
            // the enabled state does not matter.
            m_Blur->Step(1.0f);
            w.push_back(m_Blur->m_BlurWidth);
        }
        return w;
    }
    engine::World m_World;
    CRadialBlur* m_Blur = nullptr;
};
} // namespace

TEST_F(RadialBlurTest, RampsUpHoldsAndRampsDownThenSwitchesOff)
{
    EXPECT_FALSE(m_Blur->IsEnabled()) << "off until a blur is set";
    // The three lengths are ramp up, hold and ramp down. Entry i of `w` is the width after i + 1
    // ticks: w[2] is 3/6, w[11] ends the hold, w[14] is halfway down and w[17] is 0.
    m_Blur->SetBlur({640, 360}, 1.05f, 6, 6, 6);
    EXPECT_TRUE(m_Blur->IsEnabled());
    const std::vector<float> w = Run(18);
    EXPECT_NEAR(w[2], 0.5f, 1e-6f);
    EXPECT_EQ(w[5], 1.0f);
    EXPECT_EQ(m_Blur->m_Step, CRadialBlur::NONE);
    EXPECT_EQ(w[11], 1.0f) << "held for 6 ticks";
    EXPECT_NEAR(w[14], 0.5f, 1e-6f);
    EXPECT_EQ(w[17], 0.0f);
    EXPECT_FALSE(m_Blur->IsEnabled());
}

TEST_F(RadialBlurTest, StepsSkipWhatHasNoLength)
{
    m_Blur->SetBlur({0, 0}, 2, 3, 0, 15);
    Run(3);
    EXPECT_EQ(m_Blur->m_Step, CRadialBlur::END) << "no hold: START goes straight to END";
    m_Blur->Clear();
    EXPECT_FALSE(m_Blur->IsEnabled());
    m_Blur->SetBlur({0, 0}, 2, 0, 0, 0);
    EXPECT_EQ(m_Blur->m_Step, CRadialBlur::NONE) << "all lengths 0: the step stays";
    EXPECT_TRUE(m_Blur->IsEnabled());
    // With no ramp up, the blur begins in the hold.
    m_Blur->SetBlur({0, 0}, 2, 0, 4, 0);
    EXPECT_EQ(m_Blur->m_Step, CRadialBlur::LOOP);
}

TEST_F(RadialBlurTest, TheShaderGetsTheKeptStrengthAndAScreenRelativeCentre)
{
    // The 1.05 given here is not what the shader gets: the strength reads 2.0 below. The centre is
    // in pixels and is divided by the size: 640/1280 is 0.5 and 180/720 is 0.25.
    m_Blur->SetBlur({640, 180}, 1.05f, 0, 8, 0);
    m_Blur->SetWidth(0.5f);
    Run(1);
    m_Blur->ApplyParams(1280, 720);
    EXPECT_EQ(m_Blur->GetFloat("blurStrength"), 2.0f);
    EXPECT_EQ(m_Blur->GetFloat("blurWidth"), 0.5f);
    EXPECT_EQ(m_Blur->GetFloat("centerX"), 0.5f);
    EXPECT_EQ(m_Blur->GetFloat("centerY"), 0.25f);
    ASSERT_NE(m_Blur->GetMaterial(), nullptr);
    EXPECT_EQ(m_Blur->GetMaterial()->GetFloat("_BlurStrength"), 2.0f);
}

namespace
{
class FilterPictureTest : public engine::test::ImageEffectTest
{};
} // namespace

TEST_F(FilterPictureTest, MonoTintsTheFrameAndTheLayerFiltersAddTheirLayer)
{
    // Background (0.6, 0.5, 0.4): luma 0.525.
    auto* mono = m_CameraObject->AddComponent<CMonoFilter>();
    mono->m_Color = {1.0f, 0.5f, 0.0f, 1.0f};
    mono->m_Rate = 1.0f;
    engine::PixelImage img = Frame();
    // The luma times the tint: 0.525 * 255 is about 134 for red, half of that for green and 0 for
    // blue, all within 3.
    EXPECT_TRUE(engine::test::Near(glm::ivec4(At(img, 32, 32), 255), {132, 66, 0}, 3));

    mono->SetEnabled(false);
    auto* glow = m_CameraObject->AddComponent<CGlowGUI3D>();
    img = Frame();
    EXPECT_TRUE(engine::test::Near(glm::ivec4(At(img, 32, 32), 255), {153, 128, 102}, 2)) << "no layer: unchanged";
    // Every byte is 64, alpha included, so the layer adds 64 * 64 / 255, about 16, to each
    // channel: 153 becomes 169.
    const std::vector<uint8_t> px(8 * 8 * 4, 64);
    glow->m_LayerTexture = engine::Texture::FromPixels(8, 8, engine::TextureFormat::RGBA32, px.data(), px.size());
    img = Frame();
    // Adds the layer's colour times its alpha: 64/255 squared.
    EXPECT_TRUE(engine::test::Near(glm::ivec4(At(img, 32, 32), 255), {169, 144, 118}, 3));
}

TEST_F(FilterPictureTest, RadialBlurLeavesAFlatFrameFlatAndSmearsAnEdge)
{
    AddQuad(-1.0f, -1.0f, 0.0f, 1.0f, glm::vec4(1.0f));
    auto* blur = m_CameraObject->AddComponent<CRadialBlur>();
    engine::PixelImage sharp = Frame();
    // The centre at x 48 is in the flat right half. Pixel 28 lies across the edge from it, pixel
    // 60 does not.
    blur->SetBlur({48, 32}, 2, 0, 100, 0);
    blur->SetWidth(1.0f);
    engine::PixelImage blurred = Frame();
    // Left of the edge, away from the centre: the blur pulls in the grey from the right.
    EXPECT_EQ(At(sharp, 28, 32), glm::ivec3(255, 255, 255));
    EXPECT_LT(At(blurred, 28, 32).r, 250);
    EXPECT_EQ(At(blurred, 60, 32), At(sharp, 60, 32)) << "the flat right half stays";
}
