/*
 * Moves character controllers through small scenes of boxes and ramps, then checks where they end
 * up, which contacts they report and which collision flags are set. Each Move applies one tick's
 * displacement at once and no test steps the world, so falling happens only where a test puts a
 * downward part into the move, as Walk does. Tests that loop over whole scenes create a World for
 * each pass, so that obstacles and controllers don't carry over.
 */
#include "PhysicsFixture.h"

#include "engine/base/Log.h"

using namespace engine;

namespace
{
// Returns the object's position, from which the capsule is offset by GetCenter(). Where a test
// sets the centre to zero, this position is the middle of the capsule instead.
glm::vec3 Feet(const CharacterController* c)
{
    return c->GetGameObject()->GetTransform().GetPosition();
}

constexpr float GRAVITY_STEP = -0.5f; // the fall limit of the characters, per tick

class ControllerTest : public PhysicsTest
{
protected:
    void SetUp() override
    {
        PhysicsTest::SetUp();
        // The top face lies at y = 0, so the y of Feet reads directly as height above the floor.
        Box("floor", {0, -0.5f, 0}, {60, 1, 10});
    }
    // Walks along dir (per tick, plus gravity) for n ticks.
    void Walk(CharacterController* c, const glm::vec3& perTick, int n)
    {
        for (int i = 0; i < n; ++i)
            c->Move(perTick + glm::vec3(0, GRAVITY_STEP, 0));
    }
};
} // namespace

TEST_F(ControllerTest, SlidesAlongAWallKeepingTheParallelPartOfTheMove)
{
    Box("wall", {2.5f, 2, 0}, {1, 4, 10});
    CharacterController* c = Controller("c", {0, 0, 0});
    // Without the wall this would end at x = 6. The z part adds up to 20 * 0.2 = 4, and all of it
    // must survive the blocked x part.
    for (int i = 0; i < 20; ++i)
        c->Move({0.3f, 0.0f, 0.2f});
    // stopped by the wall face at x = 2 (radius 0.5, skin 0.05) and moved all of its z
    EXPECT_NEAR(Feet(c).x, 2.0f - 0.5f - c->m_SkinWidth, 0.01f);
    EXPECT_NEAR(Feet(c).z, 4.0f, 1e-3f);
    EXPECT_NEAR(Feet(c).y, 0.0f, 1e-3f);
    ASSERT_FALSE(c->GetLastContacts().empty());
    EXPECT_NEAR(c->GetLastContacts().back().m_Normal.x, -1.0f, 1e-3f);
    EXPECT_NE(c->GetCollisionFlags() & COLLIDED_SIDES, 0u);
}

TEST_F(ControllerTest, ClimbsAStepAndAGentleSlopeButIsHeldByASteepOne)
{
    struct Case
    {
        const char* name;
        float rise; // ramp angle in degrees, or 0 for a 0.25 box step
        bool climbs;
    };
    const Case cases[] = {{"step", 0.0f, true}, {"slope30", 30.0f, true}, {"slope65", 65.0f, false}};
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.name);
        World world;
        // The floor from SetUp belongs to the fixture's world, so each case lays its own.
        Box("floor", {0, -0.5f, 0}, {60, 1, 10});
        if (k.rise == 0.0f)
            Box("step", {5, 0.125f, 0}, {4, 0.25f, 4});
        else
            Ramp("ramp", 3.0f, k.rise, 2.0f);
        CharacterController* c = Controller("c", {0, 0, 0});
        // Asks for 60 * 0.1 = 6 units along x. The step spans x 3 to 7 with its top at 0.25, so a
        // controller that climbs it ends on top and not beyond it.
        Walk(c, {0.1f, 0, 0}, 60);
        const glm::vec3 p = Feet(c);
        if (k.climbs)
        {
            EXPECT_GT(p.x, 3.6f);
            EXPECT_GT(p.y, 0.2f); // up on the step or the slope
        }
        else
        {
            EXPECT_LT(p.x, 3.0f);
            EXPECT_LT(p.y, 0.05f); // kept at the foot of the slope
        }
    }
}

TEST_F(ControllerTest, StandsOnTheFloorAndOnAFloatingPlatform)
{
    Box("platform", {10, 1.4f, 0}, {4, 0.2f, 4}, 23);
    CharacterController* onFloor = Controller("a", {0, 3, 0});
    CharacterController* onPlatform = Controller("b", {10, 4, 0}, 12);
    // 30 ticks of 0.5 allow a fall of 15, far more than the 3 and 2.5 needed. The remaining ticks
    // press down on the support, so the state checked is that of standing, not of landing.
    for (int i = 0; i < 30; ++i)
    {
        onFloor->Move({0, GRAVITY_STEP, 0});
        onPlatform->Move({0, GRAVITY_STEP, 0});
    }
    EXPECT_NEAR(Feet(onFloor).y, 0.0f, 1e-3f);
    // The platform's top is 1.4 + 0.1 = 1.5.
    EXPECT_NEAR(Feet(onPlatform).y, 1.5f, 1e-3f);
    EXPECT_TRUE(onFloor->IsGrounded());
    EXPECT_TRUE(onPlatform->IsGrounded());
    // The contacts are those of the last Move, not a sum over all 30 ticks.
    ASSERT_EQ(onPlatform->GetLastContacts().size(), 1u);
    EXPECT_EQ(onPlatform->GetLastContacts()[0].m_Collider->GetLayer(), 23);
}

