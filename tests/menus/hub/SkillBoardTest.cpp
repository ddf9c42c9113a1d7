// The skill board and its view: building in slices, the layout of the two columns, display states,
// colours, link markers, the parent and link lines, and the glides, zoom and clamped scroll of the
// view. One tick a frame, on small skill tables made here.
#include "core/CGameManager.h"
#include "core/libdef.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Content.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "hud/CPanuComponents.h"
#include "menus/RegisterMenuComponents.h"
#include "menus/hub/CSkillTreeMenu.h"
#include "menus/hub/CSkillTreeNode.h"
#include "menus/hub/CSkillTreeNodeManager.h"
#include "support/PlayLayers.h"

#include <gtest/gtest.h>

namespace
{
using GM = CGameManager;
using N = CSkillTreeNode;
using CAT = CSkillParamData::eCATEGORY;
using M = CSkillTreeMenu;

// Rows are written as positional initialisers, so field order matters. A parent of 0 marks a root,
// and typeParam is the amount a boost row carries.
struct Row
{
    int id;
    CAT cat;
    int type;
    int parent = 0;
    bool learned = true;
    int typeParam = 0;
};

// Cases call SetTable, then MakeBoard, then Build, and read node states, meshes or the view
// afterwards. The menu component stays disabled, so a case that needs a glide or scroll step calls
// that menu method itself.
class SkillBoardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine::Log::SetConsoleEnabled(false);
        engine::Input::Reset();
        engine::Content::SetRoot(GAME_CONTENT_DIR);
        RegisterPlayLayers();
        RegisterMenuComponents();
        m_Scene = m_World.CreateScene("test");
        m_Gm = engine::GameObject::Create("GameManager", m_Scene)->AddComponent<CGameManager>();
        // Disabled so that the world's steps do not run the manager's own update; the cases use it
        // for its game data.
        m_Gm->SetEnabled(false);
        GM::GameData().Init(false);
        // Level 1 is what keeps rows that ask for level 99 unlearned.
        GM::CharaData().m_Lv = 1;
    }
    void TearDown() override { engine::Log::SetConsoleEnabled(true); }

    // ticks stretches a single step and does not add steps: Frame(1, 40.0f) is one world step
    // lasting 40 ticks, while Frame(40) is forty steps of one tick.
    void Frame(int n = 1, float ticks = 1.0f)
    {
        for (int i = 0; i < n; ++i)
        {
            engine::Input::NewFrame();
            m_World.Step(lib::libdef::TICK_DIVISOR * ticks);
        }
    }

    // The table of rows, with indices and children filled in; learned rows learn by default, the
    // others need level 99. Every on-bit and link starts clear.
    static void SetTable(const std::vector<Row>& rows)
    {
        // This is the game's own skill table, so what a case leaves here is replaced by the next
        // SetTable call.
        auto& param = GM::SkillParam().m_Param;
        param.clear();
        for (const Row& r : rows)
        {
            CSkillParamData d;
            d.m_Id = r.id;
            d.m_NodeName = "n" + std::to_string(r.id);
            d.m_Category = static_cast<int>(r.cat);
            d.m_Type = r.type;
            d.m_TypeParam = r.typeParam;
            d.m_ParentId = r.parent;
            // Learn type 0 with parameter 0 holds from the start; the LV type with 99 fails for
            // the level 1 character of SetUp.
            d.m_LearnType = r.learned ? 0 : static_cast<int>(CSkillParamData::eLEARNTYPE::LV);
            d.m_LearnParam1 = r.learned ? 0 : 99;
            d.m_Cost = 100;
            // Taken before the push, so the index equals the row's position: the first row gets 0.
            // Ids and indices therefore differ, id 1 sitting at index 0 in the tables here.
            d.m_Idx = static_cast<int>(param.size());
            d.m_ParentIdx = d.m_ChildIdx = -1;
            param.push_back(d);
        }
        // A second pass, because a parent has to be in the table before FindIdx can find it. For
        // row 2 of the fixture, parent id 1 gives m_ParentIdx 0, and row 0 gets m_ChildIdx 1. A
        // parent id must name a row of the table; with several children, the last one stays as
        // m_ChildIdx.
        for (auto& d : param)
            if (d.m_ParentId != 0)
            {
                d.m_ParentIdx = GM::SkillParam().FindIdx(d.m_ParentId);
                param[static_cast<size_t>(d.m_ParentIdx)].m_ChildIdx = d.m_Idx;
            }
        // The presets outlive a table, so bits and links set for earlier rows would otherwise show
        // up on the new ones.
        for (int slot = 0; slot < CGameData::SKILLDATASLOT_MAX; ++slot)
        {
            GM::GetSkillData(slot).m_SetFlag.fill(0);
            GM::GetSkillData(slot).m_LearnFlag.fill(0);
            GM::GetSkillData(slot).ClearLinkSkillId();
        }
    }
    // Rows without a parent or a learn condition, ids 1 to n, for cases where only the number of
    // rows matters.
    static std::vector<Row> TopRows(int n)
    {
        std::vector<Row> rows;
        for (int i = 0; i < n; ++i)
            rows.push_back({i + 1, CAT::NONE, 0});
        return rows;
    }
    // The ten rows most cases use: a learned chain 1-2 with an unknown 3 and a hidden 4, a boost
    // before the first attack skill, the attack skill 6 and two more boosts.
    static std::vector<Row> Fixture()
    {
        // Row order is part of the data: lines are given out in table order, and moving 5 behind 6
        // would change the expected positions. Row 3 fails its level condition below a learned
        // parent, row 4 has an unlearned parent, and that difference is what separates unknown
        // from hidden.
        return {{1, CAT::BASE, 2},
                {2, CAT::BASE, 2, 1},
                {3, CAT::BASE, 2, 2, false},
                {4, CAT::BASE, 2, 3, false},
                {5, CAT::STATUSBOOST, CSkillParamData::ATKPLUS, 0, true, 10},
                {6, CAT::ATTACK, CSkillParamData::ATTACK},
                {7, CAT::STATUSBOOST, CSkillParamData::TECPLUS, 0, true, 4},
                {8, CAT::STATUSBOOST, CSkillParamData::ATKPLUS, 0, true, 3},
                {9, CAT::PASSIVE, CSkillParamData::PASSIVE},
                {10, CAT::LVUP, CSkillParamData::LVUPTYPE}};
    }

    // A node template with every part, and the board under a node content object.
    CSkillTreeNodeManager* MakeBoard()
    {
        m_Template = engine::GameObject::Create("node_template", m_Scene);
        auto part = [&](const char* name) { return engine::GameObject::Create(name, &m_Template->GetTransform()); };
        part("name")->AddComponent<engine::Text>();
        part("point")->AddComponent<engine::Text>();
        part("icon")->AddComponent<engine::Image>();
        part("node")->AddComponent<engine::Image>();
        part("point_bg");
        part("link");
        // Added after the parts, so they already exist whenever the component looks for them.
        m_Template->AddComponent<N>();
        m_Template->SetActive(false);
        m_Content = engine::GameObject::Create("nodeContent", m_Scene);
        engine::GameObject* menuGo = engine::GameObject::Create("menu", m_Scene);
        m_Menu = menuGo->AddComponent<M>();
        m_Menu->SetEnabled(false); // the view alone: the screen's steps do not run here
        // A static colour, set here so that a zoom mode used by an earlier case cannot leak into
        // the colours expected of this board.
        M::m_UnknownNodeColor = M::UNKNOWN_NORMAL;
        m_Scroller = menuGo->AddComponent<CPanuScroller>();
        CSkillTreeNodeManager* mgr =
            engine::GameObject::Create("manager", m_Scene)->AddComponent<CSkillTreeNodeManager>();
        // The template has to be in place before the first Setup pass, which makes nodes from it.
        mgr->SetNodeTemplate(m_Template);
        m_Menu->BindBoard(m_Content, m_Scroller, nullptr, mgr);
        return mgr;
    }
    // Building passes, one a frame, until the board is complete; the number of passes.
    static int Build(CSkillTreeNodeManager* mgr, std::function<void()> frame)
    {
        // Counts Setup calls made here, so a board that is already complete gives 0. The limit of
        // 1000 ends the loop if m_bInit is not reached, and the caller's count or size check then
        // fails instead of the test hanging.
        int passes = 0;
        while (!mgr->m_bInit && passes < 1000)
        {
            mgr->Setup();
            ++passes;
            frame();
        }
        frame(); // the last measurement
        return passes;
    }
    int Build(CSkillTreeNodeManager* mgr)
    {
        // The static overload has no world to step, so the fixture's Frame is handed in.
        return Build(mgr, [this] { Frame(); });
    }
    // Position relative to the node's parent, so scrolling or zooming the content leaves it
    // unchanged.
    static glm::vec3 Local(N* n) { return n->GetGameObject()->GetTransform().GetLocalPosition(); }

    engine::World m_World;
    engine::Scene* m_Scene = nullptr;
    CGameManager* m_Gm = nullptr;
    // This pointer and the ones below refer to the latest MakeBoard call; a second call overwrites
    // them while the earlier objects stay in the world.
    engine::GameObject* m_Template = nullptr;
    engine::GameObject* m_Content = nullptr;
    M* m_Menu = nullptr;
    CPanuScroller* m_Scroller = nullptr;
};

