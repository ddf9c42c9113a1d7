/*
 * Plays the title screen by simulated touches and frame steps, then checks its page and sub step,
 * the slot texts, the slot files and the status asked of the game manager. The helpers build on
 * one another: GoToSelect passes the prompt and the warning, OpenSlots goes on to the slot list,
 * TapSlot picks a slot and ExitFadeFrames times the way out. Slot files are written before
 * OpenSlots, because a list already shown is not read again during the same visit. The manager is
 * disabled, so a requested status stays readable until a test clears it.
 */
#include "FailingWrites.h"
#include "TitleFixture.h"
#include "core/CSaveLoad.h"
#include "core/data/CStringParam.h"
#include "engine/ui/Text.h"
#include "hud/CGIndCommonDialog.h"
#include "screens/CTitle.h"
#include "stage/CFade.h"

using GM = CGameManager;
using FLAG = CGameFlags::eFLAG;
using STR = CStringParam::eSTRING;

namespace
{
class TitleTest : public ScreenTest
{
protected:
    // The base must run first: it sets up the data folder, the game manager's data and the common
    // UI scene before the title is loaded over them.
    void SetUp() override
    {
        ScreenTest::SetUp();
        ASSERT_NE(m_World.GetSceneManager().LoadScene("title"), nullptr);
        m_Title = CTitle::GetInstance();
        ASSERT_NE(m_Title, nullptr);
        Frame();
    }
    // The screen opened afresh, as after another visit of the title.
    void Reopen()
    {
        CTitle::Term();
        Frame();
        ASSERT_NE(m_World.GetSceneManager().LoadScene("title"), nullptr);
        // The pointer kept from before Term belongs to the closed screen, so it has to be fetched
        // again.
        m_Title = CTitle::GetInstance();
        ASSERT_NE(m_Title, nullptr);
        Frame();
    }
    // Compares both values because the pages share sub step numbers: MAIN alone would not tell the
    // prompt from the warning or the entries.
    bool At(CTitle::eMENUTYPE page, int subStep) const
    {
        return m_Title->GetMenuType() == page && m_Title->GetSubStep() == subStep;
    }
    // The press page, the warning and the entries, as a player gets there.
    void GoToSelect()
    {
        ASSERT_TRUE(FrameUntil([&] { return At(CTitle::PRESS, CTitle::MAIN); }));
        Touch();
        ASSERT_TRUE(FrameUntil([&] { return At(CTitle::WARNING, CTitle::MAIN); }));
        // The warning ignores touches during its first ticks, so these 30 frames must pass before
        // the touch; an earlier one would be lost and the wait below would last until the
        // animation ends.
        Frame(30);
        Touch();
        ASSERT_TRUE(FrameUntil([&] { return At(CTitle::SELECT, CTitle::MAIN); }));
    }
    // Needs a screen still on its press page, since GoToSelect waits for the prompt first. Tests
    // that come back from the list tap the menu entry themselves instead.
    void OpenSlots(bool newGame)
    {
        GoToSelect();
        Tap(newGame ? "title/canvas/title_main_press/base/menubase0/Button0"
                    : "title/canvas/title_main_press/base/menubase1/Button1");
        // This wait looks at the sub step alone, so IsLoadInput on the next line is what confirms
        // that the list takes taps.
        ASSERT_TRUE(FrameUntil([&] { return m_Title->GetSubStep() == CTitle::MAIN; }));
        ASSERT_TRUE(m_Title->IsLoadInput());
    }
    void TapSlot(int n)
    {
        Tap("title/canvas/title_load/base/slot" + std::to_string(n) + "/Button" + std::to_string(n));
    }
    std::string SlotText(int idx) const
    {
        const engine::Text* t = m_Title->GetLoadText(idx);
        return t ? t->GetText() : "<none>";
    }
    // Runs the exit fade and returns its length in frames.
    int ExitFadeFrames()
    {
        EXPECT_TRUE(FrameUntil([&] { return m_Title->GetSubStep() == 201; }));
        int n = 0;
        // Counts until the screen asks for a status. A request left from earlier would give 0, and
        // a fade that never ends gives 400; both fall outside the ranges the callers accept.
        while (m_GM->GetNextGameStatus() == GM::NONE && n < 400)
        {
            Frame();
            ++n;
        }
        return n;
    }
    CTitle* m_Title = nullptr;
};

TEST_F(TitleTest, TouchDuringTheFadeInDoesNothingThenTheFirstTouchClosesThePrompt)
{
    Frame();
    ASSERT_TRUE(CFade::IsFade());
    Touch();
    EXPECT_TRUE(At(CTitle::PRESS, 1)) << "a touch during the fade-in is ignored";
    ASSERT_TRUE(FrameUntil([&] { return At(CTitle::PRESS, CTitle::MAIN); }));
    EXPECT_TRUE(m_Title->IsPressInput());
    // Down and up are sent separately here, not through Touch, so the state can be checked between
    // them: the prompt closes in the frame the touch begins, not when it ends.
    engine::Input::TouchDown(3, {5.0f, 5.0f});
    Frame();
    EXPECT_TRUE(At(CTitle::PRESS, CTitle::EXIT));
    EXPECT_FALSE(m_Title->IsPressInput()) << "the prompt takes no second touch";
    engine::Input::TouchUp(3);
    Frame();
    EXPECT_TRUE(FrameUntil([&] { return At(CTitle::WARNING, CTitle::MAIN); }));
}

TEST_F(TitleTest, TheWarningHoldsForThirtyTicksThenATouchOrItsAnimationEndsIt)
{
    ASSERT_TRUE(FrameUntil([&] { return At(CTitle::PRESS, CTitle::MAIN); }));
    Touch();
    ASSERT_TRUE(FrameUntil([&] { return At(CTitle::WARNING, CTitle::MAIN); }));
    // The touch begins in the frame that counts tick 29, then in the one that counts tick 30.
    Frame(28);
    // 28 frames have been counted, and the frame that carries this touch makes it 29, one short of
    // the limit.
    engine::Input::TouchDown(3, {5.0f, 5.0f});
    Frame();
    EXPECT_NEAR(m_Title->GetWarningTime(), 29.0f, 0.01f);
    EXPECT_EQ(m_Title->GetMenuType(), CTitle::WARNING) << "too early to leave";
    // Lifting the finger takes a frame of its own, so that the next TouchDown is a new touch and
    // not the ignored one still held.
    engine::Input::TouchUp(3);
    Frame();
    engine::Input::TouchDown(3, {5.0f, 5.0f});
    Frame();
    EXPECT_EQ(m_Title->GetMenuType(), CTitle::SELECT);
    engine::Input::TouchUp(3);

    // Untouched, the warning leaves by itself once its animation has played.
    Reopen();
    ASSERT_TRUE(FrameUntil([&] { return At(CTitle::PRESS, CTitle::MAIN); }));
    Touch();
    ASSERT_TRUE(FrameUntil([&] { return At(CTitle::WARNING, CTitle::MAIN); }));
    EXPECT_TRUE(FrameUntil([&] { return m_Title->GetMenuType() == CTitle::SELECT; }, 400));
    // A time above 200 shows that the animation ended the page, and not a touch left over from the
    // prompt, which could have done so soon after tick 30.
    EXPECT_GT(m_Title->GetWarningTime(), 200.0f);
}

TEST_F(TitleTest, ThreeEmptySlotsShowNoDataLoadIgnoresThemAndNewGameAsksNothing)
{
    OpenSlots(false);
    for (int n = 0; n < 3; ++n)
    {
        EXPECT_EQ(SlotText(CTitle::TITLELOAD_MISSIONNAME0 + n), Str(STR::SAVEDATA_EMPTYSLOT));
        EXPECT_EQ(SlotText(CTitle::TITLELOAD_TIME0 + n), "");
        EXPECT_EQ(SlotText(CTitle::TITLELOAD_LV0 + n), "");
    }
    EXPECT_EQ(SlotText(CTitle::TITLELOAD_INFO), Str(STR::TITLE_LOADGAME_HELP));
    for (int n = 0; n < 3; ++n)
    {
        TapSlot(n);
        EXPECT_EQ(m_Title->GetSubStep(), CTitle::MAIN) << "load ignores empty slot " << n;
        EXPECT_TRUE(m_Title->IsLoadInput());
    }
    // Going back leads to the entries, not the prompt, so the same screen can then be entered as a
    // new game and show the other help text.
    m_Title->OnClick_BackButton();
    ASSERT_TRUE(FrameUntil([&] { return At(CTitle::SELECT, CTitle::MAIN); }));
    Tap("title/canvas/title_main_press/base/menubase0/Button0");
    ASSERT_TRUE(FrameUntil([&] { return m_Title->GetSubStep() == CTitle::MAIN; }));
    EXPECT_EQ(SlotText(CTitle::TITLELOAD_INFO), Str(STR::TITLE_NEWGAME_HELP));
    // The same empty slot that load ignored is accepted here, with no dialog, as there is nothing
    // to overwrite.
    TapSlot(2);
    EXPECT_FALSE(CGIndCommonDialog::IsRuning());
    EXPECT_NE(m_Title->GetSubStep(), CTitle::MAIN) << "a new game in an empty slot starts at once";
}

TEST_F(TitleTest, NewGameOnAnOccupiedSlotAndNoWritesNothing)
{
    // The play time makes this record differ from a fresh one, whose play time is 0, so a new game
    // written by mistake would show in the byte comparison below.
    WriteSlot(0, [](CGameData& g) { g.m_PlayTime = 3600 * 61; });
    const std::vector<uint8_t> before = ReadSlot(0);
    OpenSlots(true);
    TapSlot(0);
    EXPECT_EQ(m_Title->GetSubStep(), CTitle::OVERRIDESAVEDIALOG);
    EXPECT_FALSE(m_Title->IsLoadInput());
    // The dialog is answered only once it has reached its own MAIN step; until then it is still
    // opening.
    ASSERT_TRUE(FrameUntil([] { return CGIndCommonDialog::GetInstance()->GetStep() == CGIndCommonDialog::MAIN; }));
    CGIndCommonDialog::GetInstance()->OnClickButton_No();
    ASSERT_TRUE(FrameUntil([&] { return m_Title->GetSubStep() == CTitle::MAIN; }));
    EXPECT_TRUE(m_Title->IsLoadInput());
    EXPECT_EQ(ReadSlot(0), before);
    EXPECT_EQ(m_GM->GetNextGameStatus(), GM::NONE);
}

TEST_F(TitleTest, NewGameInSlotOneSavesAFreshMarkedGameAndPlaysTheOpening)
{
    // Both values differ from the defaults expected in the file, play time 0 and volume 3, so a
    // save made from the old live data would be noticed.
    CGameManager::GameData().m_PlayTime = 999; // whatever the live data held is replaced
    CGameManager::ConfigData().SetBgmVol(9);
    OpenSlots(true);
    TapSlot(1);
    Frame(2);
    const std::vector<uint8_t> bytes = ReadSlot(1);
    ASSERT_FALSE(bytes.empty());
    CGameData saved;
    ASSERT_TRUE(saved.LoadGameData(bytes));
    // The mark is what makes a later load of this file play the opening again, as the "new game
    // quit early" case below shows. It is kept out of the live data, so later saves made from that
    // data do not carry it.
    EXPECT_TRUE(saved.GetFlag(CTitle::FLAG_TITLESAVE)) << "the file carries the mark";
    EXPECT_EQ(saved.m_PlayTime, 0);
    EXPECT_EQ(saved.m_ConfigData.GetBgmVol(), 3) << "default options";
    EXPECT_FALSE(CGameManager::GameData().GetFlag(CTitle::FLAG_TITLESAVE)) << "the live data does not";
    EXPECT_EQ(CSaveLoad::GetCurrentSaveDataType(), CSaveLoad::DATA0) << "not before the fade has ended";
    const int fade = ExitFadeFrames();
    // The fade into a new game takes about 120 frames, with one frame of tolerance on either side;
    // loading a slot takes about 60.
    EXPECT_GE(fade, 119);
    EXPECT_LE(fade, 121);
    EXPECT_EQ(m_GM->GetNextGameStatus(), GM::DEMO);
    EXPECT_EQ(m_GM->m_ReqDemoNo, 1);
    EXPECT_EQ(CSaveLoad::GetCurrentSaveDataType(), CSaveLoad::DATA1);
    EXPECT_TRUE(ReadSlot(0).empty());
    EXPECT_TRUE(ReadSlot(2).empty());
}

// A new game whose first save fails says so with the common dialog and, once answered, gives the
// slot list back; the slot's old save is whole and nothing starts.
TEST_F(TitleTest, ANewGameWhoseSaveFailsSaysSoAndGivesTheSlotsBack)
{
    WriteSlot(1, [](CGameData& g) { g.m_PlayTime = 3600 * 5; });
    const std::vector<uint8_t> before = ReadSlot(1);
    OpenSlots(true);
    {
        // Lives in its own block so that it is gone before the dialog is answered and the file is
        // read back.
        FailingWrites full;
        TapSlot(1);
        ASSERT_TRUE(FrameUntil([] { return CGIndCommonDialog::GetInstance()->GetStep() == CGIndCommonDialog::MAIN; }));
        CGIndCommonDialog::GetInstance()->OnClickButton_Yes(); // overwrite: yes
        // The overwrite dialog was up just before, so the wait checks the title as well: IsRuning
        // alone could still mean the first dialog.
        ASSERT_TRUE(FrameUntil([] { return CGIndCommonDialog::IsRuning() && CGIndCommonDialog::GetTitle() == Str(16); }));
    }
    EXPECT_EQ(CGIndCommonDialog::GetMessage(), Str(17));
    EXPECT_TRUE(m_Log.Contains("slot 1 not saved")) << Problems();
    EXPECT_FALSE(m_Title->IsLoadInput()) << "the slots wait for the answer";
    ASSERT_TRUE(FrameUntil([] { return CGIndCommonDialog::GetInstance()->GetStep() == CGIndCommonDialog::MAIN; }));
    CGIndCommonDialog::GetInstance()->OnClickButton_Ok();
    ASSERT_TRUE(FrameUntil([&] { return m_Title->GetSubStep() == CTitle::MAIN; }));
    EXPECT_TRUE(m_Title->IsLoadInput());
    EXPECT_EQ(ReadSlot(1), before);
    EXPECT_EQ(m_GM->GetNextGameStatus(), GM::NONE);
}

TEST_F(TitleTest, LoadingASlotOpensWhatItsFlagsAsk)
{
    // The two flags written into the slot and the status that loading it has to request.
    struct Case
    {
        const char* name;
        bool titleSave, clearCharaMake;
        GM::eGAMESTATUS status;
    };
    for (const Case& c : {Case{"plain", false, false, GM::BASEMENU}, Case{"cleared", false, true, GM::CHARAMAKEMENU},
                          Case{"new game quit early", true, false, GM::DEMO}})
    {
        SCOPED_TRACE(c.name);
        Reopen();
        // Clears the request of the previous case, which the disabled manager never takes up;
        // ExitFadeFrames would otherwise return 0 at once.
        m_GM->SetGameStatus(GM::NONE);
        WriteSlot(2, [&](CGameData& g) {
            g.SetFlag(CTitle::FLAG_TITLESAVE, c.titleSave);
            g.SetFlag(FLAG::CLEARCHARAMAKE, c.clearCharaMake);
            // A level chosen to be recognised in the live data once the slot has been loaded.
            g.m_CharaData.m_Lv = 7;
        });
        const std::vector<uint8_t> before = ReadSlot(2);
        OpenSlots(false);
        TapSlot(2);
        const int fade = ExitFadeFrames();
        EXPECT_GE(fade, 59);
        EXPECT_LE(fade, 61);
        EXPECT_EQ(m_GM->GetNextGameStatus(), c.status);
        EXPECT_EQ(CSaveLoad::GetCurrentSaveDataType(), CSaveLoad::DATA2);
        EXPECT_EQ(CGameManager::CharaData().m_Lv, 7) << "the live data is the slot's";
        EXPECT_FALSE(CGameManager::GameData().GetFlag(CTitle::FLAG_TITLESAVE));
        if (c.status == GM::DEMO)
        {
            EXPECT_EQ(m_GM->m_ReqDemoNo, 1);
        }
        // The live data loses the mark but the file keeps it, so loading the same slot once more
        // would ask for the opening again.
        EXPECT_EQ(ReadSlot(2), before) << "loading writes nothing";
    }
}

TEST_F(TitleTest, SummariesShowEachSlotAndANewerVersionCannotBeLoaded)
{
    WriteSlot(0, [](CGameData& g) {
        // Each field of the text is worth 60 times the one after it: 3600, 216000, 12960000. The
        // sum, 13402800, therefore reads 1, 2 and 3.
        g.m_PlayTime = 12960000 + 2 * 216000 + 3 * 3600; // 01:02:03
        g.m_CharaData.m_Lv = 5;
    });
    WriteSlot(1, [](CGameData& g) { g.m_Ver = CGameData::VERSION + 1; });
    OpenSlots(false);
    EXPECT_EQ(SlotText(CTitle::TITLELOAD_MISSIONNAME0), CSaveLoad::GetClearMissionString(CGameData()));
    EXPECT_EQ(SlotText(CTitle::TITLELOAD_TIME0), CSaveLoad::GetPlayTimeString(12960000 + 2 * 216000 + 3 * 3600, false));
    // Checks the literal digits too, because the line above takes its expected text from the same
    // helper and would not notice a wrong split.
    EXPECT_NE(SlotText(CTitle::TITLELOAD_TIME0).find("01:02:03"), std::string::npos);
    EXPECT_EQ(SlotText(CTitle::TITLELOAD_LV0), CSaveLoad::GetLvString(5));
    EXPECT_EQ(SlotText(CTitle::TITLELOAD_MISSIONNAME0 + 1), Str(STR::SAVEDATA_VER_ERROR));
    EXPECT_EQ(SlotText(CTitle::TITLELOAD_TIME0 + 1), "");
    EXPECT_EQ(SlotText(CTitle::TITLELOAD_MISSIONNAME0 + 2), Str(STR::SAVEDATA_EMPTYSLOT));
    TapSlot(1);
    EXPECT_EQ(m_Title->GetSubStep(), CTitle::MAIN) << "a newer save is not loaded";

    // Back and in again: the summaries are those read on entering, though a file changed.
    WriteSlot(2, [](CGameData& g) { g.m_CharaData.m_Lv = 9; });
    m_Title->OnClick_BackButton();
    ASSERT_TRUE(FrameUntil([&] { return At(CTitle::SELECT, CTitle::MAIN); }));
    Tap("title/canvas/title_main_press/base/menubase1/Button1");
    ASSERT_TRUE(FrameUntil([&] { return m_Title->GetSubStep() == CTitle::MAIN; }));
    EXPECT_EQ(SlotText(CTitle::TITLELOAD_MISSIONNAME0 + 2), Str(STR::SAVEDATA_EMPTYSLOT));
    TapSlot(2);
    EXPECT_EQ(m_Title->GetSubStep(), CTitle::MAIN) << "the slot read empty on entering stays empty";

    // New game over the newer save asks first, as for any readable slot.
    m_Title->OnClick_BackButton();
    ASSERT_TRUE(FrameUntil([&] { return At(CTitle::SELECT, CTitle::MAIN); }));
    Tap("title/canvas/title_main_press/base/menubase0/Button0");
    ASSERT_TRUE(FrameUntil([&] { return m_Title->GetSubStep() == CTitle::MAIN; }));
    // Load refuses this slot, but it still holds a save, so a new game must not replace it without
    // asking.
    TapSlot(1);
    EXPECT_EQ(m_Title->GetSubStep(), CTitle::OVERRIDESAVEDIALOG);
}
} // namespace