TEST_F(ControllerTest, ReportsGroundSideAndCeilingContactsWithTheirNormals)
{
    Box("wall", {-3, 2, 0}, {1, 4, 10});
    Box("ceiling", {0, 3.5f, 0}, {10, 1, 10});
    CharacterController* c = Controller("c", {0, 0, 0});
    std::vector<ControllerColliderHit> seen;
    c->SetHitCallback([&](const ControllerColliderHit& h) { seen.push_back(h); });
    struct Case
    {
        glm::vec3 move;
        unsigned flag;
        glm::vec3 normal;
        const char* collider;
    };
    // The order matters: one controller runs all the cases, each starting where the last one
    // ended. It settles on the floor, goes left to the wall, then rises along the wall to the
    // ceiling.
    const Case cases[] = {
        {{0, -0.3f, 0}, COLLIDED_BELOW, {0, 1, 0}, "floor"},
        {{-5, 0, 0}, COLLIDED_SIDES, {1, 0, 0}, "wall"},
        {{0, 5, 0}, COLLIDED_ABOVE, {0, -1, 0}, "ceiling"},
    };
    for (const Case& k : cases)
    {
        seen.clear();
        const unsigned flags = c->Move(k.move);
        // Tests a single bit, because a move along one surface may set the flag of another as
        // well.
        EXPECT_NE(flags & k.flag, 0u) << k.collider;
        ASSERT_FALSE(seen.empty()) << k.collider;
        // A move can report several contacts; the one that finally stopped it is expected last.
        const ControllerColliderHit& h = seen.back();
        EXPECT_EQ(h.m_GameObject->GetName(), k.collider);
        EXPECT_NEAR(glm::length(h.m_Normal - k.normal), 0.0f, 1e-3f) << k.collider;
        // The direction is that of the move as requested, at unit length, even though the obstacle
        // cut the move short.
        EXPECT_NEAR(glm::length(h.m_MoveDirection - glm::normalize(k.move)), 0.0f, 1e-3f) << k.collider;
        EXPECT_EQ(h.m_Controller, c);
    }
    // pressed into the corner of wall and ceiling: the capsule keeps its skin to both
    EXPECT_NEAR(Feet(c).x, -2.5f + 0.5f + c->m_SkinWidth, 0.01f);
    // Centre plus 1.0, half the height of the capsule, is its top. The ceiling's underside is at
    // 3.5 - 0.5 = 3.0.
    EXPECT_NEAR(Feet(c).y + c->GetCenter().y + 1.0f, 3.0f - c->m_SkinWidth, 0.01f);
}

TEST_F(ControllerTest, DoesNotTunnelThroughAThinWall)
{
    Box("thin", {3, 2, 0}, {0.05f, 4, 10});
    CharacterController* c = Controller("c", {0, 0, 0});
    // One tick moves 0.5, ten times the wall's thickness of 0.05, so checking only the end
    // position of each move could skip the wall. The walk asks for 20 units in all.
    Walk(c, {0.5f, 0, 0}, 40);
    EXPECT_LT(Feet(c).x, 3.0f - 0.5f);
    EXPECT_GT(Feet(c).x, 2.3f);
}

TEST_F(ControllerTest, StaysUprightWhateverTheRollAndActsAsASphereWhenShort)
{
    CharacterController* tall = Controller("tall", {0, 5, 0}, 11, 0.5f, 2.0f);
    tall->SetCenter(glm::vec3(0.0f));
    // A capsule that followed this roll would lie along x and reach 1.0 to each side.
    tall->GetGameObject()->GetTransform().SetLocalEulerAngles({0, 0, 90});
    CharacterController* ball = Controller("ball", {5, 5, 0}, 11, 0.5f, 0.6f);
    ball->SetCenter(glm::vec3(0.0f));
    RaycastHit hit;
    // the tall capsule still reaches 0.9 above its centre, and not 0.9 to its side
    EXPECT_TRUE(Physics::Raycast({-3, 5.9f, 0}, {1, 0, 0}, 6, hit, 1u << 11));
    // Falls at x = 0.9, which a capsule on its side would cover and an upright one of radius 0.5
    // does not.
    EXPECT_FALSE(Physics::Raycast({0.9f, 8, 0}, {0, -1, 0}, 6, hit, 1u << 11));
    // height 0.6 with radius 0.5: a sphere of radius 0.5
    EXPECT_TRUE(Physics::Raycast({2, 5.45f, 0}, {1, 0, 0}, 6, hit, 1u << 11));
    // The two rays pass just below and just above 5 + 0.5. A shape cut down to height 0.6 would
    // end at 5.3 and the first ray would miss it.
    EXPECT_FALSE(Physics::Raycast({2, 5.55f, 0}, {1, 0, 0}, 6, hit, 1u << 11));
    // Acting as a sphere doesn't change the stored height.
    EXPECT_NEAR(ball->GetHeight(), 0.6f, 1e-6f);
}

