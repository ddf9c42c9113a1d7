/*
 * Creates runtime puppets, CMotGfx2, through the PuppetFixture helpers and checks what setup
 * leaves in them. A puppet starts from MakeBody or from a small record made with DataBuilder, and
 * the tests then read its nodes, tables, mesh sizes and lookups directly. Some state is shared
 * with the asset, so several checks change or read the data record as well. Overrider and draw
 * callback arrays have to be allocated before they can be filled.
 */
#include "PuppetFixture.h"

#include "engine/render/Material.h"

using T = CMotGfxDefs::eNODETYPE;

TEST_F(PuppetTest, SetupBuildsNodesTablesEntryAndRegistersOnce)
{
    CMotGfx2* mg = MakeBody();
    ASSERT_TRUE(mg->m_bSetup);
    const auto& data = *mg->m_Data;
    ASSERT_EQ(mg->GetNodeNum(), static_cast<int>(data.m_NodeArray.size()));
    for (int i = 0; i < mg->GetNodeNum(); ++i)
    {
        const auto& n = mg->m_NodeList[i];
        EXPECT_EQ(mg->GetNodeAnimIdFilter(i), 1);
        EXPECT_TRUE(n.m_bVisibility && n.m_bDirty && n.m_bVaild);
        EXPECT_EQ(n.m_Param.m_Pos, data.m_NodeArray[i].m_Param.m_Pos);
        EXPECT_EQ(n.m_LocalMtx, glm::mat4(1.0f));
        // A node's bucket is its hash modulo 10, so a hash of 421 goes to bucket 1. Several nodes
        // can share a bucket, hence the search for the index.
        const auto& bucket = mg->m_NodeHashList[data.m_NodeArray[i].m_Hash % 10];
        EXPECT_NE(std::find(bucket.begin(), bucket.end(), i), bucket.end());
    }
    // The vertex-offset array is shared with the asset, not copied.
    EXPECT_EQ(mg->m_NodeList[6].m_Param.m_VertexParam, data.m_NodeArray[6].m_Param.m_VertexParam);
    ASSERT_EQ(mg->m_AnimationEntry.size(), 1u);
    EXPECT_EQ(mg->m_AnimationEntry[0].m_Index, -1);
    ASSERT_EQ(mg->m_FontNodeOptionList.size(), 1u);
    EXPECT_EQ(mg->m_FontNodeOptionList[0].m_String, "Test");
    EXPECT_EQ(mg->m_ASCIINodeOptionList[0].m_BaseNameStartCode, "ascii_16x16_0");
    EXPECT_EQ(mg->m_NodeList[10].m_OpParamIndex, 0);

    // The puppet is already set up, so a second Setup must add neither a registration nor an
    // animation entry. Comparing with the size taken here avoids assuming how many puppets the
    // manager holds.
    const size_t registered = CMotGfxManager::Instance()->m_MotGfx2List.size();
    mg->Setup();
    EXPECT_EQ(CMotGfxManager::Instance()->m_MotGfx2List.size(), registered);
    EXPECT_EQ(mg->m_AnimationEntry.size(), 1u);
}

TEST_F(PuppetTest, NodeLookupByNameAndHash)
{
    DataBuilder b;
    b.Node("root");
    b.Node("twin", 0);
    b.Node("twin", 0);
    CMotGfx2* mg = MakePuppet(b.m_Data);
    const int32_t h = lib::libdef::MakeHash("twin");
    EXPECT_EQ(mg->GetNodeIndexFromName("", h), -1);
    EXPECT_EQ(mg->GetNodeIndexFromName("twin", h), 1) << "the first of two equal names";
    EXPECT_EQ(mg->GetNodeIndexFromName("twin", 0), 1) << "hash 0 scans";
    EXPECT_EQ(mg->GetNodeIndexFromName("twin", h + 1), -1) << "a wrong hash finds nothing";
    EXPECT_EQ(mg->GetNodeIndexFromName("none", 0), -1);
    // The three nodes have indices 0 to 2, so 3 is the first index past the end.
    EXPECT_EQ(mg->GetNodeAnimIdFilter(3), 0) << "out of range follows no entry";
    EXPECT_FALSE(mg->GetNodeFromIndex(3).m_bVisibility) << "out of range gives a zeroed record";
    EXPECT_EQ(mg->GetNodeFromIndex(-1).m_bVisibility, false);
    EXPECT_TRUE(mg->GetNodeFromName("root").m_bVisibility);
}

