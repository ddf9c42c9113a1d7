/*
 * Tests the corner minimap and the full map, which share the same world map objects. The fixture
 * replaces the scene's map entries with a small layout of known sizes, lets the minimap read it,
 * and answers its questions about the current field from m_Field. Tests then visit fields by
 * setting game data flags, and check which entries, icons, rates and coins follow from that. The
 * full map borrows the current world map from the corner map while open and returns it on closing,
 * so OpenAll and CloseAll are used as a pair. Entry names carry the meaning: '@' joins two fields
 * and '#' adds a point number.
 */
#include "HudFixture.h"
#include "core/CGameData.h"
#include "core/CGameFlags.h"
#include "core/data/CDataLink.h"
#include "core/data/CGameTables.h"
#include "engine/ui/RectTransform.h"
#include "hud/CGIndExtra.h"
#include "engine/scene/Time.h"
#include "engine/ui/Text.h"
#include "hud/CGIndMinMap.h"
#include "hud/CGIndMinMapAll.h"

using namespace engine;
using ICON = CGIndMinMap::eICONTYPE;

namespace
{
// The HUD scene's minimap with world maps of its own: map 0 holds the areas of fields A, B and C,
// the link A@B, points A#1 and B#2; map 1 holds field D alone.
class MinMapTest : public HudTest
{
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        ASSERT_NE(m_World.GetSceneManager().LoadScene("ind_common"), nullptr);
        // The instance is fetched after the scene has run one frame.
        Frame();
        m_Map = CGIndMinMap::Instance();
        ASSERT_NE(m_Map, nullptr);
        const CFieldParam& f = CDataLink::Tables().m_FieldParam;
        A = f.GetIdx("field_000_001");
        B = f.GetIdx("field_000_002");
        C = f.GetIdx("field_000_003");
        D = f.GetIdx("field_005_005");
        ASSERT_TRUE(A >= 0 && B >= 0 && C >= 0 && D >= 0);
        // Goes over a copy of the child list, so destroying entries can't disturb the loop.
        for (int w = 0; w < CGIndMinMap::WORLD_NUM; ++w)
            for (Transform* c : std::vector<Transform*>(m_Map->GetWorldMap(w)->GetTransform().GetChildren()))
                GameObject::Destroy(c->GetGameObject());
        Frame(); // the scene's own maps are gone at the frame's end
        // Positions are top left corners with y falling downward. Field A covers x 0 to 60 and y 0
        // to -40, which puts its centre at (30, -20). Tests refer to entries by their place in
        // this order, so a new one belongs at the end of its map.
        Add(0, "field_000_001", {0, 0}, {60, 40});
        Add(0, "field_000_001@field_000_002", {60, -17}, {16, 6});
        Add(0, "field_000_002", {76, 0}, {60, 40});
        Add(0, "field_000_003", {152, 0}, {60, 40});
        Add(0, "field_000_001#1", {20, -20}, {6, 6});
        Add(0, "field_000_002#2", {100, -10}, {6, 6});
        Add(0, "field_000_002#x", {100, -30}, {6, 6});
        // Three areas and no points on this map, so each visited field is worth a third of its
        // completion.
        Add(1, "field_005_005", {0, 0}, {80, 50});
        Add(1, "field_001_001", {80, 0}, {80, 50});
        Add(1, "field_001_002", {160, 0}, {80, 50});
        // Has to follow the Add calls, as it builds the entry list from the names and sizes found
        // under each map.
        m_Map->ReadWorldMaps();
        // The hooks read m_Field at the time of the call, so a test changes field without setting
        // them again.
        CGIndMinMap::ms_CurrentFieldIdx = [this] { return m_Field; };
        CGIndMinMap::ms_CurrentFieldName = [this] { return CDataLink::Tables().m_FieldParam.GetCode(m_Field); };
        CGIndMinMap::ms_IsControlChara = [] { return true; };
    }
    void TearDown() override
    {
        CGIndMinMap::ms_CurrentFieldIdx = nullptr;
        CGIndMinMap::ms_CurrentFieldName = nullptr;
        CGIndMinMap::ms_IsControlChara = nullptr;
        // Set by single tests; left in place it would carry a mission into the next one.
        CDataLink::ms_RunningMissionId = nullptr;
        HudTest::TearDown();
    }
    GameObject* Add(int world, const std::string& name, glm::vec2 pos, glm::vec2 size)
    {
        GameObject* go = GameObject::Create(name, &m_Map->GetWorldMap(world)->GetTransform());
        auto* rt = go->AddComponent<RectTransform>();
        // Anchor and pivot both at the top left, so pos is that corner, measured from the map's
        // own top left.
        rt->m_AnchorMin = rt->m_AnchorMax = glm::vec2(0, 1);
        rt->m_Pivot = glm::vec2(0, 1);
        rt->m_SizeDelta = size;
        go->GetTransform().SetLocalPosition({pos.x, pos.y, 0});
        return go;
    }
    static void Visit(int idx) { CGameManager::GameData().SetFieldFlag(idx); }
    GameObject* Entry(int world, const std::string& name)
    {
        // The name must exist on that map; the result of Find is not checked.
        return m_Map->GetWorldMap(world)->GetTransform().Find(name)->GetGameObject();
    }
    // Keeps three things in step: the answer of the hooks, the visited flag and the minimap's
    // current field. Tests that want an unvisited current field call SetCurrentParam alone.
    void Enter(int field)
    {
        m_Field = field;
        Visit(field);
        m_Map->SetCurrentParam(field);
    }
    // The full map opened on the current field, run to its scrolling step.
    CGIndMinMapAll* OpenAll()
    {
        // The corner map opens first and the pause comes after the full map has opened, so the
        // full map has to reach MAIN with time stopped. The wait is bounded: a map that gets stuck
        // fails the check below instead of hanging the run.
        CGIndMinMapAll* all = CGIndMinMapAll::GetInstance();
        EXPECT_NE(all, nullptr);
        CGIndMinMap::Open();
        Frame();
        EXPECT_TRUE(CGIndMinMapAll::Open());
        CGameManager::SetPause(true);
        for (int i = 0; i < 60 && all->GetStep() != CGIndMinMapAll::MAIN; ++i)
            Frame();
        EXPECT_EQ(all->GetStep(), CGIndMinMapAll::MAIN);
        return all;
    }
    void CloseAll(CGIndMinMapAll* all)
    {
        all->OnClickButton_Close();
        for (int i = 0; i < 60 && all->GetStep() != CGIndMinMapAll::NONE; ++i)
            Frame();
        EXPECT_EQ(all->GetStep(), CGIndMinMapAll::NONE);
    }
    // One frame with a key held (M is select, Backspace cancel).
    void Key(int scancode)
    {
        // The second frame, with the key up, lets the next call count as a new press.
        Input::SetKey(scancode, true);
        Frame();
        Input::SetKey(scancode, false);
        Frame();
    }
    CGIndMinMap* m_Map = nullptr;
    int A = -1, B = -1, C = -1, D = -1;
    int m_Field = -1;
};

