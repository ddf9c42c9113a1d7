/*
 * Checks the ribbon that DrawChain lays along a row of nodes. Each test places the nodes by hand,
 * draws once, and reads the vertices, UVs and indices from the puppet's own buffer. Expected
 * lengths are given in L, the picture's world length, because the default mode fits the ribbon to
 * that length: a longer chain is cut and a shorter one is stretched.
 */
#include "DrawFixture.h"

#include <cmath>

namespace
{
using Defs = CMotGfxDefs;
constexpr float S = CMotGfx2::ms_BaseScale;

// A chain of count nodes whose first node shows "rope" (8 x 64 layout pixels, v 0.25..0.75).
void Chain(DataBuilder& b, int count, int flag = 0)
{
    // The expected v values in the tests are one minus these: v runs from 0.75 at the first node
    // down to 0.25 at the end of the picture.
    CMotGfxData::sTextureAtlas& a = b.Atlas(0, "rope", glm::vec2(8.0f, 64.0f));
    a.m_UV = {glm::vec2(0.0f, 0.25f), glm::vec2(0.5f, 0.25f), glm::vec2(0.0f, 0.75f), glm::vec2(0.5f, 0.75f)};
    for (int i = 0; i < count; ++i)
    {
        CMotGfxData::sNode& n = b.Node("c" + std::to_string(i));
        n.m_Param.m_AtlasName = "rope";
        // The picture name goes on each node, but the flag under test only on the first.
        n.m_Param.m_Flag = i == 0 ? flag : 0;
    }
}
} // namespace

class ChainTest : public DrawTest
{
protected:
    // Draws the chain through the given world points, into the puppet's own buffer.
    CMotGfx2* Run(int flag, const std::vector<glm::vec3>& points)
    {
        DataBuilder b;
        Chain(b, static_cast<int>(points.size()), flag);
        CMotGfx2* mg = Build(b);
        // Build has posed the puppet at the identity, so the points must be written after it,
        // straight into the world matrices.
        for (size_t i = 0; i < points.size(); ++i)
            mg->m_NodeList[i].m_WorldMtx = glm::translate(glm::mat4(1.0f), points[i]);
        mg->ResetDrawMesh();
        CMotGfx2::DrawChain(mg, mg, 0, 0, false, static_cast<int>(points.size()));
        return mg;
    }
    static constexpr float L = 64.0f * S; // the picture's world length
    static constexpr float H = 4.0f * S;  // half the ribbon width
};

TEST_F(ChainTest, LongChainStopsAtThePictureLength)
{
    // The first segment alone is 1.5 L long, so the ribbon ends at -L inside it and the third node
    // adds nothing: two pairs make 4 vertices and one quad of 6 indices.
    CMotGfx2* mg = Run(0, {glm::vec3(0.0f), glm::vec3(0.0f, -1.5f * L, 0.0f), glm::vec3(0.0f, -3.0f * L, 0.0f)});
    ASSERT_EQ(mg->m_MeshPushVtxCount, 4) << "cut inside the first segment";
    EXPECT_EQ(mg->m_MeshPushIdxCount, 6);
    EXPECT_NEAR(mg->m_MeshVertices[2].y, -L, 1e-6f);
    EXPECT_FLOAT_EQ(mg->m_MeshUV[0].y, 0.75f); // vTop = 1 - 0.25
    EXPECT_FLOAT_EQ(mg->m_MeshUV[2].y, 0.25f); // vBottom
    // The width comes from the atlas alone.
    EXPECT_NEAR(std::abs(mg->m_MeshVertices[1].x - mg->m_MeshVertices[0].x), 2.0f * H, 1e-6f);
}

