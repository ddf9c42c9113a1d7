/*
 * Checks ray casts, sphere casts and overlap queries against a row of boxes whose face positions
 * give the expected distances by simple arithmetic. SetUp builds the row, and a test then queries
 * it directly or first moves, relayers or disables a box. No test advances the world, so a change
 * to an object has to reach the next query without a step. The list queries replace what their
 * output vector held, which lets one vector serve several calls.
 */
#include "PhysicsFixture.h"

#include "engine/base/Log.h"

using namespace engine;

namespace
{
// Keeps the order of the hits, so a single comparison of the result checks both which objects were
// hit and how they were sorted.
std::vector<std::string> Names(const std::vector<RaycastHit>& hits)
{
    std::vector<std::string> out;
    for (const RaycastHit& h : hits)
        out.push_back(h.GetGameObject()->GetName());
    return out;
}

// Three boxes in a row along +x on layers 8, 9 and 23, and a trigger on layer 8 between them.
class CastTest : public PhysicsTest
{
protected:
    void SetUp() override
    {
        PhysicsTest::SetUp();
        Box("a", {2, 0, 0}, {1, 1, 1}, 8);
        Box("b", {4, 0, 0}, {1, 1, 1}, 9);
        Box("c", {6, 0, 0}, {1, 1, 1}, 23);
        // Spans x 4.75 to 5.25, in the gap between the far face of "b" at 4.5 and the near face of
        // "c" at 5.5. It shares layer 8 with "a", so a mask can't tell the two apart; only the
        // trigger setting can.
        Box("zone", {5, 0, 0}, {0.5f, 1, 1}, 8)->GetComponent<BoxCollider>()->SetTrigger(true);
    }
};
} // namespace

TEST_F(CastTest, RayFindsTheNearestHitOnTheMask)
{
    struct Case
    {
        uint32_t mask;
        QueryTriggers triggers;
        const char* nearest; // null: nothing
        float distance;
    };
    // Distances run to the near face, half a box before its centre: 2 - 0.5 = 1.5 for "a". The 1u
    // << 8 row matches both "a" and "zone", and "a" wins by being nearer.
    const Case cases[] = {
        {Physics::ALL_LAYERS, QueryTriggers::Collide, "a", 1.5f},
        {1u << 9 | 1u << 23, QueryTriggers::Collide, "b", 3.5f},
        {1u << 23, QueryTriggers::Collide, "c", 5.5f},
        {1u << 8, QueryTriggers::Collide, "a", 1.5f},
        {1u << 0, QueryTriggers::Collide, nullptr, 0},
    };
    for (const Case& k : cases)
    {
        RaycastHit hit;
        const bool found = Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100, hit, k.mask, k.triggers);
        ASSERT_EQ(found, k.nearest != nullptr) << k.mask;
        // The assertion above ties found to a non-null name, so past this point k.nearest can be
        // compared as a string.
        if (!found)
            continue;
        EXPECT_EQ(hit.GetGameObject()->GetName(), k.nearest);
        EXPECT_NEAR(hit.m_Distance, k.distance, 1e-3f);
        // The ray starts at the origin along +x, so the x of the hit point equals the distance.
        // The normal points back against the ray.
        EXPECT_NEAR(hit.m_Point.x, k.distance, 1e-3f);
        EXPECT_NEAR(hit.m_Normal.x, -1.0f, 1e-3f);
    }
    RaycastHit hit;
    // The near face of "a" is at 1.5, just 0.1 past this limit.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 1.4f, hit)) << "beyond the distance";

    // A cast "as far as it goes" places its hit as exactly as a short one.
    ASSERT_TRUE(Physics::Raycast({2, 3, 0}, {0, -1, 0}, 99999.0f, hit));
    // The top of "a" is at 0.5, so the ray from y = 3 travels 2.5. Floats near 99999 lie about
    // 0.008 apart, so a hit worked out from the far end of the ray would fail this tight
    // tolerance.
    EXPECT_NEAR(hit.m_Point.y, 0.5f, 1e-6f);
    EXPECT_NEAR(hit.m_Distance, 2.5f, 1e-6f);
    EXPECT_FALSE(Physics::Raycast({2, 3, 0}, {0, 1, 0}, 99999.0f, hit)) << "nothing above";
}

