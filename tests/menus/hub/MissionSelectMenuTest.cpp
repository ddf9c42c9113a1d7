// The mission select: the world map (completion rates, new marks, the cursor's line, zone markers)
// and the list mode (rows and detail by difficulty, skill bonuses, the checkpoint of the endless-wave
// mission, the yes/no and the hand-over to the scene manager). One tick a frame, seeded, on the
// built-in scene and tables, which each test changes in memory.
#include "core/CGameManager.h"
#include "core/libdef.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/input/Input.h"
#include "engine/platform/Content.h"
#include "engine/platform/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "hud/CGIndCommonDialog.h"
#include "menus/hub/CMissionSelectMenu.h"
#include "mission/CSceneManager.h"
#include "menus/RegisterMenuComponents.h"
#include "support/PlayLayers.h"
#include "support/StandIns.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace
{
using M = CMissionSelectMenu;
using GM = CGameManager;
using D = CGIndCommonDialog;
using STR = CStringParam::eSTRING;

// The tests drive the menu through its click handlers and read results back from three places: the
// menu's own getters, the shared dialog D, and what the menu leaves in m_Gm (the next game status)
// and m_Sm (mission id, wave number). A test changes the tables and save data first and opens the
// screen afterwards, because completion rates, unlocks and the start cursor are expected to be
// ready once Open() returns.
class MissionSelectMenuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine::Log::SetConsoleEnabled(false);
        engine::Screen::SetResolution(1280, 720, false);
        engine::Input::Reset();
        engine::Content::SetRoot(GAME_CONTENT_DIR);
        // A fixed seed makes random draws, such as a zone marker's wait, repeat from run to run.
        engine::Random::Global().Seed(7);
        RegisterPlayLayers();
        RegisterMenuComponents();
        RegisterStandIns({"CPauseMenu"}); // the common UI scene's, beside the menus
        m_Scene = m_World.CreateScene("test");
        m_Gm = engine::GameObject::Create("GameManager", m_Scene)->AddComponent<CGameManager>();
        m_Gm->SetEnabled(false);
        m_Sm = engine::GameObject::Create("SceneManager", m_Scene)->AddComponent<CSceneManager>();
        m_Sm->SetEnabled(false);
        GM::GameData().Init(false);
        // With the map tutorial marked as seen, no dialog comes up over the map while Open() waits
        // for it. The tutorial test sets the flag back to false.
        GM::GameData().SetFlag(GM::eFLAG::TUTORIAL_MISSIONMENU_1, true);
        // The dialog that D::Instance() hands out is used without a null check by the wait
        // helpers, so this scene has to be there before a test body runs. A fatal failure here
        // makes gtest skip the body.
        ASSERT_NE(m_World.GetSceneManager().LoadScene("ind_common"), nullptr);
        Frame(); // the dialog sets itself up
    }
    void TearDown() override { engine::Log::SetConsoleEnabled(true); }

    // The frame counts in the waiting loops are ticks, since one pass is one step of TICK_DIVISOR.
    // Input is moved on before the world steps, so components see the new frame's input.
    void Frame(int n = 1)
    {
        for (int i = 0; i < n; ++i)
        {
            engine::Input::NewFrame();
            m_World.Step(lib::libdef::TICK_DIVISOR);
        }
    }
    // Opens the screen and runs it until the map waits for a touch.
    M* Open()
    {
        // EXPECT is used because gtest's ASSERT macros need a function returning void. On a
        // timeout the menu is still returned with the failure recorded; if there is no menu the
        // result is null, which is why callers check it with ASSERT_NE before going on.
        EXPECT_NE(m_World.GetSceneManager().LoadScene("missionselectmenu"), nullptr);
        M* m = M::Instance();
        for (int i = 0; i < 240 && m && !(m->GetStep() == M::MAIN && m->GetInnerStep() == M::MAIN); ++i)
            Frame();
        EXPECT_TRUE(m && m->GetStep() == M::MAIN && m->GetInnerStep() == M::MAIN);
        return m;
    }
    // Picks a battle line and runs until the list waits for a touch.
    void OpenLine(M* m, int line)
    {
        // The list is ready when the sub step and the inner step are both MAIN; the outer step is
        // not looked at. A failed ASSERT below leaves this helper but not the test that called it.
        m->OnClick_MapIconButton(line);
        for (int i = 0; i < 120 && !(m->GetSubStep() == M::MAIN && m->GetInnerStep() == M::MAIN); ++i)
            Frame();
        ASSERT_EQ(m->GetMenuType(), M::MISSIONSELECT);
        ASSERT_TRUE(m->IsDetailInputOpen());
    }
    void WaitDialog()
    {
        // A click on the dialog is sent only once it has reached MAIN, so tests call this before
        // pressing a button. Sixty ticks is the limit, and the ASSERT reports a dialog that never
        // got there.
        for (int i = 0; i < 60 && D::Instance()->GetStep() != D::MAIN; ++i)
            Frame();
        ASSERT_EQ(D::Instance()->GetStep(), D::MAIN);
    }
    void WaitDialogClosed()
    {
        // Running out of the sixty ticks is not reported here; the caller's next check has to show
        // it. The extra tick after the loop gives the menu a turn to act on the answer, and
        // callers check its sub step straight afterwards.
        for (int i = 0; i < 60 && D::IsRuning(); ++i)
            Frame();
        Frame();
    }

    // A copy of mission row 0 as a new row at the end of the table.
    CMissionParamData& AddMission(int id, int line, int condMission = -1)
    {
        // Row 0 is copied by value because push_back may move the table's storage. For the same
        // reason the returned reference holds only until the next row is added, so callers change
        // the row at once.
        auto& rows = GM::MissionParam().m_Param;
        CMissionParamData row = rows[0];
        row.m_Id = id;
        row.m_BattleLine = line;
        // A value of -1 switches a condition off, so unless condMission is given the new row is
        // unlocked from the start, whatever row 0 asks for.
        row.m_CondMission = condMission;
        row.m_CondMission2 = -1;
        row.m_CondFlag = -1;
        row.m_CounterAttackCount = -1;
        row.m_NameJP = row.m_NameUS = row.m_NameSP = row.m_NameGM = row.m_NameFR = "Mission " + std::to_string(id);
        // The size is read before the push and so equals the new row's own index: in a table of 12
        // rows the new one gets 12. This keeps its save slot apart from the slots of rows added
        // the same way.
        row.m_SaveDataIdx = static_cast<int>(rows.size());
        rows.push_back(row);
        return rows.back();
    }
    // The new and new-clear flags and the menu's mission list work with table indexes, not ids, so
    // tests convert with this first.
    int IdxOf(int id) const { return GM::MissionParam().GetIdxFromId(id); }
    // The score board takes the difficulty first and the mission second, the reverse of this
    // helper. Rank 0 is the best: it shows the first rank sprite, and larger numbers pick later
    // ones.
    static void Clear(int id, int difficult = CGameData::NORMAL, int score = 1234, int rank = 1)
    {
        GM::MissionScoreBoard().SetMissionParam(difficult, id, score, rank);
    }
    static std::string TextOf(const engine::Text* t) { return t ? t->GetText() : "<none>"; }
    static const std::string& Str(int id) { return GM::StringParam().GetString(id); }
    // Keeps only the missions of the built-in table that the test names.
    static void KeepMissions(std::initializer_list<int> ids)
    {
        // Rows are locked and not erased, so table indexes and save slots stay as they were. The
        // rows that are kept still have their own conditions, and rows added after this call are
        // not locked.
        for (CMissionParamData& row : GM::MissionParam().m_Param)
            if (std::find(ids.begin(), ids.end(), row.m_Id) == ids.end())
                row.m_CondFlag = 8000; // never set: locked
    }
    // The argument is a position in the shown list, neither a mission id nor a table index. A
    // missing item or one of another type gives null, while the tests dereference the result
    // directly, so the position must exist.
    const CMissionSelectMenu_ScrollListItem_Mission::Data* Row(M* m, int n)
    {
        auto* item = dynamic_cast<CMissionSelectMenu_ScrollListItem_Mission*>(m->GetDetailScrollList()->GetItem(n));
        return item ? item->GetData() : nullptr;
    }

    engine::World m_World;
    engine::Scene* m_Scene = nullptr;
    CGameManager* m_Gm = nullptr;
    CSceneManager* m_Sm = nullptr;
};

