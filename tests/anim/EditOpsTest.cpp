/*
 * Exercises the editing operations on a puppet: reparenting, renaming, deleting, keyframe edits in
 * a bank, the change test between two parameter records, bank sorting and the priority reset.
 * Nodes, keyframe headers and options refer to one another by name, so much of the checking is
 * that an edit leaves no link under an old name. Tests that need a whole puppet take one from
 * MakeEditable and rely on the node names it comes with. The keyframe and change tests build their
 * own objects instead.
 */
#include "PuppetFixture.h"

#include <glm/gtc/matrix_transform.hpp>

namespace
{
using CNodeParam = CMotGfx::CNodeParam;
}

class EditOpsTest : public PuppetTest
{
protected:
    CMotGfx::CMotGfxNode* Node(CMotGfx& mg, const char* name) { return mg.GetNodeFromName(name); }
};

TEST_F(EditOpsTest, ReparentingKeepsTheTranslation)
{
    CMotGfx* mg = MakeEditable();
    CMotGfx::CMotGfxNode* a = Node(*mg, "cape");
    CMotGfx::CMotGfxNode* p = Node(*mg, "guide");
    ASSERT_TRUE(a && p);
    // Roots at (10, 0, 0) and (4, 0, 0), with the matrices of the last update.
    for (CMotGfx::CMotGfxNode* n : {a, p})
    {
        // With both nodes as roots, a position is also the place in the puppet, so the expected
        // numbers need no parent chain.
        n->m_ParentName.clear();
        n->m_ParentIdx = -1;
    }
    a->m_Param.m_Pos = glm::vec3(10.0f, 0.0f, 0.0f);
    // Position and matrix are set together because no matrix update runs before the call.
    a->m_LocalMtx = glm::translate(glm::mat4(1.0f), a->m_Param.m_Pos);
    p->m_Param.m_Pos = glm::vec3(4.0f, 0.0f, 0.0f);
    p->m_LocalMtx = glm::translate(glm::mat4(1.0f), p->m_Param.m_Pos);

    ASSERT_TRUE(mg->SetParentName(a, "guide"));
    EXPECT_EQ(a->m_ParentName, "guide");
    // 10 - 4 = 6: the position is rewritten relative to the new parent, so the node stays where it
    // was.
    EXPECT_NEAR(a->m_Param.m_Pos.x, 6.0f, 1e-5f);
    // As the next matrix update leaves it: under the parent, at (6, 0, 0).
    a->m_ParentIdx = mg->GetNodeIndexFromName("guide", 0);
    a->m_LocalMtx = glm::translate(glm::mat4(1.0f), a->m_Param.m_Pos);
    // An empty name makes the node a root again, and 4 + 6 gives back the 10.
    ASSERT_TRUE(mg->SetParentName(a, ""));
    EXPECT_NEAR(a->m_Param.m_Pos.x, 10.0f, 1e-5f);
    EXPECT_TRUE(a->m_ParentName.empty());
}

TEST_F(EditOpsTest, ReparentingRefusesCycles)
{
    CMotGfx* mg = MakeEditable();
    CMotGfx::CMotGfxNode* body = Node(*mg, "body");
    ASSERT_EQ(Node(*mg, "hair")->m_ParentName, "head");
    // A copy, since a reference to the member would compare equal even after a wrong change.
    const std::string before = body->m_ParentName;
    // The link would close the loop body, hair, head, body. A refused call must also leave the old
    // parent name in place.
    EXPECT_FALSE(mg->SetParentName(body, "hair")) << "hair is body's grandchild";
    EXPECT_FALSE(mg->SetParentName(body, "body"));
    EXPECT_EQ(body->m_ParentName, before);
}

TEST_F(EditOpsTest, RenamingUpdatesEveryLink)
{
    CMotGfx* mg = MakeEditable();
    ASSERT_GE(mg->m_AnimationBnk.size(), 2u);
    mg->SetNodeName(Node(*mg, "head"), "face");
    EXPECT_EQ(Node(*mg, "hair")->m_ParentName, "face");
    EXPECT_TRUE(mg->m_AnimationBnk[0]->GetKeyframeHeader("face", 0));
    // The old name must find nothing, so the header was renamed and not duplicated.
    EXPECT_FALSE(mg->m_AnimationBnk[0]->GetKeyframeHeader("head", 0));

    // Options are tied to their node by name too, here the font option of the node called "name".
    mg->SetNodeName(Node(*mg, "name"), "title");
    EXPECT_EQ(mg->m_FontNodeOptionList[0]->m_NodeName, "title");
}

TEST_F(EditOpsTest, DeletingANodeDropsItsHeadersAndOption)
{
    CMotGfx* mg = MakeEditable();
    const int count = mg->GetNodeNum();
    mg->DeleteNode(Node(*mg, "score"));
    EXPECT_EQ(mg->GetNodeNum(), count - 1);
    EXPECT_TRUE(mg->m_ASCIINodeOptionList.empty());
    EXPECT_EQ(mg->GetNodeIndexFromName("score", lib::libdef::MakeHash("score")), -1) << "no stale lookup";
    // Each bank is searched, since a node can be keyed in more than one.
    mg->DeleteNode(Node(*mg, "head"));
    for (const auto& b : mg->m_AnimationBnk)
        EXPECT_FALSE(b->GetKeyframeHeader("head", 0));
}

