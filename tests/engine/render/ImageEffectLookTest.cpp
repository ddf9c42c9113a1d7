// Each standard image effect, and the test field's whole chain, against pictures written down from
// the first, one-pass-per-effect chain: the reduced-size and folded passes must keep the look.
// Tolerance: the mean difference over all channels at most 2 levels of 255, and at most 5% of the
// pixels with a channel off by more than 16 (measured: the colour work alone 0, bloom 0.63 and
// 0.24%, blur 0.84 and 0%, tilt shift 1.33 and 3.6%, the field's chain 1.62 and 3.8%: thin lines
// at the edge of the tilt band; with the full-screen blur 1.46 and 1.7%). The pictures drawn are
// written beside the test (look_<name>.png) to be looked at. GAME_WRITE_LOOKS=1 writes the
// references instead (only on purpose: they are what the look is held to).
#include "RenderFixture.h"

#include "engine/render/BloomEffect.h"
#include "engine/render/BlurEffect.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/ColorCurvesEffect.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PixelImage.h"
#include "engine/render/SceneRendering.h"
#include "engine/render/TiltShiftEffect.h"
#include "engine/render/VignettingEffect.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace engine::test
{
namespace
{

constexpr double MEAN_LEVELS = 2.0;
constexpr int FAR_LEVELS = 16;
constexpr double FAR_SHARE = 0.05;

// The test field's camera settings.
void FieldVignetting(GameObject* o)
{
    o->AddComponent<VignettingEffect>()->SetFloat("intensity", 0.3f);
}
void FieldTiltShift(GameObject* o)
{
    auto* e = o->AddComponent<TiltShiftEffect>();
    e->SetFloat("blurArea", 1.0f);
    e->SetFloat("maxBlurSize", 5.0f);
}
void FieldBloom(GameObject* o)
{
    auto* e = o->AddComponent<BloomEffect>();
    e->SetFloat("intensity", 0.5f);
    e->SetFloat("threshold", 0.7f);
    e->SetFloat("blurSize", 1.0f);
    e->SetFloat("flareIntensity", 0.3f);
    e->SetFloat("flareLength", 40.0f);
}
void FieldCurves(GameObject* o)
{
    auto* e = o->AddComponent<ColorCurvesEffect>();
    e->SetFloat("saturation", 1.1f);
    e->SetCurve(0, {{0.0f, 0.05f}, {0.5f, 0.55f}, {1.0f, 1.0f}});
}
void FieldBlur(GameObject* o)
{
    auto* e = o->AddComponent<BlurEffect>();
    e->SetFloat("blurSize", 1.5f);
    e->SetFloat("iterations", 2.0f);
}
void CornerVignetting(GameObject* o)
{
    auto* e = o->AddComponent<VignettingEffect>();
    e->SetFloat("intensity", 0.5f);
    e->SetFloat("blurredCorners", 0.8f);
    e->SetFloat("chromaticAberration", 6.0f);
}
void FieldChain(GameObject* o)
{
    FieldVignetting(o);
    FieldTiltShift(o);
    FieldBloom(o);
    FieldCurves(o);
}

// All that the field's camera holds, the full-screen blur too.
void FieldFullChain(GameObject* o)
{
    FieldChain(o);
    FieldBlur(o);
}

struct Look
{
    const char* name;
    void (*add)(GameObject*);
};
const Look LOOKS[] = {
    {"vignetting", FieldVignetting},
    {"tiltshift", FieldTiltShift},
    {"bloom", FieldBloom},
    {"curves", FieldCurves},
    {"blur", FieldBlur},
    {"vignetting_corners", CornerVignetting},
    {"field_chain", FieldChain},
    {"field_full_chain", FieldFullChain},
};

class ImageEffectLookTest : public RenderTest, public ::testing::WithParamInterface<Look>
{
protected:
    void SetUp() override
    {
        OpenDevice(320, 180);
        if (!m_Device)
            return;
        m_World = std::make_unique<World>();
        SceneRendering::Install(*m_World);
        m_World->SetActiveScene(m_World->CreateScene("test"));
        m_CameraObject = GameObject::Create("camera");
        m_CameraObject->GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
        auto* cam = m_CameraObject->AddComponent<CameraComponent>();
        cam->m_Camera = OrthoCamera();
        cam->m_Camera.m_BackgroundColor = {0.22f, 0.26f, 0.3f, 1.0f};
        // grey steps along the bottom, coloured squares, a dark block with fine white lines in
        // it, a small white spot and a bright yellow bar (for the glow and the streak)
        for (int i = 0; i < 8; ++i)
            AddQuad(-1.78f + i * 0.445f, -1.0f, -1.78f + (i + 1) * 0.445f, -0.65f,
                    glm::vec4(glm::vec3(i / 7.0f), 1.0f));
        AddQuad(-1.4f, 0.2f, -0.9f, 0.7f, {0.9f, 0.15f, 0.1f, 1.0f});
        AddQuad(-0.7f, 0.2f, -0.2f, 0.7f, {0.2f, 0.8f, 0.3f, 1.0f});
        AddQuad(0.0f, 0.2f, 0.5f, 0.7f, {0.15f, 0.3f, 0.9f, 1.0f});
        AddQuad(-1.2f, -0.5f, -0.2f, 0.05f, {0.05f, 0.05f, 0.06f, 1.0f});
        for (int i = 0; i < 8; ++i)
            AddQuad(-1.15f + i * 0.12f, -0.45f, -1.138f + i * 0.12f, 0.0f, glm::vec4(1.0f));
        AddQuad(0.8f, 0.4f, 0.86f, 0.46f, glm::vec4(1.0f));
        AddQuad(0.7f, -0.1f, 1.6f, 0.0f, {1.0f, 0.95f, 0.5f, 1.0f});
    }
    void TearDown() override
    {
        m_World.reset();
        RenderTest::TearDown();
    }
    void AddQuad(float x0, float y0, float x1, float y1, const glm::vec4& color)
    {
        auto* r = GameObject::Create("quad")->AddComponent<MeshRenderer>();
        r->SetMesh(Quad(x0, y0, x1, y1, color));
        r->SetMaterial(MaterialOf(Shader::UNLIT_TRANSPARENT));
    }
    PixelImage Frame()
    {
        m_World->Step(1.0f / 60.0f);
        PixelImage image;
        EXPECT_TRUE(m_Device->ReadPixels(image));
        return image;
    }

    std::unique_ptr<World> m_World;
    GameObject* m_CameraObject = nullptr;
};

TEST_P(ImageEffectLookTest, KeepsTheLookOfTheOnePassChain)
{
    const Look& look = GetParam();
    GetParam().add(m_CameraObject);
    const PixelImage got = Frame();
    const std::string name = std::string("look_") + look.name + ".png";
    ASSERT_TRUE(WritePngFile(name, got));
    const std::string reference = std::string(GAME_TEST_DATA_DIR) + "/effects/looks/" + look.name + ".png";
    if (const char* write = std::getenv("GAME_WRITE_LOOKS"); write && std::string(write) == "1")
    {
        ASSERT_TRUE(WritePngFile(reference, got));
        GTEST_SKIP() << "wrote " << reference;
    }
    PixelImage want;
    std::string error;
    ASSERT_TRUE(LoadPngFile(reference, want, &error)) << error;
    ASSERT_EQ(want.width, got.width);
    ASSERT_EQ(want.height, got.height);
    double sum = 0.0;
    int far = 0, worst = 0;
    for (int y = 0; y < got.height; ++y)
        for (int x = 0; x < got.width; ++x)
        {
            int most = 0;
            for (int c = 0; c < 3; ++c)
            {
                const int d = std::abs(int(got.At(x, y)[c]) - int(want.At(x, y)[c]));
                sum += d;
                most = std::max(most, d);
            }
            far += most > FAR_LEVELS;
            worst = std::max(worst, most);
        }
    const double pixels = double(got.width) * got.height;
    const double mean = sum / (pixels * 3.0);
    RecordProperty("mean", std::to_string(mean));
    std::printf("%s: mean %.3f levels, %.2f%% of pixels over %d, worst %d\n", look.name, mean, 100.0 * far / pixels,
                FAR_LEVELS, worst);
    EXPECT_LE(mean, MEAN_LEVELS) << name;
    EXPECT_LE(far / pixels, FAR_SHARE) << name;
    if (HasFailure())
    {
        // The picture stays on the machine that drew it: a few pixels say what went wrong.
        const int points[][2] = {{10, 10},   {40, 170}, {120, 170}, {200, 170},
                                 {300, 170}, {60, 60},  {160, 90},  {280, 95}};
        for (const auto& p : points)
        {
            const uint8_t* g = got.At(p[0], p[1]);
            const uint8_t* w = want.At(p[0], p[1]);
            std::printf("  at %d,%d got %d %d %d want %d %d %d\n", p[0], p[1], g[0], g[1], g[2], w[0], w[1], w[2]);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Effects, ImageEffectLookTest, ::testing::ValuesIn(LOOKS),
                         [](const ::testing::TestParamInfo<Look>& info) { return std::string(info.param.name); });

// At zero strength an effect costs nothing: the chain draws no pass, so the frame is the plain one
// to the byte.
TEST_F(ImageEffectLookTest, EffectsAtZeroStrengthLeaveTheFrameByteIdentical)
{
    const PixelImage plain = Frame();
    m_CameraObject->AddComponent<VignettingEffect>()->SetFloat("intensity", 0.0f);
    auto* bloom = m_CameraObject->AddComponent<BloomEffect>();
    bloom->SetFloat("intensity", 0.0f);
    bloom->SetFloat("flareIntensity", 0.0f);
    m_CameraObject->AddComponent<TiltShiftEffect>()->SetFloat("blurArea", 0.0f);
    m_CameraObject->AddComponent<ColorCurvesEffect>();
    EXPECT_EQ(Frame().pixels, plain.pixels);
}

} // namespace
} // namespace engine::test