TEST_F(MissionSelectMenuTest, CompletionRatesCountLockedMissionsButNotTheEndlessWaveOne)
{
    // CA: four missions, three cleared (one of them locked); AK: three, one cleared, with the
    // cleared endless-wave mission beside them
    for (int id : {501, 502, 503, 504})
        AddMission(id, M::CA);
    // The last row pushed is 504, which is cleared below although it is locked. CA therefore reads
    // 3 of 4, or 75; leaving out the locked mission would give 2 of 3.
    GM::MissionParam().m_Param.back().m_CondFlag = 8000;
    for (int id : {501, 502, 504})
        Clear(id);
    for (int id : {601, 602, 603})
        AddMission(id, M::AK);
    // A clear on HARD alone is enough for the rate, giving AK 1 of 3, or 33. If the endless-wave
    // mission were counted too, AK would show 4 missions and 50 percent.
    Clear(601, CGameData::HARD);
    for (CMissionParamData& row : GM::MissionParam().m_Param)
        if (row.m_Id == GM::SPMISSIONID)
            row.m_BattleLine = M::AK;
    Clear(GM::SPMISSIONID);
    GM::GameData().SetVal(GM::eVAL::LASTPLAYMISSIONID, 502);
    M* m = Open();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetCompRate(M::CA, M::COMPRATE_COUNT), 4);
    EXPECT_EQ(m->GetCompRate(M::CA, M::COMPRATE_PERCENT), 75);
    EXPECT_EQ(m->GetCompRate(M::AK, M::COMPRATE_COUNT), 3);
    EXPECT_EQ(m->GetCompRate(M::AK, M::COMPRATE_PERCENT), 33);
    // back from a mission of CA: the map opens there
    EXPECT_EQ(m->GetCursor(), M::CA);
    EXPECT_EQ(TextOf(m->GetSelectText(M::LATE_NO)), "075%");
    EXPECT_EQ(TextOf(m->GetSelectText(M::MISSION_TITLE_TEXT)), Str(STR::MISSION_BATTLELINE_0 + static_cast<int>(M::CA)));
    // The scroll position is checked as a range, so the map may shift a little without breaking
    // the test, while a map left at either end still fails.
    EXPECT_GT(m->GetMapScrollView()->GetHorizontalNormalizedPosition(), 0.55f);
    EXPECT_LT(m->GetMapScrollView()->GetHorizontalNormalizedPosition(), 0.65f);
}