// The slice is the row count divided by twenty, rounded down, but at least one: 45 / 20 gives 2,
// so 22 passes build 44 rows and the 23rd builds the last. For 10 rows the division gives 0 and
// the minimum applies.
TEST_F(SkillBoardTest, TheBoardIsBuiltInSlicesOfATwentiethAndAtLeastOneRow)
{
    struct Case
    {
        int rows, passes;
        size_t firstSlice;
    };
    // 40 rows: 20 passes of 2; 45: slices of 2 and a last pass of 1; a short table: a row a pass
    for (const Case c : {Case{40, 20, 2}, Case{45, 23, 2}, Case{10, 10, 1}, Case{0, 1, 0}})
    {
        SCOPED_TRACE(c.rows);
        SetTable(TopRows(c.rows));
        CSkillTreeNodeManager* mgr = MakeBoard();
        mgr->Setup();
        EXPECT_EQ(mgr->m_NodeList.size(), c.firstSlice);
        Frame();
        // The one added is the Setup call made by hand above. With no rows that call already
        // completes the board, so Build returns 0 and the total is 1.
        EXPECT_EQ(Build(mgr) + 1, c.passes);
        ASSERT_EQ(mgr->m_NodeList.size(), static_cast<size_t>(c.rows));
        for (int i = 0; i < c.rows; ++i)
            EXPECT_EQ(mgr->GetNodeFromIdx(i)->m_Idx, i);
        // The next case builds its own manager, so this one is removed and given a frame to go.
        engine::GameObject::Destroy(mgr->GetGameObject());
        Frame();
    }
}

