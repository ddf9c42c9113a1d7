#include "ImageEffectFixture.h"

#include "engine/platform/Window.h"
#include "engine/render/BlurEffect.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/PixelImage.h"
#include "engine/render/SceneRendering.h"
#include "engine/render/VignettingEffect.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

namespace engine::test
{
namespace
{

// Turns every colour round: shows where in the chain an effect ran.
class InvertEffect : public Cloneable<InvertEffect, ImageEffect>
{
public:
    InvertEffect()
        : Cloneable<InvertEffect, ImageEffect>("Test/ImageEffect/Invert", R"(void main()
{
    vec4 c = texture(_MainTex, v_UV);
    o_Color = vec4(1.0 - c.rgb, c.a);
}
)")
    {}
};

TEST_F(ImageEffectTest, EdgeDarkeningDarkensCornersAndLeavesTheCentre)
{
    const PixelImage plain = Frame();
    auto* vignette = m_CameraObject->AddComponent<VignettingEffect>();
    vignette->SetFloat("intensity", 0.8f);
    const PixelImage dark = Frame();
    for (const glm::ivec2 corner : {glm::ivec2(0, 0), glm::ivec2(63, 0), glm::ivec2(0, 63), glm::ivec2(63, 63)})
    {
        const glm::ivec3 before = At(plain, corner.x, corner.y), after = At(dark, corner.x, corner.y);
        // 1 - 0.8 x (almost 1) at the corner pixels
        EXPECT_LT(after.r, before.r * 0.3) << corner.x << "," << corner.y;
        EXPECT_LT(after.b, before.b * 0.3);
    }
    EXPECT_NEAR(At(dark, 32, 32).r, At(plain, 32, 32).r, 1);
    EXPECT_NEAR(At(dark, 32, 32).g, At(plain, 32, 32).g, 1);
    // halfway out along an axis the darkening is a quarter of the corner's
    EXPECT_NEAR(At(dark, 48, 32).r, At(plain, 48, 32).r * (1.0 - 0.8 * 0.125), 3);
}

TEST_F(ImageEffectTest, ASwitchedOffEffectLeavesTheFrameByteIdentical)
{
    const PixelImage plain = Frame();
    auto* vignette = m_CameraObject->AddComponent<VignettingEffect>();
    vignette->SetFloat("intensity", 1.0f);
    vignette->SetEnabled(false);
    EXPECT_EQ(Frame().pixels, plain.pixels);
    vignette->SetEnabled(true);
    EXPECT_NE(Frame().pixels, plain.pixels);
    m_CameraObject->AddComponent<InvertEffect>()->SetEnabled(false);
    vignette->SetEnabled(false);
    EXPECT_EQ(Frame().pixels, plain.pixels) << "two switched-off effects";
}

TEST_F(ImageEffectTest, EffectsRunInTheOrderTheySitOnTheCamera)
{
    const PixelImage plain = Frame();
    // Darken then invert: the corners come out brighter than the inverted plain frame.
    auto* vignette = m_CameraObject->AddComponent<VignettingEffect>();
    vignette->SetFloat("intensity", 1.0f);
    m_CameraObject->AddComponent<InvertEffect>();
    const PixelImage darkThenInvert = Frame();
    EXPECT_NEAR(At(darkThenInvert, 32, 32).r, 255 - At(plain, 32, 32).r, 1);
    EXPECT_GT(At(darkThenInvert, 0, 0).r, 255 - At(plain, 0, 0).r + 100);

    // Three in a row: invert, invert and darken is darkening alone (the ping-pong keeps the frame).
    GameObject* other = GameObject::Create("second camera");
    auto* cam = other->AddComponent<CameraComponent>();
    cam->m_Camera = m_Camera->m_Camera;
    m_Camera->SetEnabled(false);
    other->AddComponent<InvertEffect>();
    other->AddComponent<InvertEffect>();
    other->AddComponent<VignettingEffect>()->SetFloat("intensity", 1.0f);
    const PixelImage three = Frame();
    m_Camera->SetEnabled(true);
    other->SetActive(false);
    m_CameraObject->GetComponent<InvertEffect>()->SetEnabled(false);
    const PixelImage darkOnly = Frame();
    EXPECT_EQ(three.pixels, darkOnly.pixels);
}

TEST_F(ImageEffectTest, EffectsWorkOnlyInsideTheCamerasViewport)
{
    m_Camera->m_Camera.m_Viewport = {0.5f, 0.0f, 0.5f, 1.0f}; // the right half
    m_World->Step(1.0f / 60.0f);
    const PixelImage plain = Frame();
    m_CameraObject->AddComponent<InvertEffect>();
    const PixelImage inverted = Frame();
    // The left half was never drawn by this camera: it stays as the device left it.
    EXPECT_EQ(At(inverted, 10, 30), At(plain, 10, 30));
    EXPECT_EQ(At(inverted, 40, 30), glm::ivec3(255) - At(plain, 40, 30));
}

TEST_F(ImageEffectTest, ParametersAreReadFromSceneFieldsAndCheckedByName)
{
    VignettingEffect effect;
    std::string error;
    EXPECT_TRUE(effect.ReadFields({{"type", "Vignetting"}, {"intensity", 0.25}, {"blurDistance", 3}}, error)) << error;
    EXPECT_FLOAT_EQ(effect.GetFloat("intensity"), 0.25f);
    EXPECT_FLOAT_EQ(effect.GetFloat("blurDistance"), 3.0f);
    EXPECT_FLOAT_EQ(effect.GetMaterial().GetFloat("_Intensity"), 0.25f) << "the parameter is the shader's uniform";
    EXPECT_FLOAT_EQ(effect.GetFloat("chromaticAberration"), 0.0f) << "defaults stay";

    EXPECT_TRUE(effect.ReadFields({{"enabled", false}}, error));
    EXPECT_FALSE(effect.IsEnabled());

    const struct
    {
        nlohmann::json fields;
        const char* message;
    } bad[] = {
        {{{"intensty", 1}}, "no parameter \"intensty\""},
        {{{"intensity", "strong"}}, "\"intensity\" must be a number"},
        {{{"enabled", 1}}, "\"enabled\" must be true or false"},
    };
    for (const auto& c : bad)
    {
        VignettingEffect e;
        EXPECT_FALSE(e.ReadFields(c.fields, error));
        EXPECT_EQ(error, c.message);
        EXPECT_FLOAT_EQ(e.GetFloat("intensity"), 0.3f);
    }

    // A copy (a template instance) has its own values.
    VignettingEffect copy(effect);
    copy.SetFloat("intensity", 0.9f);
    EXPECT_FLOAT_EQ(effect.GetFloat("intensity"), 0.25f);
}

// A blurred run reads the frame where it stands, but a frame drawn straight into the window has no
// texture to read: there the chain reads a copy, and the picture is the headless one (within a
// level: the window's framebuffer takes no fast path for the last copy).
class ImageEffectWindowTest : public ImageEffectTest
{
protected:
    void SetUp() override {} // each device is made in the test
};

TEST_F(ImageEffectWindowTest, ABlurredRunOverAFrameDrawnIntoTheWindow)
{
    const auto draw = [](RenderDevice& device, PixelImage& out, bool bBlur) {
        World world;
        SceneRendering::Install(world);
        world.SetActiveScene(world.CreateScene("test"));
        GameObject* cameraObject = GameObject::Create("camera");
        cameraObject->GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
        auto* camera = cameraObject->AddComponent<CameraComponent>();
        camera->m_Camera = OrthoCamera();
        camera->m_Camera.m_BackgroundColor = {0.1f, 0.1f, 0.2f, 1.0f};
        auto* quad = GameObject::Create("quad")->AddComponent<MeshRenderer>();
        quad->SetMesh(Quad(-0.5f, -0.5f, 0.25f, 0.75f, {1.0f, 0.9f, 0.3f, 1.0f}));
        quad->SetMaterial(MaterialOf(Shader::UNLIT_TRANSPARENT));
        if (bBlur)
            cameraObject->AddComponent<BlurEffect>();
        world.Step(1.0f / 60.0f);
        ASSERT_TRUE(device.ReadPixels(out));
    };
    PixelImage sharp, headless;
    {
        std::string error;
        auto device = RenderDevice::CreateHeadless(64, 64, &error);
        if (!device)
            GTEST_SKIP() << "headless GL unavailable: " << error;
        draw(*device, sharp, false);
        draw(*device, headless, true);
    }
    ASSERT_NE(sharp.pixels, headless.pixels) << "the blur ran";
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    if (!Window::Open("image effect test", 64, 64, &error))
        GTEST_SKIP() << "no GL window here: " << error;
    {
        auto device = RenderDevice::CreateOnCurrentContext(64, 64, &error);
        ASSERT_TRUE(device) << error;
        ASSERT_TRUE(device->DrawsIntoWindow());
        PixelImage windowed;
        draw(*device, windowed, true);
        ASSERT_EQ(windowed.pixels.size(), headless.pixels.size());
        int worst = 0;
        for (size_t i = 0; i < windowed.pixels.size(); ++i)
            worst = std::max(worst, std::abs(int(windowed.pixels[i]) - int(headless.pixels[i])));
        EXPECT_LE(worst, 1);
    }
    Window::Close();
}

} // namespace
} // namespace engine::test
