/*
 * Gives each camera test its own world with one active scene, and helpers that build the main
 * camera and its targets on demand. Global camera state is cleared both before and after a test,
 * because CCameraWorld's replaceable functions and the main camera pointer are static and would
 * carry over. MakeCamera must run before CamPos, which reads m_Camera unchecked.
 */
#pragma once

#include "core/libdef.h"
#include "engine/render/CameraComponent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "stage/CCamera.h"
#include "stage/CCameraTarget.h"
#include "stage/CCameraTestTarget.h"

#include <gtest/gtest.h>

// A world with a main camera object (engine camera first, then whatever effects a test adds, then
// the game camera) and a stand-in target; frames are exactly one tick.
class CameraFixture : public ::testing::Test
{
protected:
    CameraFixture()
    {
        m_World.SetActiveScene(m_World.CreateScene("test"));
        CCameraWorld::Reset();
        CCamera::ms_MainCamera.Reset();
    }
    ~CameraFixture() override
    {
        CCameraWorld::Reset();
        CCamera::ms_MainCamera.Reset();
    }

    // Created on first use, so a test can add effects here before MakeCamera puts CCamera on the
    // same object.
    engine::GameObject* CameraObject()
    {
        if (!m_CameraObject)
        {
            m_CameraObject = engine::GameObject::Create("Main Camera");
            auto* cam = m_CameraObject->AddComponent<engine::CameraComponent>();
            cam->m_bMainCamera = true;
            cam->m_Camera.m_FieldOfView = CCamera::DEFAULT_FOV;
        }
        return m_CameraObject;
    }
    // Call it once per test: each call adds another CCamera to the same object.
    CCamera* MakeCamera()
    {
        m_Camera = CameraObject()->AddComponent<CCamera>();
        return m_Camera;
    }
    CCameraTestTarget* MakeTarget(const glm::vec3& pos = glm::vec3(0.0f), int id = 0, bool bControl = true)
    {
        auto* t = engine::GameObject::Create("target")->AddComponent<CCameraTestTarget>();
        t->m_bDraw = false;
        t->m_Id = id;
        t->m_bControl = bControl;
        t->GetTransform()->SetPosition(pos);
        return t;
    }
    void Tick(int frames = 1)
    {
        for (int i = 0; i < frames; ++i)
            m_World.Step(lib::libdef::TICK_DIVISOR);
    }
    glm::vec3 CamPos() const { return m_Camera->GetTransform()->GetPosition(); }

    engine::World m_World;
    engine::GameObject* m_CameraObject = nullptr;
    CCamera* m_Camera = nullptr;
};

// Failures are reported at these lines, not at the caller's, so tests add SCOPED_TRACE where the
// place would be unclear.
inline void ExpectNearVec(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