TEST_F(PuppetTest, VisibilityReachesEveryDescendantOrTheNodeAlone)
{
    CMotGfx2* mg = MakeBody();
    const int head = mg->GetNodeIndexFromName("arm_r", lib::libdef::MakeHash("arm_r"));
    // The last argument carries the change down to the descendants, and all nodes of this puppet
    // hang below body.
    mg->SetNodeVisibilityFromName("body", false, true);
    for (int i = 0; i < mg->GetNodeNum(); ++i)
        EXPECT_FALSE(mg->IsNodeVisibility(i)) << i;
    // Showing the whole tree again first makes sure that arm_r ends up hidden by the single-node
    // call alone.
    mg->SetNodeVisibilityFromName("body", true, true);
    mg->SetNodeVisibilityFromIdx(head, false);
    EXPECT_FALSE(mg->IsNodeVisibilityFromName("arm_r"));
    EXPECT_TRUE(mg->IsNodeVisibilityFromName("weapon")) << "a child of the node stays";
    EXPECT_FALSE(mg->IsNodeVisibilityFromName("none"));
    EXPECT_FALSE(mg->GetNodeVisibilityFromName("none"));
}

TEST_F(PuppetTest, OverridersAndCallbacksNeedTheirArrays)
{
    CMotGfx2* mg = MakeBody();
    CMotGfx2* weapon = MakePuppet(Asset("puppets/test_weapon.json"), "weapon");
    mg->SetNodeOverrider(1, weapon, "blade");
    EXPECT_EQ(mg->GetNodeOverriderAtlas(1), "") << "not allocated: ignored";
    // Without the overrider array this call must leave node 11 a PRIM node; after
    // NodeOverriderAlloc a callback call changes its type.
    mg->SetNodeCallback(11, weapon, 0);
    EXPECT_EQ(mg->m_NodeList[11].m_Type, static_cast<int>(T::PRIM));

    mg->NodeOverriderAlloc();
    mg->SetNodeOverrider(1, weapon, "blade");
    EXPECT_EQ(mg->GetNodeOverriderAtlas(1), "blade");
    EXPECT_EQ(mg->GetNodeOverriderAtlas(99), "");
    mg->ClearNodeOverrider(1);
    EXPECT_EQ(mg->GetNodeOverriderAtlas(1), "");
    mg->SetNodeCallback(11, nullptr, CMotGfx2::CMotGfxNodeOverrider::PARENTPRW);
    EXPECT_EQ(mg->m_NodeList[11].m_Type, static_cast<int>(T::CALLBACK)) << "no puppet still makes a callback node";
    EXPECT_TRUE(mg->m_bCallbackUsed);
    mg->SetNodeCallback(-1, weapon, 0);
    mg->SetNodeCallback(mg->GetNodeNum(), weapon, 0);

    mg->NodeUserDrawCallbackAlloc();
    mg->SetNodeUserDrawCallback(
        12, [](CMotGfx2*, CMotGfx2*, int, int, bool, int) {}, 3);
    EXPECT_EQ(mg->m_NodeList[12].m_Type, static_cast<int>(T::USERDRAW));
    EXPECT_EQ(mg->m_NodeUserDrawCallbackParam[12], 3);
}

TEST_F(PuppetTest, PrimitiveCountsSizeTheMeshes)
{
    DataBuilder b;
    b.Node("root");
    b.Node("label", 0, static_cast<int>(T::FONT));
    b.m_Data->m_FontNodeOption.push_back({});
    b.m_Data->m_FontNodeOption[0].m_NodeName = "label";
    b.m_Data->m_FontNodeOption[0].m_String = "abc";
    CMotGfx2* mg = MakePuppet(b.m_Data);
    int v = 0, t = 0;
    EXPECT_EQ(b.m_Data->m_FontNodeOption[0].m_BuffNum, 3) << "the shared capacity is filled at allocation";
    mg->CalcPrimCount(v, t);
    // The root is one quad with 4 vertices and 6 indices; the three letters of abc add 3 x 4 = 12
    // and 3 x 6 = 18.
    EXPECT_EQ(v, 4 + 12);
    EXPECT_EQ(t, 6 + 18);
    // The flag is set in the shared asset, and the next count already follows it. The shadow
    // doubles the letters' share: 2 x 12 = 24 vertices and 2 x 18 = 36 indices.
    b.m_Data->m_FontNodeOption[0].m_Flag = CMotGfx2::sFontNodeOption::SHADOW;
    mg->CalcPrimCount(v, t);
    EXPECT_EQ(v, 4 + 24);
    EXPECT_EQ(t, 6 + 36);
    ASSERT_EQ(mg->m_Mesh.size(), 2u) << "one mesh per node";
    // The buffer keeps the 4 + 12 = 16 vertices it got at creation; counting again with the shadow
    // does not resize it.
    EXPECT_EQ(mg->m_MeshVertices.size(), 16u);

    // A 2 x 3 grid in a puppet with vertex animation: six vertices per cell.
    DataBuilder g;
    g.Node("grid").m_DivW = 2;
    g.m_Data->m_NodeArray[0].m_DivH = 3;
    auto& h = DataBuilder::Header(g.Bank("wave"), "grid");
    // One offset for each grid corner: (2 + 1) x (3 + 1) = 12. Cells do not share corners in the
    // mesh, so the vertex count below is 6 x 6 = 36.
    DataBuilder::Key(h, 0).m_VertexParam =
        std::make_shared<std::vector<CMotGfxData::sVertexKeyframeParam>>(12, CMotGfxData::sVertexKeyframeParam{});
    CMotGfx2* grid = MakePuppet(g.m_Data);
    EXPECT_TRUE(grid->IsVertexAnimation());
    grid->CalcPrimCount(v, t);
    EXPECT_EQ(v, 36);
    EXPECT_EQ(t, 36);
}

