#include "TitleFixture.h"

#include "core/CDebugGUIList.h"
#include "core/CInputManager.h"
#include "core/data/CEquipParam.h"
#include "core/data/CFieldParam.h"
#include "core/data/CMissionParam.h"
#include "engine/platform/Screen.h"
#include "engine/ui/ImmediateGui.h"
#include "engine/ui/UIDrawList.h"
#include "mission/CSceneManager.h"
#include "screens/CDebugMenu.h"

#include <cstdio>

namespace
{
using GM = CGameManager;

struct sPrinted
{
    glm::vec2 m_Pos;
    std::string m_Str;
    glm::vec4 m_Color;
};

// Lines "line<i>", except those in m_Blank, which print nothing; the printed lines are recorded.
class CRecordingMenu : public CDebugMenu
{
public:
    std::vector<sPrinted> m_Printed;
    std::vector<int> m_Blank;
    std::vector<int> m_Updated; // the codes Update passed to Menu

    void Menu(int cursor) override
    {
        if (cursor < TITLE || cursor == OK)
            m_Updated.push_back(cursor);
        else if (cursor == TITLE)
            PrintMenu("title");
        else if (std::find(m_Blank.begin(), m_Blank.end(), cursor - DRAW) == m_Blank.end())
            PrintMenu("line" + std::to_string(cursor - DRAW));
    }

protected:
    void PrintLine(float x, float y, const std::string& str, const glm::vec4& color) override
    {
        m_Printed.push_back({{x, y}, str, color});
    }
};

class DebugMenuTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        engine::Gui::Reset();
        m_Input = CInputManager::GetInstance();
        ASSERT_NE(m_Input, nullptr);
        m_Input->SetEnabled(false); // the test writes the pad record itself
    }
    void TearDown() override
    {
        engine::Gui::Reset();
        CDebugGUIList::ms_EffectTemplates = nullptr;
        ScreenTest::TearDown();
    }
    // The pad of one update: held bits, and those that went down this frame.
    void SetPad(ePAD held, ePAD down = ePAD::NONE)
    {
        m_Input->m_Pad = sPAD{};
        m_Input->m_Pad.normal = held | down;
        m_Input->m_Pad.trigger = down;
        m_Input->m_Pad.rep = held | down;
    }
    // A GUI point (top-left origin) in the touches' space.
    static glm::vec2 Screen(glm::vec2 gui) { return {gui.x, static_cast<float>(engine::Screen::Height()) - gui.y}; }

    CInputManager* m_Input = nullptr;
};

TEST_F(DebugMenuTest, TwentyLinesWithTheCursorOnFifteenDrawFourToFifteenAndABlankLineShowsDashes)
{
    CRecordingMenu menu;
    menu.Init(20, {100.0f, 50.0f}, 300.0f, true);
    menu.m_Cursor = 15;
    menu.m_Blank = {9};
    menu.Draw();
    ASSERT_EQ(menu.m_Printed.size(), 13u); // the title, then 12 lines
    EXPECT_EQ(menu.m_Printed[0].m_Str, "title");
    EXPECT_EQ(menu.m_Printed[0].m_Pos, glm::vec2(100.0f, 20.0f)); // one row above the first line
    for (int i = 0; i < 12; ++i)
    {
        const sPrinted& p = menu.m_Printed[static_cast<size_t>(i + 1)];
        EXPECT_EQ(p.m_Str, i + 4 == 9 ? "------------" : "line" + std::to_string(i + 4)) << i;
        EXPECT_EQ(p.m_Pos, glm::vec2(100.0f, 50.0f + 30.0f * static_cast<float>(i))) << i;
    }
    // the cursor line, last, in the cursor colour; the others in the default grey; alpha 0.5
    EXPECT_EQ(menu.m_Printed.back().m_Color, glm::vec4(0.0f, 0.25f, 0.5f, 0.5f));
    EXPECT_EQ(menu.m_Printed[1].m_Color, glm::vec4(0.5f, 0.5f, 0.5f, 0.5f));

    // a paused menu dims its text; an inactive one draws nothing
    menu.m_Printed.clear();
    menu.m_bPause = true;
    menu.Draw();
    EXPECT_EQ(menu.m_Printed[1].m_Color.a, 0.25f);
    menu.m_Printed.clear();
    menu.m_bActive = false;
    menu.Draw();
    EXPECT_TRUE(menu.m_Printed.empty());
}

