/*
 * Tests the editing operations of the editable puppet: cloning nodes, keeping option records in
 * step, tree rows, scaling, bulk keyframe edits and conversion to the runtime asset. Most tests
 * edit a fresh fixture puppet and compare it with an untouched twin, a cloned bank or literal
 * values, so that unwanted changes show as well as missing ones. Option records and keyframe
 * headers refer to nodes by name, and many cases turn on that: the name "ghost" stands for
 * keyframes whose node does not exist. The last two tests follow the edited data through
 * ConvertToData into a playing puppet.
 */
#include "PuppetFixture.h"

#include "engine/base/Log.h"

#include <cstring>

namespace
{
using CNodeParam = CMotGfx::CNodeParam;
using CAnimationBnk = CMotGfx::CAnimationBnk;
} // namespace

class EditOpsMoreTest : public PuppetTest
{
protected:
    // A puppet without nodes, used as a clone target in which no name is taken.
    CMotGfx* MakeEmpty()
    {
        m_World.BeginBatch();
        auto* mg = engine::GameObject::Create("empty")->AddComponent<CMotGfx>();
        m_World.EndBatch();
        return mg;
    }

    // A bank of its own in mg, keyed by hand.
    CAnimationBnk& NewBank(CMotGfx& mg)
    {
        // Added at the end, so the fixture's own banks keep their indices. The puppet owns the
        // bank, and the returned reference survives later growth of the list because the bank
        // itself is on the heap.
        mg.m_AnimationBnk.push_back(std::make_unique<CAnimationBnk>());
        return *mg.m_AnimationBnk.back();
    }
};

TEST_F(EditOpsMoreTest, CloneNodeNamesTheCloneAndCopiesItsOption)
{
    CMotGfx* mg = MakeEditable();
    CMotGfx* empty = MakeEmpty();
    // Taken before any clone is made, so the check after the loop can show that cloning added no
    // keyframe headers.
    const size_t idleHeaders = mg->m_AnimationBnk[0]->m_NodeKeyframeHeaderList.size();
    struct Case
    {
        CMotGfx* dst;
        const char* expectName;
    };
    // In its own puppet the name is already taken, so the clone gets a suffix with the node count
    // before cloning, 17. In the empty puppet the name is free and stays as it is.
    for (const Case& c : {Case{mg, "scoreClone17"}, Case{empty, "score"}})
    {
        const CMotGfx::CMotGfxNode* src = mg->GetNodeFromName("score");
        CMotGfx::CMotGfxNode* clone = mg->CloneNode(*c.dst, src);
        ASSERT_TRUE(clone);
        EXPECT_EQ(clone->m_Name, c.expectName);
        EXPECT_EQ(clone->m_Type, CMotGfx::eNODETYPE::ASCII);
        EXPECT_TRUE(clone->m_ParentName.empty());
        EXPECT_EQ(clone->m_Param.m_Pos, src->m_Param.m_Pos);
        // The current index is set on the puppet that does the cloning, but it counts in the
        // destination: 17 for the first case, 0 for the second.
        EXPECT_EQ(mg->m_CurrentIdx, c.dst->GetNodeNum() - 1);
        EXPECT_EQ(c.dst->GetNodeFromIndex(c.dst->GetNodeNum() - 1), clone);
        // Looked up in the destination, since that is where the copied record must live. The cast
        // relies on the ASCII type checked above.
        auto* opt = static_cast<CMotGfx::CASCIINodeOption*>(c.dst->GetNodeOptionParam(clone));
        ASSERT_TRUE(opt);
        EXPECT_EQ(opt->m_String, "001234");
        EXPECT_EQ(opt->m_BuffNum, 6);
        EXPECT_EQ(opt->m_Flag, CMotGfx::CASCIINodeOption::ZEROPADDING | CMotGfx::CASCIINodeOption::RIGHT);
        EXPECT_EQ(opt->m_ZeroPaddingColor, glm::vec4(1, 1, 1, 0.5f));
    }
    EXPECT_EQ(mg->m_AnimationBnk[0]->m_NodeKeyframeHeaderList.size(), idleHeaders) << "keyframes are not cloned";
    // The original and the clone in the same puppet; the record of the second clone went to the
    // other puppet.
    EXPECT_EQ(mg->m_ASCIINodeOptionList.size(), 2u);

    // Node 15 is the frame. The first clone has raised the count to 18, which gives the new
    // suffix.
    CMotGfx::CMotGfxNode* frame = mg->CloneNode(15);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->m_Name, "frameClone18");
    EXPECT_EQ(static_cast<CMotGfx::CRectNodeOption*>(mg->GetNodeOptionParam(frame))->m_Rect, glm::vec4(0, 0, 100, 40));
    // A bad index and a null source are both refused with null.
    EXPECT_FALSE(mg->CloneNode(-1));
    EXPECT_FALSE(mg->CloneNode(*empty, nullptr));
}

