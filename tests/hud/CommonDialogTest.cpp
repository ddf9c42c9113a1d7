/*
 * Plays the common dialog from opening to result, by touch and by pad. Open starts it, stepping
 * frames brings it to MAIN where answers are taken, an answer or Close starts the closing, and the
 * result is read once IsRuning turns false. The base fixture taps the real buttons at their screen
 * positions; the pad fixture adds an input manager whose trigger the test writes itself. The
 * dialog is one shared instance, so cases that reuse it in a loop run it to its close before the
 * next Open.
 */
#include "HudFixture.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "core/CInputManager.h"
#include "hud/CGIndCommonDialog.h"
#include "hud/CScreenTrace.h"

#include <sstream>

using namespace engine;
using D = CGIndCommonDialog;

namespace
{
class CommonDialogTest : public HudTest
{
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        ASSERT_NE(m_World.GetSceneManager().LoadScene("ind_common"), nullptr);
        m_Dialog = D::Instance();
        ASSERT_NE(m_Dialog, nullptr);
        Frame();
        ASSERT_FALSE(D::IsRuning());
    }
    // Opens and waits for the answers to be taken.
    void OpenAndWait(int flag)
    {
        D::Open(flag, "Title", "Message");
        // The wait is capped, so a dialog that never reaches MAIN fails the assert below instead
        // of hanging the run.
        for (int i = 0; i < 60 && m_Dialog->GetStep() != D::MAIN; ++i)
            Frame();
        ASSERT_EQ(m_Dialog->GetStep(), D::MAIN);
    }
    void Tap(int button)
    {
        Button* b = m_Dialog->GetButton(button);
        ASSERT_NE(b, nullptr);
        // Corners 0 and 2 lie diagonally opposite, so their mean is the centre of the button.
        // Press and release fall in separate frames, which lets the UI see both halves of the
        // click.
        const auto c = b->GetComponent<RectTransform>()->GetWorldCorners();
        const glm::vec2 p = (glm::vec2(c[0]) + glm::vec2(c[2])) * 0.5f;
        Input::TouchDown(7, p);
        Frame();
        Input::TouchUp(7);
        Frame();
    }
    int FramesToClose()
    {
        int n = 0;
        // Gives 0 when nothing is running, and stops at 120 frames if the dialog never closes.
        while (D::IsRuning() && n < 120)
        {
            Frame();
            ++n;
        }
        return n;
    }
    D* m_Dialog = nullptr;
};

TEST_F(CommonDialogTest, TouchAnswersByButton)
{
    struct Case
    {
        int flag;
        int button;
        D::eRESULT result;
    };
    // By touch, left is NO and right is YES, while the centre button of the other kinds answers
    // YES.
    for (const Case c : {Case{D::YESNO, D::BUTTON_L, D::NO}, Case{D::YESNO, D::BUTTON_R, D::YES},
                         Case{D::NONE, D::BUTTON_C, D::YES}, Case{D::NUMBER, D::BUTTON_C, D::YES}})
    {
        SCOPED_TRACE(c.button);
        OpenAndWait(c.flag);
        // only the buttons of the kind show
        EXPECT_EQ(m_Dialog->GetButton(D::BUTTON_L)->GetGameObject()->IsActiveSelf(), (c.flag & D::YESNO) != 0);
        EXPECT_EQ(m_Dialog->GetButton(D::BUTTON_C)->GetGameObject()->IsActiveSelf(), (c.flag & D::YESNO) == 0);
        Tap(c.button);
        EXPECT_TRUE(D::IsRuning()); // still closing
        EXPECT_GT(FramesToClose(), 0);
        EXPECT_FALSE(D::IsRuning());
        EXPECT_EQ(D::GetResult(), c.result);
    }
}