TEST_F(MissionSelectMenuTest, CursorStartsOnTheLastPlayedMissionsLineWhenItIsUnlocked)
{
    AddMission(701, M::ARIZ);
    AddMission(702, M::NEST).m_CondFlag = 8000;
    struct Case
    {
        int lastId;
        int cursor;
        int nameId;
    };
    // The three cases are an unlocked mission, a locked one and an id that is not in the table.
    // The last two both fall back to NY, although 702 belongs to another line.
    for (const Case c : {Case{701, M::ARIZ, STR::MISSION_BATTLELINE_7}, Case{702, M::NY, STR::MISSION_BATTLELINE_0},
                         Case{9999, M::NY, STR::MISSION_BATTLELINE_0}})
    {
        SCOPED_TRACE(c.lastId);
        GM::GameData().SetVal(GM::eVAL::LASTPLAYMISSIONID, c.lastId);
        M* m = Open();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->GetCursor(), c.cursor);
        EXPECT_EQ(TextOf(m->GetSelectText(M::MISSION_TITLE_TEXT)), Str(c.nameId));
        // The menu is a single instance, so it is taken down and given two ticks to go before the
        // next case opens a fresh one.
        M::Term();
        Frame(2);
    }
}

TEST_F(MissionSelectMenuTest, NewlyUnlockedMissionsTurnNewOnceAndTheirLineShowsTheMarkAfterTheOpening)
{
    // 100 unlocks with mission 1's clear; 2 was started before (new-clear), so it never turns new,
    // nor does 1, which a new game starts
    Clear(1);
    // This has to be set before the menu loads, because the menu decides which missions turn new
    // during its first tick.
    GM::GameData().SetNewClearMissionFlag(IdxOf(2));
    KeepMissions({1, 2, 100});
    // Open() would run past the opening, and the test has to look at the mark while it is still
    // hidden, so the scene is loaded by hand and stepped once.
    EXPECT_NE(m_World.GetSceneManager().LoadScene("missionselectmenu"), nullptr);
    M* m = M::Instance();
    ASSERT_NE(m, nullptr);
    Frame();
    EXPECT_TRUE(GM::GameData().GetNewMissionFlag(IdxOf(100)));
    EXPECT_FALSE(GM::GameData().GetNewMissionFlag(IdxOf(1))); // a new game has started it
    EXPECT_FALSE(GM::GameData().GetNewMissionFlag(IdxOf(2)));
    EXPECT_TRUE(m->IsWorldMapNew(M::NY));
    EXPECT_FALSE(m->IsWorldMapNew(M::WI));
    // hidden until the map has opened
    EXPECT_FALSE(m->GetNewIcon(M::NY)->IsActiveSelf());
    for (int i = 0; i < 240 && m->GetStep() == M::INIT; ++i)
        Frame();
    EXPECT_TRUE(m->GetNewIcon(M::NY)->IsActiveSelf());
    EXPECT_FALSE(m->GetNewIcon(M::WI)->IsActiveSelf());
    // only unlocked lines show their icon, and their line to the one before
    EXPECT_TRUE(m->GetMapIcon(M::NY)->GetGameObject()->IsActiveSelf());
    EXPECT_FALSE(m->GetMapIcon(M::WI)->GetGameObject()->IsActiveSelf());
    EXPECT_FALSE(m->GetMapLineImage(M::WI)->GetGameObject()->IsActiveSelf());

    // the list marks the new ones; starting mission 100 clears its mark for good
    OpenLine(m, M::NY);
    // The list holds table indexes in table order, so row 1 below is mission 2 and row 2 is
    // mission 100.
    ASSERT_EQ(m->GetMissionIdxList(), (std::vector<int>{IdxOf(1), IdxOf(2), IdxOf(100)}));
    EXPECT_FALSE(Row(m, 1)->isNew);
    EXPECT_TRUE(Row(m, 2)->isNew);
    EXPECT_EQ(Row(m, 2)->newText, Str(STR::UILOCALIZE_NEW));
    m->OnClick_MissionMenu(2);
    m->OnClick_DetailOKButton();
    WaitDialog();
    D::Instance()->OnClickButton_Yes();
    for (int i = 0; i < 200 && m_Gm->GetNextGameStatus() == GM::NONE; ++i)
        Frame();
    EXPECT_EQ(m_Gm->GetNextGameStatus(), GM::GAME);
    EXPECT_EQ(m_Sm->m_MissionId, 100);
    EXPECT_FALSE(m_Sm->m_bNotRetire);
    // Starting the mission drops the new flag and sets the new-clear flag, the same flag that kept
    // mission 2 from turning new above.
    EXPECT_FALSE(GM::GameData().GetNewMissionFlag(IdxOf(100)));
    EXPECT_TRUE(GM::GameData().GetNewClearMissionFlag(IdxOf(100)));
}

