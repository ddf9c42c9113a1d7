/*
 * Drives the hub menu through its steps: the logo, demos, tutorials, countdown, dialogs and the
 * exits to other menus. A test first arranges the game data and only then opens the hub, which
 * acts on that data as it loads and runs. RunTo steps frames until the menu reaches a step, Answer
 * works an open dialog, and RunToRequest waits for the status the menu asks of the game manager.
 * The tests play the game manager's part themselves: Close takes the request and ends the hub, and
 * Reopen starts the next visit on the data left behind.
 */
#include "hud/HudFixture.h"
#include "menus/RegisterMenuComponents.h"
#include "support/PlayLayers.h"
#include "support/StandIns.h"

#include "core/CGameManager.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "hud/CGIndCommonDialog.h"
#include "hud/CGIndJournalSeam.h"
#include "menus/hub/CBaseMenu.h"
#include "mission/CDemo.h"
#include "mission/CSceneLoader.h"
#include "mission/CSceneManager.h"

using namespace engine;
using GM = CGameManager;
using M = CBaseMenu;
using F = CGameFlags::eFLAG;
using Dialog = CGIndCommonDialog;

namespace
{
// A set flag marks its tutorial as seen. With all of these set the menu opens without a tutorial
// dialog, which would otherwise close its input and stop the countdown.
const F TUTORIAL_FLAGS[] = {
    F::TUTORIAL_BASEMENU,           F::TUTORIAL_OPERATIONCOUNTER_1, F::TUTORIAL_OPERATIONCOUNTER_2,
    F::TUTORIAL_OPERATIONCOUNTER_3, F::TUTORIAL_NEWWEAPON_1,        F::TUTORIAL_NEWWEAPON_2,
    F::TUTORIAL_DOUBLESWORD_1,      F::TUTORIAL_DOUBLESWORD_2,      F::TUTORIAL_DOUBLEGUN_1,
    F::TUTORIAL_DOUBLEGUN_2,        F::TUTORIAL_ARMEDPERPARE_1,     F::TUTORIAL_ARMEDPERPARE_2,
    F::TUTORIAL_ARMEDPERPARE,       F::TUTORIAL_TEKUTEKU_NOTICE,    F::TUTORIAL_ENDCONTENT_1,
    F::TUTORIAL_SHURIKEN_1,         F::TUTORIAL_SHURIKEN_2};

// Gives each test fresh game data and a hub that is not open yet, so that the data can be arranged
// before the menu reads it.
class BaseMenuTest : public HudTest
{
protected:
    void SetUp() override
    {
        // the hub's camera and its field's colliders
        RegisterRenderComponents();
        RegisterPhysicsComponents();
        // The component types are registered before this, so that scenes loaded from here on can
        // create them.
        HudTest::SetUp();
        // the scene manager and loader, which the composition root adds beside the game manager
        GameObject::Create("SceneManager", m_Scene)->AddComponent<CSceneManager>();
        GameObject::Create("SceneLoader", m_Scene)->AddComponent<CSceneLoader>();
        ASSERT_NE(m_World.GetSceneManager().LoadScene("ind_common"), nullptr);
        m_GM = GM::GetInstance();
        ASSERT_NE(m_GM, nullptr);
        GM::GameData().Init(false);
        m_GM->m_GameStatus = GM::BASEMENU;
        // The number is static and survives the end of the hub, so one left by an earlier test is
        // cleared here.
        M::ms_BaseMenuFieldNo = -1;
    }
    void RegisterLayers() override
    {
        RegisterPlayLayers();
        RegisterMenuComponents();
        RegisterStandIns({"CPauseMenu"}); // the common UI scene's, beside the menus
    }
    void TearDown() override
    {
        // The hook is static too and would go on answering for the journal in later tests.
        CGIndJournalSeam::ms_CheckJournal = nullptr;
        HudTest::TearDown();
    }
    static void SeeAllTutorials()
    {
        for (F f : TUTORIAL_FLAGS)
            GM::GameData().SetFlag(f, true);
    }
    void Open()
    {
        ASSERT_NE(m_World.GetSceneManager().LoadScene("basemenu"), nullptr);
        // GetInstance can still be empty straight after the load; Instance is asked in that case.
        m_Menu = M::GetInstance() ? M::GetInstance() : M::Instance();
        ASSERT_NE(m_Menu, nullptr);
    }
    // Frames until the step (and sub-step, when given) is reached; false after max frames.
    bool RunTo(M::eSTEP step, int max = 400)
    {
        // The step is tested before each frame, so one already reached costs no frame. The test
        // after the loop catches a step reached in the very last one.
        for (int i = 0; i < max; ++i)
        {
            if (m_Menu->GetStep() == step)
                return true;
            Frame();
        }
        return m_Menu->GetStep() == step;
    }
    // The extra frame is the menu's first with input, and a running countdown loses a tick in it.
    // A test that needs an exact time therefore sets it after this call.
    void OpenToMenu()
    {
        Open();
        ASSERT_TRUE(RunTo(M::MENUMAIN));
        Frame();
    }
    // Answers the open dialog with its YES (or the one button) or NO and lets it close.
    void Answer(bool yes)
    {
        ASSERT_TRUE(Dialog::IsRuning());
        Dialog* d = Dialog::GetInstance();
        // The buttons are pressed only once the dialog is in its MAIN step; until then it is still
        // opening.
        for (int i = 0; i < 60 && d->GetStep() != Dialog::MAIN; ++i)
            Frame();
        // Only a YESNO dialog looks at the argument. With one button, either answer presses it.
        if (d->GetFlag() == Dialog::YESNO)
            yes ? d->OnClickButton_Yes() : d->OnClickButton_No();
        else
            d->OnClickButton_Ok();
        for (int i = 0; i < 60 && Dialog::IsRuning(); ++i)
            Frame();
        ASSERT_FALSE(Dialog::IsRuning());
    }
    // Returns the status the menu asks for, or NONE when max frames pass without a request. A
    // request left over from before would be returned at once, so it has to be cleared first.
    GM::eGAMESTATUS RunToRequest(int max = 200)
    {
        for (int i = 0; i < max && m_GM->GetNextGameStatus() == GM::NONE; ++i)
            Frame();
        return m_GM->GetNextGameStatus();
    }
    // Ends the hub as the game manager would.
    void Close()
    {
        // Nothing else here takes the request, and one left standing would end the next
        // RunToRequest at once. The frame after Term lets the old hub go before another is opened.
        m_GM->m_NextGameStatus = GM::NONE;
        M::Term();
        Frame();
        m_Menu = nullptr;
    }
    void Reopen()
    {
        Close();
        Open();
    }
    GM* m_GM = nullptr;
    M* m_Menu = nullptr;
};

TEST_F(BaseMenuTest, FieldSceneAndTintFollowTheCounterAttacksFought)
{
    struct Case
    {
        int count, field;
        glm::vec3 rgb;
    };
    // Going by the counts tried, fields change at 3, 7, 9 and 10 but tints at 3, 6, 9 and 10, so
    // neither follows from the other: 5 and 6 share field 2 with different greens, while 6 and 7
    // share a tint on different fields.
    for (const Case c : {Case{0, 1, {95, 185, 255}}, Case{2, 1, {95, 185, 255}}, Case{3, 2, {40, 125, 200}},
                         Case{5, 2, {40, 125, 200}}, Case{6, 2, {40, 130, 200}}, Case{7, 3, {40, 130, 200}},
                         Case{8, 3, {40, 130, 200}}, Case{9, 4, {0, 125, 185}}, Case{10, 5, {50, 125, 185}},
                         Case{25, 5, {50, 125, 185}}})
    {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(M::FieldNoOfCount(c.count), c.field);
        const glm::vec4 tint = M::TintOfCount(c.count);
        EXPECT_NEAR(tint.r * 255.0f, c.rgb.r, 1e-3f);
        EXPECT_NEAR(tint.g * 255.0f, c.rgb.g, 1e-3f);
        EXPECT_NEAR(tint.b * 255.0f, c.rgb.b, 1e-3f);
        EXPECT_EQ(tint.a, 1.0f);
    }
    // the hub loads the field of its count and adopts it under its root
    GM::GameData().m_CounterAttackCount = 5;
    SeeAllTutorials();
    OpenToMenu();
    EXPECT_EQ(M::ms_BaseMenuFieldNo, 2);
    ASSERT_NE(m_Menu->GetField(), nullptr);
    EXPECT_EQ(m_Menu->GetField()->GetTransform().GetParent(), m_Menu->GetTransform());
    EXPECT_TRUE(m_Menu->GetField()->IsActiveSelf());
    // The field hangs under the menu's transform, so ending the hub takes it away as well; only
    // the static number remains.
    M::Term();
    Frame();
    EXPECT_EQ(GameObject::Find("field"), nullptr);
    EXPECT_EQ(M::ms_BaseMenuFieldNo, 2); // kept
}

TEST_F(BaseMenuTest, CountdownTextAndItsDigits)
{
    std::string s;
    struct Case
    {
        int t;
        const char* text;
    };
    // A tick is a sixtieth of a second. 3723 * 60 + 30 ticks are 3723.5 s, or 1 h 2 min 3.5 s;
    // 216000 ticks are an hour. Milliseconds are cut, not rounded up: 59 ticks are 0.98333 s and
    // read 983.
    for (const Case c : {Case{3723 * 60 + 30, "001:02:03.500"}, Case{0, "000:00:00.000"}, Case{59, "000:00:00.983"},
                         Case{216000 * 12 + 3599, "012:00:59.983"}})
    {
        M::FormatTimeCounter(c.t, s);
        EXPECT_EQ(s, c.text);
    }
    SeeAllTutorials();
    // The half tick is dropped before formatting: 30.5 ticks would read 508 ms, but the text shows
    // the 500 of 30 whole ticks.
    GM::GameData().m_CounterAttackRemainingTime = 3723 * 60 + 30.5f;
    Open();
    Frame();
    EXPECT_EQ(m_Menu->GetTimeCounterString(), "001:02:03.500");
    // digit image no shows the character counted from the right
    const std::string text = m_Menu->GetTimeCounterString();
    // The text has 13 characters, separators included, so image 0 shows index 12, the last digit,
    // and image 3 shows index 9, the point. Number 13 is past the end and gives null.
    for (int no = 0; no < 13; ++no)
    {
        Image* img = m_Menu->GetNumImage(no);
        ASSERT_NE(img, nullptr) << no;
        ASSERT_NE(img->m_Sprite, nullptr) << no;
        const char ch = text[static_cast<size_t>(12 - no)];
        const std::string want = ch == '.' ? "hud_num_dot" : ch == ':' ? "hud_num_colon" : std::string("hud_num_") + ch;
        EXPECT_EQ(img->m_Sprite->m_Name, want) << no;
    }
    EXPECT_EQ(m_Menu->GetNumImage(13), nullptr);
}

TEST_F(BaseMenuTest, CounterTurnsRedAtExactly3540)
{
    SeeAllTutorials();
    CGameData& gd = GM::GameData();
    // The display compares whole ticks: 3541.9 counts as 3541 and keeps its colour, while 3540.9
    // counts as 3540 and turns red.
    gd.m_CounterAttackRemainingTime = 3541.9f;
    Open();
    Frame(); // LOGO: the countdown does not run, the display does
    EXPECT_FALSE(m_Menu->IsTimeCheck());
    EXPECT_NE(m_Menu->GetNumImage(0)->GetColor(), glm::vec4(0.9f, 0, 0, 1));
    gd.m_CounterAttackRemainingTime = 3540.9f;
    Frame();
    EXPECT_TRUE(m_Menu->IsTimeCheck());
    EXPECT_EQ(m_Menu->GetNumImage(0)->GetColor(), glm::vec4(0.9f, 0, 0, 1));
    EXPECT_EQ(m_Menu->TimeText()->GetColor(), glm::vec4(0.9f, 0, 0, 1));
    EXPECT_EQ(m_Menu->TimeObjImage()->GetColor(), glm::vec4(0.9f, 0, 0, 1));
    // never set back
    gd.m_CounterAttackRemainingTime = 100000.0f;
    Frame();
    EXPECT_EQ(m_Menu->GetNumImage(0)->GetColor(), glm::vec4(0.9f, 0, 0, 1));
}

TEST_F(BaseMenuTest, NoCountdownReadsZeroInRedBehindTheOngoingPanel)
{
    SeeAllTutorials();
    struct Case
    {
        bool clear2;
        float remaining;
        bool ongoing, timeBlock;
    };
    // A remaining time of -1 means that no countdown runs. The ongoing panel then needs the
    // cleared score entry as well, so the first row shows neither block. 7200 ticks, two minutes,
    // bring up the time block instead.
    for (const Case c :
         {Case{false, -1.0f, false, false}, Case{true, -1.0f, true, false}, Case{true, 7200.0f, false, true}})
    {
        SCOPED_TRACE(c.clear2 * 10 + c.ongoing);
        GM::MissionScoreBoard().SetMissionParam(1, 2, c.clear2 ? 1000 : -1, c.clear2 ? 2 : -1);
        GM::GameData().m_CounterAttackRemainingTime = c.remaining;
        Open();
        ASSERT_TRUE(RunTo(M::MENUMAIN));
        EXPECT_EQ(m_Menu->GetOngoingBaseObject()->IsActiveSelf(), c.ongoing);
        EXPECT_EQ(m_Menu->GetTimeBaseObject()->IsActiveSelf(), c.timeBlock);
        if (c.remaining == -1.0f)
        {
            EXPECT_EQ(m_Menu->GetTimeCounterString(), "000:00:00.000");
            EXPECT_TRUE(m_Menu->IsTimeCheck());
        }
        Close();
    }
}

TEST_F(BaseMenuTest, MissionItemAsksFirstOnlyBelow3600TicksAndStockComesFirst)
{
    struct Case
    {
        float remaining;
        bool stockOver;
        M::eSTEP step;
    };
    // The limit is compared with its fraction, unlike the red display: 3600 leaves straight away,
    // 3599.9 asks. No countdown, stored as -1, does not count as being below the limit. With 100
    // ticks left and too much stock both reasons apply, and the stock message wins.
    for (const Case c : {Case{-1.0f, false, M::MENUEXIT}, Case{3600.0f, false, M::MENUEXIT},
                         Case{3599.9f, false, M::COUNTERATTACKDIALOG}, Case{100.0f, true, M::WEAPONSTOCKERRORDIALOG},
                         Case{-1.0f, true, M::WEAPONSTOCKERRORDIALOG}})
    {
        SCOPED_TRACE(c.remaining);
        GM::GameData().Init(false);
        // The flags go in after Init, which starts the data afresh.
        SeeAllTutorials();
        // EQUIP_INV_MAX filled slots are still accepted; one more makes the stock too large.
        for (int i = 0; i < CEquipInvntory::EQUIP_INV_MAX + (c.stockOver ? 1 : 0); ++i)
            GM::EquipData().m_Data[static_cast<size_t>(i)].m_BaseEquipId = 10000;
        OpenToMenu();
        // the countdown ran one tick in the menu; put it back
        GM::GameData().m_CounterAttackRemainingTime = c.remaining;
        m_Menu->OnClick_Mission();
        // Checked before another frame runs: the click itself decides the step and closes the
        // input.
        EXPECT_EQ(m_Menu->GetStep(), c.step);
        EXPECT_FALSE(m_Menu->IsInputOpen());
        if (c.step == M::MENUEXIT)
        {
            EXPECT_EQ(RunToRequest(), GM::MISSIONMENU);
        }
        else
        {
            // The step has already changed, but the dialog opens only in the next frame.
            Frame();
            ASSERT_TRUE(Dialog::IsRuning());
            EXPECT_EQ(Dialog::GetInstance()->GetFlag(), c.stockOver ? Dialog::NONE : Dialog::YESNO);
            // This turns down the question, or presses the one button of the stock message. Both
            // lead back to an open menu with nothing requested.
            Answer(false);
            Frame();
            EXPECT_EQ(m_Menu->GetStep(), M::MENUMAIN);
            EXPECT_TRUE(m_Menu->IsInputOpen());
            EXPECT_EQ(m_GM->GetNextGameStatus(), GM::NONE);
        }
        Close();
    }
}

TEST_F(BaseMenuTest, CountdownOfExactlyZeroWaitsAFrame)
{
    SeeAllTutorials();
    GM::GameData().m_CounterAttackRemainingTime = 5000.0f;
    OpenToMenu();
    CGameData& gd = GM::GameData();
    // One tick less gives exactly 0, which does not yet count as run out. The next frame goes
    // below it, leaves -1 for no countdown and starts the sequence.
    gd.m_CounterAttackRemainingTime = 1.0f;
    Frame();
    EXPECT_EQ(gd.m_CounterAttackRemainingTime, 0.0f);
    EXPECT_EQ(m_Menu->GetStep(), M::MENUMAIN);
    Frame();
    EXPECT_EQ(gd.m_CounterAttackRemainingTime, -1.0f);
    EXPECT_EQ(m_Menu->GetStep(), M::COUNTERATTACKDEMO);
    EXPECT_FALSE(m_Menu->IsInputOpen());
}

TEST_F(BaseMenuTest, CounterAttackSequenceStartsItsMissionItself)
{
    // with no counter-attack row for the count, the status follows the demo number already asked for
    struct Case
    {
        bool row;
        int reqDemo;
        GM::eGAMESTATUS status;
    };
    for (const Case c : {Case{true, 7, GM::GAME}, Case{false, 7, GM::DEMO}, Case{false, -1, GM::GAME}})
    {
        SCOPED_TRACE(c.row * 10 + c.reqDemo);
        GM::GameData().Init(false);
        SeeAllTutorials();
        CGameData& gd = GM::GameData();
        CMissionParamData& row = GM::MissionParam().m_Param[2];
        // The row is found by comparing this with the number of counter-attacks fought, 0 after
        // Init. With -1 it matches no count, which gives the cases without a row.
        row.m_CounterAttackCount = c.row ? 0 : -1;
        // Without a start demo the mission goes straight to GAME, even though demo 7 was asked for
        // beforehand. Where no row matches, that 7 is still there and leads to DEMO.
        row.m_StartDemoNo = -1;
        row.m_CondFlag = 3000;
        // All the languages get the same text, so the check further down does not depend on the
        // one configured.
        row.m_SummaryJP = row.m_SummaryUS = row.m_SummarySP = row.m_SummaryGM = row.m_SummaryFR = row.m_SummaryPR =
            "They are coming.";
        gd.SetNewMissionFlag(2, true);
        m_GM->m_ReqDemoNo = c.reqDemo;
        CSceneManager* sm = CSceneManager::GetInstance() ? CSceneManager::GetInstance() : CSceneManager::Instance();
        ASSERT_NE(sm, nullptr);
        // A mission id for the row's own to replace; where no row matches, it must still be 1 at
        // the end.
        sm->m_MissionId = 1;
        GM::MissionScoreBoard().SetMissionParam(1, 2, 1000, 2);
        // Below 3600, so the Mission item asks first and the sequence can be started by answering
        // yes.
        gd.m_CounterAttackRemainingTime = 2000.0f;
        OpenToMenu();
        m_Menu->OnClick_Mission();
        Frame();
        Answer(true);
        // Yes does not wait for the ticks that were left: the countdown is dropped and the
        // sequence begins as it does after running out.
        EXPECT_EQ(gd.m_CounterAttackRemainingTime, -1.0f);
        EXPECT_EQ(m_Menu->GetStep(), M::COUNTERATTACKDEMO);
        EXPECT_EQ(RunToRequest(2000), c.status);
        EXPECT_EQ(static_cast<int>(m_Menu->GetSubStep()), 302);
        EXPECT_FALSE(m_Menu->GetField()->IsActiveSelf());
        EXPECT_EQ(m_Menu->GetStoryBaseObject()->IsActiveSelf(), c.row);
        EXPECT_EQ(sm->m_MissionId, c.row ? row.m_Id : 1);
        EXPECT_EQ(gd.GetFlag(3000), c.row);
        // A matched row swaps its new-mission mark for the new-clear one. Without a row both marks
        // stay as they were set up.
        EXPECT_EQ(gd.GetNewMissionFlag(2), !c.row);
        EXPECT_EQ(gd.GetNewClearMissionFlag(2), c.row);
        if (c.row)
        {
            EXPECT_EQ(sm->m_ReqStartFieldName, row.m_StartField);
            EXPECT_EQ(m_Menu->StoryText()->GetText(), "They are coming.");
        }
        EXPECT_EQ(gd.m_CounterAttackCount, 0); // the result booking counts it
        // asked once: the frame after the game manager takes it asks nothing again
        m_GM->m_NextGameStatus = GM::NONE;
        Frame();
        EXPECT_EQ(m_GM->GetNextGameStatus(), GM::NONE);
        Close();
    }
}

TEST_F(BaseMenuTest, CursorRestoredPerRoute)
{
    SeeAllTutorials();
    // the first visit after the step went back to START is on MISSION, whatever was stored
    m_GM->m_BackupBaseMenuCursorX = 2;
    OpenToMenu();
    EXPECT_EQ(m_Menu->GetPrevButton(), M::MISSION);
    EXPECT_EQ(GM::GameData().m_BaseMenuStep, CGameData::MENU);
    struct Case
    {
        const char* button;
        GM::eGAMESTATUS status;
        int x, y;
        M::eMENUNO item;
    };
    // Each row leaves from the hub that the row before reopened. MISSION comes last, so its 0, 0
    // has to overwrite the 2, 0 of SYSTEM and cannot pass merely as a starting value.
    for (const Case c : {Case{"button_skill", GM::SKILLTREEMENU, 1, 0, M::SKILLTREEDIAGRAM},
                         Case{"button_weapon", GM::WEAPONCONSTRUCTIONMENU, 0, 1, M::WEAPONCONSTRUCTION},
                         Case{"button_system", GM::SYSTEMMENU, 2, 0, M::SYSTEM},
                         Case{"button_mission", GM::MISSIONMENU, 0, 0, M::MISSION}})
    {
        SCOPED_TRACE(c.button);
        // Raised before each click so that the check after it can tell the routes apart: only the
        // way to the system menu clears it.
        m_GM->m_bTitleSystemMenu = true;
        GameObject* go = GameObject::Find(c.button);
        ASSERT_NE(go, nullptr);
        go->GetComponent<Button>()->Click();
        EXPECT_EQ(RunToRequest(), c.status);
        EXPECT_EQ(m_GM->m_BackupBaseMenuCursorX, c.x);
        EXPECT_EQ(m_GM->m_BackupBaseMenuCursorY, c.y);
        EXPECT_EQ(m_GM->m_bTitleSystemMenu, c.status != GM::SYSTEMMENU);
        Reopen();
        Frame();
        EXPECT_NE(m_Menu->GetStep(), M::LOGO); // a later visit starts with its demos
        EXPECT_EQ(m_Menu->GetPrevButton(), c.item);
        ASSERT_TRUE(RunTo(M::MENUMAIN));
        Frame();
    }
    // a counter-attack started from the hub leaves the stored cursor as the last exit left it
    m_GM->m_BackupBaseMenuCursorX = 1;
    m_GM->m_BackupBaseMenuCursorY = 0;
    // Half a tick goes below zero in a single frame, so the sequence starts without a click. The
    // stored 1, 0 differs from the 0, 0 of the last exit, so a route that saved MISSION here would
    // be noticed.
    GM::GameData().m_CounterAttackRemainingTime = 0.5f;
    Frame();
    ASSERT_EQ(m_Menu->GetStep(), M::COUNTERATTACKDEMO);
    RunToRequest(2000);
    EXPECT_EQ(m_GM->m_BackupBaseMenuCursorX, 1);
    Reopen();
    Frame();
    EXPECT_EQ(m_Menu->GetPrevButton(), M::SKILLTREEDIAGRAM);
}

TEST_F(BaseMenuTest, OneTutorialAFrameAndTheCountdownWaitsForThem)
{
    CGameData& gd = GM::GameData();
    gd.m_CounterAttackRemainingTime = 3000.0f; // below 3600: the arming tutorials are due too
    Open();
    ASSERT_TRUE(RunTo(M::MENUMAIN));
    const float start = gd.m_CounterAttackRemainingTime;
    Frame();
    // The order matters: each entry must be the one open when its turn comes, first the hub's own,
    // then the three for the counter, then the two for arming.
    const F expected[] = {F::TUTORIAL_BASEMENU,           F::TUTORIAL_OPERATIONCOUNTER_1,
                          F::TUTORIAL_OPERATIONCOUNTER_2, F::TUTORIAL_OPERATIONCOUNTER_3,
                          F::TUTORIAL_ARMEDPERPARE_1,     F::TUTORIAL_ARMEDPERPARE_2};
    Dialog* d = Dialog::GetInstance();
    for (F f : expected)
    {
        SCOPED_TRACE(static_cast<int>(f));
        ASSERT_TRUE(Dialog::IsRuning());
        // A tutorial is marked as seen when its dialog opens, not when it is closed.
        EXPECT_TRUE(gd.GetFlag(f));
        EXPECT_FALSE(m_Menu->IsInputOpen());
        // All the tutorials use the same dialog object, so a changed title is what tells the next
        // one from the one just closed.
        const std::string title = Dialog::GetTitle();
        for (int i = 0; i < 60 && d->GetStep() != Dialog::MAIN; ++i)
            Frame();
        d->OnClickButton_Ok();
        // the next one opens on a later frame than its predecessor closed
        int frames = 0;
        while (frames < 60 && Dialog::IsRuning() && Dialog::GetTitle() == title)
        {
            Frame();
            ++frames;
        }
        EXPECT_GT(frames, 0);
    }
    // the second arming tutorial also marked the plain one: nothing more is due, and the countdown
    // ran at most in the frame the last one closed
    EXPECT_TRUE(gd.GetFlag(F::TUTORIAL_ARMEDPERPARE));
    Frame();
    EXPECT_FALSE(Dialog::IsRuning());
    EXPECT_TRUE(m_Menu->IsInputOpen());
    EXPECT_GE(gd.m_CounterAttackRemainingTime, start - 2.0f);
    // With no dialog left, the countdown is back to exactly one tick a frame.
    const float before = gd.m_CounterAttackRemainingTime;
    Frame();
    EXPECT_EQ(gd.m_CounterAttackRemainingTime, before - 1.0f);
    // the new-lineup notice is due while its flag is set, and clears it
    gd.SetFlag(F::WPNNEWLINEUP, true);
    Frame();
    EXPECT_TRUE(Dialog::IsRuning());
    EXPECT_FALSE(gd.GetFlag(F::WPNNEWLINEUP));
    EXPECT_EQ(Dialog::GetTitle(), GM::StringParam().GetString(CStringParam::TUTORIAL_TITLE_WPNCONST_NEWLINEUP_1));
}

TEST_F(BaseMenuTest, JournalHoldsTheMenuAndItsButtonOpensIt)
{
    SeeAllTutorials();
    GM::GameData().m_CounterAttackRemainingTime = 5000.0f;
    OpenToMenu();
    // The lambda captures nothing, so what it reads has to be static. Changing the value closes
    // the journal without touching the hook.
    static bool s_Open = true;
    CGIndJournalSeam::ms_CheckJournal = [] { return s_Open; };
    const float before = GM::GameData().m_CounterAttackRemainingTime;
    // Three frames with the journal open cost no tick; the first frame after it closes costs one.
    Frame(3);
    EXPECT_EQ(GM::GameData().m_CounterAttackRemainingTime, before);
    s_Open = false;
    Frame();
    EXPECT_EQ(GM::GameData().m_CounterAttackRemainingTime, before - 1.0f);
    static int s_Opened = 0;
    CGIndJournalSeam::ms_OpenJournl = [] { ++s_Opened; };
    GameObject::Find("button_journal")->GetComponent<Button>()->Click();
    EXPECT_EQ(s_Opened, 1);
    // TearDown clears only the check hook, so this one is cleared here.
    CGIndJournalSeam::ms_OpenJournl = nullptr;
}

TEST_F(BaseMenuTest, BaseDemoPlaysBeforeTheMenuAndADemoWithoutItsComponentIsGivenUp)
{
    SeeAllTutorials();
    GM::MissionScoreBoard().SetMissionParam(1, 1, 1000, 2); // demo 37 is due after mission 1
    Open();
    ASSERT_TRUE(RunTo(M::DEMO));
    // The DEMO step begins before the demo plays. By sub-step MAIN the field is hidden and the
    // demo already marked as seen.
    for (int i = 0; i < 20 && m_Menu->GetSubStep() != M::MAIN; ++i)
        Frame();
    ASSERT_EQ(m_Menu->GetSubStep(), M::MAIN);
    EXPECT_FALSE(m_Menu->GetField()->IsActiveSelf());
    EXPECT_TRUE(GM::GameData().GetDemoFlag(1));
    // Still in DEMO five frames later: the demo is really playing and was not given up.
    Frame(5);
    EXPECT_NE(GameObject::Find("demo"), nullptr);
    EXPECT_EQ(m_Menu->GetStep(), M::DEMO);
    ASSERT_TRUE(RunTo(M::MENUINIT, 200));
    EXPECT_TRUE(m_Menu->GetField()->IsActiveSelf());
    // One more frame for the removal of the demo's object to take effect.
    Frame();
    EXPECT_EQ(GameObject::Find("demo"), nullptr);
    Close();

    // a demo scene that comes without its demo would hold the hub for good
    GM::GameData().Init(false);
    SeeAllTutorials();
    GM::MissionScoreBoard().SetMissionParam(1, 1, 1000, 2);
    // The object has the expected name but no CDemo, so finding it by name is not enough to count
    // as a running demo.
    m_World.GetSceneManager().Register("demo0037", [](Scene& s) { GameObject::Create("demo", &s); });
    // Set up before the hub opens, so that the message is caught whenever the demo is given up.
    LogCapture log;
    Open();
    ASSERT_TRUE(RunTo(M::MENUINIT, 200));
    bool said = false;
    for (const std::string& line : log.Lines())
        said = said || line.find("demo0037 has no running demo") != std::string::npos;
    EXPECT_TRUE(said);
}
} // namespace

