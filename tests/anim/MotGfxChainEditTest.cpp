/*
 * Draws ribbons through the nodes of an editable puppet and checks the vertices, UVs, colours and
 * indices that DrawChain pushes. Chain builds the puppet by hand, with one atlas and a row of
 * named nodes, and draws it once. Tests that draw again must call ResetDrawMesh first, because the
 * push counts are state kept in the puppet.
 */
#include "DrawFixture.h"

// Chains of the editable puppet: nodes found by name, no stretching of the last segment.
class EditChainTest : public DrawTest
{
protected:
    static constexpr float S = CMotGfx::ms_BaseScale;
    static constexpr float L = 64.0f * S; // the picture's world length

    // "hair" and "hair_1" ... at the given points; "rope" is 8 x 64 layout pixels, v 0.25..0.75.
    CMotGfx* Chain(const std::vector<glm::vec3>& points, const char* skip = nullptr)
    {
        m_World.BeginBatch();
        CMotGfx* mg = engine::GameObject::Create("hair")->AddComponent<CMotGfx>();
        m_World.EndBatch();
        auto bank = std::make_unique<CMotGfx::CTextureAtlasBnk>();
        auto a = std::make_unique<CMotGfx::CTextureAtlas>();
        a->m_Name = "rope";
        a->m_Size = glm::vec2(8.0f, 64.0f);
        a->m_UV = {glm::vec2(0.0f, 0.25f), glm::vec2(0.5f, 0.25f), glm::vec2(0.0f, 0.75f), glm::vec2(0.5f, 0.75f)};
        bank->m_TextureAtlasList.push_back(std::move(a));
        mg->m_TextureAtlasBnk.push_back(std::move(bank));
        mg->m_TextureAtlasHashList.clear(); // built at creation without banks: search the banks instead
        for (size_t i = 0; i < points.size(); ++i)
        {
            auto n = std::make_unique<CMotGfx::CMotGfxNode>();
            n->m_Name = i == 0 ? "hair" : "hair_" + std::to_string(i);
            if (skip && n->m_Name == skip)
                n->m_Name = "other";
            n->m_Type = i == 0 ? CMotGfx::eNODETYPE::USERDRAW : CMotGfx::eNODETYPE::PRIM;
            n->m_AtlasName = "rope";
            n->m_Color = glm::vec4(0.5f);
            n->m_WorldMtx = glm::translate(glm::mat4(1.0f), points[i]);
            mg->m_NodeList.push_back(std::move(n));
        }
        // The buffers are sized by hand, with room to spare: the longest chain here, four nodes,
        // pushes 8 vertices.
        mg->m_MeshVertices.resize(64);
        mg->m_MeshUV.resize(64);
        mg->m_MeshColors.resize(64);
        mg->m_Triangles.resize(96);
        mg->ResetDrawMesh();
        CMotGfx::DrawChain(mg, mg, mg->m_NodeList[0].get(), 0, false, static_cast<int>(points.size()));
        return mg;
    }
};

TEST_F(EditChainTest, ShortChainEndsAtItsLastNode)
{
    CMotGfx* mg = Chain({glm::vec3(0.0f), glm::vec3(0.25f * L, 0.0f, 0.0f), glm::vec3(0.5f * L, 0.0f, 0.0f)});
    // Each node gives a pair of vertices and each gap between nodes two triangles: 3 x 2 = 6
    // vertices and 2 x 6 = 12 indices.
    ASSERT_EQ(mg->m_MeshPushVtxCount, 6);
    EXPECT_EQ(mg->m_MeshPushIdxCount, 12);
    EXPECT_NEAR(mg->m_MeshVertices[4].x, 0.5f * L, 1e-6f) << "no stretching to the picture's length";
    // The picture runs from v 0.75 at the first node towards 0.25. The chain covers half its
    // length, so it uses half of the 0.5 span and ends at 0.5.
    EXPECT_NEAR(mg->m_MeshUV[4].y, 0.75f - 0.5f * 0.5f, 1e-6f);
    EXPECT_EQ(mg->m_MeshColors[5], glm::vec4(0.5f));
    const std::vector<int32_t> tri(mg->m_Triangles.begin(), mg->m_Triangles.begin() + 12);
    EXPECT_EQ(tri, (std::vector<int32_t>{0, 1, 2, 1, 2, 3, 2, 3, 4, 3, 4, 5}));
}

TEST_F(EditChainTest, MissingChainNodeEndsTheRibbonAndMissingPictureDrawsNothing)
{
    CMotGfx* mg = Chain({glm::vec3(0.0f), glm::vec3(0.1f * L, 0.0f, 0.0f), glm::vec3(0.2f * L, 0.0f, 0.0f)}, "hair_2");
    EXPECT_EQ(mg->m_MeshPushVtxCount, 4);

    mg->m_NodeList[0]->m_AtlasName = "none";
    mg->ResetDrawMesh();
    CMotGfx::DrawChain(mg, mg, mg->m_NodeList[0].get(), 0, false, 3);
    EXPECT_EQ(mg->m_MeshPushVtxCount, 0);
}

TEST_F(EditChainTest, AverageSpacingDividesByTheNodeCount)
{
    std::vector<glm::vec3> points;
    for (int i = 0; i < 4; ++i)
        points.push_back(glm::vec3(0.0f, -0.1f * L * static_cast<float>(i), 0.0f));
    CMotGfx* mg = Chain(points);
    mg->m_NodeList[0]->m_Flag = CMotGfx::CHAINAVERAGEUV;
    mg->ResetDrawMesh();
    CMotGfx::DrawChain(mg, mg, mg->m_NodeList[0].get(), 0, false, 4);
    ASSERT_EQ(mg->m_MeshPushVtxCount, 8);
    // The step is -0.5 / 4 = -0.125, giving 0.75, 0.625, 0.5 and 0.375, so the last node stops
    // short of 0.25. By real length, 0.1 of the picture per gap, the step would be -0.05.
    const float d = (0.25f - 0.75f) / 4.0f;
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(mg->m_MeshUV[2 * i].y, 0.75f + d * static_cast<float>(i), 1e-6f) << i;
}