TEST_F(SkillBoardTest, ChainsHangOffTwoColumnsAndBoostsSitBesideTheAttackSkills)
{
    SetTable(Fixture());
    CSkillTreeNodeManager* mgr = MakeBoard();
    Build(mgr);
    struct Case
    {
        int id;
        glm::vec2 pos;
        int side;
    };
    for (const Case c :
         {Case{1, {-240, 0}, -1}, Case{2, {-480, 0}, -1}, Case{3, {-720, 0}, -1},
          Case{5, {-240, 0}, -1}, // a boost before any attack skill takes line 0
          Case{6, {240, -70}, 1}, // and the attack skill no longer moves the column
          Case{7, {-240, -70}, -1}, Case{8, {-240, -140}, -1}, Case{9, {-240, -140}, -1}, Case{10, {240, -210}, 1}})
    {
        SCOPED_TRACE(c.id);
        N* n = mgr->GetNode(c.id);
        ASSERT_NE(n, nullptr);
        EXPECT_FLOAT_EQ(Local(n).x, c.pos.x);
        EXPECT_FLOAT_EQ(Local(n).y, c.pos.y);
        EXPECT_EQ(n->m_Offset, c.side);
        // The base position is the local one stretched by 1.0035 in y, so -210 becomes -210.735.
        // Hit tests and glides work from the base position, not the local one.
        EXPECT_FLOAT_EQ(n->m_BasePos.y, c.pos.y * 1.0035f);
        EXPECT_EQ(n->GetGameObject()->GetName(), "skillnode_n" + std::to_string(c.id));
    }
    EXPECT_TRUE(mgr->GetNode(1)->m_bTop);
    EXPECT_FALSE(mgr->GetNode(2)->m_bTop);
    // 0 is the "no parent" and "no link" id and 99 is not in the table; both lookups give null,
    // which callers have to expect.
    EXPECT_EQ(mgr->GetNode(0), nullptr);
    EXPECT_EQ(mgr->GetNode(99), nullptr);
    EXPECT_FALSE(mgr->m_bSkillLeanAll); // rows 3 and 4 are not learnable
}

