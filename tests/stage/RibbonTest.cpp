/*
 * Checks the vertex, colour and index arrays of the strip-shaped effects: the plain CMesh, the
 * CLocus trail, the CEffectSnake and the CThunder bolt. Trail and bolt points are fed in or
 * generated, then Build, Rebuild or a run of frames turns them into pairs of vertices, where pair
 * i is vertices 2i and 2i + 1. Triangles without a segment to draw are parked on the last vertex,
 * so they cover no area. Effects that end by themselves are watched through a weak reference to
 * their game object.
 */
#include "EffectFixture.h"

#include "engine/render/Material.h"
#include "engine/scene/WeakRef.h"
#include "stage/CEffectSnake.h"
#include "stage/CLocus.h"
#include "stage/CMesh.h"

#include <cmath>

namespace
{
// Scaling a direction of zero length to unit length gives NaN, and one such component is enough to
// fail. The tests with repeated points rely on this.
bool Finite(const std::vector<glm::vec3>& v)
{
    for (const glm::vec3& p : v)
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            return false;
    return true;
}
} // namespace

TEST(CMeshTest, AllocLaysOutQuads)
{
    struct Case
    {
        // For an even count the vertices are 3 x tri - 2 and the indices 3 x tri: 100 gives 298
        // and 300, 24 gives 70 and 72. One triangle makes no whole quad, so it gets 0 vertices but
        // still 3 indices.
        int tri, vtx, idx;
    } cases[] = {{2, 4, 6}, {100, 298, 300}, {1, 0, 3}, {24, 70, 72}};
    for (const Case& c : cases)
    {
        CMesh m;
        m.Alloc(c.tri, CShaderManager::DEFAULT);
        EXPECT_EQ(m.m_VtxNum, c.vtx) << c.tri;
        EXPECT_EQ(m.m_Triangles.size(), static_cast<size_t>(c.idx)) << c.tri;
        EXPECT_EQ(m.m_Colors.size(), static_cast<size_t>(c.vtx));
    }
    CMesh two;
    two.Alloc(2, CShaderManager::DEFAULT);
    EXPECT_EQ(two.m_Triangles, (std::vector<int32_t>{0, 1, 2, 1, 2, 3}));
    CMesh hundred;
    hundred.Alloc(100, CShaderManager::DEFAULT);
    // Quads share no vertices here: quad q takes 4q to 4q + 3. The last of 50 quads starts at 4 x
    // 49 = 196, and its highest index, 199, is well below the 298 vertices.
    EXPECT_EQ(std::vector<int32_t>(hundred.m_Triangles.end() - 6, hundred.m_Triangles.end()),
              (std::vector<int32_t>{196, 197, 198, 197, 198, 199}));
}

TEST(CMeshTest, AnOddTriangleCountFillsWholeQuadsAndLogsOnce)
{
    engine::LogCapture log;
    CMesh m;
    // 5 triangles make two whole quads, which fill 12 of the 15 indices. The last three stay 0, a
    // triangle without area.
    m.Alloc(5, CShaderManager::DEFAULT);
    EXPECT_EQ(m.m_Triangles.size(), 15u);
    EXPECT_EQ(std::vector<int32_t>(m.m_Triangles.begin() + 6, m.m_Triangles.begin() + 12),
              (std::vector<int32_t>{4, 5, 6, 5, 6, 7}));
    EXPECT_EQ(std::vector<int32_t>(m.m_Triangles.begin() + 12, m.m_Triangles.end()), (std::vector<int32_t>{0, 0, 0}));
    EXPECT_EQ(log.Count("odd triangle count"), 1u);
}

TEST(CMeshTest, ClearKeepsTheColourAndQueueSurvivesAShaderChange)
{
    CMesh m;
    m.Alloc(2, CShaderManager::DEFAULT);
    m.m_Colors[1] = {0.2f, 0.4f, 0.6f, 1.0f};
    m.Clear();
    // Clear sets the alpha to 0 and leaves red, green and blue, so a later build can bring the
    // colour back through alpha alone.
    EXPECT_EQ(m.m_Colors[1], glm::vec4(0.2f, 0.4f, 0.6f, 0.0f));
    m.SetRenderQueue(3100);
    m.SetShader(CShaderManager::DEFAULT_ADD);
    EXPECT_EQ(m.m_Material->RenderQueue(), 3100);
}