TEST_F(MissionSelectMenuTest, ZoneMarkersFollowTheirConditionsAndShareAPoint)
{
    auto& zones = GM::ZonePointParam().m_Param;
    // The built-in zones are removed so that the marker counts below come from these rows alone.
    zones.clear();
    Clear(1);
    GM::GameData().SetFlag(3000, true);
    // After the point number and the size come the mission and the flag that open a zone, then the
    // mission and the flag that close it, with -1 for no condition. Flag 3000 is set, so it opens
    // the second zone on point 3 and closes the second one on point 7.
    const sZonePointParamData rows[] = {
        {0, M::M, -1, -1, -1, -1},   // always
        {0, M::XL, 1, -1, -1, -1},   // the same point, once mission 1 is cleared
        {3, M::S, 2, -1, -1, -1},    // mission 2 not cleared: none
        {3, M::S, 2, 3000, -1, -1},  // but its flag decides alone: shown
        {7, M::L, -1, -1, 1, -1},    // gone with mission 1's clear
        {7, M::L, -1, -1, -1, 3000}, // closed by its flag
        {12, 5, -1, -1, -1, -1},     // no such size: skipped
        {99, M::S, -1, -1, -1, -1},  // no such point
    };
    zones.assign(std::begin(rows), std::end(rows));
    M* m = Open();
    ASSERT_NE(m, nullptr);
    // Markers are counted by their component, so other children of the point do not matter. A
    // missing point fails the EXPECT and counts as 0, without a null dereference. For that reason
    // point 99 is not asked for; it is enough that the menu opens with such a row in the table.
    auto markers = [&](int no) {
        engine::Transform* point = m->GetMapScrollView()->GetTransform()->Find(
            "Viewport/Content/mission_select_map/zone_point_base/zone_point" + std::to_string(no));
        EXPECT_NE(point, nullptr);
        int n = 0;
        for (engine::Transform* c : point ? point->GetChildren() : std::vector<engine::Transform*>{})
            n += c->GetGameObject()->GetComponent<CMissionSelectZone>() != nullptr;
        return n;
    };
    EXPECT_EQ(markers(0), 2);
    EXPECT_EQ(markers(3), 1);
    EXPECT_EQ(markers(7), 0);
    EXPECT_EQ(markers(12), 0);
}

TEST_F(MissionSelectMenuTest, ZoneMarkerWaitsBetween45And105TicksThenOpens)
{
    engine::GameObject* go = engine::GameObject::Create("zone", m_Scene);
    // The marker looks for a child named base, so the child is made before the component first
    // runs.
    engine::GameObject::Create("base", &go->GetTransform());
    auto* zone = go->AddComponent<CMissionSelectZone>();
    Frame();
    EXPECT_FALSE(go->GetTransform().Find("base")->GetGameObject()->IsActiveSelf());
    const float wait = zone->GetWait();
    EXPECT_GE(wait, 45.0f);
    EXPECT_LE(wait, 105.0f);
    // The tick already run above counts as the first. With a wait of 60, for example, the marker
    // must open after 59 to 63 frames. The limit of 200 is well above the longest wait, so a
    // marker that stays shut fails the check and does not hang the test.
    int frames = 1;
    while (zone->GetStep() != CMissionSelectZone::MAIN && frames < 200)
    {
        Frame();
        ++frames;
    }
    EXPECT_NEAR(frames, wait + 1.0f, 2.0f);
    EXPECT_TRUE(go->GetTransform().Find("base")->GetGameObject()->IsActiveSelf());
}

