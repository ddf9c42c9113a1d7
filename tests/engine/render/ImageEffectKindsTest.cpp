/*
 * Checks what each image effect does to a simple picture: a test takes a plain frame, adds one
 * effect to the camera object, changes its parameters by name and compares the next frames with
 * the plain one. Each call to Frame steps the world, so a parameter shows in the first frame after
 * it is set, and two calls give two different frames of noise. Settings that should do nothing are
 * compared byte for byte, the others by ranges. Curve evaluation and the noise's random numbers
 * are also tested without drawing.
 */
#include "ImageEffectFixture.h"

#include "engine/render/BloomEffect.h"
#include "engine/render/BlurEffect.h"
#include "engine/render/ColorCurvesEffect.h"
#include "engine/render/NoiseGrainEffect.h"
#include "engine/render/TiltShiftEffect.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace engine::test
{
namespace
{

// Strict at both ends: 128 itself passes neither (10, 128) nor (128, 245), so the two sides of an
// edge stay apart.
bool Between(int v, int lo, int hi)
{
    return v > lo && v < hi;
}

// A white quad on a black frame.
template <int X0, int Y0, int X1, int Y1>
class WhiteOnBlackTest : public ImageEffectTest
{
protected:
    void SetUp() override
    {
        ImageEffectTest::SetUp();
        if (!m_Device)
            return;
        m_Camera->m_Camera.m_BackgroundColor = {0, 0, 0, 1};
        // The corners come in eighths of a unit because the template arguments are integers. An
        // eighth is 4 pixels, so -1..1 becomes pixels 28..35 and 0..8 columns 32..63.
        AddQuad(X0 / 8.0f, Y0 / 8.0f, X1 / 8.0f, Y1 / 8.0f, glm::vec4(1.0f));
    }
};

// The right half white: a sharp edge between columns 31 and 32.
using EdgeTest = WhiteOnBlackTest<0, -8, 8, 8>;
// A small square in the middle, pixels 28..35.
using BrightSpotTest = WhiteOnBlackTest<-1, -1, 1, 1>;

TEST_F(EdgeTest, TiltShiftBlursAwayFromTheMiddleBandOnly)
{
    const PixelImage plain = Frame();
    ASSERT_EQ(At(plain, 31, 2).r, 0);
    ASSERT_EQ(At(plain, 32, 2).r, 255);
    auto* tilt = m_CameraObject->AddComponent<TiltShiftEffect>();
    tilt->SetFloat("blurArea", 1.0f);
    tilt->SetFloat("maxBlurSize", 6.0f);
    const PixelImage blurred = Frame();
    // The blur mixes the two sides, so black rises and white falls, but each stays on its own side
    // of the middle. Row 2 is near the top and row 61 mirrors it at the bottom.
    EXPECT_TRUE(Between(At(blurred, 31, 2).r, 10, 128)) << At(blurred, 31, 2).r;
    EXPECT_TRUE(Between(At(blurred, 32, 2).r, 128, 245)) << At(blurred, 32, 2).r;
    EXPECT_TRUE(Between(At(blurred, 31, 61).r, 10, 128)) << "the bottom blurs like the top";
    EXPECT_EQ(At(blurred, 31, 32).r, 0) << "the middle row stays sharp";
    EXPECT_EQ(At(blurred, 32, 32).r, 255);

    tilt->SetFloat("blurArea", 0.0f);
    EXPECT_EQ(Frame().pixels, plain.pixels) << "a band of size 0 blurs nothing";
}

TEST_F(EdgeTest, BlurSoftensTheEdgeEverywhere)
{
    auto* blur = m_CameraObject->AddComponent<BlurEffect>();
    blur->SetFloat("blurSize", 1.5f);
    const PixelImage blurred = Frame();
    for (int row : {2, 32, 61})
    {
        // Columns 30 and 33 lie one pixel beyond the two that meet at the edge, so the blur has to
        // reach past its direct neighbours.
        EXPECT_TRUE(Between(At(blurred, 30, row).r, 5, 128)) << row << ": " << At(blurred, 30, row).r;
        EXPECT_TRUE(Between(At(blurred, 33, row).r, 128, 250)) << row << ": " << At(blurred, 33, row).r;
    }
    EXPECT_LT(At(blurred, 2, 32).r, 3) << "far from the edge the picture stays";
    EXPECT_GT(At(blurred, 61, 32).r, 252);
    // more rounds spread it further
    blur->SetFloat("iterations", 4.0f);
    // Column 26 is on the black side, six columns from the white: more light there means a wider
    // blur.
    EXPECT_GT(At(Frame(), 26, 32).r, At(blurred, 26, 32).r);
}

TEST_F(BrightSpotTest, BloomGlowsAroundBrightPartsWithAHorizontalStreak)
{
    const PixelImage plain = Frame();
    auto* bloom = m_CameraObject->AddComponent<BloomEffect>();
    bloom->SetFloat("intensity", 1.0f);
    bloom->SetFloat("threshold", 0.5f);
    bloom->SetFloat("flareIntensity", 0.0f);
    const PixelImage glow = Frame();
    EXPECT_GT(At(glow, 38, 32).r, 8) << "glow just right of the square";
    EXPECT_GT(At(glow, 32, 25).r, 8) << "and just above it";
    // The square is centred on 31.5, so these points lie 18.5 pixels to the right and 17.5 above:
    // nearly the same distance, hence nearly the same level.
    EXPECT_NEAR(At(glow, 50, 32).r, At(glow, 32, 14).r, 2) << "without the streak the glow is round";
    EXPECT_EQ(At(glow, 2, 2).r, 0);

    bloom->SetFloat("flareIntensity", 1.0f);
    bloom->SetFloat("flareLength", 40.0f);
    const PixelImage streak = Frame();
    EXPECT_GT(At(streak, 50, 32).r, At(streak, 32, 14).r + 10) << "the streak runs sideways";
    EXPECT_GT(At(streak, 50, 32).b, At(streak, 50, 32).r) << "tinted by the flare colour";

    bloom->SetFloat("threshold", 1.0f);
    // White is exactly 1.0 and does not exceed the threshold. flareIntensity is still 1, so the
    // streak too must come only from what passes the threshold.
    EXPECT_EQ(Frame().pixels, plain.pixels) << "nothing is brighter than the threshold";
}

TEST_F(ImageEffectTest, ColorCurvesMapEachChannelAndSaturationGreys)
{
    const PixelImage plain = Frame(); // background (0.6, 0.5, 0.4)
    auto* curves = m_CameraObject->AddComponent<ColorCurvesEffect>();
    EXPECT_EQ(Frame().pixels, plain.pixels) << "straight curves and saturation 1 change nothing";

    ASSERT_TRUE(curves->SetCurve(0, {{0.0f, 0.0f}, {1.0f, 0.0f}})); // red off
    ASSERT_TRUE(curves->SetCurve(2, {{1.0f, 1.0f}, {0.0f, 0.5f}})); // blue lifted, points in any order
    const glm::ivec3 mapped = At(Frame(), 20, 20);
    EXPECT_EQ(mapped.r, 0);
    EXPECT_NEAR(mapped.g, At(plain, 20, 20).g, 1);
    // The points are sorted by x, which gives 0.5 at 0 and 1 at 1. The background's blue of 0.4
    // becomes 0.5 + 0.5 * 0.4 = 0.7, about 178.
    EXPECT_NEAR(mapped.b, 255 * (0.5 + 0.5 * 0.4), 2);

    // Both curves go back to straight lines, so that only the saturation acts on the next frame.
    ASSERT_TRUE(curves->SetCurve(0, {{0.0f, 0.0f}, {1.0f, 1.0f}}));
    ASSERT_TRUE(curves->SetCurve(2, {{0.0f, 0.0f}, {1.0f, 1.0f}}));
    curves->SetFloat("saturation", 0.0f);
    const glm::ivec3 grey = At(Frame(), 20, 20);
    EXPECT_NEAR(grey.r, grey.g, 1);
    EXPECT_NEAR(grey.g, grey.b, 1);
    // The grey is a weighted sum of the channels, not their mean: 0.128 + 0.358 + 0.029 = 0.514,
    // about 131. The weights add up to 1.
    EXPECT_NEAR(grey.r, 255 * (0.2126 * 0.6 + 0.7152 * 0.5 + 0.0722 * 0.4), 2);
}

TEST(ColorCurves, CurvesAreStraightBetweenPointsAndFlatOutside)
{
    const std::vector<glm::vec2> curve = {{0.25f, 0.2f}, {0.75f, 0.6f}};
    const struct
    {
        // 0.5 lies halfway between the two points, so y is halfway from 0.2 to 0.6. Before the
        // first point and after the last, y keeps that point's value.
        float x, y;
    } cases[] = {{0.0f, 0.2f}, {0.25f, 0.2f}, {0.5f, 0.4f}, {0.75f, 0.6f}, {1.0f, 0.6f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(ColorCurvesEffect::Evaluate(curve, c.x), c.y) << c.x;

    ColorCurvesEffect effect;
    // Refused in turn: a channel outside 0..2, a curve without points, and a y above 1.
    EXPECT_FALSE(effect.SetCurve(3, {{0, 0}}));
    EXPECT_FALSE(effect.SetCurve(0, {}));
    EXPECT_FALSE(effect.SetCurve(0, {{0.0f, 1.5f}}));
    EXPECT_EQ(effect.GetCurve(0).size(), 2u) << "a refused curve changes nothing";

    std::string error;
    // The JSON library makes a brace list an object only if each element is a pair starting with a
    // string; the points start with numbers and stay arrays. This green curve falls from 1 to 0,
    // so 0.25 gives 0.75.
    EXPECT_TRUE(effect.ReadFields({{"green", {{0, 1}, {1, 0}}}, {"saturation", 0.5}}, error)) << error;
    EXPECT_FLOAT_EQ(ColorCurvesEffect::Evaluate(effect.GetCurve(1), 0.25f), 0.75f);
    EXPECT_FALSE(effect.ReadFields({{"blue", {{0, 1, 2}}}}, error));
    EXPECT_EQ(error, "\"blue\" must be an array of [x, y] points, each in 0..1");
}

TEST_F(ImageEffectTest, NoiseGrainMovesPixelsByItsRangesAndChangesEveryFrame)
{
    // Mid grey leaves room both ways: 128 plus or minus 51 is never cut off at 0 or 255, which
    // would shift the mean tested below.
    m_Camera->m_Camera.m_BackgroundColor = {0.5f, 0.5f, 0.5f, 1.0f};
    const PixelImage plain = Frame();
    auto* noise = m_CameraObject->AddComponent<NoiseGrainEffect>();
    for (const char* p : {"grainIntensityMin", "grainIntensityMax", "scratchIntensityMin", "scratchIntensityMax"})
        noise->SetFloat(p, 0.0f);
    EXPECT_EQ(Frame().pixels, plain.pixels) << "all ranges 0: the frame stays";

    noise->SetFloat("grainIntensityMin", 0.2f);
    // An equal minimum and maximum leave no range to choose from, so the intensity is exactly 0.2
    // in each frame.
    noise->SetFloat("grainIntensityMax", 0.2f);
    noise->SetFloat("grainSize", 1.0f);
    const PixelImage a = Frame();
    int maxDiff = 0;
    double sum = 0.0;
    for (size_t i = 0; i < a.pixels.size(); ++i)
    {
        const int d = a.pixels[i] - plain.pixels[i];
        maxDiff = std::max(maxDiff, std::abs(d));
        sum += d;
    }
    EXPECT_GT(maxDiff, 25);
    EXPECT_LE(maxDiff, 52) << "no pixel moves more than the intensity (0.2 of 255)";
    EXPECT_LT(std::abs(sum / a.pixels.size()), 4.0) << "grain brightens and darkens alike";
    EXPECT_NE(Frame().pixels, a.pixels) << "a new grain each frame";

    // Scratches alone: a few bright columns, the rest untouched.
    noise->SetFloat("grainIntensityMin", 0.0f);
    noise->SetFloat("grainIntensityMax", 0.0f);
    noise->SetFloat("scratchIntensityMin", 1.0f);
    noise->SetFloat("scratchIntensityMax", 1.0f);
    int scratched = 0, frames = 0;
    // Counts columns over eight frames, as a single frame may have no scratch. The break leaves
    // the column at its first bright pixel, so it counts once. The limit is 8 * 64 / 4 = 128, a
    // quarter of all columns.
    for (; frames < 8; ++frames)
    {
        const PixelImage s = Frame();
        for (int x = 0; x < 64; ++x)
            for (int y = 0; y < 64; ++y)
                if (At(s, x, y).r > 200)
                {
                    ++scratched;
                    break;
                }
    }
    EXPECT_GT(scratched, 0);
    EXPECT_LT(scratched, frames * 64 / 4) << "scratches are thin";
}

TEST(NoiseGrain, FrameRandomRepeatsAndSpreads)
{
    // The value depends only on the two arguments, so a frame's noise can be repeated.
    EXPECT_EQ(NoiseGrainEffect::FrameRandom(100, 3), NoiseGrainEffect::FrameRandom(100, 3));
    double sum = 0.0;
    for (int f = 0; f < 1000; ++f)
    {
        const float v = NoiseGrainEffect::FrameRandom(f, 0);
        ASSERT_GE(v, 0.0f);
        ASSERT_LT(v, 1.0f);
        sum += v;
    }
    // The mean of a thousand consecutive frames shows that the values are spread over 0..1 rather
    // than gathered at one end.
    EXPECT_NEAR(sum / 1000.0, 0.5, 0.05);
}

} // namespace
} // namespace engine::test