namespace
{
class LocusTest : public EffectTest
{
protected:
    // The point count also picks the type: 1 gives a trail fed with single points, anything else
    // one fed with both edges of a blade.
    CLocus* MakeLocus(int points, int buffs, int divs)
    {
        auto* go = engine::GameObject::Create("locus");
        CLocus* l = go->AddComponent<CLocus>();
        l->Setup(points == 1 ? CLocus::POINT : CLocus::NODE2, points, buffs, divs, CShaderManager::DEFAULT_ADD);
        l->m_bFixedBack = true;
        return l;
    }
};
} // namespace

TEST_F(LocusTest, AFullRibbonUsesTheWholeIndexArray)
{
    CLocus* l = MakeLocus(2, 40, 4);
    // 40 x 4 curve steps need 320 triangles, so 3 x 320 - 2 = 958 vertices and 960 indices.
    EXPECT_EQ(l->m_Mesh.m_VtxNum, 958);
    // 60 samples overrun the 40 places of the ring, so this also covers the wrap-around.
    for (int i = 0; i < 60; ++i)
        l->Set2SamplingPos({0.1f * i, 0, 0}, {0.1f * i, 1, 0});
    ASSERT_TRUE(l->Build());
    EXPECT_EQ(l->m_DrawPairNum, 161) << "160 curve points plus the head";
    EXPECT_EQ(l->m_Mesh.m_Triangles.size(), 960u);
    // 161 pairs are vertices 0 to 321, joined by 160 quads of 6 indices. That is exactly the 960
    // allocated, so nothing is left to park.
    EXPECT_EQ(*std::max_element(l->m_Mesh.m_Triangles.begin(), l->m_Mesh.m_Triangles.end()), 321);
    EXPECT_EQ(l->m_Mesh.m_Triangles[959], 321);
    // Edge 1 is opaque, edge 0 transparent.
    EXPECT_EQ(l->m_Mesh.m_Colors[0].a, 0.0f);
    EXPECT_EQ(l->m_Mesh.m_Colors[1].a, 1.0f);
}

TEST_F(LocusTest, NothingIsDrawnForTwoSamplesAfterReset)
{
    CLocus* l = MakeLocus(2, 10, 8);
    // One or two samples give no curve. The third completes the first block, and Reset has to
    // bring back this waiting state.
    l->Set2SamplingPos({0, 0, 0}, {0, 1, 0});
    EXPECT_FALSE(l->Build());
    l->Set2SamplingPos({1, 0, 0}, {1, 1, 0});
    EXPECT_FALSE(l->Build());
    l->Set2SamplingPos({2, 0, 0}, {2, 1, 0});
    EXPECT_TRUE(l->Build());
    EXPECT_EQ(l->m_DrawPairNum, 9) << "one block of 8 curve points and the head";
    l->Reset();
    EXPECT_FALSE(l->Build());
    EXPECT_EQ(l->m_Mesh.m_Triangles[0], l->m_Mesh.m_VtxNum - 1) << "every triangle parked on the last vertex";
}

TEST_F(LocusTest, TheCurveRunsThroughTheSamplesAndAStillBladeCollapses)
{
    CLocus* l = MakeLocus(2, 10, 4);
    for (int i = 0; i < 3; ++i)
        l->Set2SamplingPos({static_cast<float>(i), 0, 0}, {static_cast<float>(i), 1, 0});
    // The first block starts at the oldest sample.
    EXPECT_EQ(l->m_Buff[0], glm::vec3(0, 0, 0));
    // Each sample halves the distance left, so a few rings of B samples bring it onto the blade.
    for (int i = 0; i < 30; ++i)
        l->Set2SamplingPos({5, 0, 0}, {5, 1, 0});
    ASSERT_TRUE(l->Build());
    // Looks at the odd vertices, the second edge of each pair. The 30 equal samples go three times
    // round the ring of 10, so no older position is left in it.
    for (int v = 0; v < 2 * l->m_DrawPairNum; v += 2)
        EXPECT_NEAR(l->m_Mesh.m_Vertices[static_cast<size_t>(v) + 1].x, 5.0f, 1e-3f);
}