TEST_F(MissionSelectMenuTest, BattleLinesOutsideTheMapAreLeftOff)
{
    int counted = 0;
    for (const CMissionParamData& row : GM::MissionParam().m_Param)
        counted += row.m_Id != GM::SPMISSIONID;
    AddMission(801, 8);
    AddMission(802, -1);
    M* m = Open();
    ASSERT_NE(m, nullptr);
    int sum = 0;
    for (int n = 0; n < M::BTLINE_NUM; ++n)
        sum += m->GetCompRate(n, M::COMPRATE_COUNT);
    EXPECT_EQ(sum, counted);
}

TEST_F(MissionSelectMenuTest, DifficultyChoiceReReadsRowsAndDetailWithoutRebuildingTheList)
{
    // mission 2 cleared only on NORMAL, with its skills complete (it awards none here); 100 cleared
    // on EASY too
    for (CSkillParamData& row : GM::SkillParam().m_Param)
        if (row.m_LearnParam1 == 2)
            row.m_LearnParam1 = 0;
    Clear(1);
    Clear(2, CGameData::NORMAL, 5000, 0);
    Clear(100, CGameData::EASY, 777, 3);
    KeepMissions({1, 2, 100});
    GM::GameData().SetDifficult(CGameData::NORMAL);
    M* m = Open();
    ASSERT_NE(m, nullptr);
    OpenLine(m, M::NY);
    m->OnClick_MissionMenu(1);
    EXPECT_EQ(TextOf(m->GetDetailText(M::SCORE_TEXT_00)), "00005000");
    EXPECT_TRUE(Row(m, 1)->isAlreadyClear);
    EXPECT_EQ(m->GetDetailImage(M::RANK_IMAGE)->m_Sprite, m->GetRankSprites()[0]);
    EXPECT_EQ(Row(m, 1)->color, M::SKILLCOMP_COLOR);

    // This is a copy, kept to compare the shown bonus and respawn texts with the table's values
    // for EASY and HARD.
    const CMissionParamData two = GM::MissionParam().Get(2);
    engine::Dropdown* mode = m->GetModeDropdown();
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->GetValue(), CGameData::NORMAL);
    EXPECT_EQ(mode->m_Options, (std::vector<std::string>{Str(STR::DIFFICULT_0), Str(STR::DIFFICULT_1),
                                                         Str(STR::DIFFICULT_2)}));
    // The item's address is remembered to tell a row filled again from a row built anew. One
    // listener on its button shows that a tap still fires once after the change.
    const auto* rowBefore = m->GetDetailScrollList()->GetItem(1);
    mode->SetValue(CGameData::EASY);
    EXPECT_EQ(GM::GameData().GetDifficult(), CGameData::EASY);
    EXPECT_EQ(m->GetDetailScrollList()->GetItem(1), rowBefore); // re-bound in place, its tap bound once
    EXPECT_EQ(rowBefore->GetComponent<engine::Button>()->GetListenerCount(), 1);
    EXPECT_EQ(m->GetListCursor(), 1);
    EXPECT_FALSE(Row(m, 1)->isAlreadyClear);
    EXPECT_FALSE(m->GetDetailScrollList()->GetItem(1)->GetTransform()->Find("rank")->GetGameObject()->IsActiveSelf());
    EXPECT_FALSE(Row(m, 1)->isMainMission); // cleared on some difficulty
    EXPECT_EQ(Row(m, 1)->color, M::SKILLCOMP_COLOR);
    EXPECT_EQ(m->GetDetailText(M::DETAIL_TITLE_04)->GetColor(), M::SKILLCOMP_COLOR);
    EXPECT_EQ(TextOf(m->GetDetailText(M::SCORE_TEXT_00)), Str(STR::MISSION_SCORE_NONE));
    // Without a clear on the chosen difficulty the detail shows the last rank sprite, which stands
    // for no rank, and the list row hides its rank.
    EXPECT_EQ(m->GetDetailImage(M::RANK_IMAGE)->m_Sprite, m->GetRankSprites().back());
    EXPECT_EQ(TextOf(m->GetDetailText(M::BONUS_TEXT_00)), GM::ItemParam().GetName(two.m_BonusEasy1));
    EXPECT_TRUE(Row(m, 2)->isAlreadyClear);
    EXPECT_EQ(Row(m, 2)->rankSprite, m->GetRankIconSprites()[3]);

    // The shown number of continues is one less than a positive respawn maximum, so 3 reads as 2,
    // while 0 or a negative value is shown unchanged.
    mode->SetValue(CGameData::HARD);
    EXPECT_EQ(TextOf(m->GetDetailText(M::CONTINUE_TEXT_00)),
              std::to_string(two.m_RespawnMax > 0 ? two.m_RespawnMax - 1 : two.m_RespawnMax));
    EXPECT_EQ(TextOf(m->GetDetailText(M::BONUS_TEXT_00)), GM::ItemParam().GetName(two.m_BonusHard1));
    // on the map the drop-down's changes are not the player's
    m->OnClick_DetailBackButton();
    for (int i = 0; i < 60 && m->GetMenuType() != M::TOP; ++i)
        Frame();
    ASSERT_EQ(m->GetMenuType(), M::TOP);
    // The handler is called directly while the map is showing. The difficulty has to stay HARD, as
    // last chosen in the list.
    m->OnModeValueChanged(CGameData::NORMAL);
    EXPECT_EQ(GM::GameData().GetDifficult(), CGameData::HARD);
}

