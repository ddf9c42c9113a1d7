/*
 * Checks CCamera in a world with one scene: the static lookup of the main camera, the billboard
 * matrix and the planes around the visible space. The matrix and planes are refreshed by the
 * camera's update, so a test moves the object, steps the world and only then reads them.
 */
#include "stage/CCamera.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace
{
class CameraTest : public ::testing::Test
{
protected:
    CameraTest() { m_World.CreateScene("test"); }
    engine::World m_World;
};

// A point is inside when its signed distance to every plane is zero or more, so the normals point
// inwards and a point on a plane counts as inside. For example, normal (0, 0, -1) with distance
// 1000 gives 990 for z = 10 and -1000 for z = 2000.
bool Inside(const CCamera::CamPlaneArray& planes, const glm::vec3& p)
{
    for (const auto& pl : planes)
        if (glm::dot(pl.m_Normal, p) + pl.m_Distance < 0.0f)
            return false;
    return true;
}
} // namespace

TEST_F(CameraTest, GetCameraFindsAndCachesTheCamera)
{
    EXPECT_EQ(CCamera::GetCamera(), nullptr);
    auto* obj = engine::GameObject::Create("Main Camera");
    auto* cam = obj->AddComponent<CCamera>();
    EXPECT_EQ(CCamera::GetCamera(), cam);
    EXPECT_EQ(CCamera::ms_MainCamera.Get(), cam);
    engine::GameObject::Destroy(obj);
    // The destruction takes effect in a step; zero time is enough.
    m_World.Step(0.0f);
    EXPECT_EQ(CCamera::GetCamera(), nullptr) << "a destroyed camera is looked up again";
}

TEST_F(CameraTest, BillboardIsTheCameraOrientation)
{
    auto* obj = engine::GameObject::Create("Main Camera");
    auto* cam = obj->AddComponent<CCamera>();
    EXPECT_FALSE(cam->m_CamPlane) << "no planes before the first update";
    obj->GetTransform().SetPosition(glm::vec3(5, 6, 7));
    m_World.Step(1.0f / 60.0f);
    // Looking along +z with up +y: the identity, whatever the position.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_NEAR(cam->m_BuildboardMtx[c][r], c == r ? 1.0f : 0.0f, 1e-6f);
    obj->GetTransform().SetLocalEulerAngles(glm::vec3(0, 90, 0));
    m_World.Step(1.0f / 60.0f);
    const glm::vec3 forward = glm::vec3(cam->m_BuildboardMtx[2]);
    EXPECT_NEAR(forward.x, 1.0f, 1e-5f) << "column 2 is the camera's forward";
    EXPECT_NEAR(cam->m_BuildboardMtx[3][0], 0.0f, 1e-6f);
}

TEST_F(CameraTest, PlanesBoundWhatTheCameraSeesAndHoldWhilePaused)
{
    auto* obj = engine::GameObject::Create("Main Camera");
    auto* cam = obj->AddComponent<CCamera>();
    m_World.Step(1.0f / 60.0f);
    ASSERT_TRUE(cam->m_CamPlane);
    EXPECT_TRUE(Inside(*cam->m_CamPlane, glm::vec3(0, 0, 10)));
    EXPECT_FALSE(Inside(*cam->m_CamPlane, glm::vec3(0, 0, -10)));
    EXPECT_FALSE(Inside(*cam->m_CamPlane, glm::vec3(100, 0, 10)));
    EXPECT_FALSE(Inside(*cam->m_CamPlane, glm::vec3(0, 0, 2000)));
    auto before = cam->m_CamPlane;
    m_World.m_TimeScale = 0.0f;
    // From z = 50 the point at z = 10 lies behind the camera, so the last check fails the point
    // only if the planes were really rebuilt after the pause.
    obj->GetTransform().SetPosition(glm::vec3(0, 0, 50));
    m_World.Step(1.0f / 60.0f);
    EXPECT_EQ(cam->m_CamPlane, before) << "paused: the last unpaused planes stay";
    m_World.m_TimeScale = 1.0f;
    m_World.Step(1.0f / 60.0f);
    EXPECT_NE(cam->m_CamPlane, before);
    EXPECT_FALSE(Inside(*cam->m_CamPlane, glm::vec3(0, 0, 10)));
}