TEST_F(ControllerTest, LayerMatrixDecidesWhetherControllersBlockEachOther)
{
    for (bool collide : {true, false})
    {
        SCOPED_TRACE(collide);
        World world;
        // The matrix is static and not part of the World, so each pass writes its own value for
        // this pair of layers.
        LayerMatrix::SetCollides(11, 12, collide);
        Box("floor", {0, -0.5f, 0}, {60, 1, 10});
        CharacterController* a = Controller("a", {0, 0, 0}, 11);
        Controller("b", {3, 0, 0}, 12);
        Walk(a, {0.2f, 0, 0}, 30);
        // Two radii of 0.5 touch when the centres are 1 apart, at x = 3 - 1 = 2, less the skin.
        // Unblocked, "a" covers 30 * 0.2 = 6 and passes through "b".
        if (collide)
            EXPECT_NEAR(Feet(a).x, 2.0f - a->m_SkinWidth, 0.01f);
        else
            EXPECT_NEAR(Feet(a).x, 6.0f, 1e-3f);
    }
}

TEST_F(ControllerTest, DisabledControllerAndNonFiniteMovesDoNotMove)
{
    CharacterController* c = Controller("c", {0, 0, 0});
    c->SetEnabled(false);
    c->Move({1, 0, 0});
    EXPECT_EQ(Feet(c), glm::vec3(0.0f));
    c->SetEnabled(true);
    // Capturing starts after the disabled Move, so the two lines counted below come from the NaN
    // move and the infinite radius.
    LogCapture log;
    c->Move({NAN, 0, 0});
    c->SetRadius(INFINITY);
    EXPECT_EQ(Feet(c), glm::vec3(0.0f));
    EXPECT_EQ(c->GetRadius(), 0.5f);
    EXPECT_EQ(log.Count("physics: refused a non-finite"), 2u);
    // Shows that the refused values left nothing behind: an ordinary move still covers its full
    // length.
    c->Move({1, 0, 0});
    EXPECT_NEAR(Feet(c).x, 1.0f, 1e-5f);
}

TEST_F(ControllerTest, PushesOutOfAColliderThatMovedIntoIt)
{
    CharacterController* c = Controller("c", {0, 0, 0});
    GameObject* block = Box("block", {0.9f, 1, 0}, {1, 1, 1});
    // The block's near face is at 0.4 and the capsule reaches 0.5, so they overlap by 0.1. The
    // tiny z move only gives the controller an occasion to resolve this; the x shift to -0.1 or
    // less comes from the push alone.
    c->Move({0, 0, 0.001f});
    EXPECT_LT(Feet(c).x, 0.9f - 0.5f - 0.5f + 1e-3f);
    EXPECT_NEAR(Feet(c).z, 0.001f, 1e-4f);
    (void)block;
}

// A collider its own object carries (a floor on a character's back, here inside the capsule) never
// blocks or lifts the capsule; the same box as a stranger does.
TEST_F(ControllerTest, CollidersItsOwnObjectCarriesDoNotBlockIt)
{
    CharacterController* c = Controller("c", {0, 0, 0});
    GameObject* back = Box("back", {0.6f, 1.0f, 0}, {1.0f, 0.3f, 1.0f});
    back->GetTransform().SetParent(&c->GetGameObject()->GetTransform());
    // The box starts inside the capsule and moves with it, so being blocked by it would show as
    // less than 40 * 0.05 = 2 units.
    Walk(c, {0.05f, 0, 0}, 40);
    EXPECT_NEAR(Feet(c).x, 2.0f, 1e-3f);
    EXPECT_NEAR(Feet(c).y, 0.0f, 1e-3f) << "not lifted by its own box";

    // Stands 2 units away in z, clear of the first controller and its box.
    CharacterController* d = Controller("d", {0, 0, 2});
    Box("stranger", {0.9f, 1.0f, 2}, {1.0f, 0.3f, 1.0f});
    Walk(d, {0.05f, 0, 0}, 40);
    EXPECT_LT(Feet(d).x, 0.9f - 0.5f - 0.5f + 1e-3f) << "a box of another object stops it";
}