TEST_F(EditOpsMoreTest, AddNodeOptionParamKeepsOwnKindAndDropsOthers)
{
    CMotGfx* mg = MakeEditable();
    CMotGfx::CMotGfxNode* frame = mg->GetNodeFromName("frame");
    // The frame already has a record of the right kind. The call must neither add a second one nor
    // reset its rectangle.
    mg->AddNodeOptionParam(frame);
    ASSERT_EQ(mg->m_RectNodeOptionList.size(), 1u);
    EXPECT_EQ(mg->m_RectNodeOptionList[0]->m_Rect, glm::vec4(0, 0, 100, 40)) << "the node keeps its record";

    // After a change of type the old rectangle record has to go. The new text record is appended
    // behind the fixture's own, hence index 1 below.
    frame->m_Type = CMotGfx::eNODETYPE::FONT;
    mg->AddNodeOptionParam(frame);
    EXPECT_TRUE(mg->m_RectNodeOptionList.empty());
    ASSERT_EQ(mg->m_FontNodeOptionList.size(), 2u);
    EXPECT_EQ(mg->m_FontNodeOptionList[1]->m_NodeName, "frame");
    EXPECT_EQ(mg->m_FontNodeOptionList[1]->m_String, "DefaultString");

    mg->AddNodeOptionParam(mg->GetNodeFromName("guide")); // LINE: no record of any kind
    // No rectangles, two texts and one digit record make 3, so the line node has added nothing.
    EXPECT_EQ(mg->m_RectNodeOptionList.size() + mg->m_FontNodeOptionList.size() + mg->m_ASCIINodeOptionList.size(), 3u);
}

TEST_F(EditOpsMoreTest, TreeRowsSkipCollapsedBranches)
{
    CMotGfx* mg = MakeEditable();
    // With the whole tree open, a node's row is the same as its index.
    EXPECT_EQ(mg->GetTreeVisibleNodeIndexFromName("guide"), 16);
    // The flag closes a node's branch and not its own row. chain_0 is node 12; nodes 13 and 14
    // below it disappear, so the frame moves from row 15 to 13 and the guide from 16 to 14.
    mg->GetNodeFromName("chain_0")->m_bEditTreeVisible = false;
    mg->GetNodeFromName("chain_0_1")->m_bEditTreeVisible = false;
    EXPECT_FALSE(mg->IsParentEditrTreeVisible(mg->GetNodeFromName("chain_0_2")));
    EXPECT_TRUE(mg->IsParentEditrTreeVisible(mg->GetNodeFromName("chain_0")));
    EXPECT_FALSE(mg->IsParentEditrTreeVisible(nullptr));

    EXPECT_EQ(mg->GetTreeVisibleNodeFromIndex(13)->m_Name, "frame");
    EXPECT_EQ(mg->GetTreeVisibleNodeFromIndex(14)->m_Name, "guide");
    // Rows 0 to 14 are left. 15 is still a valid node index but no longer a row, so it is refused
    // like the numbers far outside.
    for (int idx : {-1, 15, 17, 100})
        EXPECT_FALSE(mg->GetTreeVisibleNodeFromIndex(idx)) << idx;
    // The reverse lookup agrees with the rows above, and gives -1 both for a hidden node and for
    // an unknown name.
    EXPECT_EQ(mg->GetTreeVisibleNodeIndexFromName("guide"), 14);
    EXPECT_EQ(mg->GetTreeVisibleNodeIndexFromName("chain_0_2"), -1);
    EXPECT_EQ(mg->GetTreeVisibleNodeIndexFromName("nobody"), -1);

    // chain_0_1 is collapsed but hidden itself: the row that stands for chain_0_2 is chain_0's.
    EXPECT_EQ(mg->GetFristParentEditorTreeVisibleEnableIdx(mg->GetNodeFromName("chain_0_2")), 12);
    // Zero is also the answer for a node that no closed branch hides and for null, so a caller
    // cannot tell these from the first node by the result alone.
    EXPECT_EQ(mg->GetFristParentEditorTreeVisibleEnableIdx(mg->GetNodeFromName("guide")), 0);
    EXPECT_EQ(mg->GetFristParentEditorTreeVisibleEnableIdx(nullptr), 0);
}

