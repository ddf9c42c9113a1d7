/*
 * Plays one physics scenario twice in the same process and demands identical poses down to the
 * last bit. RunScenario builds its scene from nothing, then for each step moves the walkers, steps
 * the world and records every moving object in a fixed order. State left over from the first run,
 * or a result that depends on memory addresses, can show up as a difference in the second.
 */
#include "PhysicsFixture.h"

#include "engine/physics/Joint.h"

#include <cstring>

using namespace engine;

namespace
{
// Falling and tumbling bodies, a hanging chain and walking controllers for 600 steps; every pose
// after every step, as raw bits.
std::vector<uint32_t> RunScenario()
{
    // The layer matrix is not owned by the World, so it is reset here to give both runs the same
    // collision rules.
    LayerMatrix::Reset();
    World world;
    auto box = [](const char* name, glm::vec3 p, glm::vec3 size, glm::vec3 euler) {
        GameObject* go = GameObject::Create(name);
        go->GetTransform().SetLocalPosition(p);
        go->GetTransform().SetLocalEulerAngles(euler);
        go->AddComponent<BoxCollider>()->SetSize(size);
        return go;
    };
    box("floor", {0, -0.5f, 0}, {40, 1, 10}, {0, 0, 0});
    box("tilt", {4, 0.5f, 0}, {4, 0.5f, 4}, {0, 0, 20});
    std::vector<GameObject*> moving;
    for (int i = 0; i < 6; ++i)
    {
        GameObject* go = box("piece", {0.3f * i, 2.0f + 1.1f * i, 0.1f * i}, {1, 1, 1}, {10.0f * i, 0, 5.0f * i});
        go->AddComponent<RigidBody>()->AddImpulse({0.5f * i, 1, -0.2f * i});
        moving.push_back(go);
    }
    GameObject* prev = nullptr;
    for (int i = 0; i < 3; ++i)
    {
        GameObject* go = box("link", {-5.0f + 0.4f * i, 4, 0}, {0.2f, 0.2f, 0.2f}, {0, 0, 0});
        auto* rb = go->AddComponent<RigidBody>();
        // The first link is kinematic and holds up the chain; each later one hinges on the link
        // before it.
        if (!prev)
            rb->SetKinematic(true);
        else
        {
            auto* j = go->AddComponent<Joint>();
            j->m_Kind = JointKind::Hinge;
            // Links are 0.4 apart, so -0.2 puts the hinge halfway to the previous link.
            j->m_Anchor = {-0.2f, 0, 0};
            j->SetConnectedBody(prev->GetComponent<RigidBody>());
        }
        moving.push_back(go);
        prev = go;
    }
    std::vector<CharacterController*> walkers;
    for (int i = 0; i < 3; ++i)
    {
        GameObject* go = GameObject::Create("walker");
        go->GetTransform().SetLocalPosition({-10.0f + 2.0f * i, 1, 0});
        auto* c = go->AddComponent<CharacterController>();
        c->SetCenter({0, 1.05f, 0});
        walkers.push_back(c);
        moving.push_back(go);
    }
    std::vector<uint32_t> bits;
    for (int step = 0; step < 600; ++step)
    {
        // The walkers move before the step, in creation order. The i in the sine shifts their
        // phase so they don't walk in unison.
        for (size_t i = 0; i < walkers.size(); ++i)
            walkers[i]->Move({0.05f * std::sin(step * 0.05f + i), -0.5f, 0.01f});
        world.Step(0.02f);
        for (GameObject* go : moving)
        {
            const glm::vec3 p = go->GetTransform().GetPosition();
            const glm::quat q = go->GetTransform().GetRotation();
            const float v[7] = {p.x, p.y, p.z, q.x, q.y, q.z, q.w};
            for (float f : v)
            {
                // Comparing floats would treat 0 and -0 as equal and a NaN as different from
                // itself; bits avoid both.
                uint32_t u;
                std::memcpy(&u, &f, sizeof u);
                bits.push_back(u);
            }
        }
    }
    return bits;
}
} // namespace

TEST(PhysicsDeterminism, SixHundredStepsGiveBitIdenticalPosesTwice)
{
    const std::vector<uint32_t> first = RunScenario();
    const std::vector<uint32_t> second = RunScenario();
    // Each run gives 12 objects * 7 values * 600 steps = 50400 words.
    ASSERT_EQ(first.size(), second.size());
    EXPECT_TRUE(first == second);
}