TEST_F(CommonDialogTest, TheScreenTraceHasEachOpenOnOneLineAndItsAnswer)
{
    std::ostringstream trace;
    // The trace is a plain pointer to a local stream, so it must be reset before this test
    // returns.
    CScreenTrace::ms_Trace = &trace;
    D::Open(D::YESNO, "Save", "Overwrite?\nThe old data is lost.");
    for (int i = 0; i < 60 && m_Dialog->GetStep() != D::MAIN; ++i)
        Frame();
    Tap(D::BUTTON_R);
    FramesToClose();
    CScreenTrace::ms_Trace = nullptr;
    std::vector<std::string> lines;
    std::istringstream in(trace.str());
    // Drops the prefix up to and including the first ": ", leaving the event text. The expected
    // string holds a backslash and an n, not a line break: the message's break is escaped to keep
    // one event on one line.
    for (std::string line; std::getline(in, line);)
        lines.push_back(line.substr(line.find(": ") + 2));
    EXPECT_EQ(lines, (std::vector<std::string>{"dialog open 1 Save / Overwrite?\\nThe old data is lost.",
                                               "dialog answer YES"}));
}

TEST_F(CommonDialogTest, OkSoundResetByOpenAndTouchesWhileClosingIgnored)
{
    D::SetOkSe(eSoundID::DISMANTLE); // before Open: reset by it
    OpenAndWait(D::YESNO);
    EXPECT_EQ(m_Dialog->GetOkSe(), eSoundID::OK);
    // Set after Open it holds, and the YES answer plays it.
    D::SetOkSe(eSoundID::DISMANTLE);
    Tap(D::BUTTON_R);
    EXPECT_EQ(m_Dialog->GetLastAnswerSe(), eSoundID::DISMANTLE);
    // a touch answer stops the panel taking touches: NO during the close changes nothing
    Tap(D::BUTTON_L);
    FramesToClose();
    EXPECT_EQ(D::GetResult(), D::YES);
}

TEST_F(CommonDialogTest, NumberStepsWrapAndSkip)
{
    struct Case
    {
        int number, min, max, ng;
        std::vector<int> steps; // +1 or -1
        std::vector<int> shown;
    };
    // In the first case 2 is skipped: 1 goes to 3, then 4, wraps to 1, and passes over 2 to 3
    // again. In the second the start is itself the skipped value: 2 goes to 3, wraps to 1, and one
    // step back wraps to 3. With -1 outside the range nothing is skipped, and a range of one
    // number wraps onto itself.
    const std::vector<Case> cases{
        {1, 1, 4, 2, {1, 1, 1, 1}, {3, 4, 1, 3}},
        {2, 1, 3, 2, {1, 1, -1}, {3, 1, 3}},
        {0, 0, 0, -1, {1, -1}, {0, 0}},
        // nothing but the skipped value: one round, then it stops
        {5, 5, 5, 5, {1}, {5}},
    };
    for (const Case& c : cases)
    {
        OpenAndWait(D::NUMBER);
        D::SetNumber(c.number, c.min, c.max, c.ng);
        // The start value is shown as given, even where it equals the skipped one.
        EXPECT_EQ(m_Dialog->GetText(D::NUMBER_TEXT)->GetText(), std::to_string(c.number));
        for (size_t i = 0; i < c.steps.size(); ++i)
        {
            Tap(c.steps[i] > 0 ? D::ARROW_RIGHT : D::ARROW_LEFT);
            EXPECT_EQ(D::GetNumber(), c.shown[i]) << c.number << " step " << i;
        }
        EXPECT_EQ(m_Dialog->GetText(D::NUMBER_TEXT)->GetText(), std::to_string(c.shown.back()));
        D::Close();
        FramesToClose();
    }
}