TEST_F(EditOpsMoreTest, ScaleAllScalesLayoutsKeyframesAndAtlases)
{
    CMotGfx* mg = MakeEditable();
    // A second copy is needed as the reference because ScaleAll changes the puppet in place.
    CMotGfx* before = MakeEditable();
    // The checks below show what each factor reaches: 2 the positions, pivots and vertex points,
    // 0.5 and 0.25 the two UV axes, and 3 the atlas sizes.
    mg->ScaleAll(2.0f, 0.5f, 0.25f, 3.0f);
    const auto& a0 = *before->m_TextureAtlasBnk[1]->m_TextureAtlasList[0];
    const auto& a1 = *mg->m_TextureAtlasBnk[1]->m_TextureAtlasList[0];
    EXPECT_EQ(a1.m_Size, a0.m_Size * 3.0f);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(a1.m_UV[i], glm::vec2(a0.m_UV[i].x * 0.5f, a0.m_UV[i].y * 0.25f));
    for (int i = 0; i < mg->GetNodeNum(); ++i)
    {
        EXPECT_EQ(mg->GetNodeFromIndex(i)->m_Param.m_Pos, before->GetNodeFromIndex(i)->m_Param.m_Pos * 2.0f);
        EXPECT_EQ(mg->GetNodeFromIndex(i)->m_Pivot, before->GetNodeFromIndex(i)->m_Pivot * 2.0f);
    }
    // Set once a vertex list has been compared. Without it the test would pass unnoticed if the
    // fixture stopped having such lists.
    bool sawVertex = false;
    for (size_t b = 0; b < mg->m_AnimationBnk.size(); ++b)
        for (size_t h = 0; h < mg->m_AnimationBnk[b]->m_NodeKeyframeHeaderList.size(); ++h)
        {
            const auto& k1 = mg->m_AnimationBnk[b]->m_NodeKeyframeHeaderList[h]->m_Keyframe;
            const auto& k0 = before->m_AnimationBnk[b]->m_NodeKeyframeHeaderList[h]->m_Keyframe;
            for (size_t k = 0; k < k1.size(); ++k)
            {
                EXPECT_EQ(k1[k]->m_Param.m_Pos, k0[k]->m_Param.m_Pos * 2.0f);
                // Only positions are lengths in the layout, so rotation, scale and key time must
                // come through unchanged.
                EXPECT_EQ(k1[k]->m_Param.m_Rot, k0[k]->m_Param.m_Rot);
                EXPECT_EQ(k1[k]->m_Param.m_Scale, k0[k]->m_Param.m_Scale);
                EXPECT_EQ(k1[k]->m_Time, k0[k]->m_Time);
                if (k0[k]->m_Param.m_VertexParam)
                    for (size_t v = 0; v < k0[k]->m_Param.m_VertexParam->size(); ++v)
                    {
                        sawVertex = true;
                        EXPECT_EQ((*k1[k]->m_Param.m_VertexParam)[v].m_Pos,
                                  (*k0[k]->m_Param.m_VertexParam)[v].m_Pos * 2.0f);
                    }
            }
        }
    EXPECT_TRUE(sawVertex) << "the fixture keys vertex points";

    // Works on top of the earlier call: 3 times 0.5 leaves 1.5 times the first size. a1 is a
    // reference and already sees the new value, while the UVs keep their earlier scaling.
    mg->ScaleAtlasSize(0.5f);
    EXPECT_EQ(a1.m_Size, a0.m_Size * 1.5f);
    EXPECT_EQ(a1.m_UV[3], glm::vec2(a0.m_UV[3].x * 0.5f, a0.m_UV[3].y * 0.25f));
}

