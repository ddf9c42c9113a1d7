#include "PhysicsFixture.h"

#include "engine/physics/Joint.h"

using namespace engine;

TEST_F(PhysicsTest, BodyFallsAndComesToRestOnTheFloor)
{
    Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* cube = Box("cube", {0, 4, 0}, {1, 1, 1}, 10);
    auto* rb = cube->AddComponent<RigidBody>();
    Steps(10);
    EXPECT_LT(cube->GetTransform().GetPosition().y, 4.0f);
    Steps(290);
    EXPECT_NEAR(cube->GetTransform().GetPosition().y, 0.5f, 0.03f);
    EXPECT_LT(glm::length(rb->GetVelocity()), 0.05f);
}

TEST_F(PhysicsTest, FrozenAxesStayFrozenUnderImpulseAndTorque)
{
    Box("floor", {0, -0.5f, 0}, {40, 1, 40});
    GameObject* piece = Box("piece", {0, 2, 0}, {1, 1, 1}, 10);
    auto* rb = piece->AddComponent<RigidBody>();
    rb->SetConstraints(FREEZE_POSITION_Z | FREEZE_ROTATION_X | FREEZE_ROTATION_Y);
    rb->AddImpulse({1.5f, 6, 3});
    for (int i = 0; i < 100; ++i)
    {
        rb->AddRelativeTorque({5, 5, 5});
        Steps(1);
        const glm::vec3 e = glm::radians(piece->GetTransform().GetLocalEulerAngles());
        ASSERT_EQ(piece->GetTransform().GetPosition().z, 0.0f) << i;
        // only a turn about z: the local z axis stays the world's
        const glm::vec3 fwd = piece->GetTransform().GetForward();
        ASSERT_NEAR(fwd.z, 1.0f, 1e-4f) << i << " " << e.x;
    }
    EXPECT_GT(piece->GetTransform().GetPosition().x, 0.5f);
}

TEST_F(PhysicsTest, KinematicBodyFollowsItsTransformAndForcesLastOneStep)
{
    GameObject* cube = Box("cube", {0, 0, 0}, {1, 1, 1}, 10);
    auto* rb = cube->AddComponent<RigidBody>();
    rb->SetUseGravity(false);
    rb->AddForce({50, 0, 0}); // 50 N on 1 kg for one step of 0.02 s
    Steps(1);
    EXPECT_NEAR(rb->GetVelocity().x, 1.0f, 1e-4f);
    Steps(5);
    EXPECT_NEAR(rb->GetVelocity().x, 1.0f, 1e-4f); // gone after that step
    rb->SetKinematic(true);
    cube->GetTransform().SetPosition({0, 9, 0});
    Steps(5);
    EXPECT_EQ(cube->GetTransform().GetPosition(), glm::vec3(0, 9, 0));
    rb->SetKinematic(false);
    rb->SetUseGravity(true);
    Steps(5);
    EXPECT_LT(cube->GetTransform().GetPosition().y, 9.0f);
}

TEST_F(PhysicsTest, ChainOfCubesHangsFromItsAnchor)
{
    // Link 0 is pinned (kinematic); each next link hangs 0.5 below by a ball joint.
    std::vector<GameObject*> links;
    for (int i = 0; i < 4; ++i)
    {
        GameObject* link = Box(("link_" + std::to_string(i)).c_str(), {0.5f * i, 5, 0}, {0.2f, 0.2f, 0.2f}, 10);
        auto* rb = link->AddComponent<RigidBody>();
        rb->SetMass(0.1f);
        if (i == 0)
            rb->SetKinematic(true);
        else
        {
            auto* j = link->AddComponent<Joint>();
            j->m_Anchor = {-0.25f, 0, 0};
            j->SetConnectedBody(links.back()->GetComponent<RigidBody>());
        }
        links.push_back(link);
    }
    Steps(300);
    // each joint keeps its two anchor points together: the left end of a link on the right end
    // of the one before
    for (size_t i = 1; i < links.size(); ++i)
    {
        const glm::vec3 mine = links[i]->GetTransform().TransformPoint({-0.25f, 0, 0});
        const glm::vec3 theirs = links[i - 1]->GetTransform().TransformPoint({0.25f, 0, 0});
        EXPECT_LT(glm::distance(mine, theirs), 0.02f) << i;
    }
    // it swung down under the anchor
    EXPECT_LT(links.back()->GetTransform().GetPosition().y, 5.0f - 1.2f);
    EXPECT_NEAR(links[0]->GetTransform().GetPosition().y, 5.0f, 1e-6f);
}

TEST_F(PhysicsTest, ACopiedChainSwingsOnItsOwn)
{
    // A chain in one tree, its links naming their partners, as templates declare them.
    GameObject* root = GameObject::Create("hair");
    root->GetTransform().SetLocalPosition({0, 5, 0});
    for (int i = 0; i < 3; ++i)
    {
        GameObject* link = GameObject::Create("cube_" + std::to_string(i), root->transform());
        link->GetTransform().SetLocalPosition({0.5f * i, 0, 0});
        link->AddComponent<BoxCollider>()->SetSize({0.2f, 0.2f, 0.2f});
        auto* rb = link->AddComponent<RigidBody>();
        rb->SetKinematic(i == 0);
        rb->SetDrag(0.8f); // so the swing settles
        rb->SetAngularDrag(0.8f);
        if (i > 0)
        {
            auto* j = link->AddComponent<Joint>();
            j->m_Anchor = {-0.25f, 0, 0};
            j->m_ConnectedName = "cube_" + std::to_string(i - 1);
        }
    }
    GameObject* copy = GameObject::Instantiate(*root);
    copy->GetTransform().SetLocalPosition({10, 5, 0});
    Steps(400);
    for (GameObject* tree : {root, copy})
    {
        const glm::vec3 anchor = tree->GetTransform().GetPosition();
        Transform* last = tree->GetTransform().Find("cube_2");
        ASSERT_NE(last, nullptr);
        // hangs below its own anchor, within the chain's reach
        EXPECT_LT(last->GetPosition().y, anchor.y - 0.5f);
        EXPECT_LT(glm::distance(last->GetPosition(), anchor), 1.1f);
        EXPECT_TRUE(last->GetGameObject()->GetComponent<Joint>()->IsBuilt());
    }
}