TEST_F(ChainTest, ShortChainIsStretchedToThePictureLength)
{
    // The chain is only 0.5 L long. The middle pair stays on its node at 0.25 L, and only the last
    // pair moves out to L.
    CMotGfx2* mg = Run(0, {glm::vec3(0.0f), glm::vec3(0.25f * L, 0.0f, 0.0f), glm::vec3(0.5f * L, 0.0f, 0.0f)});
    ASSERT_EQ(mg->m_MeshPushVtxCount, 6);
    EXPECT_NEAR(mg->m_MeshVertices[2].x, 0.25f * L, 1e-6f);
    EXPECT_NEAR(mg->m_MeshVertices[4].x, L, 1e-6f) << "the last segment extends along its direction";
    // The middle pair is a quarter of the way along the picture, so it has used a quarter of the v
    // range of 0.5: 0.75 - 0.125 = 0.625.
    EXPECT_FLOAT_EQ(mg->m_MeshUV[2].y, 0.75f - 0.5f * 0.25f);
    EXPECT_FLOAT_EQ(mg->m_MeshUV[4].y, 0.25f);
    // Two quads of two triangles each. The second quad starts again from vertices 2 and 3, so
    // neighbouring segments share a pair.
    const int32_t want[12] = {0, 1, 2, 1, 2, 3, 2, 3, 4, 3, 4, 5};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(mg->m_Triangles[i], want[i]);
}

TEST_F(ChainTest, ZeroLengthSegmentsKeepTheLastDirection)
{
    // The first segment has no length: side (1, 0, 0). The last one too, after a real segment.
    CMotGfx2* mg =
        Run(0, {glm::vec3(0.0f), glm::vec3(0.0f), glm::vec3(0.0f, 0.2f * L, 0.0f), glm::vec3(0.0f, 0.2f * L, 0.0f)});
    // Nodes at the same place still add their own pair, so four nodes give 8 vertices.
    ASSERT_EQ(mg->m_MeshPushVtxCount, 8);
    EXPECT_NEAR(mg->m_MeshVertices[0].x, -H, 1e-7f);
    EXPECT_NEAR(mg->m_MeshVertices[1].x, H, 1e-7f);
    // Normalising a segment of zero length would divide zero by zero, and the NaN would spread
    // into the vertices.
    for (int i = 0; i < 8; ++i)
        EXPECT_FALSE(std::isnan(mg->m_MeshVertices[i].x) || std::isnan(mg->m_MeshVertices[i].y)) << i;
    // The last pair is still stretched to the picture length along the previous direction (+y).
    EXPECT_NEAR(mg->m_MeshVertices[6].y, L, 1e-6f);
}

TEST_F(ChainTest, AverageUVStepsByNodeCount)
{
    // The spacing is deliberately uneven, since in this mode v depends on the node's number and
    // not on the distance.
    CMotGfx2* mg = Run(Defs::CHAINAVERAGEUV, {glm::vec3(0.0f), glm::vec3(0.0f, -0.1f, 0.0f),
                                              glm::vec3(0.0f, -0.2f, 0.0f), glm::vec3(0.0f, -5.0f, 0.0f)});
    ASSERT_EQ(mg->m_MeshPushVtxCount, 8);
    // Divided by the four nodes and not the three segments: the step is -0.125, v runs 0.75,
    // 0.625, 0.5, 0.375, and the last pair does not reach 0.25.
    const float d = (0.25f - 0.75f) / 4.0f;
    for (int p = 0; p < 4; ++p)
        EXPECT_FLOAT_EQ(mg->m_MeshUV[2 * p].y, 0.75f + d * p) << "pair " << p;
    EXPECT_NEAR(mg->m_MeshVertices[6].y, -5.0f, 1e-6f) << "no cut with even spacing";
}

TEST_F(ChainTest, MissingPictureOrSingleNodeDrawsNothing)
{
    // One node makes no segment, so there is nothing to lay a ribbon along.
    CMotGfx2* one = Run(0, {glm::vec3(0.0f)});
    EXPECT_EQ(one->m_MeshPushVtxCount, 0);
    DataBuilder b;
    Chain(b, 3);
    // Renamed after Chain has filled the data, so the lookup fails while the nodes are otherwise
    // complete. Run builds its own data, which is why this case is drawn by hand.
    b.m_Data->m_NodeArray[0].m_Param.m_AtlasName = "none";
    CMotGfx2* mg = Build(b);
    mg->ResetDrawMesh();
    CMotGfx2::DrawChain(mg, mg, 0, 0, false, 3);
    EXPECT_EQ(mg->m_MeshPushVtxCount, 0);
    EXPECT_EQ(mg->m_MeshPushMotGfx, nullptr) << "no batch was opened";
}