TEST_F(SkillBoardTest, UnknownAndHiddenNodesAndColoursFollowThePreset)
{
    SetTable(Fixture());
    CSkillTreeNodeManager* mgr = MakeBoard();
    Build(mgr);
    N* learned = mgr->GetNode(2);
    N* unknown = mgr->GetNode(3);
    N* hidden = mgr->GetNode(4);
    // Status follows learnability along the chain: 2 can be learned, 3 cannot but its parent can,
    // and 4 has a parent that cannot. An unknown node stays visible without name and icon, a
    // hidden one is switched off as a whole.
    EXPECT_EQ(learned->m_Status, N::LEARN);
    EXPECT_EQ(unknown->m_Status, N::UNKNOWN);
    EXPECT_EQ(hidden->m_Status, N::NOLEARNING);
    EXPECT_FALSE(hidden->GetGameObject()->IsActiveSelf());
    EXPECT_TRUE(learned->m_NameObject->IsActiveSelf());
    EXPECT_FALSE(unknown->m_NameObject->IsActiveSelf());
    EXPECT_FALSE(unknown->m_IconObject->IsActiveSelf());
    EXPECT_EQ(learned->m_NameText->GetText(), ":n2");
    EXPECT_EQ(unknown->m_NodeImage->GetColor(), M::UNKNOWN_NORMAL);
    EXPECT_EQ(learned->m_NodeImage->GetColor(), N::GREY); // learned but off

    // switching on the child switches on its parent: both take the category colour
    mgr->SetNodeFlag(2, true);
    // GetFlag and SetNodeFlag take skill ids, while _SetFlag, used in the line cases, takes a
    // table index.
    EXPECT_TRUE(GM::SkillData().GetFlag(1));
    EXPECT_EQ(learned->m_NodeImage->GetColor(), N::m_NodeColors[2]);
    // One SetNodeFlag call repaints the parent as well, since its on-bit changed with the child's.
    EXPECT_EQ(mgr->GetNode(1)->m_NodeImage->GetColor(), N::m_NodeColors[2]);
    // the root off: the chain greys
    mgr->SetNodeFlag(1, false);
    EXPECT_FALSE(GM::SkillData().GetFlag(2));
    EXPECT_EQ(learned->m_NodeImage->GetColor(), N::GREY);
    EXPECT_EQ(mgr->GetNode(1)->m_NodeImage->GetColor(), N::GREY);
}