TEST_F(LocusTest, OnePointModeKeepsItsSideOverARepeatedPoint)
{
    CLocus* l = MakeLocus(1, 10, 2);
    l->SetWidth(0.5f);
    // The last point repeats the one before and gives no direction, so the side must be carried
    // over. The width of 0.5 counts to each side, which makes a pair 1.0 wide.
    for (glm::vec3 p : {glm::vec3(0, 0, 0), glm::vec3(1, 0, 0), glm::vec3(2, 0, 0), glm::vec3(2, 0, 0)})
        l->SetSamplingPos(p);
    ASSERT_TRUE(l->Build());
    EXPECT_TRUE(Finite(l->m_Mesh.m_Vertices));
    for (int i = 0; i < l->m_DrawPairNum; ++i)
        EXPECT_NEAR(glm::length(l->m_Mesh.m_Vertices[2 * i + 1] - l->m_Mesh.m_Vertices[2 * i]), 1.0f, 1e-4f)
            << "pair " << i << " keeps its full width";
}

TEST_F(LocusTest, AlphaAndWidthFallPerStep)
{
    CLocus* l = MakeLocus(1, 10, 2);
    l->SetAlphaRate(0.5f);
    for (int i = 0; i < 4; ++i)
        l->SetSamplingPos({static_cast<float>(i), 0, 0});
    ASSERT_TRUE(l->Build());
    // Colour index 2i belongs to pair i. The rate of 0.5 acts from pair 2 on, giving 1, 1, 0.5 and
    // 0.25.
    EXPECT_EQ(l->m_Mesh.m_Colors[0].a, 1.0f);
    EXPECT_EQ(l->m_Mesh.m_Colors[2].a, 1.0f) << "pairs 0 and 1 at full alpha";
    EXPECT_EQ(l->m_Mesh.m_Colors[4].a, 0.5f);
    EXPECT_EQ(l->m_Mesh.m_Colors[6].a, 0.25f);
}

TEST_F(LocusTest, ALifetimeDestroysTheTrail)
{
    CLocus* l = MakeLocus(2, 10, 4);
    l->SetTime(3.0f);
    // The trail deletes its own game object, so from here on only the weak reference may be asked;
    // l dangles once the object is gone.
    engine::WeakRef<engine::GameObject> ref = l->GetGameObject();
    Frames(3);
    EXPECT_TRUE(ref);
    Frames(2);
    EXPECT_FALSE(ref);
}

namespace
{
class SnakeTest : public EffectTest
{
protected:
    // Character 1 is in action 9 with its hip at height 1. Snakes are thrown for this character,
    // and the tests change the linked data to see how the snake reacts.
    SnakeTest()
    {
        sEffectChara& c = m_Link.Add(1);
        c.m_ActionId = 9;
        m_Link.m_Nodes["1/hip"] = {0, 1, 0};
    }
    CEffectSnake* Throw()
    {
        auto* go = engine::GameObject::Create("snake");
        CEffectSnake* s = go->AddComponent<CEffectSnake>();
        s->m_bFixedBack = true;
        s->Setup(1);
        s->SetMove(CEffectSnake::START, {0, 0, 0}, {1, 0, 0}, 11.0f);
        return s;
    }
};
} // namespace

