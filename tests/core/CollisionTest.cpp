/*
 * Pins down the sphere and capsule hit tests of lib::Collision, and the rotation and vertex
 * drawing helpers of lib::GLUtil, with small hand-worked inputs. The collision tests preload the
 * output position with a marker, so one comparison checks both where a hit lands and that a miss
 * writes nothing. The drawing tests render into a small target, then read single pixels back and,
 * where the vertex count matters, the triangle count.
 */
#include "core/Collision.h"
#include "core/GLUtil.h"
#include "engine/render/Immediate.h"
#include "engine/render/RenderFixture.h"
#include "engine/render/Texture.h"

#include <cmath>
#include <gtest/gtest.h>

using lib::Collision;

namespace
{
::testing::AssertionResult Same(const glm::vec3& got, const glm::vec3& want)
{
    // An absolute tolerance on the distance. A NaN component makes the comparison false, so it
    // ends up as a failure too.
    if (glm::length(got - want) < 1e-5f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << got.x << ", " << got.y << ", " << got.z << ") expected (" << want.x
                                         << ", " << want.y << ", " << want.z << ")";
}
// Far from every expected hit, so a position still equal to it after a call was not written.
const glm::vec3 UNTOUCHED(99.0f, 99.0f, 99.0f);
} // namespace

TEST(Collision, SpheresMustOverlapStrictlyAndShowTheHitBeyondTheFirstCentre)
{
    glm::vec3 hit = UNTOUCHED;
    EXPECT_FALSE(Collision::SphereCheckSphere({0, 0, 0}, {2, 0, 0}, 1.0f, 1.0f, hit)); // touching only
    EXPECT_TRUE(Same(hit, UNTOUCHED));
    ASSERT_TRUE(Collision::SphereCheckSphere({0, 0, 0}, {1.5f, 0, 0}, 1.0f, 1.0f, hit));
    EXPECT_TRUE(Same(hit, {-0.75f, 0, 0})); // v0 + (v0 - v1) / 2, not the midpoint
    // Coinciding centres: the offset between them is zero, so the hit is the centre itself, with
    // no division by a zero length.
    ASSERT_TRUE(Collision::SphereCheckSphere({1, 1, 1}, {1, 1, 1}, 0.1f, 0.1f, hit));
    EXPECT_TRUE(Same(hit, {1, 1, 1}));
}

TEST(Collision, CapsuleMeasuresFromTheNearestPointOfTheSegment)
{
    struct Case
    {
        glm::vec3 v, av, bv;
        float r0, r1;
        bool hit;
        glm::vec3 pos;
    };
    // The distance limit is the sum of the radii, 1.5 in all rows but the fourth, where it is 1.3.
    // With p the nearest point, the hit is p + (p - v) / 2: for v = (11, 0, 0), p is (10, 0, 0)
    // and x is 10 - 0.5 = 9.5.
    const Case cases[] = {
        // Beside the middle: nearest point (5, 0, 0).
        {{5, 1, 0}, {0, 0, 0}, {10, 0, 0}, 1.0f, 0.5f, true, {5, -0.5f, 0}},
        // Beyond the end: measured from bv.
        {{12, 0, 0}, {0, 0, 0}, {10, 0, 0}, 1.0f, 0.5f, false, UNTOUCHED},
        {{11, 0, 0}, {0, 0, 0}, {10, 0, 0}, 1.0f, 0.5f, true, {9.5f, 0, 0}},
        // Before the start: measured from av.
        {{-1, 0, 0}, {0, 0, 0}, {10, 0, 0}, 0.8f, 0.5f, true, {0.5f, 0, 0}},
        // Touching exactly is a hit here.
        {{5, 1.5f, 0}, {0, 0, 0}, {10, 0, 0}, 1.0f, 0.5f, true, {5, -0.75f, 0}},
        {{5, 1.5001f, 0}, {0, 0, 0}, {10, 0, 0}, 1.0f, 0.5f, false, UNTOUCHED},
    };
    for (const Case& c : cases)
    {
        glm::vec3 hit = UNTOUCHED;
        EXPECT_EQ(Collision::CapsuleCheckSphere(c.v, c.av, c.bv, c.r0, c.r1, hit), c.hit) << c.v.x << "," << c.v.y;
        EXPECT_TRUE(Same(hit, c.pos)) << c.v.x << "," << c.v.y;
    }
}

TEST(Collision, AVolumeThatDidNotMoveIsTheSphereTest)
{
    // The second value only touches, at distance 2 = 1 + 1. A real segment would count that as a
    // hit, so this row shows the strict sphere rule taking over when both ends are equal.
    for (const glm::vec3& v : {glm::vec3(1.5f, 0, 0), glm::vec3(2, 0, 0), glm::vec3(0.3f, 0.4f, 0)})
    {
        glm::vec3 capsule = UNTOUCHED, sphere = UNTOUCHED;
        const glm::vec3 a(0, 0, 0);
        EXPECT_EQ(Collision::CapsuleCheckSphere(v, a, a, 1.0f, 1.0f, capsule),
                  Collision::SphereCheckSphere(v, a, 1.0f, 1.0f, sphere));
        EXPECT_TRUE(Same(capsule, sphere)); // beyond v, not beyond the segment point
    }
    glm::vec3 hit;
    // ASSERT, because hit has no starting value here and a miss would leave it unwritten; the test
    // must stop before reading it.
    ASSERT_TRUE(Collision::CapsuleCheckSphere({1, 0, 0}, {0, 0, 0}, {0, 0, 0}, 1.0f, 0.5f, hit));
    EXPECT_TRUE(Same(hit, {1.5f, 0, 0}));
}

TEST(GLUtil, Rot2DTurnsCounterClockwise)
{
    // The quarter turn fixes the direction; the half turn below would come out the same either way
    // round.
    const glm::vec2 r = lib::GLUtil::Rot2D({1, 0}, 3.14159265f / 2);
    EXPECT_NEAR(r.x, 0.0f, 1e-6f);
    EXPECT_NEAR(r.y, 1.0f, 1e-6f);
    const glm::vec2 s = lib::GLUtil::Rot2D({2, 1}, 3.14159265f);
    EXPECT_NEAR(s.x, -2.0f, 1e-5f);
    EXPECT_NEAR(s.y, -1.0f, 1e-5f);
}

namespace
{
using engine::test::Near;
using lib::GLUtil;
class GLUtilDrawTest : public engine::test::RenderTest
{};
} // namespace

TEST_F(GLUtilDrawTest, ScreenStripDrawsOnlyTheFirstVtxNumVertices)
{
    auto material = MaterialOf(engine::Shader::SOLID_COLOR);
    material->SetColor("_Color", glm::vec4(1.0f));
    const glm::vec4 red(1, 0, 0, 1);
    // Two triangles over the whole 64 x 64 target, in pixels from the bottom left.
    const GLUtil::sVertex2D strip[4] = {
        {{0, 64}, {0, 0}, red}, {{64, 64}, {0, 0}, red}, {{0, 0}, {0, 0}, red}, {{64, 0}, {0, 0}, red}};
    engine::Graphics::RenderCamera(OrthoCamera(), [&](const engine::Camera&) {
        // A failed ASSERT in here leaves only the lambda, so the pixel checks after it still run.
        ASSERT_TRUE(material->SetPass());
        GLUtil::DrawSpriteVertex(strip, 3);
        GLUtil::DrawSpriteVertex(strip, 0); // an empty primitive
    });
    EXPECT_TRUE(Near(Pixel(8, 56), {255, 0, 0})); // the first triangle: top left
    EXPECT_TRUE(Near(Pixel(56, 8), {0, 0, 0}));   // the fourth vertex was not drawn
    // Counts both calls: one triangle from three strip vertices, none from the empty one.
    EXPECT_EQ(engine::Graphics::Stats().triangles, 1);
}

TEST_F(GLUtilDrawTest, TriangleListStopsAtVtxNumAndNeverReadsPastTheArray)
{
    auto material = MaterialOf(engine::Shader::SOLID_COLOR);
    material->SetColor("_Color", glm::vec4(1.0f));
    const glm::vec4 blue(0, 0, 1, 1);
    // World units of the ortho camera: -1..1 across the target.
    const GLUtil::sVertex3D tris[6] = {{{-1, 1, 0}, {0, 0}, blue},  {{1, 1, 0}, {0, 0}, blue},
                                       {{-1, -1, 0}, {0, 0}, blue}, {{1, 1, 0}, {0, 0}, blue},
                                       {{1, -1, 0}, {0, 0}, blue},  {{-1, -1, 0}, {0, 0}, blue}};
    engine::Graphics::RenderCamera(OrthoCamera(), [&](const engine::Camera&) {
        ASSERT_TRUE(material->SetPass());
        // The count of 99 is cut to the span's 5 vertices, and the two left after the first whole
        // triangle are dropped, so the bottom right stays black.
        GLUtil::DrawSpriteVertexLowTriangles(std::span(tris).first(5), 99); // 5 vertices: one triangle
    });
    EXPECT_TRUE(Near(Pixel(8, 56), {0, 0, 255}));
    EXPECT_TRUE(Near(Pixel(56, 8), {0, 0, 0}));
    EXPECT_EQ(engine::Graphics::Stats().triangles, 1);
}

TEST_F(GLUtilDrawTest, TextureVIsFlippedOnTheWayOut)
{
    // One column, bottom row red (v below 0.5), top row green.
    const uint8_t pixels[8] = {255, 0, 0, 255, 0, 255, 0, 255};
    auto texture = engine::Texture::FromPixels(1, 2, engine::TextureFormat::RGBA32, pixels, sizeof pixels);
    texture->SetFilterMode(engine::FilterMode::Point);
    auto material = MaterialOf(engine::Shader::UNLIT_TRANSPARENT);
    material->SetMainTexture(texture);
    const glm::vec4 white(1.0f);
    // All four corners share it, so every pixel samples the same spot. 0.25 and 0.75 are the
    // centres of the two rows: green proves the flip, red would mean v went out unchanged.
    const glm::vec2 uv(0.25f, 0.25f); // drawn as (0.25, 0.75): the top row
    const GLUtil::sVertex3D strip[4] = {
        {{-1, 1, 0}, uv, white}, {{1, 1, 0}, uv, white}, {{-1, -1, 0}, uv, white}, {{1, -1, 0}, uv, white}};
    engine::Graphics::RenderCamera(OrthoCamera(), [&](const engine::Camera&) {
        ASSERT_TRUE(material->SetPass());
        GLUtil::DrawSpriteVertexLow(strip, 4);
    });
    EXPECT_TRUE(Near(Pixel(32, 32), {0, 255, 0}));
}