TEST_F(MinMapTest, NamesReadAsAreasLinksAndPointsAndABadPointIsNone)
{
    using T = CGIndMinMap::sParam2FieldIdx;
    const auto& e = m_Map->GetEntries(0);
    // The unreadable point still takes up an entry, so the indices match the order of the Add
    // calls.
    ASSERT_EQ(e.size(), 7u);
    EXPECT_EQ(e[0].m_Type, T::AREA);
    EXPECT_EQ(e[0].m_Idx0, A);
    // Half of 60 by 40: the distance from the corner to the centre.
    EXPECT_FLOAT_EQ(e[0].m_PivotX, 30.0f);
    EXPECT_FLOAT_EQ(e[0].m_PivotY, 20.0f);
    EXPECT_EQ(e[1].m_Type, T::CONNECT);
    EXPECT_EQ(e[1].m_Idx0, A);
    EXPECT_EQ(e[1].m_Idx1, B);
    EXPECT_EQ(e[4].m_Type, T::POINT);
    // For a point the second index is the number after '#', not a field.
    EXPECT_EQ(e[4].m_Idx1, 1);
    EXPECT_EQ(e[6].m_Type, T::NONE) << "a point named by no number";
    EXPECT_FALSE(m_Map->GetWorldMap(0)->IsActiveSelf()) << "hidden once read";
}