TEST_F(EditOpsTest, KeyframeEditingInABank)
{
    CMotGfx::CAnimationBnk bank;
    bank.m_Name = "run";
    bank.m_LoopTime = 12.0f;
    // The times are out of order on purpose; the list must come out as 10, 20, 30.
    for (float t : {10.0f, 30.0f, 20.0f})
        ASSERT_TRUE(bank.AddKeyframe("arm", t));
    // A time that is already taken gives null and adds no second key.
    EXPECT_EQ(bank.AddKeyframe("arm", 20.0f), nullptr);
    // This refers to the header's own list, so the later size checks see each deletion without
    // fetching it again.
    const auto& keys = bank.GetKeyframeHeader("arm", 0)->m_Keyframe;
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0]->m_Time, 10.0f);
    EXPECT_EQ(keys[1]->m_Time, 20.0f);
    EXPECT_EQ(keys[2]->m_Time, 30.0f);
    EXPECT_EQ(keys[1]->m_Param.m_Scale, glm::vec3(1.0f));

    // No key stands at 20.5 and "leg" has no header, so both calls do nothing; the time is not
    // rounded to the nearest key.
    bank.DeleteKeyframe("arm", 20.5f);
    bank.DeleteKeyframe("leg", 20.0f);
    EXPECT_EQ(keys.size(), 3u);
    bank.DeleteKeyframe("arm", 20.0f);
    EXPECT_EQ(keys.size(), 2u);

    // Two points give the clone nested data that it could wrongly share with its source.
    keys[0]->m_Param.m_VertexParam = std::vector<CMotGfx::CVertexKeyframeParam>(2);
    auto clone = bank.Clone(true);
    EXPECT_EQ(clone->m_Name, "run_Clone_");
    EXPECT_EQ(clone->m_LoopTime, 12.0f);
    EXPECT_EQ(bank.Clone(false)->m_Name, "run");
    const auto& ck = clone->GetKeyframeHeader("arm", 0)->m_Keyframe;
    ASSERT_EQ(ck.size(), 2u);
    EXPECT_FALSE(ck[0]->m_Param.IsChangeParam(keys[0]->m_Param));
    ck[0]->m_Param.m_VertexParam->at(1).m_Pos.x = 1.0f;
    EXPECT_EQ(keys[0]->m_Param.m_VertexParam->at(1).m_Pos.x, 0.0f) << "a deep copy";
}

TEST_F(EditOpsTest, ChangeTestUsesASquaredDistance)
{
    CNodeParam a, b;
    EXPECT_FALSE(a.IsChangeParam(b));
    b.m_Pos.x = 1e-6f; // squared 1e-12: the same
    EXPECT_FALSE(a.IsChangeParam(b));
    // Squared this is 1e-8, so the threshold lies between 1e-12 and 1e-8.
    b.m_Pos.x = 1e-4f;
    EXPECT_TRUE(a.IsChangeParam(b));
    b = a;
    b.m_AtlasName = "x";
    EXPECT_TRUE(a.IsChangeParam(b));
    b = a;
    a.m_VertexParam = std::vector<CMotGfx::CVertexKeyframeParam>(3);
    EXPECT_TRUE(a.IsChangeParam(b)) << "the other record has no points";
    EXPECT_FALSE(b.IsChangeParam(a)) << "only this record's points are compared";
}

TEST_F(EditOpsTest, SortPutsUnnamedBanksFirst)
{
    CMotGfx* mg = MakeEditable();
    mg->m_AnimationBnk.clear();
    for (const char* n : {"walk", "", "attack", "idle"})
    {
        mg->m_AnimationBnk.push_back(std::make_unique<CMotGfx::CAnimationBnk>());
        mg->m_AnimationBnk.back()->m_Name = n;
    }
    mg->SortAnimBnk();
    std::vector<std::string> names;
    for (const auto& b : mg->m_AnimationBnk)
        names.push_back(b->m_Name);
    EXPECT_EQ(names, (std::vector<std::string>{"", "attack", "idle", "walk"}));
}

TEST_F(EditOpsTest, DefaultPrwTakesTheLayoutPriority)
{
    CMotGfx* mg = MakeEditable();
    CMotGfx::CAnimationBnk& bank = *mg->m_AnimationBnk[0];
    // AddKeyframe gives null for a taken time, so tick 500 must be free for "body" in this bank.
    bank.AddKeyframe("body", 500.0f)->m_Param.m_Prw = 7;
    bank.AddKeyframe("nobody", 0.0f)->m_Param.m_Prw = 7; // a header of a missing node stays as it is
    bank.DefaultPrw(*mg);
    for (const auto& k : bank.GetKeyframeHeader("body", 0)->m_Keyframe)
        EXPECT_EQ(k->m_Param.m_Prw, Node(*mg, "body")->m_Param.m_Prw);
    EXPECT_EQ(bank.GetKeyframe("nobody", 0.0f)->m_Param.m_Prw, 7);
}