namespace
{
// A standalone demo asks for GAME when its script ends, unless its script already asked for a
// status of its own (the opening demo leads to character creation).
TEST_F(BaseMenuTest, StandaloneDemoEndsInGameUnlessItsScriptChoseAStatus)
{
    // NONE stands for a script that asked for nothing, CHARAMAKEMENU for one that did; the second
    // must come through unchanged.
    for (const GM::eGAMESTATUS pending : {GM::NONE, GM::CHARAMAKEMENU})
    {
        SCOPED_TRACE(pending);
        // The DEMO status marks the demo as standalone; one played inside the hub runs under
        // BASEMENU and leads back to the menu.
        m_GM->m_GameStatus = GM::DEMO;
        GameObject* go = GameObject::Create("demo", m_Scene);
        // It is given no script to play, so it is over within the first frame.
        go->AddComponent<CDemo>();
        m_GM->m_NextGameStatus = pending;
        Frame();
        EXPECT_EQ(m_GM->GetNextGameStatus(), pending == GM::NONE ? GM::GAME : pending);
        m_GM->m_NextGameStatus = GM::NONE;
        Frame();
        EXPECT_EQ(m_GM->GetNextGameStatus(), GM::NONE); // asked once
        // Removed before the next round, so that two demos never run side by side.
        GameObject::Destroy(go);
        Frame();
    }
}
} // namespace
