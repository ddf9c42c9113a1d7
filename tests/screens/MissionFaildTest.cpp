// The mission-failed screen: the retry of the first mission, the one-time hints, the touch that
// leaves, the save on the way to the base and none on the way to the title.
#include "MissionEndFixture.h"
#include "engine/ui/Text.h"
#include "screens/CMissionFaild.h"
#include "stage/CFade.h"

namespace
{
using F = CMissionFaild;
using D = CGIndCommonDialog;
using STR = CStringParam::eSTRING;
using FLAG = CGameFlags::eFLAG;

// Plays the mission-failed screen frame by frame and checks what it leaves behind: dialogs, hint
// flags, the save file and the status it requests next. A test sets the mission first, loads the
// screen with Show, waits for its main step, then answers dialogs or taps. Game status, tables and
// flags outlive a single screen, so a test that opens the screen twice has to set the status back
// in between.
class MissionFaildTest : public MissionEndTest
{
protected:
    void SetUp() override
    {
        MissionEndTest::SetUp();
        m_Gm->SetGameStatus(CGameManager::MISSIONFAILD);
    }
    // Can be called again within a test: a screen left from an earlier pass is terminated and
    // given a frame before the scene is loaded anew.
    F* Show()
    {
        if (F::GetInstance())
        {
            F::Term();
            Frame();
        }
        EXPECT_NE(m_World.GetSceneManager().LoadScene("missionfaild"), nullptr);
        F* screen = F::Instance();
        EXPECT_NE(screen, nullptr);
        return screen;
    }
    bool WaitMain(F* screen)
    {
        return RunUntil([screen] { return screen->GetStep() == F::MAIN; }, 90);
    }
    // Takes two frames, one with the finger down and one after it lifts, so a step checked
    // afterwards is the one two frames on.
    void TouchAnywhere() { TapAt({200.0f, 600.0f}); }
    bool StatusRequested(CGameManager::eGAMESTATUS status, int frames)
    {
        // Polls the requested status, not the current one, and succeeds at once if the request is
        // already there.
        return RunUntil([this, status] { return m_Gm->GetNextGameStatus() == status; }, frames);
    }
    // Edits the loaded mission table in place; an id with no row changes nothing.
    void SetCounterAttackCount(int missionId, int count)
    {
        for (CMissionParamData& row : m_Gm->m_Tables.m_MissionParam.m_Param)
            if (row.m_Id == missionId)
                row.m_CounterAttackCount = count;
    }
};

TEST_F(MissionFaildTest, OpensOnItsTitleWithTheControlsOffAndTheMissionItemsGone)
{
    SetMission(2, false);
    // Starts from a type other than OFF, so the check below proves that the screen switched the
    // controls off.
    CVirtualJoystick::Instance()->SetType(CVirtualJoystick::GAMEPAD);
    F* screen = Show();
    Frame();
    EXPECT_EQ(screen->GetText(F::TITLE_TEXT)->GetText(), Str(STR::UILOCALIZE_RLT_MISSION_FAILED));
    EXPECT_FALSE(screen->GetText(F::BUTTON_INFO_TEXT)->GetGameObject()->IsActiveSelf());
    EXPECT_EQ(CVirtualJoystick::Instance()->GetVPType(), CVirtualJoystick::OFF);
    // SetUp handed out five of this item, so zero means the screen removed them.
    EXPECT_EQ(CGameManager::ItemData().GetItemNum(MISSION_ITEM, 0), 0);
    // a touch during the opening is not the one that leaves
    TouchAnywhere();
    EXPECT_EQ(screen->GetStep(), F::INIT);
    ASSERT_TRUE(WaitMain(screen));
}

TEST_F(MissionFaildTest, FirstMissionLostOffersTheRetry)
{
    struct Case
    {
        D::eRESULT answer;
        CGameManager::eGAMESTATUS next;
        int frames; // of the fade
    };
    for (const Case c : {Case{D::YES, CGameManager::GAME, 90}, Case{D::NO, CGameManager::TITLE, 60}})
    {
        SCOPED_TRACE(c.answer);
        std::filesystem::remove_all(m_Dir);
        m_Gm->SetGameStatus(CGameManager::MISSIONFAILD);
        // Any value but -1 will do here; the retry has to overwrite it.
        m_Gm->m_ReqDemoNo = 2;
        // even a mission that would show the hints shows none when retiring is barred
        SetCounterAttackCount(1, 0);
        SetMission(1, true);
        F* screen = Show();
        ASSERT_TRUE(WaitMain(screen));
        // The dialog has to be up within two frames of the main step.
        ASSERT_TRUE(RunUntil([] { return D::IsRuning(); }, 2));
        EXPECT_EQ(D::GetTitle(), Str(STR::MISSIONFAILD_RETRY_TITLE));
        EXPECT_EQ(D::GetMessage(), Str(STR::MISSIONFAILD_RETRY_BODY));
        Answer(c.answer);
        // Brackets the length of the fade. For YES, 90 - 3 = 87 frames must pass without the
        // request, and it must then come within 6 more, so between frames 88 and 93.
        EXPECT_FALSE(StatusRequested(c.next, c.frames - 3));
        EXPECT_TRUE(StatusRequested(c.next, 6));
        EXPECT_FALSE(engine::Storage::FileExists(SlotFile()));
        EXPECT_FALSE(CGameManager::GameData().GetFlag(FLAG::TUTORIAL_MISSIONFAILED_1));
        if (c.answer == D::YES)
        {
            // mission index 0 again, retiring barred, without its start demo
            EXPECT_EQ(m_Sm->m_MissionId, CGameManager::MissionParam().GetId(0));
            EXPECT_TRUE(m_Sm->m_bNotRetire);
            EXPECT_EQ(m_Gm->m_ReqDemoNo, -1);
        }
    }
}

TEST_F(MissionFaildTest, HintsShowOnceEachThenATouchSavesAndLeavesForTheBase)
{
    // A count of 0 together with mission 3 is what brings up the hints; the last test shows that
    // -1, or a mission below 3, does not.
    SetCounterAttackCount(3, 0);
    SetMission(3, false);
    F* screen = Show();
    ASSERT_TRUE(WaitMain(screen));
    ASSERT_TRUE(RunUntil([] { return D::IsRuning(); }, 2));
    EXPECT_EQ(D::GetTitle(), Str(STR::TUTORIAL_TITLE_MISSIONFAILED_1));
    EXPECT_EQ(D::GetMessage(), Str(STR::TUTORIAL_BODY_MISSIONFAILED_1));
    // Without the YESNO flag, Answer presses the centre button whatever result it is given, so the
    // YES below merely closes the hint.
    EXPECT_EQ(D::GetInstance()->GetFlag(), D::NONE);
    // touches on the hint do not leave the screen
    TouchAnywhere();
    EXPECT_EQ(screen->GetStep(), F::MAIN);
    Answer(D::YES);
    ASSERT_TRUE(RunUntil([] { return D::IsRuning(); }, 2));
    EXPECT_EQ(D::GetTitle(), Str(STR::TUTORIAL_TITLE_MISSIONFAILED_2));
    Answer(D::YES);
    // Leaves time for a third dialog to appear, which must not happen.
    Frame(5);
    EXPECT_FALSE(D::IsRuning());
    EXPECT_EQ(screen->GetStep(), F::MAIN);
    TouchAnywhere();
    EXPECT_EQ(screen->GetStep(), F::EXIT);
    // Read back from disk straight after the tap, before the base is requested, so the save must
    // come at the start of the exit. START differs from the MENU that SetUp stored.
    CGameData slot;
    ASSERT_TRUE(ReadSlot(slot));
    EXPECT_EQ(slot.m_BaseMenuStep, CGameData::START);
    EXPECT_EQ(slot.m_ItemData.GetItemNum(MISSION_ITEM, 0), 0);
    EXPECT_TRUE(slot.GetFlag(FLAG::TUTORIAL_MISSIONFAILED_1));
    EXPECT_TRUE(slot.GetFlag(FLAG::TUTORIAL_MISSIONFAILED_2));
    EXPECT_TRUE(StatusRequested(CGameManager::BASEMENU, 62));

    // the next failure shows no hint: a touch leaves at once
    m_Gm->SetGameStatus(CGameManager::MISSIONFAILD);
    // Mission 3 and its count of 0 still stand, so the flags set by the first showing are what
    // keep the hints away.
    screen = Show();
    ASSERT_TRUE(WaitMain(screen));
    Frame(2);
    EXPECT_FALSE(D::IsRuning());
    TouchAnywhere();
    EXPECT_EQ(screen->GetStep(), F::EXIT);
}

TEST_F(MissionFaildTest, NoHintsForTheFirstTwoMissionsOrOnesOutsideTheCounterAttack)
{
    struct Case
    {
        int missionId;
        int counterAttack;
    };
    // The first two rows have a count that would allow hints, so the mission number alone stops
    // them; the third has a high enough number and is stopped by its -1.
    for (const Case c : {Case{1, 0}, Case{2, 0}, Case{3, -1}})
    {
        SCOPED_TRACE(c.missionId);
        SetCounterAttackCount(c.missionId, c.counterAttack);
        // Retiring is allowed here, so mission 1 does not bring up the retry dialog either.
        SetMission(c.missionId, false);
        // The previous pass ended with BASEMENU requested; without this reset the last check of
        // the next pass could succeed before its screen had asked for anything.
        m_Gm->SetGameStatus(CGameManager::MISSIONFAILD);
        F* screen = Show();
        ASSERT_TRUE(WaitMain(screen));
        Frame(2);
        EXPECT_FALSE(D::IsRuning());
        EXPECT_FALSE(CGameManager::GameData().GetFlag(FLAG::TUTORIAL_MISSIONFAILED_1));
        EXPECT_FALSE(CGameManager::GameData().GetFlag(FLAG::TUTORIAL_MISSIONFAILED_2));
        TouchAnywhere();
        EXPECT_EQ(screen->GetStep(), F::EXIT);
        EXPECT_TRUE(StatusRequested(CGameManager::BASEMENU, 62));
    }
}
} // namespace