TEST_F(SnakeTest, ExtendsOverElevenTicksAndRetractsOverSixteen)
{
    CEffectSnake* s = Throw();
    engine::WeakRef<engine::GameObject> ref = s->GetGameObject();
    Frames(1);
    // An even pace would give 1/11 = 0.09 after one tick, so the limit of 0.05 asks for a slow
    // start.
    EXPECT_LT(s->m_Pos.GetPoint().x, 0.05f) << "almost empty in the first frame";
    Frames(10);
    EXPECT_EQ(s->m_Pos.GetPoint().x, 1.0f);
    EXPECT_EQ(s->m_PointUsedNum, 13);
    // Without a target the head swings 12 ahead of the hip: a 12-long path is cut at 12.
    const glm::vec3 last = s->m_Mesh.m_Vertices[static_cast<size_t>(2 * s->m_DrawSegNum)];
    EXPECT_TRUE(Finite(s->m_Mesh.m_Vertices));
    EXPECT_GT(glm::length(last - glm::vec3(0, 1, 0)), 1.0f);
    // The end is asked for by character id, not through the snake itself. The retraction then
    // outlasts 15 frames and is over by the 17th.
    CEffectSnake::SetEndAction(1);
    EXPECT_EQ(s->m_Action, CEffectSnake::END);
    Frames(15);
    EXPECT_TRUE(ref);
    Frames(2);
    EXPECT_FALSE(ref) << "destroyed in the first frame after the retraction";
    CEffectSnake::SetEndAction(1); // no snakes left: nothing
}

TEST_F(SnakeTest, ALongPathIsCutAtTwelve)
{
    sEffectChara& target = m_Link.Add(2);
    (void)target;
    m_Link.m_Chara[1].m_AttackSnakeUniqueId = 2;
    // The target is 30 away, far more than the 12 that may be drawn, so the path must be cut.
    m_Link.m_Spheres[2] = {30, 1, 0};
    CEffectSnake* s = Throw();
    Frames(12);
    EXPECT_LT(s->m_DrawSegNum, 12) << "the last drawn segment ends inside its path segment";
    float len = 0.0f;
    const auto& v = s->m_Mesh.m_Vertices;
    // Adds up the centre line: the midpoint of each pair to the midpoint of the next.
    for (int g = 0; g < s->m_DrawSegNum; ++g)
        len += glm::length((v[2 * g + 2] + v[2 * g + 3]) * 0.5f - (v[2 * g] + v[2 * g + 1]) * 0.5f);
    EXPECT_NEAR(len, 12.0f, 1e-3f);
    // The texture still runs to 1 at the cut end, so it is spread over the drawn length, not the
    // whole path.
    EXPECT_NEAR(s->m_Mesh.m_UV[static_cast<size_t>(2 * s->m_DrawSegNum)].y, 1.0f, 1e-5f);
    EXPECT_EQ(s->m_Mesh.m_Triangles[71], s->m_Mesh.m_VtxNum - 1) << "unused slots parked";
}

TEST_F(SnakeTest, EndsWhenItsCharacterChangesAction)
{
    CEffectSnake* s = Throw();
    engine::WeakRef<engine::GameObject> ref = s->GetGameObject();
    Frames(3);
    EXPECT_TRUE(ref);
    // The snake belongs to action 9, in which it was thrown. Another action removes it in the next
    // frame, without a retraction.
    m_Link.m_Chara[1].m_ActionId = 10;
    Frames(1);
    EXPECT_FALSE(ref);
}

TEST_F(SnakeTest, CoincidentPointsKeepTheSide)
{
    // The hip now lies on the start point of the move, so points fall together and a segment has
    // no direction of its own.
    m_Link.m_Nodes["1/hip"] = {0, 0, 0};
    CEffectSnake* s = Throw();
    Frames(1);
    EXPECT_TRUE(Finite(s->m_Mesh.m_Vertices));
}

namespace
{
class ThunderTest : public EffectTest
{
protected:
    CThunder* Bolt(int joints, glm::vec3 from, glm::vec3 to)
    {
        auto* go = engine::GameObject::Create("thunder");
        CThunder* t = go->AddComponent<CThunder>();
        t->m_bFixedBack = true;
        t->SetupTargetThunder(joints, {1, 0, 0}, from, to, CShaderManager::DEFAULT_ADD);
        return t;
    }
};
} // namespace