TEST_F(MinMapTest, OpenShowsVisitedFieldsAndLinksOfBothVisitedEnds)
{
    Enter(A);
    CGIndMinMap::Open();
    EXPECT_TRUE(Entry(0, "field_000_001")->IsActiveSelf());
    EXPECT_FALSE(Entry(0, "field_000_002")->IsActiveSelf());
    // The link needs both ends visited, and B is still unknown.
    EXPECT_FALSE(Entry(0, "field_000_001@field_000_002")->IsActiveSelf());
    EXPECT_TRUE(m_Map->GetBaseObject()->IsActiveSelf());
    Frame();
    EXPECT_EQ(m_Map->GetStep(), CGIndMinMap::MAIN);
    Enter(B);
    CGIndMinMap::Open();
    EXPECT_TRUE(Entry(0, "field_000_001@field_000_002")->IsActiveSelf());
    // the current field's centre comes to the map's origin
    EXPECT_EQ(m_Map->GetCurrentMinmapPos(), glm::vec3(-76 - 30, 20 - 0, 0));
    EXPECT_EQ(m_Map->GetWorldMap(0)->GetTransform().GetLocalPosition(), m_Map->GetCurrentMinmapPos());
}

TEST_F(MinMapTest, CompletionCountsEveryAreaAndPointButNotLinks)
{
    EXPECT_EQ(m_Map->CalcCompleteRate(), 0) << "no current world map";
    // 3 areas, 2 points, 1 link (and the point without a number, which stands for nothing)
    m_Map->SetCurrentParam(A);
    // Being the current field is not enough; without the visited flag A counts for nothing.
    EXPECT_EQ(m_Map->CalcCompleteRate(), 0);
    Visit(A);
    Visit(B);
    // A point counts with the field it lies in: A brings #1 and B brings #2, so 4 of 5 are done.
    EXPECT_EQ(m_Map->CalcCompleteRate(), 80) << "2 areas and both points of 5";
    Visit(C);
    EXPECT_EQ(m_Map->CalcCompleteRate(), 100);
    // 1 of 3 areas, no points
    Enter(D);
    // Entering D visits it and switches to map 1; 33.3 is cut to a whole number.
    EXPECT_EQ(m_Map->CalcCompleteRate(), 33);
}

TEST_F(MinMapTest, IconsGoOnTheirFieldOneDelIconACallAndNotAcrossMaps)
{
    Enter(A);
    CGIndMinMap::AddIcon(ICON::TARGET, "field_000_001", 1);
    // A second icon of the same type on the same field is kept beside the first.
    CGIndMinMap::AddIcon(ICON::TARGET, "field_000_001", -1);
    CGIndMinMap::AddIcon(ICON::TARGET, "field_000_002", -1);
    CGIndMinMap::AddIcon(ICON::BOSS, "field_005_005", -1); // another world map: nothing
    CGIndMinMap::AddIcon(ICON::BOSS, "no_such_field", -1);
    ASSERT_EQ(m_Map->GetIconList().size(), 3u);
    const auto& first = m_Map->GetIconList()[0];
    // This is the place of "field_000_001#1" in the entry list, not the point number 1. The icon
    // still stands at the centre of the area.
    EXPECT_EQ(first.m_PointIdx, 4);
    EXPECT_EQ(first.m_IconObject->GetTransform().GetLocalPosition(), glm::vec3(30, -20, 0)) << "the area's centre";
    // "none" means the current field, here A. Two calls remove its two icons and the third finds
    // nothing, as the remaining one is on B.
    CGIndMinMap::DelIcon(ICON::TARGET, "none");
    EXPECT_EQ(m_Map->GetIconList().size(), 2u) << "one a call";
    CGIndMinMap::DelIcon(ICON::TARGET, "none");
    EXPECT_EQ(m_Map->GetIconList().size(), 1u);
    CGIndMinMap::DelIcon(ICON::TARGET, "none");
    EXPECT_EQ(m_Map->GetIconList().size(), 1u) << "B's stays";
    // after a load selects another world map, the old map's icon matches nothing
    Enter(D);
    CGIndMinMap::DelIcon(ICON::TARGET, "field_005_005");
    // Even B's proper name finds nothing now, because the names are looked up on the current world
    // map.
    CGIndMinMap::DelIcon(ICON::TARGET, "field_000_002");
    EXPECT_EQ(m_Map->GetIconList().size(), 1u);
    // a rescue counts on the objective panel
    CGIndMinMap::AddIcon(ICON::HUMAN, "field_005_005", -1);
    CGIndMinMap::DelIcon(ICON::HUMAN, "none");
    EXPECT_EQ(m_Map->GetIconList().size(), 1u);
}