TEST_F(DebugMenuTest, ShortMenusShowEveryLineFromTheTop)
{
    CRecordingMenu menu;
    menu.Init(3, {0.0f, 0.0f}, 100.0f, true);
    menu.m_Cursor = 2;
    menu.Draw();
    ASSERT_EQ(menu.m_Printed.size(), 4u);
    EXPECT_EQ(menu.m_Printed[1].m_Str, "line0");
    EXPECT_EQ(menu.m_Printed[3].m_Str, "line2");
}

TEST_F(DebugMenuTest, TheCursorWrapsOnAPressAndStopsAtTheEndsWhenHeld)
{
    struct sCase
    {
        int m_Lines, m_From;
        bool m_bPageScroll;
        ePAD m_Held, m_Down;
        int m_To;
    };
    const sCase cases[] = {
        {6, 0, false, ePAD::UP, ePAD::UP, 5},     // pressed on line 0: the last line
        {6, 0, false, ePAD::UP, ePAD::NONE, 0},   // held on line 0: stays
        {6, 5, false, ePAD::DOWN, ePAD::DOWN, 0}, // pressed on the last: line 0
        {6, 5, false, ePAD::DOWN, ePAD::NONE, 5}, // held on the last: stays
        {6, 3, false, ePAD::UP, ePAD::NONE, 2},
        {6, 3, false, ePAD::LEFT, ePAD::LEFT, 3}, // no page scroll: left is the line's
        {30, 20, true, ePAD::LEFT, ePAD::NONE, 8},
        {30, 5, true, ePAD::LEFT, ePAD::LEFT, 0},  // below 0 from line 5: line 0
        {30, 0, true, ePAD::LEFT, ePAD::LEFT, 29}, // from line 0, pressed: the last line
        {30, 0, true, ePAD::LEFT, ePAD::NONE, 0},
        {30, 25, true, ePAD::RIGHT, ePAD::RIGHT, 29}, // past the end from elsewhere: the last line
        {30, 29, true, ePAD::RIGHT, ePAD::RIGHT, 0},  // from the last, pressed: line 0
        {30, 29, true, ePAD::RIGHT, ePAD::NONE, 29},
    };
    for (const sCase& c : cases)
    {
        CRecordingMenu menu;
        menu.Init(c.m_Lines, {0.0f, 0.0f}, 100.0f, true);
        menu.m_bPageScroll = c.m_bPageScroll;
        menu.m_Cursor = c.m_From;
        SetPad(c.m_Held, c.m_Down);
        menu.Update();
        EXPECT_EQ(menu.m_Cursor, c.m_To) << c.m_Lines << " lines from " << c.m_From;
        EXPECT_EQ(menu.m_Updated, (std::vector<int>{CDebugMenu::UPDATE + c.m_To, CDebugMenu::OK}));
    }
}

TEST_F(DebugMenuTest, ASubMenuPausesItsParentAndEachSkipsTheFrameOfTheKeyThatSwitched)
{
    CRecordingMenu parent, sub;
    parent.Init(6, {0.0f, 0.0f}, 100.0f, true);
    sub.Init(4, {0.0f, 0.0f}, 100.0f, false);
    sub.OpenSubMenu(&parent);
    EXPECT_TRUE(parent.m_bPause);
    SetPad(ePAD::DOWN, ePAD::DOWN);
    parent.Update();
    sub.Update(); // the frame of the opening key
    EXPECT_EQ(parent.m_Cursor, 0);
    EXPECT_EQ(sub.m_Cursor, 0);
    sub.Update();
    EXPECT_EQ(sub.m_Cursor, 1);
    sub.CloseSubMenu();
    EXPECT_FALSE(sub.m_bActive);
    EXPECT_FALSE(parent.m_bPause);
    parent.Update(); // skipped
    EXPECT_EQ(parent.m_Cursor, 0);
    parent.Update();
    EXPECT_EQ(parent.m_Cursor, 1);
}

