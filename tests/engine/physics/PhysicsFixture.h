/*
 * Gives each physics test its own world and a default layer table, with helpers that place objects
 * in it. The world is a member, and gtest makes a new fixture for each test, but the table is
 * static and has to be reset by hand. Simulated time moves only through Steps, so a test sets
 * things up, steps, and then looks at the result.
 */
#pragma once

#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMatrix.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/World.h"

#include <cmath>
#include <gtest/gtest.h>

// A world with helpers to place shapes and run fixed steps.
class PhysicsTest : public ::testing::Test
{
protected:
    void SetUp() override { engine::LayerMatrix::Reset(); }
    void TearDown() override { engine::LayerMatrix::Reset(); }

    // The size is the full extent and pos the centre: a floor at y -0.5 with height 1 has its top
    // at y 0.
    engine::GameObject* Box(const char* name, const glm::vec3& pos, const glm::vec3& size, int layer = 8,
                            const glm::vec3& euler = glm::vec3(0.0f))
    {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->SetLayer(layer);
        go->GetTransform().SetLocalPosition(pos);
        go->GetTransform().SetLocalEulerAngles(euler);
        go->AddComponent<engine::BoxCollider>()->SetSize(size);
        return go;
    }
    // A ramp rising along +x from (x0, 0) at the given angle, up to height h, depth 4 around z = 0.
    engine::GameObject* Ramp(const char* name, float x0, float degrees, float h, int layer = 8)
    {
        // At 45 degrees a height of 2 needs a run of 2. The angle must lie between 0 and 90, both
        // excluded.
        const float run = h / std::tan(glm::radians(degrees));
        engine::GameObject* go = engine::GameObject::Create(name);
        go->SetLayer(layer);
        // Index n + 3 is the same corner as n on the far side.
        std::vector<glm::vec3> v = {{x0, 0, -2}, {x0 + run, h, -2}, {x0 + run, 0, -2},
                                    {x0, 0, 2},  {x0 + run, h, 2},  {x0 + run, 0, 2}};
        // slope face, back face, two sides
        std::vector<uint32_t> i = {0, 1, 4, 0, 4, 3, 2, 5, 4, 2, 4, 1, 0, 2, 1, 3, 4, 5};
        go->AddComponent<engine::MeshCollider>()->SetMesh(v, i);
        return go;
    }
    engine::CharacterController* Controller(const char* name, const glm::vec3& feet, int layer = 11,
                                            float radius = 0.5f, float height = 2.0f)
    {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->SetLayer(layer);
        go->GetTransform().SetLocalPosition(feet);
        auto* c = go->AddComponent<engine::CharacterController>();
        c->SetRadius(radius);
        c->SetHeight(height);
        // Puts the object's position at the feet, with the capsule's lower end one skin width
        // above it.
        c->SetCenter(glm::vec3(0.0f, height * 0.5f + c->m_SkinWidth, 0.0f));
        return c;
    }
    void Steps(int n)
    {
        // Steps(120) is 2.4 s.
        for (int i = 0; i < n; ++i)
            m_World.Step(0.02f);
    }

    engine::World m_World;
};
