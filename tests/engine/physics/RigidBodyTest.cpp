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

TEST_F(PhysicsTest, ConnectedAnchorKeepsTheSpacingOfLinksMadeAtOnePoint)
{
    // Three links made at one point, the first frozen in place 1.7 above the others, as a chain
    // pinned at its character and released under its anchor.
    GameObject* root = GameObject::Create("chain");
    std::vector<GameObject*> links;
    for (int i = 0; i < 3; ++i)
    {
        GameObject* link = GameObject::Create("l" + std::to_string(i), root->transform());
        link->SetLayer(12);
        link->GetTransform().SetPosition({0, i == 0 ? 3.7f : 2.0f, 0});
        link->AddComponent<BoxCollider>()->SetSize({0.04f, 0.04f, 0.04f});
        auto* rb = link->AddComponent<RigidBody>();
        rb->SetMass(0.02f);
        rb->SetDrag(0.6f);
        rb->SetAngularDrag(0.6f);
        if (i == 0)
            rb->SetConstraints(FREEZE_POSITION | FREEZE_ROTATION);
        else
        {
            rb->SetConstraints(FREEZE_ROTATION_X | FREEZE_ROTATION_Y);
            auto* j = link->AddComponent<Joint>();
            j->m_Anchor = {0, 0.05f, 0};
            j->m_bConnectedAnchor = true;
            j->m_ConnectedAnchor = {0, -0.05f, 0};
            j->m_ConnectedName = "l" + std::to_string(i - 1);
        }
        links.push_back(link);
    }
    float farthest = 0.0f;
    for (int s = 0; s < 300; ++s)
    {
        Steps(1);
        for (GameObject* l : links)
            farthest = std::max(farthest, glm::distance(l->GetTransform().GetPosition(), glm::vec3(0, 3.7f, 0)));
    }
    EXPECT_LT(farthest, 2.0f) << "pulled up, not flung away";
    for (int i = 1; i < 3; ++i)
        EXPECT_NEAR(links[i]->GetTransform().GetPosition().y, 3.7f - 0.1f * i, 0.01f) << i;
}

TEST_F(PhysicsTest, AKinematicBodyMovedFarLeavesTheKinematicStateAtRest)
{
    // Pinned by moving it while kinematic, then released: the move is no speed the body keeps.
    GameObject* cube = Box("cube", {0, 0, 0}, {0.1f, 0.1f, 0.1f}, 12);
    auto* rb = cube->AddComponent<RigidBody>();
    rb->SetUseGravity(false);
    Steps(2);
    rb->SetKinematic(true);
    cube->GetTransform().SetPosition({3, 0, 0});
    Steps(1);
    rb->SetUseGravity(false); // a setting changed while kinematic keeps no move speed either
    rb->SetKinematic(false);
    Steps(10);
    EXPECT_LT(glm::length(rb->GetVelocity()), 1e-4f);
    EXPECT_NEAR(cube->GetTransform().GetPosition().x, 3.0f, 1e-4f);
    // A velocity given while kinematic is the one it leaves with.
    rb->SetKinematic(true);
    rb->SetVelocity({1, 0, 0});
    rb->SetKinematic(false);
    EXPECT_NEAR(rb->GetVelocity().x, 1.0f, 1e-5f);
}

TEST_F(PhysicsTest, ForcesAddedBetweenStepsAddUpAndActOnTheNextStepOnly)
{
    // The hair's wind is added once a frame; a frame without a step hands its force on, and a
    // frame with two steps feels it in the first only.
    GameObject* cube = Box("cube", {0, 0, 0}, {1, 1, 1}, 10);
    auto* rb = cube->AddComponent<RigidBody>();
    rb->SetUseGravity(false);
    rb->AddForce({50, 0, 0});
    rb->AddForce({50, 0, 0});
    Steps(2);
    EXPECT_NEAR(rb->GetVelocity().x, 2.0f, 1e-4f); // 100 N on 1 kg for one step of 0.02 s
}
