/*
 * Checks which trigger and collision callbacks reach a component as objects overlap, touch and
 * part. A Listener sits on the object under test and writes each callback down as text, so a whole
 * sequence can be compared with an expected list. The tests make a change, run fixed steps and
 * then read the list.
 */
#include "PhysicsFixture.h"

#include "engine/physics/Collision.h"

using namespace engine;

namespace
{
// Records every trigger and collision report its object receives.
class Listener : public Cloneable<Listener>
{
public:
    // In order of arrival, as the kind, the other object's name and its layer, such as "enter
    // walker 11".
    std::vector<std::string> m_Calls;
    void OnTriggerEnter(Collider* o) override { Add("enter", o); }
    void OnTriggerStay(Collider* o) override { Add("stay", o); }
    void OnTriggerExit(Collider* o) override { Add("exit", o); }
    void OnCollisionEnter(const Collision& c) override
    {
        Add("hit", c.m_Collider);
        m_LastNormal = c.m_Normal;
        m_LastLayer = c.m_Layer;
    }
    // Leaves the last normal and layer alone, so those hold the values of the latest enter.
    void OnCollisionStay(const Collision& c) override { Add("touch", c.m_Collider); }
    void Add(const char* what, Collider* other)
    {
        m_Calls.push_back(std::string(what) + " " + other->GetGameObject()->GetName() + " " +
                          std::to_string(other->GetLayer()));
    }
    glm::vec3 m_LastNormal{0.0f};
    // No valid layer, so it shows that no collision has begun yet.
    int m_LastLayer = -1;
};

// The calls without repeats in a row.
std::vector<std::string> Runs(const std::vector<std::string>& calls)
{
    // The number of touches depends on when a body lands, so tests compare the order instead: hit,
    // touch, touch becomes hit, touch. A call that comes back after a different one is kept.
    std::vector<std::string> out;
    for (const std::string& c : calls)
        if (out.empty() || out.back() != c)
            out.push_back(c);
    return out;
}
} // namespace

TEST_F(PhysicsTest, TriggerReportsEnterStayAndExitOnceEachToBothSides)
{
    GameObject* zone = Box("zone", {0, 1, 0}, {2, 2, 2}, 4);
    zone->GetComponent<BoxCollider>()->SetTrigger(true);
    auto* zoneEars = zone->AddComponent<Listener>();
    CharacterController* c = Controller("walker", {-3, 0, 0}, 11);
    auto* walkerEars = c->GetGameObject()->AddComponent<Listener>();

    // From x -3 the walker gets to -0.5, and its radius of 0.5 reaches into the zone, which starts
    // at -1. The second move takes it to 4.5, well past the end at 1.
    c->Move({2.5f, 0, 0}); // overlaps the zone
    Steps(1);
    Steps(1);
    c->Move({5, 0, 0}); // out again
    Steps(1);
    // These steps must add nothing, or exit would be listed more than once.
    Steps(3);
    EXPECT_EQ(zoneEars->m_Calls, (std::vector<std::string>{"enter walker 11", "stay walker 11", "exit walker 11"}));
    EXPECT_EQ(walkerEars->m_Calls, (std::vector<std::string>{"enter zone 4", "stay zone 4", "exit zone 4"}));
}

TEST_F(PhysicsTest, StaticTriggersDoNotReportOneAnotherOrTheField)
{
    Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    // The zone spans y -1 to 1 and so cuts into the floor, whose top is at 0: the silence is not
    // due to distance.
    GameObject* zone = Box("zone", {0, 0, 0}, {2, 2, 2}, 4);
    zone->GetComponent<BoxCollider>()->SetTrigger(true);
    auto* ears = zone->AddComponent<Listener>();
    Steps(5);
    EXPECT_TRUE(ears->m_Calls.empty());
}

TEST_F(PhysicsTest, FallingBodyReportsCollisionEnterThenStayWithTheFloorsLayer)
{
    Box("floor", {0, -0.5f, 0}, {20, 1, 20}, 8);
    GameObject* piece = Box("piece", {0, 3, 0}, {1, 1, 1}, 10);
    piece->AddComponent<RigidBody>();
    auto* ears = piece->AddComponent<Listener>();
    Steps(120);
    const auto runs = Runs(ears->m_Calls);
    ASSERT_GE(runs.size(), 2u);
    EXPECT_EQ(runs[0], "hit floor 8");
    EXPECT_EQ(runs[1], "touch floor 8");
    EXPECT_EQ(ears->m_LastLayer, 8);
    EXPECT_NEAR(ears->m_LastNormal.y, 1.0f, 1e-3f); // from the floor toward the piece
}

TEST_F(PhysicsTest, LayerMatrixSilencesIgnoredPairs)
{
    LayerMatrix::SetCollides(4, 10, false);
    GameObject* zone = Box("zone", {0, 0, 0}, {4, 4, 4}, 4);
    zone->GetComponent<BoxCollider>()->SetTrigger(true);
    auto* ears = zone->AddComponent<Listener>();
    GameObject* piece = Box("piece", {0, 0, 0}, {1, 1, 1}, 10);
    // Without gravity the piece stays inside the zone, so only the matrix can keep it quiet.
    piece->AddComponent<RigidBody>()->SetUseGravity(false);
    Steps(3);
    EXPECT_TRUE(ears->m_Calls.empty());
    // The pair has overlapped all along, yet the first report once it is allowed must be an enter
    // and not a stay.
    LayerMatrix::SetCollides(4, 10, true);
    Steps(1);
    EXPECT_EQ(ears->m_Calls, (std::vector<std::string>{"enter piece 10"}));
}
