/*
 * Covers the editable puppet, CMotGfx: its defaults, the tables built at creation, lookups,
 * playback, and agreement with the runtime form. Creation behaves differently when ms_bGameRunning
 * is off: no tables, entries or meshes are built, and lookups must work without them. Hand-made
 * puppets are filled between BeginBatch and EndBatch, so their nodes exist when parent links are
 * resolved.
 */
#include "PuppetFixture.h"

#include "engine/render/Mesh.h"

namespace
{
// Sets just the two names. The parent index is left for the puppet's creation to fill in from
// m_ParentName.
std::unique_ptr<CMotGfx::CMotGfxNode> EditNode(const std::string& name, const std::string& parent = {})
{
    auto n = std::make_unique<CMotGfx::CMotGfxNode>();
    n->m_Name = name;
    n->m_ParentName = parent;
    return n;
}
} // namespace

TEST_F(PuppetTest, NewEditableRecordsHoldTheirDefaults)
{
    CMotGfx::CMotGfxNode node;
    EXPECT_EQ(node.m_AnimIdFilter, 1);
    EXPECT_EQ(node.m_DivW, 1);
    EXPECT_EQ(node.m_DivH, 1);
    EXPECT_TRUE(node.m_bVisibility && node.m_bEditVisible && node.m_bEditTreeVisible);
    EXPECT_FALSE(node.m_bEditLock);
    EXPECT_EQ(node.m_Param.m_Scale, glm::vec3(1.0f));
    EXPECT_EQ(node.m_Param.m_Color, glm::vec4(1.0f));
    CMotGfx::CFontNodeOption font;
    CMotGfx::CASCIINodeOption ascii;
    CMotGfx::CRectNodeOption rect;
    EXPECT_FALSE(font.IsVaild() || ascii.IsVaild() || rect.IsVaild());
    EXPECT_EQ(font.m_String, "DefaultString");
    EXPECT_EQ(ascii.m_ZeroPaddingColor, glm::vec4(1, 1, 1, 0.5f));
    EXPECT_EQ(rect.m_Rect, glm::vec4(0, 0, 100, 100));
}

TEST_F(PuppetTest, EditableCreationBuildsItsTables)
{
    CMotGfx* mg = MakeEditable();
    ASSERT_EQ(mg->m_AnimationEntry.size(), 1u);
    EXPECT_EQ(mg->m_NodeHashList.size(), 10u);
    const CMotGfx::CMotGfxNode* hair = mg->GetNodeFromName("hair");
    ASSERT_TRUE(hair);
    EXPECT_EQ(hair->m_ParentIdx, 1);
    EXPECT_EQ(hair->m_Hash, lib::libdef::MakeHash("hair"));
    EXPECT_EQ(mg->GetNodeIndexFromName("hair", hair->m_Hash), 2);
    // The option list runs parallel to the node list, with null for a node that has no option. The
    // checks below index it by node, so the sizes must agree first.
    ASSERT_EQ(mg->m_NodeOptionList.size(), static_cast<size_t>(mg->GetNodeNum()));
    EXPECT_TRUE(mg->m_NodeOptionList[9]) << "the FONT node's option";
    EXPECT_TRUE(dynamic_cast<CMotGfx::CRectNodeOption*>(mg->m_NodeOptionList[15]));
    EXPECT_FALSE(mg->m_NodeOptionList[0]);
    EXPECT_EQ(static_cast<CMotGfx::CASCIINodeOption*>(mg->m_NodeOptionList[10])->m_BaseNameStartCode, "ascii_16x16_0");
    ASSERT_FALSE(mg->m_Mesh.empty());
    EXPECT_EQ(mg->m_Mesh[0]->GetBounds().Size(), glm::vec3(1e8f));
    EXPECT_FALSE(mg->IsAnimEnd(0)) << "entry 0 without a bank has not ended";
    EXPECT_TRUE(mg->GetAtlasFromName("spark")) << "stored hash 0 is found by name";
    CMotGfx::CTextureAtlasBnk* parent = nullptr;
    int idx = -1;
    mg->GetAtlasFromName("spark", parent, idx);
    // The index counts within the bank returned beside it, so the pair is needed to place the
    // atlas: position 1 of bank 1.
    EXPECT_EQ(idx, 1);
    EXPECT_EQ(parent, mg->m_TextureAtlasBnk[1].get());
    mg->SetupGIndSetting(false);
    EXPECT_TRUE(mg->m_bMeshRender && mg->GetManagerDraw());
    EXPECT_FALSE(mg->m_bUpdate || mg->IsEnabled());
}

