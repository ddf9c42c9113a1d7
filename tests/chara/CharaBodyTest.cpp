#include "CharaFixture.h"

#include "engine/base/Log.h"

namespace
{
using ACT = CChara::ACT_FLAG;

// Registered characters with the test enemy's body puppet and one body sphere on "body" each.
class CharaBodyTest : public CharaTest
{
protected:
    CChara* Body(float x, int no, int weight, float radius = 0.5f, float y = 0.0f, float z = 0.0f)
    {
        CChara* c = MakeEnemy(glm::vec3(x, y, z), 200 + static_cast<int>(m_All.size()));
        c->m_No = no;
        c->m_MotGfx[CChara::eMOTGFXTYPE::BODY] = c->GetGameObject()->GetComponent<CMotGfx2>();
        c->m_BaseParam.m_Weight = weight;
        c->m_Step = CChara::eSTEP::MAIN;
        CChara::AddObjectList(c, CChara::eOBJTYPE::CHARA);
        c->Body()->UpdateMtx();
        c->SetBodyCollision("body", radius, glm::vec3(0.0f));
        m_All.push_back(c);
        return c;
    }
    static float X(const CChara* c) { return c->GetPos().x; }

    std::vector<CChara*> m_All;
};

TEST_F(CharaBodyTest, WeightsSplitTheAverageDepth)
{
    struct Case
    {
        int w0, w1;
        float move0, move1; // along x; the pair starts 0.5 apart with radii 0.5 (depth 0.5)
    };
    const Case cases[] = {
        {1, 1, -0.25f, 0.25f},            // half each
        {1, 200, -0.5f * 200 / 201, 0.0f}, // the heavy one's share is below 0.01
        {200, 1, 0.0f, 0.5f * 200 / 201},
        {0, 0, 0.0f, 0.0f}, // weights adding to 0 give no push
    };
    for (const Case& k : cases)
    {
        CChara* a = Body(0.0f, 0, k.w0);
        CChara* b = Body(0.5f, 1, k.w1);
        EXPECT_FALSE(a->CheckBodyCollision(*b));
        EXPECT_NEAR(X(a), k.move0, 1e-5f) << k.w0 << ":" << k.w1;
        EXPECT_NEAR(X(b), 0.5f + k.move1, 1e-5f) << k.w0 << ":" << k.w1;
        EXPECT_TRUE(std::isfinite(X(a)) && std::isfinite(X(b)));
        CChara::RemoveObjectList(a);
        CChara::RemoveObjectList(b);
    }
}

TEST_F(CharaBodyTest, DirectionFollowsTheLineOrTheFacingOfAnExtrudingCharacter)
{
    // Exactly above each other, or at one point: no line along x, no push (and no NaN).
    for (const glm::vec2 at : {glm::vec2(0.0f, 0.3f), glm::vec2(0.0f, 0.0f)})
    {
        CChara* a = Body(0.0f, 0, 1);
        CChara* b = Body(at.x, 1, 1, 0.5f, at.y);
        a->CheckBodyCollision(*b);
        EXPECT_EQ(X(a), 0.0f);
        EXPECT_EQ(X(b), 0.0f);
        CChara::RemoveObjectList(a);
        CChara::RemoveObjectList(b);
    }
    // An extruding character goes back against its own facing (+x here) even straight above.
    CChara* a = Body(0.0f, 0, 1);
    CChara* b = Body(0.0f, 1, 1, 0.5f, 0.3f);
    a->m_bDirBodyExtrustion = true;
    a->CheckBodyCollision(*b);
    EXPECT_LT(X(a), 0.0f);
    EXPECT_NEAR(X(b), -X(a), 1e-6f);
}

TEST_F(CharaBodyTest, DepthIgnoresZAndSkipsPairsWithinTheDepthSoFar)
{
    // Spheres far apart in depth still overlap (depth 0.5); the push follows the line between
    // the two, whose x part is small.
    CChara* a = Body(0.0f, 0, 1);
    CChara* b = Body(0.5f, 1, 1, 0.5f, 0.0f, 5.0f);
    a->CheckBodyCollision(*b);
    EXPECT_NEAR(X(a), -0.25f * 0.5f / std::sqrt(25.25f), 1e-5f);
    CChara::RemoveObjectList(a);
    CChara::RemoveObjectList(b);

    // The first pair is 0.8 apart with radii 1 + 1: depth sum 1.2. A second own sphere 1.0 from
    // the other's (q = 1.0, not above 1.2) is not counted although it overlaps: d stays 1.2.
    a = Body(0.0f, 0, 1, 1.0f);
    b = Body(0.8f, 1, 1, 1.0f);
    a->m_BodyCollision.push_back(a->m_BodyCollision[0]);
    a->m_BodyCollision[1].m_Offset = glm::vec3(-0.2f, 0.0f, 0.0f) / CMotGfx2::ms_BaseScale;
    const glm::vec3 c1 = glm::vec3(a->Body()->GetWorldMatrix(a->m_BodyCollision[1].m_NodeIdx) *
                                   glm::vec4(a->m_BodyCollision[1].m_Offset, 1.0f));
    const glm::vec3 c0 = glm::vec3(b->Body()->GetWorldMatrix(b->m_BodyCollision[0].m_NodeIdx) * glm::vec4(0, 0, 0, 1));
    ASSERT_NEAR(std::abs(c1.x - c0.x), 1.0f, 1e-4f);
    a->CheckBodyCollision(*b);
    EXPECT_NEAR(X(a), -0.6f, 1e-4f);
    EXPECT_NEAR(X(b), 1.4f, 1e-4f);
}

TEST_F(CharaBodyTest, BodyExecPushesOnlyOppositeSidesThatMayPush)
{
    struct Case
    {
        const char* name;
        void (*setup)(CChara& self, CChara& other);
        bool pushed;
    };
    const Case cases[] = {
        {"opposite sides", [](CChara&, CChara&) {}, true},
        {"same side", [](CChara&, CChara& o) { o.m_No = 0; }, false},
        {"two enemies", [](CChara& s, CChara&) { s.m_No = 1; }, false},
        {"self down", [](CChara& s, CChara&) { s.orACTFLG(ACT::DOWN); }, false},
        {"other down", [](CChara&, CChara& o) { o.orACTFLG(ACT::DOWN); }, false},
        {"other excluded", [](CChara&, CChara& o) { o.orNOTFLG(CChara::NOT_FLAG::BODY); }, false},
        {"self excluded", [](CChara& s, CChara&) { s.orNOTFLG(CChara::NOT_FLAG::BODY); }, false},
        {"other in the back lane", [](CChara&, CChara& o) { o.m_bBack = true; }, false},
        {"other a squad member",
         [](CChara&, CChara& o) {
             o.m_No = 0;
             o.m_ControlMode = CChara::AI;
             o.m_AIType = CChara::eAITYPE::SQUAD;
         },
         false},
        {"other without collisions", [](CChara&, CChara& o) { o.m_bCharaColl = false; }, false},
        {"other not drawn", [](CChara&, CChara& o) { o.Body()->SetDraw(false); }, false},
        {"self hidden but kept current",
         [](CChara& s, CChara&) {
             s.Body()->SetDraw(false);
             s.Body()->SetForceUpdate(true);
         },
         true},
        {"other inactive", [](CChara&, CChara& o) { o.m_bActive = false; }, false},
    };
    for (const Case& k : cases)
    {
        CChara* self = Body(0.0f, 0, 1);
        CChara* other = Body(0.5f, 1, 1);
        k.setup(*self, *other);
        self->BodyExec();
        EXPECT_EQ(X(self) != 0.0f, k.pushed) << k.name;
        CChara::RemoveObjectList(self);
        CChara::RemoveObjectList(other);
    }
}

TEST_F(CharaBodyTest, MissingNodeIsLoggedAndLeftOut)
{
    CChara* c = Body(0.0f, 0, 1);
    engine::LogCapture log;
    c->SetBodyCollision("no_such_node", 1.0f, glm::vec3(0.0f));
    EXPECT_EQ(c->m_BodyCollision.size(), 1u);
    EXPECT_TRUE(log.Contains("SetBodyCollision:no_such_node not found"));
}
} // namespace