TEST_F(ThunderTest, SizesAndTheEndOnTarget)
{
    CThunder* t = Bolt(30, {0, 0, 0}, {10, 3, 0});
    // 30 joints make 60 triangles: 3 x 60 - 2 = 178 vertices and 180 indices.
    EXPECT_EQ(t->m_Mesh.m_VtxNum, 178);
    EXPECT_EQ(t->m_Mesh.m_Triangles.size(), 180u);
    EXPECT_EQ(t->m_Width, 0.025f) << "the manager's line width";
    t->Rebuild();
    const auto first = t->m_Mesh.m_Vertices;
    // 30 segments have 31 pairs, so the last one is vertices 60 and 61. Its midpoint must hit the
    // target whatever the random draws are.
    const glm::vec3 end = (first[60] + first[61]) * 0.5f;
    EXPECT_NEAR(glm::length(end - glm::vec3(10, 3, 0)), 0.0f, 1e-5f);
    EXPECT_EQ(*std::max_element(t->m_Mesh.m_Triangles.begin(), t->m_Mesh.m_Triangles.end()), 61);
    t->Rebuild();
    EXPECT_NE(first, t->m_Mesh.m_Vertices) << "fresh random draws";
    EXPECT_NEAR(glm::length((t->m_Mesh.m_Vertices[60] + t->m_Mesh.m_Vertices[61]) * 0.5f - glm::vec3(10, 3, 0)), 0.0f,
                1e-5f);
}

TEST_F(ThunderTest, OneJointIsAStraightQuadAndAPointIsABar)
{
    CThunder* one = Bolt(1, {0, 0, 0}, {4, 0, 0});
    // With one joint there is no inner point to displace, so the ends are exact in spite of the
    // randomness.
    one->Rebuild();
    EXPECT_NEAR(one->m_Mesh.m_Vertices[0].x, 0.0f, 1e-6f);
    EXPECT_NEAR(one->m_Mesh.m_Vertices[2].x, 4.0f, 1e-6f);
    EXPECT_EQ(one->m_Mesh.m_Triangles, (std::vector<int32_t>{0, 1, 2, 1, 2, 3}));
    CThunder* bar = Bolt(6, {1, 1, 1}, {1, 1, 1});
    bar->Rebuild();
    EXPECT_TRUE(Finite(bar->m_Mesh.m_Vertices));
    // From and to are the same point, so the given side is used. The pair spans twice the line
    // width: 2 x 0.025 = 0.05.
    EXPECT_NEAR(bar->m_Mesh.m_Vertices[1].x - bar->m_Mesh.m_Vertices[0].x, 0.05f, 1e-6f) << "side (1, 0, 0)";
}

TEST_F(ThunderTest, AlphaFallsPerSegmentAndTheBoltRebuildsEveryTwoTicks)
{
    CThunder* t = Bolt(30, {0, 0, 0}, {10, 0, 0});
    t->m_AlphaRate = 0.9f;
    t->SetTime(5.0f);
    engine::WeakRef<engine::GameObject> ref = t->GetGameObject();
    Frames(1);
    EXPECT_EQ(t->m_Mesh.m_Colors[60].a, 0.0f) << "the first frame draws the empty mesh";
    Frames(1);
    // Vertex 60 belongs to pair 30. Pairs 0 and 1 have full alpha, and each later pair loses
    // another factor of 0.9, which makes 0.9^29, about 0.05.
    EXPECT_NEAR(t->m_Mesh.m_Colors[60].a, std::pow(0.9f, 29.0f), 1e-5f);
    const auto shape = t->m_Mesh.m_Vertices;
    Frames(1);
    EXPECT_EQ(shape, t->m_Mesh.m_Vertices) << "held for 2 ticks";
    Frames(2);
    EXPECT_NE(shape, t->m_Mesh.m_Vertices);
    Frames(2);
    EXPECT_FALSE(ref) << "its lifetime of 5 ticks ran out";
}
