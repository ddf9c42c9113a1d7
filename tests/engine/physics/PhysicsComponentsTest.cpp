/*
 * Builds scenes from JSON text and checks the physics components that come out, or the error when
 * a field is bad. Component types are registered first, then BuildScene fills a scene of the
 * fixture's world, and the tests find the objects by name. The good scene is also stepped and hit
 * with a ray, so its joint and mesh are tried in the simulation and not just parsed.
 */
#include "PhysicsFixture.h"

#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/scene/SceneFile.h"

#include <nlohmann/json.hpp>

using namespace engine;

TEST_F(PhysicsTest, SceneFilesDeclareCollidersBodiesControllersAndJoints)
{
    RegisterPhysicsComponents();
    // The hinge anchor is local to link_1: -0.5 from x 0.5 puts it at x 0, the centre of link_0.
    const auto doc = nlohmann::json::parse(R"({ "objects": [
      { "name": "floor", "layer": 8, "position": [0, -0.5, 0],
        "components": [ { "type": "BoxCollider", "size": [20, 1, 20] } ] },
      { "name": "ramp", "layer": 8,
        "components": [ { "type": "MeshCollider", "vertices": [[0,0,-1],[2,1,-1],[2,0,-1],[0,0,1]],
                          "triangles": [0,1,2, 0,3,1] } ] },
      { "name": "zone", "components": [ { "type": "SphereCollider", "radius": 2, "isTrigger": true } ] },
      { "name": "chain", "children": [
        { "name": "link_0", "position": [0, 5, 0], "components": [
          { "type": "BoxCollider", "size": [0.2, 0.2, 0.2] },
          { "type": "RigidBody", "isKinematic": true } ] },
        { "name": "link_1", "position": [0.5, 5, 0], "components": [
          { "type": "BoxCollider", "size": [0.2, 0.2, 0.2] },
          { "type": "RigidBody", "mass": 0.1, "constraints": ["freezePositionZ"] },
          { "type": "Joint", "kind": "hinge", "connectedBody": "link_0", "anchor": [-0.5, 0, 0] } ] } ] },
      { "name": "hero", "position": [5, 0, 0], "components": [
        { "type": "CharacterController", "center": [0, 1.25, 0], "radius": 0.5, "height": 1.6,
          "stepOffset": 0.2, "slopeLimit": 50 } ] }
    ] })");
    Scene* scene = m_World.CreateScene("test");
    std::string error;
    ASSERT_TRUE(SceneFile::BuildScene(doc, *scene, error)) << error;
    auto* hero = GameObject::Find("hero")->GetComponent<CharacterController>();
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->GetHeight(), 1.6f);
    EXPECT_EQ(hero->m_StepOffset, 0.2f);
    EXPECT_EQ(hero->m_SlopeLimit, 50.0f);
    EXPECT_TRUE(GameObject::Find("zone")->GetComponent<SphereCollider>()->IsTrigger());
    auto* link1 = GameObject::Find("link_1");
    // Equality, not a bit test, so an axis frozen by mistake fails as well.
    EXPECT_EQ(link1->GetComponent<RigidBody>()->GetConstraints(), FREEZE_POSITION_Z);
    Steps(1);
    EXPECT_TRUE(link1->GetComponent<Joint>()->IsBuilt());
    RaycastHit hit;
    // The mask admits layer 8, which the file gives to both floor and ramp. At x 1.5 the sloped
    // triangle is 0.75 high and spans z from -1 to -0.5, so a ray at z -0.8 meets it before the
    // floor's top at y 0.
    ASSERT_TRUE(Physics::Raycast({1.5f, 5, -0.8f}, {0, -1, 0}, 10, hit, 1u << 8));
    EXPECT_EQ(hit.GetGameObject()->GetName(), "ramp");
}

TEST_F(PhysicsTest, BadPhysicsFieldsNameTheProblem)
{
    RegisterPhysicsComponents();
    struct Case
    {
        const char* component;
        const char* message;
    };
    // Each case breaks one field. Limits differ by field: the radius message allows 0, the mass
    // message does not. With a single vertex the only valid index is 0, so the 5 is out of range.
    const Case cases[] = {
        {R"({"type": "BoxCollider", "size": [1, 2]})", "\"size\" must be an array of 3 numbers"},
        {R"({"type": "SphereCollider", "radius": -1})", "\"radius\" must be a number of at least 0"},
        {R"({"type": "RigidBody", "constraints": ["freezeEverything"]})", "unknown constraint"},
        {R"({"type": "RigidBody", "mass": 0})", "\"mass\" must be above 0"},
        {R"({"type": "MeshCollider", "vertices": [[0,0,0]], "triangles": [0, 0, 5]})",
         "indices below the vertex count"},
        {R"({"type": "Joint", "kind": "spring"})", "\"kind\" must be"},
        {R"({"type": "CapsuleCollider", "direction": 3})", "\"direction\" must be 0, 1 or 2"},
    };
    for (const Case& k : cases)
    {
        const auto doc =
            nlohmann::json::parse(std::string(R"({"objects": [{"name": "x", "components": [)") + k.component + "]}]}");
        Scene* scene = m_World.CreateScene("bad");
        std::string error;
        EXPECT_FALSE(SceneFile::BuildScene(doc, *scene, error)) << k.component;
        // Only a part of the message is compared, so the words around it may change.
        EXPECT_NE(error.find(k.message), std::string::npos) << error;
    }
}