TEST_F(PuppetTest, AuthoringModeScansInsteadOfTables)
{
    // The flag is static and shared by all puppets, so it is put back right after creation. The
    // lookups below therefore run with the flag on again, against tables that were never built.
    CMotGfx::ms_bGameRunning = false;
    CMotGfx* mg = MakeEditable();
    CMotGfx::ms_bGameRunning = true;
    EXPECT_TRUE(mg->m_AnimationEntry.empty());
    EXPECT_TRUE(mg->m_NodeHashList.empty());
    EXPECT_TRUE(mg->m_Mesh.empty());
    EXPECT_EQ(CMotGfxManager::Instance()->m_MotGfxList.size(), 0u);
    EXPECT_EQ(mg->GetNodeIndexFromName("hair", 0), 2);
    EXPECT_TRUE(mg->GetAtlasFromName("spark"));
    EXPECT_TRUE(mg->GetAtlasFromName("glow"));
    EXPECT_EQ(mg->GetNodeFromName("hair")->GetParentIdx(*mg), 1) << "by name at authoring time";
}

TEST_F(PuppetTest, EditableParentsAndVisibilityFollowParentNames)
{
    m_World.BeginBatch();
    auto* mg = engine::GameObject::Create("e")->AddComponent<CMotGfx>();
    mg->m_NodeList.push_back(EditNode("root"));
    mg->m_NodeList.push_back(EditNode("kid", "root"));
    mg->m_NodeList.push_back(EditNode("grand", "kid"));
    mg->m_NodeList.push_back(EditNode("kid", "root")); // a second node of the same name
    mg->m_NodeList.push_back(EditNode("grand2", "kid"));
    mg->m_NodeList.push_back(EditNode("orphan", "nobody"));
    m_World.EndBatch();
    EXPECT_EQ(mg->GetNodeFromIndex(5)->m_ParentIdx, -1);
    EXPECT_EQ(mg->GetNodeFromIndex(4)->m_ParentIdx, 1) << "the first node of the name";
    mg->SetNodeVisibilityFromName("root", false, true);
    // Indices 0 to 4 include the second kid, which hangs below root by name just like the first.
    // The orphan at 5 names a parent that does not exist and is not reached.
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(mg->IsNodeVisibility(i)) << i;
    EXPECT_TRUE(mg->IsNodeVisibility(5));
    EXPECT_EQ(mg->GetNodeVisibilityFromName("orphan"), mg->IsNodeVisibilityFromName("orphan"));
    EXPECT_FALSE(mg->GetNodeVisibilityFromName("none"));
    // The count is the number of ancestors: grand has kid and root, so 2, and root has none.
    EXPECT_EQ(mg->GetHierarchyCount(mg->GetNodeFromIndex(2)), 2);
    EXPECT_EQ(mg->GetHierarchyCount(mg->GetNodeFromIndex(0)), 0);
    EXPECT_TRUE(mg->CheckHierarchyParent(mg->GetNodeFromIndex(2), mg->GetNodeFromIndex(0)));
    // A node does not count as its own parent.
    EXPECT_FALSE(mg->CheckHierarchyParent(mg->GetNodeFromIndex(0), mg->GetNodeFromIndex(0)));
    // Hiding kid in the editor hides grand through its parent, while root, which has no parent, is
    // not affected.
    mg->GetNodeFromIndex(1)->m_bEditVisible = false;
    EXPECT_FALSE(mg->IsParentEditrVisible(mg->GetNodeFromIndex(2)));
    EXPECT_TRUE(mg->IsParentEditrVisible(mg->GetNodeFromIndex(0)));
    EXPECT_FALSE(mg->IsParentEditrVisible(nullptr));
}