TEST_F(CastTest, AllHitsReturnEveryColliderOnTheMaskNearestFirst)
{
    std::vector<RaycastHit> hits;
    Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 100, hits);
    // Sorted by near face: 1.5, 3.5, 4.75, 5.5. With no trigger argument the trigger is included.
    EXPECT_EQ(Names(hits), (std::vector<std::string>{"a", "b", "zone", "c"}));
    // The mask drops "b"; "zone" passes the mask and is dropped by Ignore alone.
    Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 100, hits, 1u << 8 | 1u << 23, QueryTriggers::Ignore);
    EXPECT_EQ(Names(hits), (std::vector<std::string>{"a", "c"}));

    Physics::SphereCastAll({0, 0, 0}, 0.25f, {1, 0, 0}, 100, hits, 1u << 8 | 1u << 9);
    EXPECT_EQ(Names(hits), (std::vector<std::string>{"a", "b", "zone"}));
    // Stops the test before the indexing below could run past the end of a shorter list.
    ASSERT_EQ(hits.size(), 3u);
    // The distance is how far the sphere's centre travels, so contact comes one radius before the
    // face: 1.5 - 0.25 = 1.25.
    EXPECT_NEAR(hits[0].m_Distance, 1.25f, 1e-3f);
    EXPECT_NEAR(hits[1].m_Distance, 3.25f, 1e-3f);
    EXPECT_NEAR(hits[0].m_Normal.x, -1.0f, 1e-3f);
}

TEST_F(CastTest, SphereCastReportsStartOverlapsAtDistanceZeroWithTheWayOut)
{
    // The sphere starts 0.3 above the top of "a" (radius 0.5, so 0.2 into it) and sweeps down
    // through the floor below.
    Box("floor", {0, -3, 0}, {20, 1, 4}, 8);
    std::vector<RaycastHit> hits;
    Physics::SphereCastAll({2, 0.8f, 0}, 0.5f, {0, -1, 0}, 10, hits, 1u << 8, QueryTriggers::Ignore);
    ASSERT_EQ(Names(hits), (std::vector<std::string>{"a", "floor"}));
    EXPECT_EQ(hits[0].m_Distance, 0.0f);
    // With an overlap at the start there is no face the sweep ran into; the normal gives the
    // direction that frees the sphere, here straight up.
    EXPECT_NEAR(glm::length(hits[0].m_Normal - glm::vec3(0, 1, 0)), 0.0f, 1e-3f);
    EXPECT_NEAR(hits[0].m_Point.y, 0.5f, 1e-3f);
    // The floor's top is at -3 + 0.5 = -2.5, so the centre stops at -2.0, which is 2.8 below its
    // start at 0.8. The overlap with "a" must not end the sweep.
    EXPECT_NEAR(hits[1].m_Distance, 0.8f + 2.5f - 0.5f, 1e-3f);

    // the nearest-hit form reports the overlap too
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast({2, 0.8f, 0}, 0.5f, {0, -1, 0}, 10, hit, 1u << 8, QueryTriggers::Ignore));
    EXPECT_EQ(hit.GetGameObject()->GetName(), "a");
    EXPECT_EQ(hit.m_Distance, 0.0f);
}