TEST_F(PuppetTest, AllocationDoublesForCallbacksAndSetsRenderQueues)
{
    DataBuilder b;
    b.Node("a");
    b.Node("b", 0);
    // The settings are changed between BeginBatch and EndBatch so that they are in place when the
    // meshes are allocated.
    m_World.BeginBatch();
    auto* mg = engine::GameObject::Create("p")->AddComponent<CMotGfx2>(b.m_Data);
    mg->m_bMeshRenderAllocAddCallbackPrim = true;
    mg->m_BaseRenderQueuePrw = 10;
    m_World.EndBatch();
    // Two quads need 8 vertices and 12 indices; room for callback primitives doubles both.
    EXPECT_EQ(mg->m_MeshVertices.size(), 16u);
    EXPECT_EQ(mg->m_Triangles.size(), 24u);
    ASSERT_EQ(mg->m_Material.size(), 2u);
    EXPECT_EQ(mg->m_Material[1]->RenderQueue(), 3001 + 10 + 1);

    m_World.BeginBatch();
    auto* off = engine::GameObject::Create("q")->AddComponent<CMotGfx2>(b.m_Data);
    off->m_bMeshRenderAutoAlloc = false;
    m_World.EndBatch();
    EXPECT_FALSE(off->IsEnabled());
    EXPECT_TRUE(off->m_Mesh.empty());
    EXPECT_TRUE(off->m_bSetup);
}

TEST_F(PuppetTest, AtlasLookupsByHashTable)
{
    DataBuilder b;
    b.Node("root");
    b.Atlas(0, "a");
    b.Atlas(0, "shared", glm::vec2(1.0f));
    b.Atlas(1, "x");
    b.Atlas(1, "shared", glm::vec2(2.0f));
    b.Atlas(1, "badhash").m_Hash = 5;
    CMotGfx2* mg = MakePuppet(b.m_Data);
    // Starting at 7 shows that a miss writes -1 instead of leaving the caller's index as it was.
    int idx = 7;
    CMotGfx2::sTextureAtlas miss = mg->GetAtlasFromName("none", idx);
    EXPECT_EQ(idx, -1);
    EXPECT_FALSE(miss.m_bVaild);
    EXPECT_EQ(miss.m_Size, glm::vec2(0.0f));
    EXPECT_EQ(mg->GetAtlasFromName("shared", idx).m_Size, glm::vec2(1.0f)) << "the lower bank wins";
    EXPECT_EQ(idx, 0);
    // The result is a position inside the atlas's own bank: x gives 0 although bank 0 holds two
    // atlases before it.
    EXPECT_EQ(mg->GetAtlasIndexFromName("x"), 0);
    EXPECT_EQ(mg->GetAtlasIndexFromName("shared"), 1);
    EXPECT_EQ(mg->GetAtlasIndexFromName("badhash"), -1) << "a stored hash that is not the name's is never found";

    const glm::vec2 uv[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    EXPECT_FALSE(mg->SetAtlasUVFromName("shared", uv, 4).m_bVaild);
    // A lookup stops at the lower bank, but the UV change reaches both atlases named shared, in
    // the asset's own data.
    EXPECT_EQ(b.m_Data->m_TextureAtlasBnk[0].m_TextureAtlasArray[1].m_UV[3], glm::vec2(1, 1));
    EXPECT_EQ(b.m_Data->m_TextureAtlasBnk[1].m_TextureAtlasArray[1].m_UV[3], glm::vec2(1, 1));
    EXPECT_EQ(mg->SetAtlasUVFromName("none", uv, 4).m_Name, "");
    EXPECT_EQ(mg->SetAtlasUVFromName("a", uv, 3).m_Name, "") << "fewer than four corners change nothing";
    EXPECT_EQ(b.m_Data->m_TextureAtlasBnk[0].m_TextureAtlasArray[0].m_UV[3], glm::vec2(0, 0));
}