TEST_F(SkillBoardTest, AnAttackSkillCountsItsBoostsAndRemovingTheLastHidesTheMarkers)
{
    SetTable(Fixture());
    CSkillTreeNodeManager* mgr = MakeBoard();
    Build(mgr);
    N* attack = mgr->GetNode(6);
    // Three boosts on one target give "03": the count is padded to two digits.
    for (int boost : {5, 7, 8})
        mgr->SetLink(boost, 6);
    EXPECT_TRUE(attack->IsCountShown());
    EXPECT_TRUE(attack->IsLinkShown());
    EXPECT_EQ(attack->m_PointText->GetText(), "03");
    EXPECT_TRUE(mgr->GetNode(5)->IsLinkShown());
    EXPECT_FALSE(mgr->GetNode(5)->IsCountShown()); // a boost shows no count
    // Target 0 removes a link. With 5 and 7 gone only 8 still feeds the attack skill, hence "01"
    // below.
    mgr->SetLink(5, 0);
    mgr->SetLink(7, 0);
    EXPECT_EQ(attack->m_PointText->GetText(), "01");
    EXPECT_FALSE(mgr->GetNode(5)->IsLinkShown());
    mgr->SetLink(8, 0);
    EXPECT_FALSE(attack->IsCountShown());
    EXPECT_FALSE(attack->IsLinkShown());
    // a preset that holds links already shows them after a refresh
    GM::SkillData().SetLinkSkillId(7, 6);
    // SetLinkSkillId writes the preset alone, so the markers stay as they were until this refresh
    // reads the links again.
    mgr->UpdateTreeNodeAll();
    EXPECT_EQ(attack->m_PointText->GetText(), "01");
    EXPECT_TRUE(mgr->GetNode(7)->IsLinkShown());
}

// Each half of a line follows the on-bit of its own end. Vertices 0 and 1 of the quad are the
// child's end, 2 and 3 the parent's.
TEST_F(SkillBoardTest, ParentLinesHaveAChildHalfAndAParentHalf)
{
    SetTable(Fixture());
    CSkillTreeNodeManager* mgr = MakeBoard();
    Build(mgr);
    const glm::vec4 blue = N::m_NodeColors[2];
    struct Case
    {
        bool parentOn, childOn;
        glm::vec4 childHalf, parentHalf;
    };
    for (const Case c : {Case{true, false, N::GREY, blue}, Case{true, true, blue, blue},
                         Case{false, true, blue, N::GREY}, Case{false, false, N::GREY, N::GREY}})
    {
        // The raw setter takes table indices (0 is skill 1, 1 is skill 2) and does not carry the
        // change along the chain; that makes the state with the child on and its parent off
        // possible.
        GM::SkillData()._SetFlag(0, c.parentOn);
        GM::SkillData()._SetFlag(1, c.childOn);
        mgr->BuildLines();
        // only the learned child 2 draws a line (3 is not learned)
        ASSERT_EQ(mgr->GetConnectQuadNum(), 1);
        const CMesh& m = mgr->m_ConectLineMesh;
        EXPECT_EQ(m.m_Colors[0], c.childHalf);
        EXPECT_EQ(m.m_Colors[1], c.childHalf);
        EXPECT_EQ(m.m_Colors[2], c.parentHalf);
        EXPECT_EQ(m.m_Colors[3], c.parentHalf);
        // 88 short of both centres (child at -480, parent at -240), 3 wide
        EXPECT_NEAR(m.m_Vertices[0].x, -392.0f, 1e-3f);
        EXPECT_NEAR(m.m_Vertices[2].x, -328.0f, 1e-3f);
        EXPECT_NEAR(m.m_Vertices[0].y - m.m_Vertices[1].y, 3.0f, 1e-3f);
    }
}

