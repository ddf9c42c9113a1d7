#include "RenderFixture.h"

#include "engine/platform/Screen.h"
#include "engine/render/Frustum.h"

namespace engine::test
{
namespace
{

using CameraTest = RenderTest;

// 128 x 64 pixels at size 2: x -4..4 and y -2..2 fill the target, 16 pixels per unit.
TEST_F(CameraTest, OrthographicWorldToScreenMatchesWhatIsDrawn)
{
    OpenDevice(128, 64);
    Camera camera = OrthoCamera(2.0f);
    const glm::vec3 screen = camera.WorldToScreenPoint({1.0f, 1.0f, 0.0f});
    EXPECT_NEAR(screen.x, 80.0f, 1e-3f);
    EXPECT_NEAR(screen.y, 48.0f, 1e-3f);
    EXPECT_NEAR(screen.z, 10.0f, 1e-3f);
    const glm::vec3 back = camera.ScreenToWorldPoint(screen);
    EXPECT_NEAR(back.x, 1.0f, 1e-4f);
    EXPECT_NEAR(back.y, 1.0f, 1e-4f);
    EXPECT_NEAR(back.z, 0.0f, 1e-4f);

    Graphics::DrawMesh(Quad(0.875f, 0.875f, 1.125f, 1.125f, {1, 1, 1, 1}), glm::mat4(1.0f),
                       MaterialOf(Shader::UNLIT_TRANSPARENT), 0);
    Graphics::RenderCamera(camera);
    EXPECT_TRUE(Near(Pixel(80, 48), {255, 255, 255}));
    EXPECT_TRUE(Near(Pixel(76, 48), {0, 0, 0}));
    EXPECT_TRUE(Near(Pixel(80, 52), {0, 0, 0}));
}

// Left-handed, y up: a camera on +x looking at the origin sees +z on its right.
TEST_F(CameraTest, LookAtIsLeftHanded)
{
    Camera camera;
    camera.m_Position = {10.0f, 0.0f, 0.0f};
    camera.LookAt({0.0f, 0.0f, 0.0f});
    const glm::vec3 f = camera.Forward();
    EXPECT_NEAR(f.x, -1.0f, 1e-5f);
    const glm::vec3 centre = camera.WorldToScreenPoint({0, 0, 0});
    const glm::vec3 right = camera.WorldToScreenPoint({0, 0, 1});
    const glm::vec3 up = camera.WorldToScreenPoint({0, 1, 0});
    EXPECT_GT(right.x, centre.x);
    EXPECT_GT(up.y, centre.y);
    EXPECT_NEAR(centre.z, 10.0f, 1e-4f);
    const glm::vec3 back = camera.ScreenToWorldPoint({right.x, right.y, 10.0f});
    EXPECT_NEAR(back.z, 1.0f, 1e-3f);
}

TEST(FrustumTest, PlanesFaceInwardAndBoxesAreTested)
{
    Camera camera;
    camera.m_FieldOfView = 90.0f;
    camera.m_NearClip = 1.0f;
    camera.m_FarClip = 100.0f;
    Screen::SetResolution(100, 100, false); // no device: the screen gives the aspect
    const FrustumPlanes planes = camera.CalculateFrustumPlanes();
    // Near plane: z = 1 facing +z.
    EXPECT_NEAR(planes[4].normal.z, 1.0f, 1e-4f);
    EXPECT_NEAR(planes[4].distance, -1.0f, 1e-3f);
    EXPECT_NEAR(planes[5].normal.z, -1.0f, 1e-4f);
    EXPECT_NEAR(planes[5].distance, 100.0f, 1e-2f);
    // Left plane at 45 degrees, facing right.
    EXPECT_GT(planes[0].normal.x, 0.7f);

    struct Case
    {
        glm::vec3 center;
        glm::vec3 size;
        bool inside;
    };
    const Case cases[] = {
        {{0, 0, 10}, {1, 1, 1}, true},         // straight ahead
        {{0, 0, -5}, {1, 1, 1}, false},        // behind
        {{0, 0, 1}, {1, 1, 1}, true},          // across the near plane
        {{50, 0, 10}, {1, 1, 1}, false},       // far to the right
        {{11.4f, 0, 10}, {3, 1, 1}, true},     // corner pokes in past x = z
        {{0, 0, 200}, {1, 1, 1}, false},       // past the far plane
        {{0, 0, 0}, {1000, 1000, 1000}, true}, // around the whole volume
        {{0, -30, 10}, {1, 1, 1}, false},      // below
    };
    for (const Case& c : cases)
        EXPECT_EQ(TestPlanesAABB(planes, Bounds(c.center, c.size)), c.inside)
            << c.center.x << ", " << c.center.y << ", " << c.center.z;
}

} // namespace
} // namespace engine::test