TEST_F(CommonDialogTest, ListenersAreCopiedForDispatchAndPadIsIdleWithoutPadControl)
{
    // with pad navigation off (touch alone) the keys do nothing
    CGameManager::ms_bEnablePadNavigation = false;
    OpenAndWait(D::YESNO);
    Input::SetKey(40 /* return */, true);
    Frame();
    Input::SetKey(40, false);
    Frame(3);
    EXPECT_EQ(m_Dialog->GetStep(), D::MAIN);
    CGameManager::ms_bEnablePadNavigation = true;

    // a handler that rebinds its own button runs once per click
    Button* b = m_Dialog->GetButton(D::ARROW_LEFT);
    int calls = 0;
    int id = 0;
    // The handler captures id by reference because the value is known only after AddListener
    // returns. It removes itself and adds another while the click is being dispatched: the first
    // click must give 1, without running the new handler, and the second adds 10 to make 11.
    id = b->AddListener([&] {
        ++calls;
        b->RemoveListener(id);
        b->AddListener([&] { calls += 10; });
    });
    b->Click();
    EXPECT_EQ(calls, 1);
    b->Click();
    EXPECT_EQ(calls, 11);
    D::Close();
    FramesToClose();
}
// The pad paths, with pad control switched on: an input manager that reads no device, whose
// triggers the test sets for one frame.
class CommonDialogPadTest : public CommonDialogTest
{
protected:
    void SetUp() override
    {
        CommonDialogTest::SetUp();
        m_Input = GameObject::Create("InputManager", m_Scene)->AddComponent<CInputManager>();
        // Disabled, the manager does not update, so the trigger written by Press is not
        // overwritten from a device.
        m_Input->SetEnabled(false);
        CGameManager::ms_bEnablePadControl = true;
    }
    void TearDown() override
    {
        CGameManager::ms_bEnablePadControl = false;
        CommonDialogTest::TearDown();
    }
    void Press(ePAD pad)
    {
        // The trigger is cleared after one frame; left set, the next frame would read it as
        // another press.
        m_Input->m_Pad.trigger = pad;
        Frame();
        m_Input->m_Pad.trigger = ePAD::NONE;
    }
    bool Lit(int button) const { return m_Dialog->GetButton(button)->IsHighlighted(); }
    CInputManager* m_Input = nullptr;
};

TEST_F(CommonDialogPadTest, YesNoConfirmAndCancelRules)
{
    struct Case
    {
        int preset;         // SetCursor after Open, -1 for none
        std::vector<ePAD> presses;
        bool open;          // still open after the presses
        D::eRESULT result;
        eSoundID se;
    };
    const ePAD A = CInputManager::GetOK(), B = CInputManager::GetCANCEL();
    // The answer starts at NO. OK confirms the current answer, with the sound set by SetOkSe for
    // YES and the plain one for NO. Cancel on YES only moves to NO, and a second cancel closes;
    // pressed together with OK, cancel wins. Left and right wrap between the two answers: LEFT
    // takes NO to YES, RIGHT takes it back to NO, and OK then confirms NO.
    for (const Case& c : {Case{-1, {A}, false, D::NO, eSoundID::OK},
                          Case{1, {A}, false, D::YES, eSoundID::DISMANTLE},
                          Case{1, {B}, true, D::NO, eSoundID::NONE},
                          Case{1, {B, B}, false, D::NO, eSoundID::OK},
                          Case{1, {A | B}, true, D::NO, eSoundID::NONE},
                          Case{-1, {ePAD::RIGHT}, true, D::YES, eSoundID::NONE},
                          Case{-1, {ePAD::LEFT, ePAD::RIGHT, A}, false, D::NO, eSoundID::OK}})
    {
        SCOPED_TRACE(c.presses.size() * 10 + c.preset);
        D::Open(D::YESNO, "Title", "Message");
        // Set after Open, which resets the sound.
        D::SetOkSe(eSoundID::DISMANTLE);
        if (c.preset >= 0)
            D::SetCursor(c.preset);
        for (int i = 0; i < 60 && m_Dialog->GetStep() != D::MAIN; ++i)
            Frame();
        ASSERT_EQ(m_Dialog->GetStep(), D::MAIN);
        // the highlight starts on the current answer
        EXPECT_EQ(Lit(D::BUTTON_R), c.preset == 1);
        EXPECT_EQ(Lit(D::BUTTON_L), c.preset != 1);
        // The last sound survives from the case before, so an open dialog is checked for no change
        // rather than for NONE.
        const eSoundID before = m_Dialog->GetLastAnswerSe();
        for (ePAD p : c.presses)
            Press(p);
        EXPECT_EQ(m_Dialog->GetStep() == D::MAIN, c.open);
        EXPECT_EQ(D::GetResult(), c.result);
        if (c.open)
        {
            EXPECT_EQ(Lit(D::BUTTON_R), c.result == D::YES) << "the highlight follows the answer";
            EXPECT_EQ(Lit(D::BUTTON_L), c.result == D::NO);
            EXPECT_EQ(m_Dialog->GetLastAnswerSe(), before);
            D::Close();
        }
        else
            EXPECT_EQ(m_Dialog->GetLastAnswerSe(), c.se);
        FramesToClose();
    }
}

