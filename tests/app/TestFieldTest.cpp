// The shared test field, loaded as the game loads it, walked by a capsule of the characters' shape.
#include "app/GameRoot.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsDebugView.h"
#include "engine/platform/Content.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/World.h"

#include "mission/CFieldBlockView.h"
#include "mission/CSceneManager.h"

#include <gtest/gtest.h>

using namespace engine;

namespace
{
// Checks the layout of field_000_000 by looking up its objects, casting rays and moving a
// character controller through it. Spawn places the capsule at a named marker, the tests push it
// with Move, and Bottom gives the height of its lowest point for comparison with the floors. The
// walking tests add this fall to every sideways move, so the capsule is pressed to the ground and
// follows steps and slopes. Expected heights and positions are those of the scene's content, so
// moving a floor, wall or marker there means changing the numbers here.
constexpr float FALL = -0.5f; // the characters' fall limit per tick

// Records trigger entries as "enter", the name of the other object and the layer of the other
// collider, so a test can compare the whole list, repeats included.
class Ears : public Cloneable<Ears>
{
public:
    std::vector<std::string> m_Calls;
    void OnTriggerEnter(Collider* o) override
    {
        m_Calls.push_back("enter " + o->GetGameObject()->GetName() + " " + std::to_string(o->GetLayer()));
    }
};

class TestField : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Content::SetRoot(GAME_CONTENT_DIR);
        RegisterRenderComponents();
        RegisterPhysicsComponents();
        RegisterGameComponents();
        ASSERT_NE(m_World.GetSceneManager().LoadScene("field_000_000"), nullptr);
    }
    // A character's capsule (the character code's ground shape) on layer 9 under "field/chara",
    // standing with its capsule's bottom at the marker.
    CharacterController* Spawn(const char* marker)
    {
        GameObject* at = GameObject::Find(std::string("field/") + marker);
        EXPECT_NE(at, nullptr) << marker;
        GameObject* go = GameObject::Create("hero", GameObject::Find("field/chara")->transform());
        go->SetLayer(9);
        auto* c = go->AddComponent<CharacterController>();
        c->SetCenter({0, 1.25f, 0});
        c->SetHeight(1.6f);
        c->SetRadius(0.5f);
        // The capsule's bottom is 1.25 - 0.8 = 0.45 above the object's origin. With the marker at
        // height 0 and skin width s, the origin goes to s - 0.45, the centre to s + 0.8 and the
        // bottom to s, one skin width clear of the floor.
        go->GetTransform().SetPosition(at->GetTransform().GetPosition() + glm::vec3(0, c->m_SkinWidth - 0.45f, 0));
        return c;
    }
    // 0.8 is half the height set in Spawn; the two must change together.
    static float Bottom(const CharacterController* c) { return c->GetWorldCenter().y - 0.8f; }

    World m_World;
};
} // namespace

TEST_F(TestField, HoldsTheNamedObjectsTheFieldCodeLooksUp)
{
    for (const char* path : {"field/CharaEntryPoint", "field/chara", "FieldGeometry/Floor", "FieldGeometry/Slope30",
                             "FieldGeometry/Slope65", "FieldGeometry/FloatPlatform", "FieldGeometry/GravityChangeBox"})
        EXPECT_NE(GameObject::Find(path), nullptr) << path;
    // The ray casts below select floors by these two layers, 8 for solid ground and 23 for
    // floating floors.
    EXPECT_EQ(GameObject::Find("FieldGeometry/Floor")->GetLayer(), 8);
    EXPECT_EQ(GameObject::Find("FieldGeometry/FloatPlatform")->GetLayer(), 23);
}

// The field shows its floors as blocks; the collider lines are for --physics-debug only.
TEST_F(TestField, DrawsItsBlocksAndNoColliderLinesOfItsOwn)
{
    EXPECT_EQ(m_World.FindObjectOfType<PhysicsDebugView>(), nullptr);
    EXPECT_NE(GameObject::Find("FieldGeometry")->GetComponent<CFieldBlockView>(), nullptr);
    // The barriers, inactive until an arena closes, draw their own blocks while they stand.
    for (const char* name : {"FieldLock_0", "FieldLock_1"})
    {
        // Looked up from the parent's transform; the lookup has to return children that are
        // inactive.
        const Transform* lock = GameObject::Find("field")->GetTransform().Find(name);
        ASSERT_NE(lock, nullptr) << name;
        EXPECT_NE(lock->GetGameObject()->GetComponent<CFieldBlockView>(), nullptr) << name;
    }
}

TEST_F(TestField, FloatingFloorsAreRegisteredAndTheLaneHasItsFloor)
{
    for (const char* path : {"FieldGeometry/FloatPlatform", "FieldGeometry/FloatStep"})
    {
        GameObject* go = GameObject::Find(path);
        ASSERT_NE(go, nullptr) << path;
        EXPECT_EQ(go->GetLayer(), 23) << path;
        EXPECT_NE(CSceneManager::GetFloatCollParamFromList(&go->GetTransform()), nullptr) << path;
    }
    // The counter-check: an ordinary floor must not be in the list of floating ones.
    EXPECT_EQ(CSceneManager::GetFloatCollParamFromList(&GameObject::Find("FieldGeometry/Floor")->GetTransform()),
              nullptr);
    // The background lane's floor lies under the lane row, the play plane's floor under the plane.
    RaycastHit hit;
    // The ray starts at height 2 and sees layer 8 alone, so a floating floor in between could not
    // be taken for the lane's floor.
    ASSERT_TRUE(Physics::Raycast({12.5f, 2, 16.5f}, {0, -1, 0}, 10, hit, 1u << 8));
    EXPECT_EQ(hit.GetGameObject()->GetName(), "LaneFloor");
    EXPECT_NEAR(hit.m_Point.y, 0.0f, 1e-4f);
    // The hole west of the thin wall goes all the way down.
    EXPECT_FALSE(Physics::Raycast({-22, 2, 0}, {0, -1, 0}, 1000, hit, 1u << 8 | 1u << 23));
}