TEST_F(EditOpsMoreTest, CopyAtlasBnkIsDeep)
{
    CMotGfx* mg = MakeEditable();
    const auto& src = *mg->m_TextureAtlasBnk[0];
    // Starts as null; CopyAtlasBnk makes the bank that it fills.
    std::unique_ptr<CMotGfx::CTextureAtlasBnk> dst;
    CMotGfx::CopyAtlasBnk(src, dst);
    ASSERT_TRUE(dst);
    // The texture is the one thing shared by both banks. The atlas entries must be separate
    // objects with equal contents.
    EXPECT_EQ(dst->m_Texture, src.m_Texture);
    EXPECT_EQ(dst->m_TextureName, src.m_TextureName);
    ASSERT_EQ(dst->m_TextureAtlasList.size(), src.m_TextureAtlasList.size());
    for (size_t i = 0; i < src.m_TextureAtlasList.size(); ++i)
    {
        const auto& a = *src.m_TextureAtlasList[i];
        const auto& b = *dst->m_TextureAtlasList[i];
        EXPECT_NE(&a, &b);
        EXPECT_EQ(b.m_Name, a.m_Name);
        EXPECT_EQ(b.m_Size, a.m_Size);
        EXPECT_EQ(b.m_UV, a.m_UV);
        EXPECT_EQ(b.m_Pivot, a.m_Pivot);
        EXPECT_EQ(b.m_Hash, a.m_Hash);
    }
    // Writing to the copy and reading the source proves the separation, beyond the address check
    // above.
    dst->m_TextureAtlasList[0]->m_Name = "changed";
    EXPECT_EQ(src.m_TextureAtlasList[0]->m_Name, "body");
}

TEST_F(EditOpsMoreTest, VertexKeyframesFollowTheGrid)
{
    CMotGfx* mg = MakeEditable();
    CAnimationBnk& bnk = NewBank(*mg);
    // Two keys on each node show that an operation reaches the whole header and not just its first
    // key.
    for (float t : {0.0f, 10.0f})
    {
        bnk.AddKeyframe("head", t);
        bnk.AddKeyframe("hair", t);
        bnk.AddKeyframe("ghost", t);
    }
    // Fetches the header anew on each call and returns its live list, so the checks see the
    // current state and can also write to it.
    auto keys = [&](const char* node) -> auto&
    {
        return bnk.GetKeyframeHeader(node, 0)->m_Keyframe;
    };
    CMotGfx::CMotGfxNode* head = mg->GetNodeFromName("head");
    // A grid of 2 by 1 cells has 3 by 2 corner points, which is where the 6 comes from; 1 by 1
    // gives 4.
    head->m_DivW = 2;
    head->m_DivH = 1;
    bnk.AddVertexKeyframe("head", *mg, false);
    EXPECT_FALSE(keys("head")[0]->m_Param.m_VertexParam) << "no list is made without newCreate";
    bnk.AddVertexKeyframe("head", *mg, true);
    for (const auto& k : keys("head"))
        ASSERT_EQ(k->m_Param.m_VertexParam->size(), 6u);
    EXPECT_FALSE(keys("hair")[0]->m_Param.m_VertexParam) << "only the named node";

    (*keys("head")[0]->m_Param.m_VertexParam)[5].m_Pos = glm::vec3(5, 6, 0);
    head->m_DivW = 1;
    bnk.AddVertexKeyframe("head", *mg, false);
    // Two points are surplus and are taken from the front: old points 2 to 5 become 0 to 3, so the
    // mark moves from 5 to 3.
    ASSERT_EQ(keys("head")[0]->m_Param.m_VertexParam->size(), 4u);
    EXPECT_EQ((*keys("head")[0]->m_Param.m_VertexParam)[3].m_Pos, glm::vec3(5, 6, 0)) << "surplus leaves the front";

    // This call reaches hair as well. The ghost has keyframes but no node, so there is no grid to
    // take a point count from.
    bnk.AddVertexKeyframe("", *mg, true);
    EXPECT_EQ(keys("hair")[1]->m_Param.m_VertexParam->size(), 4u);
    EXPECT_FALSE(keys("ghost")[0]->m_Param.m_VertexParam) << "headers of missing nodes are left alone";
    // Deleting takes the lists away from the named node alone; hair keeps its points.
    bnk.DelVertexKeyframe("head", *mg);
    EXPECT_FALSE(keys("head")[1]->m_Param.m_VertexParam);
    EXPECT_TRUE(keys("hair")[1]->m_Param.m_VertexParam);
}