TEST_F(PuppetTest, EditableAtlasIndicesCountOverBanks)
{
    m_World.BeginBatch();
    auto* mg = engine::GameObject::Create("e")->AddComponent<CMotGfx>();
    for (int k = 0; k < 2; ++k)
    {
        auto bank = std::make_unique<CMotGfx::CTextureAtlasBnk>();
        for (int i = 0; i < (k == 0 ? 3 : 5); ++i)
        {
            auto a = std::make_unique<CMotGfx::CTextureAtlas>();
            a->m_Name = "r" + std::to_string(k) + "_" + std::to_string(i);
            bank->m_TextureAtlasList.push_back(std::move(a));
        }
        mg->m_TextureAtlasBnk.push_back(std::move(bank));
    }
    m_World.EndBatch();
    // With true the result is the position inside the bank, 1. With false the atlases of earlier
    // banks are added: 3 + 1 = 4, the numbering GetAtlasFromIndex takes.
    EXPECT_EQ(mg->GetAtlasIndexFromName("r1_1", true), 1);
    EXPECT_EQ(mg->GetAtlasIndexFromName("r1_1", false), 4);
    EXPECT_EQ(mg->GetAtlasFromIndex(4)->m_Name, "r1_1");
    EXPECT_EQ(mg->GetAtlasNum(), 8);
    // The banks hold 3 + 5 = 8 atlases, so 7 is the last valid index.
    EXPECT_FALSE(mg->GetAtlasFromIndex(8));
    EXPECT_FALSE(mg->GetAtlasFromIndex(-1));
    EXPECT_FALSE(mg->GetAtlasFromNameAndBnkIdx("r1_1", -1));
    EXPECT_FALSE(mg->GetAtlasFromNameAndBnkIdx("r1_1", 0));
    EXPECT_TRUE(mg->GetAtlasFromNameAndBnkIdx("r1_1", 1));
}

TEST_F(PuppetTest, EditableTwinPosesLikeTheRuntimePuppet)
{
    CMotGfx2* rt = MakeBody();
    CMotGfx* ed = MakeEditable();
    // The runtime puppet gets filter 2 on these nodes by hand; the editable one is left as loaded,
    // with its filters coming from its own file.
    rt->SetNodeAnimIdFilter(7, 2);
    rt->SetNodeAnimIdFilter(8, 2);
    // Both puppets need a second entry before walk_legs can play on entry 1. The loop exists just
    // to make the two calls.
    for (auto* e : {rt->CreateAnimationEntry(1), ed->CreateAnimationEntry(1)})
        (void)e;
    ASSERT_TRUE(rt->Play("idle", 3.0f, true));
    ASSERT_TRUE(ed->Play("idle", 3.0f, true));
    rt->Play(1, "walk_legs", 0.0f, true, false);
    ed->Play(1, "walk_legs", 0.0f, true, false);
    for (int frame = 0; frame < 75; ++frame)
    {
        rt->UpdateFrame();
        ed->UpdateFrame();
        // The switch happens after frame 40 has been updated, so this frame still compares the old
        // pose. That leaves 34 updates for attack, which does not loop and must have ended when
        // the loop is over.
        if (frame == 40)
        {
            rt->Play("attack", 0.0f, false);
            ed->Play("attack", 0.0f, false);
        }
        for (int i = 0; i < rt->GetNodeNum(); ++i)
        {
            ExpectMatNear(rt->GetWorldMatrix(i), ed->GetWorldMatrix(i), 1e-5f);
            ASSERT_NEAR(rt->m_NodeList[i].DrawColor().a, ed->GetNodeFromIndex(i)->DrawColor().a, 1e-6f)
                << "frame " << frame << " node " << i;
        }
    }
    EXPECT_TRUE(rt->IsAnimEnd(0));
    EXPECT_TRUE(ed->IsAnimEnd(0));
}

TEST_F(PuppetTest, EditablePlaybackLengthAndHold)
{
    CMotGfx* mg = MakeEditable();
    // Entry 1 has not been created here, so playing on it is refused.
    EXPECT_FALSE(mg->Play(1, "idle", 0, false, false));
    EXPECT_TRUE(mg->PlayRev("attack", 10.0f, false));
    // Reverse playback counts its start from the end: attack is 30 long, and 30 - 10 = 20.
    EXPECT_FLOAT_EQ(mg->GetAnimationTime(0), 20.0f);
    EXPECT_EQ(mg->GetPlayAnimName(0), "attack");
    mg->SetAddKeyframeTime(1, 6.0f);
    // The added time extends the end of the animation in bank 1, from 30 to 36.
    EXPECT_FLOAT_EQ(mg->GetCurrentAnimationMaxTime(0), 36.0f);
    EXPECT_EQ(mg->GetCurrentAnimationBnk(0), mg->m_AnimationBnk[1].get());
    // The keyframe is found at its own time, 30, and asking for 31 does not fall back to it.
    EXPECT_TRUE(mg->m_AnimationBnk[0]->GetKeyframe("body", 30.0f));
    EXPECT_FALSE(mg->m_AnimationBnk[0]->GetKeyframe("body", 31.0f));
}