TEST_F(DebugMenuTest, LeversStepWrapAndTakeTheShoulderSteps)
{
    struct sCase
    {
        int m_Val;
        ePAD m_Pad;
        int m_To;
        bool m_bActed;
    };
    const sCase cases[] = {
        {9, ePAD::RIGHT, 0, true},                                                // 11 exceeds 10: the minimum
        {1, ePAD::LEFT, 10, true},                                                // -1 falls below 0: the maximum
        {4, ePAD::RIGHT, 6, true},           {4, ePAD::RIGHT | ePAD::L, 7, true}, // add2 with L held
        {4, ePAD::RIGHT | ePAD::R, 8, true},                                      // add3 with R held
        {4, ePAD::NONE, 4, false},
    };
    for (const sCase& c : cases)
    {
        SetPad(c.m_Pad);
        int v = c.m_Val;
        EXPECT_EQ(CDebugMenu::LeverInt(v, 0, 10, 2, 3, 4), c.m_bActed) << c.m_Val;
        EXPECT_EQ(v, c.m_To) << c.m_Val;
    }
    SetPad(ePAD::LEFT);
    float f = 0.25f;
    EXPECT_TRUE(CDebugMenu::LeverFloat(f, 0.0f, 1.0f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(f, 1.0f);
    bool b = false;
    EXPECT_TRUE(CDebugMenu::LeverBool(b));
    EXPECT_TRUE(b);
    SetPad(ePAD::UP);
    EXPECT_FALSE(CDebugMenu::LeverBool(b));
    EXPECT_TRUE(b);
}

TEST_F(DebugMenuTest, PickListsListTheirTablesAndPickNothingUntilARowIsTapped)
{
    CDebugGUIList list;
    EXPECT_EQ(list.UpdateMissionParam(), 0); // closed: nothing, and nothing drawn
    EXPECT_EQ(list.UpdateCharaParam(), nullptr);
    EXPECT_EQ(engine::Gui::FrameDrawList().TriangleCount(), 0u);

    list.Open({800.0f, 40.0f, 400.0f, 200.0f}, 3);
    EXPECT_EQ(list.GetCursor(), -1); // the cursor argument does not pick
    EXPECT_EQ(list.UpdateEquipParam(CEquipParamData::NONE), 0);
    EXPECT_EQ(list.GetNum(), GM::EquipParam().GetNum());
    const CEquipParamData first = GM::EquipParam().GetFromIdx(0);
    EXPECT_EQ(list.GetLabels()[0], first.m_NameJP + "[" + first.m_Code + "]");
    EXPECT_GT(engine::Gui::FrameDrawList().TriangleCount(), 0u);
    EXPECT_EQ(list.UpdateEquipParam(99), 0); // a type no row has: an empty list
    EXPECT_EQ(list.GetNum(), 0);
    EXPECT_EQ(list.UpdateBadStatus(), 0);
    ASSERT_EQ(list.GetNum(), 19);
    EXPECT_EQ(list.GetLabels()[18], "DUALTECUP");
    EXPECT_EQ(list.UpdateDemoList(), 0);
    ASSERT_GT(GM::DemoParam().GetNum(), 0);
    char demo[16];
    std::snprintf(demo, sizeof demo, "demo%04d", GM::DemoParam().GetId(0));
    EXPECT_EQ(list.GetLabels()[0], demo);

    // a tap on the second mission row picks it, and it stays picked
    const CMissionParam& missions = GM::MissionParam();
    ASSERT_GE(missions.GetNum(), 2);
    const glm::vec2 row1 = Screen({900.0f, 40.0f + CDebugGUIList::LISTSIZE * 1.5f});
    engine::Input::TouchDown(3, row1);
    Frame();
    EXPECT_EQ(list.UpdateMissionParam(), 0);
    EXPECT_EQ(list.GetLabels()[1], missions.GetIdx(1).m_NameUS);
    engine::Input::TouchUp(3);
    Frame();
    EXPECT_EQ(list.UpdateMissionParam(), missions.GetIdx(1).m_Id);
    Frame();
    EXPECT_EQ(list.UpdateMissionParam(), missions.GetIdx(1).m_Id);
    // opening again picks nothing
    list.Open({800.0f, 40.0f, 400.0f, 200.0f}, 1);
    EXPECT_EQ(list.UpdateMissionParam(), 0);
    list.Close();
    EXPECT_EQ(list.UpdateMissionParam(), 0);
}

TEST_F(DebugMenuTest, ADragScrollsTheListWithinItsLengthAndPicksNothing)
{
    CDebugGUIList list;
    list.Open({800.0f, 100.0f, 300.0f, 104.0f}, 0); // four rows show
    EXPECT_EQ(list.UpdateBadStatus(), 0);
    glm::vec2 p = Screen({900.0f, 190.0f});
    engine::Input::TouchDown(3, p);
    Frame();
    list.UpdateBadStatus();
    for (int i = 0; i < 4; ++i) // the finger goes up 60 pixels: the content follows
    {
        p.y += 15.0f;
        engine::Input::TouchMove(3, p);
        Frame();
        list.UpdateBadStatus();
    }
    EXPECT_FLOAT_EQ(list.m_Scroll.y, 60.0f);
    for (int i = 0; i < 10; ++i) // and on, far past the end
    {
        p.y += 100.0f;
        engine::Input::TouchMove(3, p);
        Frame();
        list.UpdateBadStatus();
    }
    EXPECT_FLOAT_EQ(list.m_Scroll.y, 19.0f * CDebugGUIList::LISTSIZE - 104.0f);
    engine::Input::TouchUp(3);
    Frame();
    EXPECT_EQ(list.UpdateBadStatus(), 0);
    EXPECT_EQ(list.GetCursor(), -1);
    // a tap now picks the row shown under it: the last one at the bottom
    const glm::vec2 bottom = Screen({900.0f, 100.0f + 104.0f - 5.0f});
    engine::Input::TouchDown(3, bottom);
    Frame();
    list.UpdateBadStatus();
    engine::Input::TouchUp(3);
    Frame();
    EXPECT_EQ(list.UpdateBadStatus(), 18);
}

TEST_F(DebugMenuTest, AnEffectWithoutATemplateIsListedAsNone)
{
    CDebugGUIList::ms_EffectTemplates = [] { return std::vector<std::string>{"eft_burst", "", "eft_smoke"}; };
    CDebugGUIList list;
    list.Open({0.0f, 0.0f, 300.0f, 300.0f}, 0);
    EXPECT_EQ(list.UpdateEffectList(), 0);
    EXPECT_EQ(list.GetLabels(), (std::vector<std::string>{"eft_burst", "none", "eft_smoke"}));
}

TEST_F(DebugMenuTest, TheGameMenuAddsTheEquipmentPickedByKeysAndStartsAPickedMission)
{
    engine::GameObject::Create("SceneManager", m_Scene)->AddComponent<CSceneManager>();
    CGameManagerDebugMenu menu;
    menu.m_bActive = true;
    auto step = [&](ePAD held, ePAD down = ePAD::NONE) {
        SetPad(held, down);
        menu.Update();
        SetPad(ePAD::NONE);
        menu.Draw();
    };
    // to the equipment line, OK opens the list (every row: type ALL)
    for (int i = 0; i < CGameManagerDebugMenu::LINE_EQUIP; ++i)
        step(ePAD::DOWN, ePAD::DOWN);
    step(CInputManager::GetOK(), CInputManager::GetOK());
    ASSERT_TRUE(menu.IsListOpen());
    EXPECT_EQ(m_GM->m_DebugGUIListType, GM::DEBUGGUILIST_EQUIP);
    step(ePAD::NONE); // the frame of the opening key
    step(ePAD::DOWN, ePAD::DOWN);
    step(ePAD::DOWN, ePAD::DOWN);   // the second row
    EXPECT_TRUE(menu.IsListOpen()); // moving the highlight picks nothing
    const int before = GM::EquipData().GetNum(GM::EquipParam().GetFromIdx(1).m_Id);
    step(CInputManager::GetOK(), CInputManager::GetOK());
    EXPECT_FALSE(menu.IsListOpen());
    EXPECT_EQ(GM::EquipData().GetNum(GM::EquipParam().GetFromIdx(1).m_Id), before + 1);

    // CANCEL closes a list and picks nothing
    step(ePAD::NONE); // the frame of the picking key
    for (int i = 0; i < CGameManagerDebugMenu::LINE_EQUIP; ++i)
        step(ePAD::UP, ePAD::UP);
    ASSERT_EQ(menu.m_Cursor, CGameManagerDebugMenu::LINE_MISSION);
    step(ePAD::NONE);
    step(CInputManager::GetOK(), CInputManager::GetOK());
    ASSERT_TRUE(menu.IsListOpen());
    step(ePAD::NONE);
    step(CInputManager::GetCANCEL(), CInputManager::GetCANCEL());
    EXPECT_FALSE(menu.IsListOpen());
    EXPECT_EQ(m_GM->GetNextGameStatus(), GM::NONE);

    // a field picked by keys: the next mission starts on it
    step(ePAD::NONE);
    step(ePAD::DOWN, ePAD::DOWN);
    step(ePAD::DOWN, ePAD::DOWN);
    ASSERT_EQ(menu.m_Cursor, CGameManagerDebugMenu::LINE_FIELD);
    step(CInputManager::GetOK(), CInputManager::GetOK());
    step(ePAD::NONE);
    step(ePAD::DOWN, ePAD::DOWN);
    step(CInputManager::GetOK(), CInputManager::GetOK());
    const std::string field = GM::FieldParam().GetCode(0);
    EXPECT_EQ(menu.m_Field, field);
    step(ePAD::NONE);
    step(ePAD::UP, ePAD::UP);
    step(ePAD::UP, ePAD::UP);

    // a tap on the first mission starts it, also when the keys had highlighted it
    step(ePAD::NONE);
    step(CInputManager::GetOK(), CInputManager::GetOK());
    step(ePAD::NONE);
    step(ePAD::DOWN, ePAD::DOWN);
    ASSERT_EQ(m_GM->m_DebugGUIList->GetCursor(), 0);
    EXPECT_EQ(m_GM->GetNextGameStatus(), GM::NONE);
    const engine::Gui::Rect r = CGameManagerDebugMenu::LIST_RECT;
    engine::Input::TouchDown(3, Screen({r.x + 20.0f, r.y + 10.0f}));
    Frame();
    step(ePAD::NONE);
    engine::Input::TouchUp(3);
    Frame();
    step(ePAD::NONE);
    EXPECT_FALSE(menu.IsListOpen());
    EXPECT_FALSE(menu.m_bActive); // out of the mission's way
    EXPECT_EQ(m_GM->GetNextGameStatus(), GM::GAME);
    EXPECT_EQ(CSceneManager::GetMissionId(), GM::MissionParam().GetIdx(0).m_Id);
    EXPECT_EQ(CSceneManager::GetInstance()->m_ReqStartFieldName, field);
}

} // namespace