TEST_F(SkillBoardTest, LinkLinesSagAreHalfClearWhileEditedAndAnUnknownTargetDrawsNothing)
{
    SetTable(Fixture());
    CSkillTreeNodeManager* mgr = MakeBoard();
    Build(mgr);
    GM::SkillData().SetLinkSkillId(5, 6);
    mgr->BuildLines();
    // One link is a curve cut into nine quads, 36 vertices in all: 0 and 1 are its start, 34 and
    // 35 its end. The average of such a pair is a point on the curve's centre line.
    ASSERT_EQ(mgr->GetLinkQuadNum(), 9);
    const CMesh& m = mgr->m_LinkLineMesh;
    // from the boost (-240, 0) to the attack skill (240, -70), both 20 below; the middle sags
    EXPECT_NEAR((m.m_Vertices[0].x + m.m_Vertices[1].x) / 2, -240.0f, 1e-3f);
    EXPECT_NEAR((m.m_Vertices[0].y + m.m_Vertices[1].y) / 2, -20.0f, 1e-3f);
    EXPECT_NEAR((m.m_Vertices[34].y + m.m_Vertices[35].y) / 2, -90.0f, 1e-3f);
    // Q4 = (25 a0 + 40 a1 + 16 a2) / 81 with a1.y = -55 - 64: well under the straight join (-51.1)
    EXPECT_NEAR((m.m_Vertices[16].y + m.m_Vertices[17].y) / 2, (25 * -20.0f + 40 * -119.0f + 16 * -90.0f) / 81, 1e-3f);
    EXPECT_FLOAT_EQ(m.m_Colors[0].a, 1.0f);
    mgr->SetTreeNodeEditStatus(5, N::LINKEDIT);
    mgr->BuildLines();
    EXPECT_FLOAT_EQ(m.m_Colors[0].a, 0.5f);

    engine::LogCapture log;
    // No row has id 999, so the link has no end to draw to. The lines are built twice to show that
    // the log entry comes once and not with each frame.
    GM::SkillData().SetLinkSkillId(5, 999);
    mgr->BuildLines();
    mgr->BuildLines();
    EXPECT_EQ(mgr->GetLinkQuadNum(), 0);
    EXPECT_EQ(log.Count("999"), 1u);
    EXPECT_FLOAT_EQ(m.m_Colors[0].a, 0.0f); // last frame's quads are cleared
}

// 200 links of nine quads make 1800 quads and 3600 triangles. The last quad starts at vertex 4 *
// 1799, and its alpha above 0 shows that the final link was written as well.
TEST_F(SkillBoardTest, MoreLinksThanTheMeshHoldsGrowTheMesh)
{
    std::vector<Row> rows{{1, CAT::ATTACK, CSkillParamData::ATTACK}};
    for (int i = 0; i < 200; ++i)
        rows.push_back({i + 2, CAT::STATUSBOOST, CSkillParamData::ATKPLUS});
    SetTable(rows);
    CSkillTreeNodeManager* mgr = MakeBoard();
    Build(mgr);
    for (int i = 0; i < 200; ++i)
        GM::SkillData().SetLinkSkillId(i + 2, 1);
    mgr->BuildLines();
    EXPECT_EQ(mgr->GetLinkQuadNum(), 1800);
    EXPECT_GE(mgr->m_LinkLineMesh.m_TriNum, 3600);
    EXPECT_GT(mgr->m_LinkLineMesh.m_Colors[4 * 1799].a, 0.0f);
    mgr->UpdateTreeNodeAll();
    // The padding to two digits is a minimum, so a count of three digits is shown whole.
    EXPECT_EQ(mgr->GetNode(1)->m_PointText->GetText(), "200");
}

TEST_F(SkillBoardTest, AChainLongerThanAHundredIsCutWithOneLogLine)
{
    std::vector<Row> rows{{1, CAT::BASE, 2}};
    for (int i = 2; i <= 105; ++i)
        rows.push_back({i, CAT::BASE, 2, i - 1});
    SetTable(rows);
    CSkillTreeNodeManager* mgr = MakeBoard();
    Build(mgr);
    // Raw bits do not repaint anything: the nodes are still grey here, so a coloured node
    // afterwards must have been reached by UpdateTreeNode.
    for (int i = 0; i < 105; ++i)
        GM::SkillData()._SetFlag(i, true);
    engine::LogCapture log;
    mgr->UpdateTreeNode(105);
    mgr->UpdateTreeNode(105);
    EXPECT_EQ(log.Count("longer than 100"), 1u);
    // the leaf and its 99 nearest ancestors were repainted; the root was not
    EXPECT_EQ(mgr->GetNode(105)->m_NodeImage->GetColor(), N::m_NodeColors[2]);
    // The walk covers 100 nodes counting the leaf, 105 down to 105 - 99 = 6, which makes 6 the
    // last one painted.
    EXPECT_EQ(mgr->GetNode(6)->m_NodeImage->GetColor(), N::m_NodeColors[2]);
    EXPECT_EQ(mgr->GetNode(1)->m_NodeImage->GetColor(), N::GREY);
}