TEST_F(MinMapTest, PlayerIconStandsOnItsPoint)
{
    Enter(B);
    CGIndMinMap::SetPointId(2);
    EXPECT_EQ(m_Map->GetPointId(), 2);
    const glm::vec3 map = m_Map->GetWorldMap(0)->GetTransform().GetLocalPosition();
    // The corner map's player icon doesn't move along with the map, so the map's own offset is
    // added to the point's place (100, -10).
    EXPECT_EQ(m_Map->GetPlayerIcon()->GetTransform().GetLocalPosition(), glm::vec3(map.x + 100, map.y - 10, 0));
    CGIndMinMap::SetPointId(7);
    EXPECT_EQ(m_Map->GetPointId(), 2) << "a point the field lacks changes nothing";
}

TEST_F(MinMapTest, NoCurrentWorldMapAndTheSpecialMission)
{
    m_Map->SetCurrentParam(-1);
    EXPECT_EQ(m_Map->GetCurrentWorldIdx(), -1);
    EXPECT_EQ(m_Map->GetCurrentMinmapObject(), nullptr);
    // Without a current world map both calls are ignored; no icon appears.
    CGIndMinMap::AddIcon(ICON::AREA, "field_000_001", -1);
    CGIndMinMap::SetPointId(1);
    EXPECT_TRUE(m_Map->GetIconList().empty());
    CDataLink::ms_RunningMissionId = [] { return CGameManager::SPMISSIONID; };
    CGIndMinMap::Open();
    EXPECT_FALSE(m_Map->GetBaseObject()->IsActiveSelf());
    EXPECT_EQ(m_Map->GetStep(), CGIndMinMap::NONE);
}

TEST_F(MinMapTest, CloseClearsTheIconsOnTheNextUpdate)
{
    Enter(A);
    CGIndMinMap::Open();
    CGIndMinMap::AddIcon(ICON::ITEM, "field_000_001", -1);
    CGIndMinMap::Close();
    // Close itself leaves the list alone, so code running between it and the next update still
    // sees the icons.
    EXPECT_EQ(m_Map->GetIconList().size(), 1u);
    Frame();
    EXPECT_TRUE(m_Map->GetIconList().empty()) << "a closed map has lost its icons";
    EXPECT_FALSE(m_Map->GetBaseObject()->IsActiveSelf());
}

TEST_F(MinMapTest, CoinsAroundTheClear)
{
    Enter(A);
    Visit(B);
    int got = -1, max = -1;
    m_Map->GetCoinParam(got, max);
    // One coin for each of the three areas on map 0, visited or not.
    EXPECT_EQ(max, 3);
    EXPECT_EQ(got, 0);
    std::vector<WeakRef<GameObject>> icons;
    m_Map->CreateTekutekuIcon(icons);
    EXPECT_TRUE(icons.empty()) << "not cleared yet";
    CGameManager::GameData().SetFlag(CGameFlags::eFLAG::CLEARSAVE, true);
    // The coin flags run by field index from TEKUTEKU_0, so this marks A's coin as found.
    CGameManager::GameData().SetFlag(static_cast<int>(CGameFlags::eFLAG::TEKUTEKU_0) + A, true);
    m_Map->GetCoinParam(got, max);
    EXPECT_EQ(got, 1);
    m_Map->CreateTekutekuIcon(icons);
    // A is left out because its coin is found, C because it was not visited.
    ASSERT_EQ(icons.size(), 1u) << "B only: visited, its coin still hidden";
    // B's centre (106, -20) shifted by (48, 24), which gives (154, 4).
    EXPECT_EQ(icons[0]->GetTransform().GetLocalPosition(), glm::vec3(76 + 30 + 48, -20 + 24, 0));
    CDataLink::ms_RunningMissionId = [] { return CGameManager::ADDNEWMISSIONID1; };
    m_Map->GetCoinParam(got, max);
    EXPECT_EQ(max, 0) << "an added mission has no coins";
}

