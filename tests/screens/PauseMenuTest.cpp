// The pause window over a paused mission: opening, resume, and retire or return to base with their
// dialogs, one tick a frame while the time scale is 0.
#include "FailingWrites.h"
#include "MissionEndFixture.h"
#include "engine/ui/Text.h"
#include "screens/CPauseMenu.h"
#include "stage/CFade.h"

namespace
{
using P = CPauseMenu;
using D = CGIndCommonDialog;
using STR = CStringParam::eSTRING;

// Opens the pause window over a mission, taps its buttons and follows the step, the pause state,
// the joystick type and the requested status until the window closes or the game is sent
// elsewhere. The mission has to be set before the window opens, since the label and state of the
// second button depend on it. Leaving the mission goes through a confirm dialog, then a save for a
// free mission, then a fade, and the status request comes last. Tests that leave this way lift the
// pause themselves at the end.
class PauseMenuTest : public MissionEndTest
{
protected:
    void SetUp() override
    {
        MissionEndTest::SetUp();
        m_Menu = P::GetInstance();
        ASSERT_NE(m_Menu, nullptr);
        m_Vj = CVirtualJoystick::Instance();
        ASSERT_NE(m_Vj, nullptr);
    }
    // What the mission flow does on the pause button.
    void OpenPaused()
    {
        P::Open();
        CGameManager::SetPause(true);
    }
    // The buttons respond from the main step on, so tests that tap them open the window through
    // this.
    void OpenAndWait()
    {
        OpenPaused();
        ASSERT_TRUE(RunUntil([this] { return m_Menu->GetStep() == P::MAIN; }));
    }
    std::string Text(int id) const { return m_Menu->GetText(id)->GetText(); }
    P* m_Menu = nullptr;
    CVirtualJoystick* m_Vj = nullptr;
};

TEST_F(PauseMenuTest, HiddenUntilOpenedAndButtonsDeadDuringTheOpening)
{
    EXPECT_FALSE(m_Menu->IsEnabled());
    EXPECT_EQ(m_Menu->GetStep(), P::NONE);
    EXPECT_FALSE(m_Menu->GetText(P::HELP_TEXT)->GetGameObject()->IsActiveSelf());
    EXPECT_FALSE(m_Menu->GetText(P::BUTTON_INFO_TEXT)->GetGameObject()->IsActiveSelf());
    // With a mission that allows leaving, both buttons would act in the main step; their silence
    // below is due to the opening alone.
    SetMission(100, false);
    OpenPaused();
    Frame(2);
    // Step 1 is part of the opening. The two taps take four frames in all, and neither may start
    // an exit or a dialog.
    ASSERT_EQ(m_Menu->GetStep(), 1);
    Tap(m_Menu->GetButton(P::BUTTON0));
    Tap(m_Menu->GetButton(P::BUTTON1));
    EXPECT_NE(m_Menu->GetStep(), P::EXIT);
    EXPECT_NE(m_Menu->GetStep(), P::RETIRE_DIALOG);
    EXPECT_FALSE(D::IsRuning());
    // the opening runs on unscaled time, so the paused game does not hold it
    ASSERT_TRUE(RunUntil([this] { return m_Menu->GetStep() == P::MAIN; }, 60));
    EXPECT_EQ(Text(P::TITLE), Str(STR::UILOCALIZE_PAUSE_MENU));
    EXPECT_EQ(Text(P::BUTTON0_TEXT), Str(STR::PAUSEMENU_RESUME));
}

TEST_F(PauseMenuTest, ResumeRestoresTheControlTypeOfTheOpeningAndUnpauses)
{
    SetMission(1, false);
    // Three different types show that the window puts back the one it found rather than a fixed
    // one.
    for (const CVirtualJoystick::eTYPE type :
         {CVirtualJoystick::GAMEPAD, CVirtualJoystick::DEMOPAD, CVirtualJoystick::DEBUG})
    {
        SCOPED_TRACE(type);
        m_Vj->SetType(type);
        OpenAndWait();
        EXPECT_EQ(m_Vj->GetVPType(), CVirtualJoystick::OFF);
        EXPECT_TRUE(CGameManager::TstPause());
        Tap(m_Menu->GetButton(P::BUTTON0));
        EXPECT_EQ(m_Menu->GetCursor(), P::RESUME);
        ASSERT_TRUE(RunUntil([this] { return !m_Menu->IsEnabled(); }, 60));
        EXPECT_EQ(m_Menu->GetStep(), P::NONE);
        // The window's first child must be inactive as well as the component being disabled.
        EXPECT_FALSE(m_Menu->GetGameObject()->GetTransform().GetChildren().front()->GetGameObject()->IsActiveSelf());
        EXPECT_EQ(m_Vj->GetVPType(), type);
        EXPECT_FALSE(CGameManager::TstPause());
        EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    }
}

TEST_F(PauseMenuTest, RetireOrReturnToBaseByMissionKind)
{
    // One row per kind of mission: the label of the second button, the dialog text, the status
    // requested and whether a save is written.
    struct Case
    {
        int missionId;
        STR button;
        STR body;
        CGameManager::eGAMESTATUS next;
        bool saved;
    };
    // 100 is a free mission, 2 a story mission, 180 the wave mission; 999 is in no row
    for (const Case c :
         {Case{100, STR::PAUSEMENU_RETURNBASE, STR::PAUSEMENU_RETURNBASE_BODY_DIALOG, CGameManager::BASEMENU, true},
          Case{2, STR::PAUSEMENU_RETIRE, STR::PAUSEMENU_RETIRE_DIALOG_BODY2, CGameManager::MISSIONFAILD, false},
          Case{180, STR::PAUSEMENU_RETIRE, STR::PAUSEMENU_RETIRE_DIALOG_BODY, CGameManager::MISSIONFAILD, false},
          Case{999, STR::PAUSEMENU_RETIRE, STR::PAUSEMENU_RETIRE_DIALOG_BODY2, CGameManager::MISSIONFAILD, false}})
    {
        SCOPED_TRACE(c.missionId);
        // A file saved by an earlier pass would make the retire rows look as if they had saved.
        std::filesystem::remove_all(m_Dir);
        // Makes GAME the requested status again, so that the wait further down can detect the
        // change by comparing with it.
        m_Gm->SetGameStatus(CGameManager::GAME);
        CGameManager::GameData().m_BaseMenuStep = CGameData::MENU;
        // Retire rows keep their items, so without clearing, the pass after one would hold 5 + 5 =
        // 10 and the final count of 5 would fail.
        CGameManager::ItemData().ClearMissionItem();
        CGameManager::ItemData().AddItem(MISSION_ITEM, 0, 5);
        SetMission(c.missionId, false);
        OpenAndWait();
        EXPECT_EQ(Text(P::BUTTON1_TEXT), Str(c.button));
        Tap(m_Menu->GetButton(P::BUTTON1));
        EXPECT_EQ(m_Menu->GetCursor(), P::RETIRE);
        ASSERT_TRUE(RunUntil([] { return D::IsRuning(); }, 3));
        EXPECT_EQ(D::GetTitle(), Str(STR::PAUSEMENU_RETIRE_DIALOG_TITLE));
        EXPECT_EQ(D::GetMessage(), Str(c.body));
        Answer(D::YES);
        // Step 302 is the fade after the answer; it must be reached within two frames.
        ASSERT_TRUE(RunUntil([this] { return m_Menu->GetStep() == 302; }, 2));
        // the save (if any) is made with the answer, before the fade
        CGameData slot;
        EXPECT_EQ(ReadSlot(slot), c.saved);
        if (c.saved)
        {
            EXPECT_EQ(slot.m_BaseMenuStep, CGameData::START);
            EXPECT_EQ(slot.m_ItemData.GetItemNum(MISSION_ITEM, 0), 0);
        }
        EXPECT_TRUE(CFade::IsFade());
        // The request must wait for the fade: still GAME here, changed within the next 70 frames.
        EXPECT_EQ(m_Gm->GetNextGameStatus(), CGameManager::GAME);
        ASSERT_TRUE(RunUntil([this] { return m_Gm->GetNextGameStatus() != CGameManager::GAME; }, 70));
        EXPECT_EQ(m_Gm->GetNextGameStatus(), c.next);
        EXPECT_FALSE(m_Menu->IsEnabled());
        // paused until the status machine takes the change
        EXPECT_TRUE(CGameManager::TstPause());
        // a retire leaves the items to the mission-failed screen
        EXPECT_EQ(CGameManager::ItemData().GetItemNum(MISSION_ITEM, 0), c.saved ? 0 : 5);
        // Returning to base moves the step from MENU to START in memory as well as in the save;
        // retiring leaves it alone.
        EXPECT_EQ(CGameManager::GameData().m_BaseMenuStep, c.saved ? CGameData::START : CGameData::MENU);
        // The window closed without lifting the pause, so it is lifted here before the next pass
        // opens it again.
        CGameManager::SetPause(false);
    }
}

// A return to base whose save fails says so, waits for the answer, then leaves for the base as it
// would have; the old save is whole and the reason is in the log.
TEST_F(PauseMenuTest, AReturnToBaseWhoseSaveFailsSaysSoThenGoesOn)
{
    // Has to exist before the save is attempted, or the message checked below would not be
    // captured.
    engine::LogCapture log;
    m_Gm->SetGameStatus(CGameManager::GAME);
    SetMission(100, false);
    OpenAndWait();
    Tap(m_Menu->GetButton(P::BUTTON1));
    ASSERT_TRUE(RunUntil([] { return D::IsRuning(); }, 3));
    {
        // Lives just as long as the answer, which is when the save is attempted.
        FailingWrites full;
        Answer(D::YES);
    }
    // Answer returned because the title changed, not because the dialogs ended: the warning has
    // replaced the confirm dialog.
    ASSERT_TRUE(D::IsRuning());
    EXPECT_EQ(D::GetTitle(), Str(STR::SAVEDATA_WARNING_TITLE));
    EXPECT_EQ(D::GetMessage(), Str(STR::SAVEDATA_WARNING_BODY));
    // Step 303 holds the window while the warning is up. Its answer leads to 302, the same fade as
    // after a save that worked.
    EXPECT_EQ(m_Menu->GetStep(), 303);
    CGameData slot;
    EXPECT_FALSE(ReadSlot(slot)) << "nothing was written";
    EXPECT_TRUE(log.Contains("not saved"));
    Frame(30);
    EXPECT_FALSE(CFade::IsFade()) << "the screen waits for the answer";
    EXPECT_EQ(m_Gm->GetNextGameStatus(), CGameManager::GAME);
    Answer(D::YES);
    ASSERT_TRUE(RunUntil([this] { return m_Menu->GetStep() == 302; }, 2));
    ASSERT_TRUE(RunUntil([this] { return m_Gm->GetNextGameStatus() != CGameManager::GAME; }, 70));
    EXPECT_EQ(m_Gm->GetNextGameStatus(), CGameManager::BASEMENU);
    CGameManager::SetPause(false);
}

TEST_F(PauseMenuTest, NoInTheDialogReturnsToTheWindowWhichTakesTouchesAgain)
{
    SetMission(100, false);
    m_Vj->SetType(CVirtualJoystick::GAMEPAD);
    OpenAndWait();
    Tap(m_Menu->GetButton(P::BUTTON1));
    ASSERT_TRUE(RunUntil([] { return D::IsRuning(); }, 3));
    // The confirm dialog has the YESNO flag, so this presses the left button.
    Answer(D::NO);
    ASSERT_TRUE(RunUntil([this] { return m_Menu->GetStep() == P::MAIN; }, 3));
    EXPECT_FALSE(CFade::IsFade());
    // SetUp emptied the folder, so a file here could come only from the refused return.
    EXPECT_FALSE(engine::Storage::FileExists(SlotFile()));
    Tap(m_Menu->GetButton(P::BUTTON0));
    ASSERT_TRUE(RunUntil([this] { return !m_Menu->IsEnabled(); }, 60));
    // The type noted at the opening has to survive the trip through the dialog and back.
    EXPECT_EQ(m_Vj->GetVPType(), CVirtualJoystick::GAMEPAD);
    EXPECT_FALSE(CGameManager::TstPause());
}

TEST_F(PauseMenuTest, RetiringBarredLeavesOnlyResume)
{
    SetMission(1, true);
    OpenAndWait();
    EXPECT_FALSE(m_Menu->GetButton(P::BUTTON1)->IsInteractable());
    // The tap is still sent to the barred button. Where leaving is allowed, the dialog shows
    // within three frames of such a tap; here the tap's own frames and two more pass without one.
    Tap(m_Menu->GetButton(P::BUTTON1));
    Frame(2);
    EXPECT_EQ(m_Menu->GetStep(), P::MAIN);
    EXPECT_FALSE(D::IsRuning());
    // the next mission that allows it gets the button back
    Tap(m_Menu->GetButton(P::BUTTON0));
    ASSERT_TRUE(RunUntil([this] { return !m_Menu->IsEnabled(); }, 60));
    // The same window object is opened again, so the barred state must be worked out afresh at the
    // opening and not kept from mission 1.
    SetMission(2, false);
    OpenAndWait();
    EXPECT_TRUE(m_Menu->GetButton(P::BUTTON1)->IsInteractable());
}
} // namespace