TEST_F(SkillBoardTest, HitRectAndCullingCells)
{
    // A node without a game object is enough, as the hit test needs just the base position, the
    // point and the scale.
    N n;
    n.m_BasePos = glm::vec3(100.0f, 50.0f, 0.0f);
    // The rectangle reaches 115 to the side and 40 up or down, the edge itself excluded. The last
    // argument scales it: at 2.0 the half width is 230, so 229 is inside.
    EXPECT_TRUE(n.HitRect({100.0f + 114.9f, 50.0f}, 1.0f));
    EXPECT_FALSE(n.HitRect({100.0f + 115.0f, 50.0f}, 1.0f));
    EXPECT_FALSE(n.HitRect({100.0f, 50.0f - 40.0f}, 1.0f));
    EXPECT_TRUE(n.HitRect({100.0f + 229.0f, 50.0f}, 2.0f));
    // The values fit cells of 400 by 250, truncated towards zero, with one axis counted in
    // thousands: -401 and -251 give -1 and -1, so -1001, and 800 and 500 give 2 and 2, so 2002.
    // Truncation makes the middle cell reach out on both sides of zero, so -399 is still 0.
    EXPECT_EQ(CSkillTreeNodeManager::CalcCullingIdx({-399.0f, 249.0f}), 0);
    EXPECT_EQ(CSkillTreeNodeManager::CalcCullingIdx({-401.0f, -251.0f}), -1001);
    EXPECT_EQ(CSkillTreeNodeManager::CalcCullingIdx({800.0f, 500.0f}), 2002);
}

TEST_F(SkillBoardTest, AGlideBrakesToItsEndAndALongFrameFinishesIt)
{
    SetTable(Fixture());
    CSkillTreeNodeManager* mgr = MakeBoard();
    Build(mgr);
    // A round position makes the end easy to read: the view scrolls to the negative of the node's
    // position, here x = -100.
    mgr->GetNode(6)->m_BasePos = glm::vec3(100.0f, 0.0f, 0.0f);
    m_Menu->m_ScrollCenter = glm::vec3(0.0f);
    m_Menu->SetCursorMoveAnim(6, false, 32.0f);
    EXPECT_EQ(m_Menu->m_CursorMoveType, M::ANIM);
    Frame();
    // The menu is disabled, so its glide advances only through these calls, one after each frame,
    // since it uses that frame's ticks.
    EXPECT_FALSE(m_Menu->AnimUpdate());
    // The glide starts fast and slows down: after 1 of 32 ticks it has covered 1 - (31/32)^2 =
    // 0.0615 of the way, where an even speed would give 3.1.
    EXPECT_NEAR(m_Menu->m_ScrollCenter.x, -6.15f, 0.01f);
    // Starts at 1 because the frame above already counts towards the 32.
    int frames = 1;
    bool end = false;
    while (!end && frames < 100)
    {
        Frame();
        end = m_Menu->AnimUpdate();
        ++frames;
    }
    EXPECT_EQ(frames, 32);
    EXPECT_FLOAT_EQ(m_Menu->m_ScrollCenter.x, -100.0f);
    EXPECT_EQ(m_Menu->m_CursorMoveType, M::PAD);
    // the depth returned to normal zoom on the way
    EXPECT_FLOAT_EQ(m_Content->GetTransform().GetLocalPosition().z, M::NORMAL_DEPTH);

    // a linking glide stops a little above the node
    m_Menu->SetCursorMoveAnim(6, true, 32.0f);
    EXPECT_NEAR(m_Menu->m_BgAnimEndPos.y, 0.005666f * 18.0f, 1e-6f);

    // zoom out over 16 ticks; one frame of 40 ticks ends it at its end
    m_Menu->SetZoomCameraAnim(true, false);
    Frame(1, 40.0f);
    EXPECT_TRUE(m_Menu->AnimUpdate());
    EXPECT_FLOAT_EQ(m_Content->GetTransform().GetLocalPosition().z, M::ZOOMOUT_DEPTH);
    // The 40 ticks are cut to the glide's length, so a slow frame cannot carry the view past its
    // end.
    EXPECT_FLOAT_EQ(m_Menu->m_AnimTime, 16.0f);
    // a fixed zoom jumps at once and leaves the move type alone
    m_Menu->SetZoomCameraAnim(false, true);
    EXPECT_FLOAT_EQ(m_Content->GetTransform().GetLocalPosition().z, M::NORMAL_DEPTH);
    EXPECT_EQ(m_Menu->m_CursorMoveType, M::PAD);
}