TEST_F(MissionSelectMenuTest, MainMissionIconUntilClearedOnAnyDifficulty)
{
    Clear(1);
    KeepMissions({1, 2, 100});
    // The row is added after KeepMissions, which would have locked it, and is opened by mission
    // 1's clear. A count of 0 marks it as a counter-attack mission, where AddMission's -1 does
    // not. It sits last in the table and so becomes row 3.
    AddMission(901, M::NY, 1).m_CounterAttackCount = 0;
    M* m = Open();
    ASSERT_NE(m, nullptr);
    OpenLine(m, M::NY);
    ASSERT_EQ(m->GetMissionIdxList().size(), 4u);
    EXPECT_FALSE(Row(m, 0)->isMainMission);
    EXPECT_TRUE(Row(m, 1)->isMainMission);  // mission 2
    EXPECT_FALSE(Row(m, 2)->isMainMission); // a free mission
    EXPECT_TRUE(Row(m, 3)->isMainMission);  // a counter-attack mission
    EXPECT_TRUE(m->GetDetailScrollList()->GetItem(1)->GetTransform()->Find("main_icon")->GetGameObject()->IsActiveSelf());
    // No row has been tapped yet, so the detail is already filled when the list opens.
    EXPECT_EQ(TextOf(m->GetDetailText(M::LOCATION_TEXT_00)), Str(STR::MISSION_BATTLELINE_0));
}

TEST_F(MissionSelectMenuTest, EndlessWaveCheckpoints)
{
    // the endless-wave mission alone on NY
    KeepMissions({GM::SPMISSIONID});
    for (CMissionParamData& row : GM::MissionParam().m_Param)
        if (row.m_Id == GM::SPMISSIONID)
        {
            row.m_BattleLine = M::NY;
            row.m_CondMission = -1;
            row.m_CondFlag = -1;
        }
    struct Case
    {
        int checkWave;
        int subStep; // after OK
        int max;     // the highest checkpoint offered
    };
    // The highest checkpoint is the reached wave divided by 20, rounded down and held at 15. Wave
    // 19 gives 0, so the choice is skipped and the yes/no comes at once; 20 gives 1; 320 would
    // give 16 and 1000 would give 50, and both are held at 15.
    for (const Case c : {Case{19, M::YESNODIALOG, 0}, Case{20, M::CHECKPOINT, 1}, Case{320, M::CHECKPOINT, 15},
                         Case{1000, M::CHECKPOINT, 15}})
    {
        SCOPED_TRACE(c.checkWave);
        GM::GameData().m_CheckWaveNo = c.checkWave;
        M* m = Open();
        ASSERT_NE(m, nullptr);
        OpenLine(m, M::NY);
        // A leftover wave number is planted to show that OK resets it to 0 before a checkpoint is
        // chosen.
        m_Sm->m_Wave.m_WaveNo = 40;
        m->OnClick_DetailOKButton();
        EXPECT_EQ(m_Sm->m_Wave.m_WaveNo, 0);
        EXPECT_EQ(m->GetSubStep(), c.subStep);
        EXPECT_FALSE(m->IsDetailInputOpen());
        Frame();
        WaitDialog();
        if (c.subStep == M::CHECKPOINT)
        {
            EXPECT_EQ(D::Instance()->GetFlag(), D::NUMBER);
            EXPECT_EQ(D::GetNumber(), 0);
            D::Instance()->OnClickButton_Minus(); // wraps to the top of the range
            EXPECT_EQ(D::GetNumber(), c.max);
            D::Instance()->OnClickButton_Ok();
            WaitDialogClosed();
            // A checkpoint starts at twenty times its number, so 15 gives wave 300.
            EXPECT_EQ(m_Sm->m_Wave.m_WaveNo, c.max * 20);
            EXPECT_EQ(m->GetSubStep(), M::YESNODIALOG);
            WaitDialog();
        }
        EXPECT_EQ(D::Instance()->GetFlag(), D::YESNO);
        D::Instance()->OnClickButton_No();
        WaitDialogClosed();
        EXPECT_EQ(m->GetSubStep(), M::MAIN);
        EXPECT_EQ(m->GetInnerStep(), M::MAIN);
        EXPECT_TRUE(m->IsDetailInputOpen());
        M::Term();
        Frame(2);
    }
}

