// The arena barriers of a field: which barrier each slot holds, the arena's x and the camera's bounds.
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "mission/CSceneManager.h"
#include "stage/CCamera.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST(SceneManagerLock, BarriersShowInTheirSlotsCloseTheArenaAndHoldTheCameraOnlyWhenAsked)
{
    engine::World world;
    world.CreateScene("lock");
    auto* sm = engine::GameObject::Create("SceneManager")->AddComponent<CSceneManager>();
    sm->m_bField = true;
    engine::GameObject* field = engine::GameObject::Create("field");
    auto barrier = [&](int no, float x) {
        engine::GameObject* go = engine::GameObject::Create("FieldLock_" + std::to_string(no), &field->GetTransform());
        go->GetTransform().SetPosition(glm::vec3(x, 3.0f, 0.0f));
        go->SetActive(false);
        return go;
    };
    engine::GameObject* left = barrier(2, -4.0f);
    engine::GameObject* right = barrier(3, 10.0f);
    CCamera::ms_MainCamera.Reset();
    CCamera* cam = engine::GameObject::Create("cam")->AddComponent<CCamera>();
    ASSERT_EQ(CCamera::GetCamera(), cam);
    EXPECT_FALSE(CSceneManager::IsFieldLockCollision());

    sm->SetEnableFieldLockCollision(0, 2, true, true);
    EXPECT_TRUE(left->IsActiveSelf());
    EXPECT_EQ(sm->m_FieldLockCollisionNoTbl[0], 2);
    EXPECT_EQ(sm->m_LockAreaMin.x, -4.0f);
    EXPECT_EQ(cam->m_BaseLockClipMin.x, 2.0f) << "the camera stays 6 inside the barrier";
    EXPECT_TRUE(CSceneManager::IsFieldLockCollision());
    sm->SetEnableFieldLockCollision(1, 3, true, false);
    EXPECT_EQ(sm->m_LockAreaMax.x, 10.0f) << "the area is recorded without the camera clip";
    EXPECT_EQ(cam->m_BaseLockClipMax.x, 100.0f);

    // A barrier the field lacks is reported and leaves the slot as it was.
    {
        engine::LogCapture log;
        sm->SetEnableFieldLockCollision(1, 7, true, true);
        const auto lines = log.Lines();
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                [](const std::string& l) { return l.find("FieldLock_7") != std::string::npos; }));
    }
    EXPECT_EQ(sm->m_FieldLockCollisionNoTbl[1], 3);

    // Hiding empties the slot; the area keeps its last x. The lock holds while either slot does.
    sm->SetEnableFieldLockCollision(0, 2, false, false);
    EXPECT_FALSE(left->IsActiveSelf());
    EXPECT_EQ(sm->m_FieldLockCollisionNoTbl[0], -1);
    EXPECT_EQ(sm->m_LockAreaMin.x, -4.0f);
    EXPECT_TRUE(CSceneManager::IsFieldLockCollision());
    sm->ClearFieldLockCollision();
    EXPECT_FALSE(CSceneManager::IsFieldLockCollision());
    EXPECT_TRUE(right->IsActiveSelf()) << "clearing leaves the barrier objects alone";

    // Without a game camera a barrier shows and holds its slot, but records no area.
    engine::GameObject::Destroy(cam->GetGameObject());
    world.Step(1.0f / 60.0f);
    CCamera::ms_MainCamera.Reset();
    ASSERT_EQ(CCamera::GetCamera(), nullptr);
    sm->m_LockAreaMin.x = 0.0f;
    sm->SetEnableFieldLockCollision(0, 2, true, true);
    EXPECT_EQ(sm->m_FieldLockCollisionNoTbl[0], 2);
    EXPECT_EQ(sm->m_LockAreaMin.x, 0.0f);
    CCamera::ms_MainCamera.Reset();
}