// The two axes are clamped apart from each other: a step of (250, 10) stops at 200 in x and still
// moves 10 in y. The depth has no bound and passes through.
TEST_F(SkillBoardTest, TheScrollStopsOnEachBoundAndTheCursorSpillsIntoIt)
{
    SetTable(Fixture());
    MakeBoard();
    m_Scroller->Min = glm::vec2(-100.0f, -250.0f);
    m_Scroller->Max = glm::vec2(200.0f, 7000.0f);
    struct Case
    {
        glm::vec3 start, step, end;
    };
    for (const Case c : {Case{{0, 0, 0}, {-150, 0, 0}, {-100, 0, 0}}, Case{{0, 0, 0}, {250, 10, 0}, {200, 10, 0}},
                         Case{{0, 0, 0}, {5, -300, 0}, {5, -250, 0}}, Case{{0, 6990, 1}, {0, 20, 0}, {0, 7000, 1}}})
    {
        m_Menu->m_ScrollCenter = c.start;
        m_Menu->AddPos(c.step);
        EXPECT_EQ(m_Menu->m_ScrollCenter, c.end);
    }
    m_Menu->m_ScrollCenter = glm::vec3(0.0f);
    // The cursor may go 3 sideways and 1.8 up or down; what exceeds that moves the scroll instead.
    // 5 leaves 3 and passes on 2, and -2 leaves -1.8 and passes on -0.2.
    m_Menu->m_Cursor = glm::vec3(5.0f, -2.0f, -2.5f);
    m_Menu->UpdateTreeNodeScroll();
    EXPECT_EQ(m_Menu->m_Cursor, glm::vec3(3.0f, -1.8f, -2.5f));
    EXPECT_FLOAT_EQ(m_Menu->m_ScrollCenter.x, 2.0f);
    EXPECT_NEAR(m_Menu->m_ScrollCenter.y, -0.2f, 1e-5f);
}

TEST_F(SkillBoardTest, TheUnknownColourFollowsTheZoomAndAnOddModeCountsAsZoomedOut)
{
    struct Case
    {
        int mode;
        glm::vec4 color;
    };
    for (const Case c :
         {Case{M::NORMAL, M::UNKNOWN_NORMAL}, Case{M::ZOOMOUT, M::UNKNOWN_ZOOMOUT}, Case{7, M::UNKNOWN_ZOOMOUT}})
    {
        M menu;
        menu.SetCamMode(c.mode);
        // The colour is static and outlives each of these menus, which is why it is put back after
        // the loop. Mode 7 is neither of the two named modes and takes the zoomed-out colour.
        EXPECT_EQ(M::m_UnknownNodeColor, c.color);
    }
    M::m_UnknownNodeColor = M::UNKNOWN_NORMAL;
}
} // namespace