TEST_F(MissionSelectMenuTest, CheckpointThreeStartsAtWave60AndCancelReturnsToTheList)
{
    KeepMissions({GM::SPMISSIONID});
    for (CMissionParamData& row : GM::MissionParam().m_Param)
        if (row.m_Id == GM::SPMISSIONID)
        {
            row.m_BattleLine = M::NY;
            row.m_CondMission = -1;
            row.m_CondFlag = -1;
        }
    // Wave 100 offers checkpoints up to 5, so three presses of plus stay inside the range and do
    // not wrap.
    GM::GameData().m_CheckWaveNo = 100;
    M* m = Open();
    ASSERT_NE(m, nullptr);
    OpenLine(m, M::NY);
    // cancel at the checkpoint: back in the list, nothing chosen
    m->OnClick_DetailOKButton();
    Frame();
    WaitDialog();
    D::Instance()->OnClickButton_No();
    WaitDialogClosed();
    EXPECT_EQ(m->GetSubStep(), M::MAIN);
    EXPECT_TRUE(m->IsDetailInputOpen());
    EXPECT_EQ(m_Sm->m_Wave.m_WaveNo, 0);
    // checkpoint 3, yes: the mission starts from wave 60
    m->OnClick_DetailOKButton();
    Frame();
    WaitDialog();
    for (int i = 0; i < 3; ++i)
        D::Instance()->OnClickButton_Plus();
    D::Instance()->OnClickButton_Ok();
    // Two dialogs follow each other here. Without waiting for the number dialog to close,
    // WaitDialog could return at once on that one, and the yes would go to the wrong dialog.
    WaitDialogClosed();
    WaitDialog();
    D::Instance()->OnClickButton_Yes();
    for (int i = 0; i < 200 && m_Gm->GetNextGameStatus() == GM::NONE; ++i)
        Frame();
    EXPECT_EQ(m_Sm->m_Wave.m_WaveNo, 60);
    EXPECT_EQ(m_Sm->m_MissionId, GM::SPMISSIONID);
    EXPECT_NE(m_Gm->GetNextGameStatus(), GM::NONE);
}

TEST_F(MissionSelectMenuTest, SkillBonusesShowTheBetterRankFirstAndClearCountsAsChecks)
{
    // mission 100 awards two roots: a C-rank clear skill, then an A-rank one needing three clears
    auto& skills = GM::SkillParam().m_Param;
    // A parent index of -1 makes the skill a root. As with missions, the index is taken from the
    // size before the push. Rank 1 is shown as A and rank 3 as C.
    auto add = [&](int id, int learnType, int rank, int clears) {
        CSkillParamData row;
        row.m_Id = id;
        row.m_NameJP = row.m_NameUS = row.m_NameSP = row.m_NameGM = row.m_NameFR = row.m_NamePR =
            "Skill " + std::to_string(id);
        row.m_LearnType = learnType;
        row.m_LearnParam1 = 100;
        row.m_LearnParam3 = clears;
        row.m_LearnRank = rank;
        row.m_Idx = static_cast<int>(skills.size());
        row.m_ParentIdx = -1;
        row.m_ChildIdx = -1;
        skills.push_back(row);
    };
    // The built-in skills are detached from mission 100 before the two new ones are added; done
    // afterwards, this would detach those as well.
    for (CSkillParamData& row : skills)
        if (row.m_LearnParam1 == 100)
            row.m_LearnParam1 = 0;
    add(9001, static_cast<int>(CSkillParamData::eLEARNTYPE::MISSIONCLEAR), 3, 0);
    add(9002, static_cast<int>(CSkillParamData::eLEARNTYPE::MISSIONCLEAR2), 1, 3);
    // The last row is skill 9002. It is given count slot 1, and the score board is told of one
    // clear for mission 100, which ticks one of its three checks.
    skills.back().m_SkillGetNumBuffIdx = 1;
    GM::MissionScoreBoard().SetSkillGetNum(100, 1, 1);
    Clear(1);
    KeepMissions({1, 100});
    M* m = Open();
    ASSERT_NE(m, nullptr);
    OpenLine(m, M::NY);
    m->OnClick_MissionMenu(1);
    EXPECT_EQ(TextOf(m->SkillBonusText01(0)), "Skill 9002");
    EXPECT_EQ(TextOf(m->SkillBonusText00(0)), engine::Format(Str(STR::MISSION_SKILLGET), {"A"}));
    EXPECT_EQ(TextOf(m->SkillBonusText01(1)), "Skill 9001");
    EXPECT_EQ(TextOf(m->SkillBonusText00(1)), engine::Format(Str(STR::MISSION_SKILLGET), {"C"}));
    const auto& on = m->GetSkillCheckSprites()[1];
    const auto& off = m->GetSkillCheckSprites()[0];
    // three checks for three clears, one of them done; the fourth hidden
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(m->GetSkillCheckImage(0, k)->GetGameObject()->IsActiveSelf(), k < 3) << k;
    EXPECT_EQ(m->GetSkillCheckImage(0, 0)->m_Sprite, on);
    EXPECT_EQ(m->GetSkillCheckImage(0, 1)->m_Sprite, off);
    // a plain clear skill: one check, off until learned
    EXPECT_TRUE(m->GetSkillCheckImage(1, 0)->GetGameObject()->IsActiveSelf());
    EXPECT_FALSE(m->GetSkillCheckImage(1, 1)->GetGameObject()->IsActiveSelf());
    EXPECT_EQ(m->GetSkillCheckImage(1, 0)->m_Sprite, off);

    // mission 1 awards none here: both lines blank, no checks
    for (CSkillParamData& row : skills)
        if (row.m_LearnParam1 == 1)
            row.m_LearnParam1 = 0;
    m->OnClick_MissionMenu(0);
    for (int line = 0; line < 2; ++line)
    {
        EXPECT_EQ(TextOf(m->SkillBonusText00(line)), Str(STR::BLANK16));
        EXPECT_FALSE(m->SkillBonusText01(line)->GetGameObject()->IsActiveSelf());
        for (int k = 0; k < 4; ++k)
            EXPECT_FALSE(m->GetSkillCheckImage(line, k)->GetGameObject()->IsActiveSelf());
    }
}