TEST_F(EditOpsMoreTest, CopyPrevKeyframeCopiesOneChannelOfTheFirstMatch)
{
    // head keys at 10, 20, 30 (20 without points), hair at 0 and 5.
    struct Case
    {
        const char* nodeName;
        float time;
        CAnimationBnk::eCOPYTYPE type;
        const char* changedNode; // null: nothing changes
        int changedKey;
    };
    // The target is the first key at or after the given time, and the source is the key before it.
    // For head, time 15 finds key 20 (number 1), and so does 20 itself, while 30 finds number 2.
    // For hair, time 3 finds key 5, which takes its value from key 0.
    const Case cases[] = {
        {"", 15.0f, CAnimationBnk::POS, "head", 1},
        {"", 20.0f, CAnimationBnk::ROT, "head", 1},
        {"", 30.0f, CAnimationBnk::SCALE, "head", 2},
        {"", 5.0f, CAnimationBnk::POS, nullptr, 0}, // head's first key has no source: stop, hair untouched
        {"hair", 3.0f, CAnimationBnk::POS, "hair", 1},
        {"", 35.0f, CAnimationBnk::POS, nullptr, 0}, // no target anywhere
        {"", 15.0f, CAnimationBnk::VTX, "head", 2},  // key 20 has no points: key 30 is the target
        {"", 15.0f, static_cast<CAnimationBnk::eCOPYTYPE>(9), nullptr, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.nodeName) + " " + std::to_string(c.time) + " " + std::to_string(c.type));
        // A new puppet for each row, so no row sees the edits of another.
        CMotGfx* mg = MakeEditable();
        CAnimationBnk& bnk = NewBank(*mg);
        // Counts up over all the keys, giving head 1, 2, 3 and hair 4, 5. As no two keys share a
        // value, a copy from the wrong key shows.
        int value = 1;
        for (const char* node : {"head", "hair"})
            for (float t : std::strcmp(node, "head") == 0 ? std::vector<float>{10, 20, 30} : std::vector<float>{0, 5})
            {
                CMotGfx::CNodeKeyframe* k = bnk.AddKeyframe(node, t);
                const float v = static_cast<float>(value++);
                k->m_Param.m_Pos = k->m_Param.m_Rot = k->m_Param.m_Scale = glm::vec3(v);
                if (t != 20.0f)
                    k->m_Param.m_VertexParam.emplace(4, CMotGfx::CVertexKeyframeParam{glm::vec3(v)});
            }
        // The state before the call, from which each expected value is built.
        std::unique_ptr<CAnimationBnk> before = bnk.Clone(false);
        bnk.CopyPrevKeyframe(c.nodeName, *mg, c.time, c.type);
        for (size_t h = 0; h < bnk.m_NodeKeyframeHeaderList.size(); ++h)
        {
            const auto& now = *bnk.m_NodeKeyframeHeaderList[h];
            const auto& was = *before->m_NodeKeyframeHeaderList[h];
            for (size_t k = 0; k < now.m_Keyframe.size(); ++k)
            {
                const CNodeParam& p = now.m_Keyframe[k]->m_Param;
                // Picks out the one key that may change. The targets in the table have number 1 or
                // higher, so k - 1 below cannot wrap around.
                const bool target =
                    c.changedNode && now.m_NodeName == c.changedNode && k == static_cast<size_t>(c.changedKey);
                // VTX copies from the keyframe before the original target (key 10 of head).
                const CNodeParam& src =
                    was.m_Keyframe[c.type == CAnimationBnk::VTX ? 0 : (target ? k - 1 : k)]->m_Param;
                // Starts from the old value and replaces a single channel, so the comparison also
                // catches a change to one of the other channels.
                CNodeParam expect = was.m_Keyframe[k]->m_Param;
                if (target && c.type == CAnimationBnk::POS)
                    expect.m_Pos = src.m_Pos;
                if (target && c.type == CAnimationBnk::ROT)
                    expect.m_Rot = src.m_Rot;
                if (target && c.type == CAnimationBnk::SCALE)
                    expect.m_Scale = src.m_Scale;
                if (target && c.type == CAnimationBnk::VTX)
                    expect.m_VertexParam = src.m_VertexParam;
                // Compared in both directions, so that a difference the check notices from one
                // side only still fails the test.
                EXPECT_FALSE(p.IsChangeParam(expect)) << now.m_NodeName << " key " << k;
                EXPECT_FALSE(expect.IsChangeParam(p)) << now.m_NodeName << " key " << k;
            }
        }
    }
}