TEST_F(CastTest, OverlapsFindWhatTheVolumeTouches)
{
    std::vector<Collider*> found;
    // The centre is 0.5 from the facing sides of "a" (2.5) and "b" (3.5): radius 0.6 reaches both,
    // 0.4 reaches neither.
    Physics::OverlapSphere({3, 0, 0}, 0.6f, found);
    ASSERT_EQ(found.size(), 2u);
    // Both boxes are equally far from the centre, so this order can't come from distance; the
    // checks rely on the query returning its results in a fixed order.
    EXPECT_EQ(found[0]->GetGameObject()->GetName(), "a");
    EXPECT_EQ(found[1]->GetGameObject()->GetName(), "b");
    Physics::OverlapSphere({3, 0, 0}, 0.4f, found);
    EXPECT_TRUE(found.empty());
    Physics::OverlapBox({5, 0, 0}, {1.2f, 0.1f, 0.1f}, glm::quat(1, 0, 0, 0), found, Physics::ALL_LAYERS,
                        QueryTriggers::Ignore);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->GetGameObject()->GetName(), "b");
    EXPECT_EQ(found[1]->GetGameObject()->GetName(), "c");
    // turned 90 degrees about z, the long box no longer reaches b and c
    Physics::OverlapBox({5, 0, 0}, {1.2f, 0.1f, 0.1f}, Transform::EulerToQuat({0, 0, 90}), found, Physics::ALL_LAYERS,
                        QueryTriggers::Ignore);
    EXPECT_TRUE(found.empty());
}

TEST_F(CastTest, QueriesSeeMovedDisabledAndRelayeredColliders)
{
    GameObject* a = GameObject::Find("a");
    RaycastHit hit;
    a->GetTransform().SetLocalPosition({2, 5, 0});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100, hit));
    EXPECT_EQ(hit.GetGameObject()->GetName(), "b");
    a->GetTransform().SetLocalPosition({2, 0, 0});
    // Back in the row but on layer 0, "a" is outside the mask of the next cast, so the ray must
    // pass through it.
    a->SetLayer(0);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100, hit, 1u << 8 | 1u << 9));
    EXPECT_EQ(hit.GetGameObject()->GetName(), "b");
    // The layer is restored first, so that the disabled collider is the sole reason for the next
    // cast to miss "a".
    a->SetLayer(8);
    a->GetComponent<BoxCollider>()->SetEnabled(false);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100, hit));
    EXPECT_EQ(hit.GetGameObject()->GetName(), "b");
    a->GetComponent<BoxCollider>()->SetEnabled(true);
    // a child collider follows its parent
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = Box("child", {0, 0, 0}, {1, 1, 1}, 30);
    child->GetTransform().SetParent(&parent->GetTransform(), false);
    parent->GetTransform().SetLocalPosition({0, 7, 0});
    // Only the parent was moved. The child's centre is now at y = 7 and its near face at 6.5; the
    // mask for layer 30 keeps the other boxes out.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 1, 0}, 100, hit, 1u << 30));
    EXPECT_NEAR(hit.m_Distance, 6.5f, 1e-3f);
}

TEST_F(CastTest, NonFiniteInputsAreRefusedWithALogLine)
{
    LogCapture log;
    RaycastHit hit;
    std::vector<RaycastHit> hits;
    std::vector<Collider*> found;
    EXPECT_FALSE(Physics::Raycast({NAN, 0, 0}, {1, 0, 0}, 100, hit));
    EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, 0.5f, {INFINITY, 0, 0}, 100, hit));
    EXPECT_EQ(Physics::SphereCastAll({0, 0, 0}, NAN, {1, 0, 0}, 100, hits), 0);
    EXPECT_EQ(Physics::OverlapBox({0, 0, 0}, {NAN, 1, 1}, glm::quat(1, 0, 0, 0), found), 0);
    // One bad component refuses the whole size, so the old 1, 1, 1 stays. This is the fifth
    // refusal counted below, after the four queries.
    GameObject::Find("a")->GetComponent<BoxCollider>()->SetSize({1, NAN, 1});
    EXPECT_EQ(log.Count("physics: refused a non-finite"), 5u);
    EXPECT_EQ(GameObject::Find("a")->GetComponent<BoxCollider>()->GetSize(), glm::vec3(1.0f));
    // an infinite distance means no limit
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, INFINITY, hit));
    // a NaN pose on an object never reaches the physics world
    GameObject::Find("a")->GetTransform().SetLocalPosition({NAN, 0, 0});
    // The collider stays at its last finite pose, so "a" is still hit although its transform now
    // holds a NaN.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100, hit));
    EXPECT_EQ(hit.GetGameObject()->GetName(), "a");
    EXPECT_TRUE(log.Contains("collider position of \"a\""));
}