TEST_F(MinMapTest, FullMapBorrowsTheMapCentredOnTheFieldPausedAndGivesItBack)
{
    Enter(A);
    // Taken before the full map borrows the object, to compare after its return.
    const glm::vec3 minimapPos = m_Map->GetWorldMap(0)->GetTransform().GetLocalPosition();
    CGIndMinMapAll* all = OpenAll();
    GameObject* map = m_Map->GetWorldMap(0);
    EXPECT_EQ(all->GetMinmapObject(), map);
    EXPECT_EQ(map->GetTransform().GetParent()->GetGameObject()->GetName(), "Content");
    EXPECT_FALSE(m_Map->GetBaseObject()->IsActiveSelf()) << "the corner map hides while the map is borrowed";
    // fields at x 0, 76, 152, 60 wide and 40 high: their centring positions run from -182 to -30
    // at height 20; the bounds are those plus (100, 100) and (200, 100)
    EXPECT_EQ(all->GetMin(), glm::vec2(-82, 120));
    EXPECT_EQ(all->GetMax(), glm::vec2(170, 120));
    // The bounds have no height, so y goes from 20 to 120; x -30 already lies between -82 and 170
    // and stays.
    EXPECT_EQ(all->GetCenter(), glm::vec3(-30, 120, 0)) << "field A's position, clamped into the bounds";
    EXPECT_EQ(all->GetPlayerIcon()->GetTransform().GetLocalPosition(), glm::vec3(30, -20, 0)) << "A's centre";
    EXPECT_EQ(all->ButtonInfoText()->GetText(), CGameManager::StringParam().GetString(477));
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    CloseAll(all);
    // The map is back under the parent it had in the corner map, and the next check finds it at
    // its old place.
    EXPECT_EQ(map->GetTransform().GetParent()->GetGameObject()->GetName(), "bg01");
    EXPECT_EQ(map->GetTransform().GetLocalPosition(), minimapPos);
    EXPECT_TRUE(m_Map->GetBaseObject()->IsActiveSelf());
    EXPECT_EQ(Time::TimeScale(), 1.0f) << "closing unpauses";
    EXPECT_FALSE(all->GetBaseObject()->IsActiveSelf());
}

TEST_F(MinMapTest, FullMapPlayerOnItsPointAndCompletionByMap)
{
    Enter(B);
    CGIndMinMap::SetPointId(2);
    CGIndMinMapAll* all = OpenAll();
    // Here the icon uses the map's own coordinates, so the point's place needs no offset, unlike
    // on the corner map.
    EXPECT_EQ(all->GetPlayerIcon()->GetTransform().GetLocalPosition(), glm::vec3(100, -10, 0));
    CloseAll(all);
    // map 1 holds three areas: none, two and all three visited
    const int f1 = CDataLink::Tables().m_FieldParam.GetIdx("field_001_001");
    const int f2 = CDataLink::Tables().m_FieldParam.GetIdx("field_001_002");
    struct Case
    {
        std::vector<int> visited;
        const char* percent;
        glm::vec4 color;
    };
    const glm::vec4 blue{0.0f, 0.39f, 1.0f, 1.0f}, yellow{1.0f, 1.0f, 0.43f, 1.0f};
    // Two of three areas are 66.67 percent, cut to 066. The text turns yellow at exactly 100.
    for (const Case& c : {Case{{}, "000%", blue}, Case{{D, f1}, "066%", blue}, Case{{D, f1, f2}, "100%", yellow}})
    {
        // New game data for each case, or the fields visited in the previous case would still
        // count.
        CGameManager::GameData() = CGameData();
        for (int v : c.visited)
            Visit(v);
        // Sets the field without Enter, which would mark D as visited and spoil the 000% case.
        m_Field = D;
        m_Map->SetCurrentParam(D);
        all = OpenAll();
        EXPECT_EQ(all->GetMinmapObject(), m_Map->GetWorldMap(1));
        EXPECT_EQ(all->CompPercentText()->GetText(), c.percent);
        EXPECT_EQ(all->CompPercentText()->GetColor(), c.color) << c.percent;
        EXPECT_EQ(all->CompText()->GetColor(), c.color) << c.percent;
        CloseAll(all);
    }
}