TEST_F(TestField, WalkingRightClimbsTheStepTheGentleSlopeAndTheRampToTheSteepSlopesPlateau)
{
    CharacterController* c = Spawn("CharaEntryPoint");
    // Starting at -1, a height no floor here has, makes the checks fail if the capsule never
    // reaches a stretch.
    float onStep = -1.0f;
    float onPlateau = -1.0f;
    float onPlateau65 = -1.0f;
    for (int i = 0; i < 300; ++i)
    {
        // 300 moves of 0.1 allow 30 units of travel at most, so the last check also shows that
        // nothing held the walker up for long.
        c->Move({0.1f, FALL, 0});
        const float x = c->GetWorldCenter().x;
        // Each stretch keeps the last height measured inside it, so its limits must lie on the
        // flat part and not on a slope or edge.
        if (x > 5.5f && x < 6.5f)
            onStep = Bottom(c);
        if (x > 16.5f && x < 18.0f)
            onPlateau = Bottom(c);
        if (x > 24.0f && x < 26.5f)
            onPlateau65 = Bottom(c);
    }
    // A resting capsule stays one skin width above the surface: the step's top is at 0.25, the
    // plateaus at 2 and 3.
    EXPECT_NEAR(onStep, 0.25f + c->m_SkinWidth, 0.01f);
    EXPECT_NEAR(onPlateau, 2.0f + c->m_SkinWidth, 0.01f);
    EXPECT_NEAR(onPlateau65, 3.0f + c->m_SkinWidth, 0.01f) << "the ramp leads on from the gentle slope's plateau";
    EXPECT_GT(c->GetWorldCenter().x, 29.0f) << "down the plateau's end and on into the gravity box";
}

TEST_F(TestField, TheSteepSlopeStopsAWalkerOnTheFloorBelowTheRamp)
{
    CharacterController* c = Spawn("Marker_UnderRamp");
    for (int i = 0; i < 60; ++i)
        c->Move({0.1f, FALL, 0});
    EXPECT_LT(c->GetWorldCenter().x, 22.0f);
    // The lower bound shows that the walker got as far as the slope and was not caught earlier;
    // the height check then shows that it did not climb.
    EXPECT_GT(c->GetWorldCenter().x, 21.0f);
    EXPECT_LT(Bottom(c), 0.3f);
}

TEST_F(TestField, WalkingLeftIsStoppedByTheThinWallAndAJumpByTheCeiling)
{
    CharacterController* c = Spawn("CharaEntryPoint");
    for (int i = 0; i < 100; ++i)
        c->Move({-0.5f, FALL, 0});
    // The wall's near face is at -20 + 0.025 = -19.975, and the radius of 0.5 puts the centre at
    // -19.475 plus the skin width. One move of 0.5 is far longer than the wall is thick, so Move
    // must test the whole path and not just its end.
    EXPECT_NEAR(c->GetWorldCenter().x, -20.0f + 0.025f + 0.5f + c->m_SkinWidth, 0.01f);

    CharacterController* jumper = Spawn("Marker_UnderCeiling");
    for (int i = 0; i < 4; ++i)
        jumper->Move({0, 0.5f, 0});
    EXPECT_TRUE(jumper->GetCollisionFlags() & COLLIDED_ABOVE);
    ASSERT_FALSE(jumper->GetLastContacts().empty());
    EXPECT_EQ(jumper->GetLastContacts().back().m_GameObject->GetName(), "Ceiling");
    // The contact normal points from the ceiling down to the capsule.
    EXPECT_NEAR(jumper->GetLastContacts().back().m_Normal.y, -1.0f, 1e-3f);
}

TEST_F(TestField, StandsOnTheFloatingPlatform)
{
    CharacterController* c = Spawn("Marker_Platform");
    c->GetGameObject()->GetTransform().SetPosition(c->GetGameObject()->GetTransform().GetPosition() +
                                                   glm::vec3(0, 2, 0));
    // Ten falls of 0.5 make 5 units, more than the 2 it was lifted, so the capsule has landed
    // before the checks.
    for (int i = 0; i < 10; ++i)
        c->Move({0, FALL, 0});
    EXPECT_NEAR(Bottom(c), 5.7f + c->m_SkinWidth, 0.01f);
    ASSERT_EQ(c->GetLastContacts().size(), 1u);
    EXPECT_EQ(c->GetLastContacts()[0].m_Collider->GetLayer(), 23);
}

TEST_F(TestField, TheGravityChangeBoxIsATriggerThatCharactersSetOff)
{
    CharacterController* c = Spawn("Marker_Plateau30");
    auto* ears = c->GetGameObject()->AddComponent<Ears>();
    // over the steep slope's plateau and down into the box
    c->GetGameObject()->GetTransform().SetPosition({31, 3.5f, 0});
    for (int i = 0; i < 5; ++i)
    {
        c->Move({0, FALL, 0});
        m_World.Step(0.02f);
    }
    // One entry after five rounds: staying in the box must not report again. The 0 is the box's
    // layer, not the character's 9.
    EXPECT_EQ(ears->m_Calls, (std::vector<std::string>{"enter GravityChangeBox 0"}));
}