TEST_F(EditOpsMoreTest, CleanupNodeDropsRepeatedDigitOptionsAndReportsMissingNodes)
{
    CMotGfx* mg = MakeEditable();
    // Together with the fixture's own record the node now has three, and the two added here come
    // later in the list.
    for (const char* s : {"second", "third"})
    {
        auto o = std::make_unique<CMotGfx::CASCIINodeOption>();
        o->m_NodeName = "score";
        o->m_String = s;
        mg->m_ASCIINodeOptionList.push_back(std::move(o));
    }
    CAnimationBnk& bnk = *mg->m_AnimationBnk[0];
    bnk.AddKeyframe("ghost", 0.0f);
    // Must exist before the call, since it is there to catch what CleanupNode logs.
    engine::LogCapture log;
    bnk.CleanupNode(*mg);
    ASSERT_EQ(mg->m_ASCIINodeOptionList.size(), 1u);
    EXPECT_EQ(mg->m_ASCIINodeOptionList[0]->m_String, "001234") << "the first record stays";
    // One message for each of the two dropped records.
    EXPECT_EQ(log.Count("score"), 2u);
    EXPECT_TRUE(log.Contains("ghost Not Found"));
    EXPECT_TRUE(bnk.GetKeyframeHeader("ghost", 0)) << "headers are only reported";
    // This list holds plain pointers to records owned elsewhere. After the removal each entry that
    // is set must still be the record found by the node's name; a pointer to a dropped record
    // would show here. Nodes without options have null entries.
    for (const auto* o : mg->m_NodeOptionList)
    {
        if (o)
        {
            EXPECT_TRUE(o == mg->GetNodeOptionParam(mg->GetNodeFromName(o->m_NodeName)));
        }
    }
}