TEST_F(MinMapTest, FullMapCoinsOnlyOnceCleared)
{
    Enter(A);
    Visit(B);
    CGIndMinMapAll* all = OpenAll();
    EXPECT_FALSE(all->MapText05()->GetGameObject()->IsActiveSelf());
    EXPECT_FALSE(all->MapIcon05()->GetGameObject()->IsActiveSelf());
    EXPECT_TRUE(all->GetIconObjectList().empty());
    CloseAll(all);
    CGameManager::GameData().SetFlag(CGameFlags::eFLAG::CLEARSAVE, true);
    CGameManager::GameData().SetFlag(static_cast<int>(CGameFlags::eFLAG::TEKUTEKU_0) + A, true);
    all = OpenAll();
    EXPECT_TRUE(all->MapText05()->GetGameObject()->IsActiveSelf());
    EXPECT_TRUE(all->MapIcon05()->GetGameObject()->IsActiveSelf());
    EXPECT_EQ(all->MapText05()->GetText(), CGameManager::StringParam().GetString(45) + "1/3");
    ASSERT_EQ(all->GetIconObjectList().size(), 1u) << "B's coin is still hidden";
    // A weak reference taken while the icon lives: one made afterwards from its address would read
    // a freed object (or the next object built there).
    const WeakRef<GameObject> coin = all->GetIconObjectList()[0];
    ASSERT_NE(coin.Get(), nullptr);
    CloseAll(all);
    Frame();
    EXPECT_EQ(coin.Get(), nullptr) << "closing takes the coin icons away";
}

TEST_F(MinMapTest, FullMapWithoutAWorldMapNeitherOpensNorPauses)
{
    m_Map->SetCurrentParam(-1);
    // Open refuses by returning false, which lets a caller leave out the pause. The frame after it
    // shows that no opening was queued.
    EXPECT_FALSE(CGIndMinMapAll::Open());
    Frame();
    EXPECT_EQ(CGIndMinMapAll::GetInstance()->GetStep(), CGIndMinMapAll::NONE);
    EXPECT_FALSE(CGIndMinMapAll::GetInstance()->GetBaseObject()->IsActiveSelf());
}

TEST_F(MinMapTest, FullMapKeysCloseAndScrollUnlessPadNavigationIsOff)
{
    Enter(B);
    CGIndMinMapAll* all = OpenAll();
    // This switch is static, so it goes back on right after the two presses and stays on for later
    // tests.
    CGameManager::ms_bEnablePadNavigation = false;
    Key(16 /* M */);
    Key(42 /* Backspace */);
    CGameManager::ms_bEnablePadNavigation = true;
    EXPECT_EQ(all->GetStep(), CGIndMinMapAll::MAIN) << "touch only: select and cancel do nothing";
    // right held one tick scrolls 6.5 toward the left of the map
    const glm::vec3 before = all->GetCenter();
    Input::SetKey(79 /* right */, true);
    Frame();
    Input::SetKey(79, false);
    // Moving the view right means moving the map left, so the centre's x goes down.
    EXPECT_FLOAT_EQ(all->GetCenter().x, before.x - 6.5f);
    Frame();
    // With navigation back on, select closes the map just as the close button does.
    Key(16);
    for (int i = 0; i < 60 && all->GetStep() != CGIndMinMapAll::NONE; ++i)
        Frame();
    EXPECT_EQ(all->GetStep(), CGIndMinMapAll::NONE);
}

TEST_F(MinMapTest, FullMapClosedInTheSpecialMissionLeavesTheCornerMapHidden)
{
    Enter(A);
    CGIndMinMapAll* all = OpenAll();
    // Set once the full map is open, because the corner map refuses to open during this mission.
    // Closing still returns the map but must not show the corner panel again.
    CDataLink::ms_RunningMissionId = [] { return CGameManager::SPMISSIONID; };
    CloseAll(all);
    EXPECT_FALSE(m_Map->GetBaseObject()->IsActiveSelf());
}
} // namespace