TEST_F(CommonDialogPadTest, OneButtonAndNumberDialogsFromThePad)
{
    const ePAD A = CInputManager::GetOK(), B = CInputManager::GetCANCEL();
    struct Case
    {
        int flag;
        int preset;
        ePAD press;
        D::eRESULT result;
    };
    // Without a choice, either pad button closes the dialog and the result stays where the cursor
    // stood: NO by default, YES after SetCursor(1). A number dialog ignores the preset, so OK
    // gives YES and cancel gives NO.
    for (const Case& c : {Case{D::NONE, -1, A, D::NO}, Case{D::NONE, 1, B, D::YES}, Case{D::NUMBER, -1, A, D::YES},
                          Case{D::NUMBER, 1, B, D::NO}})
    {
        SCOPED_TRACE(c.flag * 10 + c.preset);
        D::Open(c.flag, "Title", "Message");
        if (c.preset >= 0)
            D::SetCursor(c.preset);
        D::SetNumber(2, 1, 3, 2);
        for (int i = 0; i < 60 && m_Dialog->GetStep() != D::MAIN; ++i)
            Frame();
        EXPECT_TRUE(Lit(D::BUTTON_C)) << "the centre button is highlighted";
        if (c.flag & D::NUMBER)
        {
            // Starting on the skipped 2 in a range of 1 to 3, RIGHT gives 3, RIGHT wraps to 1, and
            // LEFT wraps back to 3.
            Press(ePAD::RIGHT);
            EXPECT_EQ(D::GetNumber(), 3);
            Press(ePAD::RIGHT);
            EXPECT_EQ(D::GetNumber(), 1);
            Press(ePAD::LEFT);
            EXPECT_EQ(D::GetNumber(), 3);
        }
        Press(c.press);
        EXPECT_EQ(m_Dialog->GetStep(), D::EXIT) << "answered";
        FramesToClose();
        EXPECT_EQ(D::GetResult(), c.result);
        EXPECT_FALSE(Lit(D::BUTTON_L) || Lit(D::BUTTON_R)) << "one highlight at a time";
    }
}

TEST_F(CommonDialogPadTest, ATouchDuringThePadAnswersCloseReplacesIt)
{
    OpenAndWait(D::YESNO);
    Press(CInputManager::GetOK());
    EXPECT_EQ(D::GetResult(), D::NO);
    // a pad answer leaves the buttons taking touches
    Tap(D::BUTTON_R);
    // The closing begun by the pad is still running, so the tap arrives in time to change the
    // answer from NO to YES.
    EXPECT_TRUE(D::IsRuning());
    FramesToClose();
    EXPECT_EQ(D::GetResult(), D::YES);
}

TEST_F(CommonDialogPadTest, NothingStepsForARangeOfOnlyTheSkippedValue)
{
    OpenAndWait(D::NUMBER);
    D::SetNumber(5, 5, 5, 5);
    Press(ePAD::RIGHT);
    EXPECT_EQ(D::GetNumber(), 5) << "one round, then it stops";
    D::SetNumber(0, 0, 0, -1);
    Press(ePAD::LEFT);
    EXPECT_EQ(D::GetNumber(), 0);
    D::Close();
    FramesToClose();
}
} // namespace