TEST_F(EditOpsMoreTest, SetAllFamilyWritesEveryKeyframeOfTheTarget)
{
    CMotGfx* mg = MakeEditable();
    CAnimationBnk& bnk = *mg->m_AnimationBnk[0];
    const CMotGfx::CMotGfxNode* head = mg->GetNodeFromName("head");
    // Needed because the calls below overwrite the keys; the other nodes are compared with it
    // unchanged.
    std::unique_ptr<CAnimationBnk> before = bnk.Clone(false);
    bnk.SetPosAll(*mg, head, glm::vec3(1, 2, 3));
    bnk.SetRotAll(*mg, head, glm::vec3(4, 5, 6));
    bnk.SetPrwAll(*mg, head, 7);
    bnk.SetFlagAll(*mg, head, 8);
    bnk.SetTextureAtlasAll(*mg, head, "hair");
    // A null node must be ignored. If it were taken for some other node, the 9s would show up in
    // the comparison below.
    bnk.SetPosAll(*mg, nullptr, glm::vec3(9));
    for (size_t h = 0; h < bnk.m_NodeKeyframeHeaderList.size(); ++h)
    {
        const auto& hdr = *bnk.m_NodeKeyframeHeaderList[h];
        for (size_t k = 0; k < hdr.m_Keyframe.size(); ++k)
        {
            const CNodeParam& p = hdr.m_Keyframe[k]->m_Param;
            CNodeParam expect = before->m_NodeKeyframeHeaderList[h]->m_Keyframe[k]->m_Param;
            if (hdr.m_NodeName == "head")
            {
                // Scale, colour and the rest are not touched by these calls and keep their values
                // from the snapshot.
                expect.m_Pos = glm::vec3(1, 2, 3);
                expect.m_Rot = glm::vec3(4, 5, 6);
                expect.m_Prw = 7;
                expect.m_Flag = 8;
                expect.m_AtlasName = "hair";
            }
            EXPECT_FALSE(p.IsChangeParam(expect)) << hdr.m_NodeName << " key " << k;
        }
    }
    bnk.SetTextureAtlasAll(*mg, head, "");
    EXPECT_TRUE(bnk.GetKeyframeHeader("head", 0)->m_Keyframe[0]->m_Param.m_AtlasName.empty());
}

TEST_F(EditOpsMoreTest, AssetParamCopyWritesOnlyWhatTheSourceHas)
{
    CMotGfxData::sNodeParam dst;
    dst.m_AtlasName = "kept";
    // The asset's list is shared and constant, so Copy has to put a new list in its place and
    // cannot edit the old one.
    dst.m_VertexParam = std::make_shared<const std::vector<CMotGfxData::sVertexKeyframeParam>>(2);
    CNodeParam src;
    src.m_Flag = 3;
    src.m_Pos = glm::vec3(1, 2, 3);
    src.m_Prw = 4;
    // The optional is set but its list has no points, which is a different case from no list at
    // all.
    src.m_VertexParam.emplace();
    dst.Copy(src);
    EXPECT_EQ(dst.m_Flag, 3);
    EXPECT_EQ(dst.m_Pos, glm::vec3(1, 2, 3));
    // The source still has its default scale and colour. Plain values are copied even when nobody
    // set them, unlike the name and the points.
    EXPECT_EQ(dst.m_Scale, glm::vec3(1.0f));
    EXPECT_EQ(dst.m_Color, glm::vec4(1.0f));
    EXPECT_EQ(dst.m_Prw, 4);
    EXPECT_EQ(dst.m_AtlasName, "kept");
    EXPECT_EQ(dst.m_VertexParam->size(), 2u) << "an empty list writes nothing";

    // Now the source has both a name and a point, so both are written. The new list replaces the
    // old one whole, which is why the size falls from 2 to 1.
    src.m_AtlasName = "arm";
    src.m_VertexParam->push_back({glm::vec3(7, 8, 9)});
    dst.Copy(src);
    EXPECT_EQ(dst.m_AtlasName, "arm");
    ASSERT_EQ(dst.m_VertexParam->size(), 1u);
    EXPECT_EQ((*dst.m_VertexParam)[0].m_Pos, glm::vec3(7, 8, 9));
}