TEST_F(MissionSelectMenuTest, BackFromTheListReturnsToTheMapAndBackFromTheMapToTheBase)
{
    Clear(1);
    M* m = Open();
    ASSERT_NE(m, nullptr);
    OpenLine(m, M::NY);
    m->OnClick_DetailBackButton();
    // Input closes within the click itself, while the return to the map takes some ticks, so a
    // second tap on the way has nothing to hit.
    EXPECT_FALSE(m->IsDetailInputOpen());
    for (int i = 0; i < 60 && m->GetMenuType() != M::TOP; ++i)
        Frame();
    EXPECT_EQ(m->GetMenuType(), M::TOP);
    EXPECT_EQ(m->GetSubStep(), M::MAIN);
    EXPECT_FALSE(m->GetDetailPanel()->IsActiveSelf());
    Frame();
    EXPECT_TRUE(m->IsSelectInputOpen());
    // OK on an empty list does nothing
    m->OnClick_MapIconButton(M::DETH);
    for (int i = 0; i < 60 && m->GetInnerStep() != M::MAIN; ++i)
        Frame();
    // No unlocked mission lies on DETH here, so its list opens empty. The sub step staying at MAIN
    // after OK shows that no yes/no was started.
    EXPECT_TRUE(m->GetMissionIdxList().empty());
    m->OnClick_DetailOKButton();
    EXPECT_EQ(m->GetSubStep(), M::MAIN);
    m->OnClick_DetailBackButton();
    for (int i = 0; i < 60 && m->GetMenuType() != M::TOP; ++i)
        Frame();
    Frame();
    m->OnClick_BackButton();
    for (int i = 0; i < 120 && m_Gm->GetNextGameStatus() == GM::NONE; ++i)
        Frame();
    EXPECT_EQ(m->GetStep(), M::EXIT);
    EXPECT_EQ(m_Gm->GetNextGameStatus(), GM::BASEMENU);
}

TEST_F(MissionSelectMenuTest, MapTutorialOpensOnceAndHoldsTheMap)
{
    GM::GameData().SetFlag(GM::eFLAG::TUTORIAL_MISSIONMENU_1, false);
    // The scene is loaded by hand because the loop has to stop as soon as the dialog starts, and
    // Open() does not look for that.
    EXPECT_NE(m_World.GetSceneManager().LoadScene("missionselectmenu"), nullptr);
    M* m = M::Instance();
    for (int i = 0; i < 240 && !D::IsRuning(); ++i)
        Frame();
    ASSERT_TRUE(D::IsRuning());
    EXPECT_EQ(D::GetTitle(), Str(STR::TUTORIAL_TITLE_MISSIONMENU_1));
    // The flag is set when the tutorial opens, not when it is closed, so it is already true while
    // the dialog is still up.
    EXPECT_TRUE(GM::GameData().GetFlag(GM::eFLAG::TUTORIAL_MISSIONMENU_1));
    Frame(5);
    EXPECT_FALSE(m->IsSelectInputOpen());
    WaitDialog();
    D::Instance()->OnClickButton_Ok();
    WaitDialogClosed();
    Frame();
    EXPECT_TRUE(m->IsSelectInputOpen());
    // One more tick has passed since the dialog closed, so a tutorial that opened again would show
    // here.
    EXPECT_FALSE(D::IsRuning());
}
} // namespace