TEST_F(EditOpsMoreTest, ConvertedPuppetPosesLikeTheRuntimeAsset)
{
    CMotGfx* ed = MakeEditable();
    std::string error;
    std::shared_ptr<CMotGfxData> data = ed->ConvertToData("puppets/converted", &error);
    ASSERT_TRUE(data) << error;
    // The asset as loaded from its file is the reference for the converted one.
    std::shared_ptr<CMotGfxData> ref = Asset("puppets/test_body.json");
    ASSERT_EQ(data->m_NodeArray.size(), ref->m_NodeArray.size());
    for (size_t i = 0; i < ref->m_NodeArray.size(); ++i)
    {
        // Nodes are compared by index, so the conversion must keep their order. The size check
        // above ends the test early if the loop could run past the end.
        EXPECT_EQ(data->m_NodeArray[i].m_Hash, ref->m_NodeArray[i].m_Hash);
        EXPECT_EQ(data->m_NodeArray[i].m_ParentIdx, ref->m_NodeArray[i].m_ParentIdx);
    }
    EXPECT_EQ(data->m_TextureName, ref->m_TextureName);

    CMotGfx2* rt = MakeBody();
    CMotGfx2* cv = MakePuppet(data, "converted");
    // Both puppets get the same calls in the same order, so any difference later comes from their
    // data. Entry 1 has to be created before something can be played on it.
    for (CMotGfx2* mg : {rt, cv})
    {
        mg->SetNodeAnimIdFilter(7, 2);
        mg->SetNodeAnimIdFilter(8, 2);
        mg->CreateAnimationEntry(1);
        ASSERT_TRUE(mg->Play("idle", 3.0f, true));
        mg->Play(1, "walk_legs", 0.0f, true, false);
    }
    // The attack starts after the step of frame 40, in the middle of both running motions, so the
    // switch is compared too. It leaves 34 more steps, 41 to 74.
    for (int frame = 0; frame < 75; ++frame)
    {
        for (CMotGfx2* mg : {rt, cv})
        {
            mg->UpdateFrame();
            if (frame == 40)
                mg->Play("attack", 0.0f, false);
        }
        // Checked once both puppets have made the step, so they are compared at the same moment.
        // Alpha is included because the matrices would not show a fault in the colour.
        for (int i = 0; i < rt->GetNodeNum(); ++i)
        {
            ExpectMatNear(cv->GetWorldMatrix(i), rt->GetWorldMatrix(i), 1e-5f);
            ASSERT_NEAR(cv->m_NodeList[i].m_Param.m_Color.a, rt->m_NodeList[i].m_Param.m_Color.a, 1e-6f)
                << "frame " << frame << " node " << i;
        }
    }
    // The attack has run out within the steps left to it, so the comparison covers its end as
    // well.
    EXPECT_TRUE(cv->IsAnimEnd(0));
}

TEST_F(EditOpsMoreTest, ConvertAfterEditsAndRefuseCycles)
{
    CMotGfx* ed = MakeEditable();
    // Sixteen nodes are left, which is why the clone made below is named with 16.
    ed->DeleteNode(ed->GetNodeFromName("chain_0")); // chain_0_1 keeps the name and acts as a root
    ed->m_AnimationBnk[0]->AddKeyframe("ghost", 0.0f);
    ed->CloneNode(ed->GetNodeIndexFromName("name", 0));
    // The clone's record was added last, so taking the last one removes exactly that.
    ed->m_FontNodeOptionList.pop_back(); // the clone's text option is lost: the asset gets a default one
    std::string error;
    std::shared_ptr<CMotGfxData> data = ed->ConvertToData("puppets/edited", &error);
    ASSERT_TRUE(data) << error;
    // With chain_0 gone its child moves up into slot 12. Its parent name no longer matches a node,
    // and the asset stores that as -1.
    EXPECT_EQ(data->m_NodeArray[12].m_Name, "chain_0_1");
    EXPECT_EQ(data->m_NodeArray[12].m_ParentIdx, -1);
    // Keyframes without a node are left out of the asset; -1 means there is no such header.
    EXPECT_EQ(data->m_AnimationBnk[0].GetKeyframeHeader("ghost", 0), -1);
    ASSERT_EQ(data->m_FontNodeOption.size(), 2u);
    EXPECT_EQ(data->m_FontNodeOption[1].m_NodeName, "nameClone16");
    CMotGfx2* mg = MakePuppet(data, "edited");
    // Playing and stepping once shows that the edited asset can be used and not merely converted.
    ASSERT_TRUE(mg->Play("idle", 0.0f, true));
    mg->UpdateFrame();

    // The hair already hangs below the body, so this closes a loop. A parent index cannot describe
    // that, so the conversion returns null and names the cycle in error.
    ed->GetNodeFromName("body")->m_ParentName = "hair";
    EXPECT_FALSE(ed->ConvertToData("puppets/cycle", &error));
    EXPECT_NE(error.find("cycle"), std::string::npos) << error;
}
